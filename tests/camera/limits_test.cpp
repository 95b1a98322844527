// SPDX-License-Identifier: MIT
/*
 * Limits: the defaults; every motion that changes the eye's distance or
 * the field of view stopping on the limit it would cross, by code, drag,
 * key and wheel; a view set beyond a limit taken as it is, moving freely
 * back toward it and not at all further away; what camSetLimits refuses.
 * The elevation limits are the turntable's (orbit_style_test.cpp).
 */
#include <algorithm>
#include <cfloat>
#include <cstring>

#include "controls_fixture.h"

namespace camtest {
namespace {

// Each test goes through the public camera calls on the fixture's canvas: it reads the limits in
// force, changes one or two fields, applies a motion or a view, and measures the distance or field
// of view that results. Two tables drive most of it, one pairing a limit with a motion that would
// cross it, the other listing limits to be refused. The limits belong to the canvas's camera, so a
// test has to set them before the motion they are to stop.
class LimitsTest : public ControlsTest {
protected:
    // Starts from the limits in force, so fields the change leaves alone keep their values,
    // including any set earlier. A failed assertion here returns from this helper only; the
    // calling test runs on.
    void limit(void (*change)(CamLimits&)) {
        CamLimits limits;
        camGetLimits(canvas(), &limits);
        change(limits);
        ASSERT_EQ(camSetLimits(canvas(), &limits), 1);
    }
};

/* One horizontal drag step across the canvas's middle row. */
void drag(void* canvas, int button, int mods, int fromX, int toX) {
    camPointerDown(canvas, button, fromX, 240, mods);
    camPointerMove(canvas, toX, 240, mods);
    camPointerUp(canvas, button, toX, 240, mods);
}

TEST_F(LimitsTest, DefaultsHoldNothingButThePoles) {
    CamLimits limits;
    camGetLimits(canvas(), &limits);
    EXPECT_EQ(limits.minDistance, 0.0);
    // The largest finite double stands for no limit, since camSetLimits refuses infinity.
    EXPECT_EQ(limits.maxDistance, DBL_MAX);
    EXPECT_EQ(limits.minElevation, -89.9);
    EXPECT_EQ(limits.maxElevation, 89.9);
    EXPECT_EQ(limits.minFieldOfView, 0.0);
    EXPECT_EQ(limits.maxFieldOfView, 180.0);
}

/* The reset view of the fixture's box: its distance is 10.39 and its field
 * of view 24.8 degrees. */
struct Crossing {
    const char* name;
    // Plain function pointers, so the lambdas given here cannot capture anything.
    void (*change)(CamLimits&);
    void (*motion)(void* canvas);
    double distance;    /* where the motion stops; NaN: not measured */
    double fieldOfView; /* in degrees; NaN: not measured */
};

TEST_F(LimitsTest, MotionsStopOnTheLimitTheyWouldCross) {
    const auto minDistance = [](CamLimits& l) {
        l.minDistance = 6.0;
    };
    const auto maxDistance = [](CamLimits& l) {
        l.maxDistance = 20.0;
    };
    const auto minFieldOfView = [](CamLimits& l) {
        l.minFieldOfView = 20.0;
    };
    const auto maxFieldOfView = [](CamLimits& l) {
        l.maxFieldOfView = 30.0;
    };
    const Crossing crossings[] = {
        {"dolly in", minDistance, [](void* c) { camDollyBy(c, 0.1); }, 6.0, kNaN},
        {"dolly out", maxDistance, [](void* c) { camDollyBy(c, 10.0); }, 20.0, kNaN},
        /* From 0.062 to 0.031: a distance limit holds however close in. */
        {"dolly in close to the center", [](CamLimits& l) { l.minDistance = 0.05; },
         [](void* c) {
             camDollyBy(c, 0.006);
             camDollyBy(c, 0.5);
         },
         0.05, kNaN},
        {"dolly at a pixel", minDistance, [](void* c) { camDollyAt(c, 30.5, 20.5, 0.01); }, 6.0,
         kNaN},
        {"dolly drag in", minDistance,
         [](void* c) {
             for (int i = 0; i < 4; ++i) {
                 drag(c, CAM_BUTTON_RIGHT, CAM_MOD_CTRL, 10, 630);
             }
         },
         6.0, kNaN},
        {"dolly drag widening the view", maxFieldOfView,
         [](void* c) { drag(c, CAM_BUTTON_RIGHT, CAM_MOD_CTRL, 10, 630); }, kNaN, 30.0},
        {"dolly drag out", maxDistance,
         [](void* c) {
             for (int i = 0; i < 8; ++i) {
                 drag(c, CAM_BUTTON_RIGHT, CAM_MOD_CTRL, 630, 10);
             }
         },
         20.0, kNaN},
        {"zoom in steps", minFieldOfView,
         [](void* c) {
             for (int i = 0; i < 5; ++i) {
                 camZoomIn(c);
             }
         },
         kNaN, 20.0},
        {"zoom out steps", maxFieldOfView,
         [](void* c) {
             for (int i = 0; i < 5; ++i) {
                 camZoomOut(c);
             }
         },
         kNaN, 30.0},
        {"zoom out keys", maxFieldOfView,
         [](void* c) {
             for (int i = 0; i < 5; ++i) {
                 camKey(c, CAM_K_minus);
             }
         },
         kNaN, 30.0},
        /* A window far off the line of sight, near the eye: its angle is
         * far smaller than its height over near. */
        {"zoom in on a window off the line of sight", minFieldOfView,
         [](void* c) {
             CamView off;
             camGetView(c, &off);
             const double eye[3] = {0, 0, 5};
             const double center[3] = {0, 0, 0};
             const double up[3] = {0, 1, 0};
             std::copy(eye, eye + 3, off.eye);
             std::copy(center, center + 3, off.center);
             std::copy(up, up + 3, off.up);
             off.winLeft = -0.4 / 3.0, off.winRight = 0.4 / 3.0;
             off.winBottom = 0.1, off.winTop = 0.3;
             off.zNear = 0.1, off.zFar = 100.0;
             off.projection = 'p';
             ASSERT_EQ(camSetView(c, &off), 1);
             for (int i = 0; i < 30; ++i) {
                 camZoomIn(c);
             }
         },
         kNaN, 20.0},
        {"wheel in at a pixel", minFieldOfView,
         [](void* c) {
             for (int i = 0; i < 5; ++i) {
                 camZoomAt(c, 600, 20, 1);
             }
         },
         kNaN, 20.0},
        {"window zoom drag in", minFieldOfView,
         [](void* c) { drag(c, CAM_BUTTON_LEFT, CAM_MOD_CTRL, 10, 630); }, kNaN, 20.0},
        {"window zoom drag out", maxFieldOfView,
         [](void* c) { drag(c, CAM_BUTTON_LEFT, CAM_MOD_CTRL, 630, 300); }, kNaN, 30.0},
    };
    for (const Crossing& c : crossings) {
        SCOPED_TRACE(c.name);
        frame(canvas());
        limit(c.change);
        c.motion(canvas());
        const CamView v = view();
        if (!std::isnan(c.distance)) {
            EXPECT_NEAR(distanceOf(v), c.distance, 1e-9);
        }
        if (!std::isnan(c.fieldOfView)) {
            EXPECT_NEAR(fieldOfViewOf(v), c.fieldOfView, 1e-9);
        }
        EXPECT_EQ(whyNotDrawable(*camera), nullptr);
    }
}

/* The field of view the limits hold is the one camGetFieldOfView reads:
 * sixty wheel notches in, then sixty out, at the corners, the edges and
 * the middle of the canvas (where a zoom moves the window off the line of
 * sight), through camZoomAt and camWheel, never pass [10, 70] degrees. In
 * orthographic projection the height limits hold the same way. */
TEST_F(LimitsTest, SixtyNotchesAtAnyPixelStayWithinTheLimits) {
    const int pixels[][2] = {{0, 0},     {639, 0},   {0, 479}, {639, 479}, {320, 240},
                             {700, 250}, {-50, 500}, {320, 0}, {0, 240},   {639, 240}};
    const struct {
        const char* name;
        void (*notch)(void* canvas, int x, int y, int in);
    } wheels[] = {
        {"camZoomAt",
         [](void* c, int x, int y, int in) {
             camZoomAt(c, x, y, in);
         }},
        {"camWheel",
         [](void* c, int x, int y, int in) {
             camWheel(c, x + 0.5, y + 0.5, in ? 1 : -1, 0);
         }},
    };
    for (const auto& wheel : wheels) {
        for (const auto& pixel : pixels) {
            SCOPED_TRACE(testing::Message()
                         << wheel.name << " at " << pixel[0] << ", " << pixel[1]);
            for (const char projection : {'p', 'o'}) {
                frame(canvas(), projection);
                limit([](CamLimits& l) {
                    l.minFieldOfView = 10.0;
                    l.maxFieldOfView = 70.0;
                });
                ASSERT_EQ(camSetHeightLimits(canvas(), 0.5, 20.0), 1);
                for (const int in : {1, 0}) {
                    for (int i = 0; i < 60; ++i) {
                        wheel.notch(canvas(), pixel[0], pixel[1], in);
                        const CamView v = view();
                        if (projection == 'p') {
                            double fovy;
                            camGetFieldOfView(canvas(), &fovy);
                            ASSERT_GE(fovy, 10.0 - 1e-9) << "notch " << i;
                            ASSERT_LE(fovy, 70.0 + 1e-9) << "notch " << i;
                        } else {
                            ASSERT_GE(v.winTop - v.winBottom, 0.5 * (1 - 1e-12)) << "notch " << i;
                            ASSERT_LE(v.winTop - v.winBottom, 20.0 * (1 + 1e-12)) << "notch " << i;
                        }
                    }
                }
                double fovy;
                camGetFieldOfView(canvas(), &fovy);
                const CamView v = view();
                if (projection == 'p') {
                    EXPECT_NEAR(fovy, 70.0, 1e-9) << "zoomed out to the limit";
                } else {
                    EXPECT_NEAR(v.winTop - v.winBottom, 20.0, 1e-9);
                }
            }
        }
    }
}

/* The window zoom drag in steps of one pixel, with the window centred on
 * the line of sight and moved up off it (the angle it spans is then well
 * below its height over near): in to the minimum, back out to the maximum,
 * no step passes either, and each stops on its limit. */
TEST_F(LimitsTest, PixelStepsNeverPassTheLimits) {
    for (const bool offAxis : {false, true}) {
        SCOPED_TRACE(offAxis ? "off the line of sight" : "centred");
        frame(canvas());
        limit([](CamLimits& l) {
            l.minFieldOfView = 12.0;
            l.maxFieldOfView = 22.0;
        });
        if (offAxis) {
            camPointerDown(canvas(), CAM_BUTTON_LEFT, 320, 100, CAM_MOD_SHIFT);
            camPointerMove(canvas(), 320, 460, CAM_MOD_SHIFT);
            camPointerUp(canvas(), CAM_BUTTON_LEFT, 320, 460, CAM_MOD_SHIFT);
            ASSERT_GT(view().winBottom, 0.0);
        }
        const struct {
            int step; /* pixels right per move: right zooms in */
            double stop;
        } ways[] = {{1, 12.0}, {-1, 22.0}};
        int x = 100;
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << "toward " << way.stop);
            camPointerDown(canvas(), CAM_BUTTON_LEFT, x, 240, CAM_MOD_CTRL);
            double fovy;
            for (int i = 0; i < 400; ++i) {
                x += way.step;
                camPointerMove(canvas(), x, 240, CAM_MOD_CTRL);
                camGetFieldOfView(canvas(), &fovy);
                if (way.step > 0) {
                    ASSERT_GE(fovy, 12.0 - 1e-9) << "step " << i;
                } else {
                    ASSERT_LE(fovy, 22.0 + 1e-9) << "step " << i;
                }
            }
            camPointerUp(canvas(), CAM_BUTTON_LEFT, x, 240, CAM_MOD_CTRL);
            EXPECT_NEAR(fovy, way.stop, 1e-9);
        }
    }
}

/* In turntable style the elevation limits hold in every model: from a
 * view 19 degrees below limits of [11, 11], no dial step, key or drag of
 * the object or walk model takes the elevation farther off; from one
 * within [-10, 10], or half a degree under 70, none takes it out. */
TEST_F(LimitsTest, ElevationLimitsHoldInEveryModelUnderTurntable) {
    const Vec3 g{0, 1, 0};
    const struct {
        const char* name;
        double elevation; /* of the starting view */
        double low;
        double high;
    } starts[] = {{"below the limits", -19.0, 11.0, 11.0},
                  {"within them", 0.0, -10.0, 10.0},
                  {"just within steep ones", 69.5, -70.0, 70.0}};
    const struct {
        const char* name;
        void (*step)(void* canvas, int i);
    } steps[] = {{"dial",
                  [](void* c, int i) {
                      camIncrement(c, "xyz"[i % 3], i % 7 < 4 ? '-' : '+');
                  }},
                 {"keys",
                  [](void* c, int i) {
                      const int keys[] = {CAM_K_UP,  CAM_K_DOWN,  CAM_K_LEFT,
                                          CAM_K_cUP, CAM_K_cDOWN, CAM_K_sLEFT};
                      camKey(c, keys[i % 6]);
                  }},
                 {"drags", [](void* c, int i) {
                      camPointerDown(c, CAM_BUTTON_LEFT, 300, 240, 0);
                      camPointerMove(c, 300 + (i % 5) * 7, 240 + (i % 3 == 0 ? 60 : -40), 0);
                      camPointerUp(c, CAM_BUTTON_LEFT, 300, 240, 0);
                  }}};
    for (const char model : {'o', 'w'}) {
        for (const auto& start : starts) {
            for (const auto& step : steps) {
                SCOPED_TRACE(testing::Message()
                             << model << ", " << start.name << ", " << step.name);
                frame(canvas());
                ASSERT_EQ(camOrbitBy(canvas(), 0, start.elevation - elevationOf(view(), g)), 1);
                ASSERT_EQ(camSetOrbitStyle(canvas(), CAM_ORBIT_TURNTABLE), 1);
                const CamLimits limits = {0.0, DBL_MAX, start.low, start.high, 0.0, 180.0};
                ASSERT_EQ(camSetLimits(canvas(), &limits), 1);
                camSetModel(canvas(), model);
                double off = std::fmax(0.0, std::fmax(start.low - elevationOf(view(), g),
                                                      elevationOf(view(), g) - start.high));
                for (int i = 0; i < 200; ++i) {
                    step.step(canvas(), i);
                    const double e = elevationOf(view(), g);
                    const double now = std::fmax(0.0, std::fmax(start.low - e, e - start.high));
                    ASSERT_LE(now, off + 1e-9) << "step " << i << " to " << e;
                    off = now;
                }
            }
        }
    }
}

TEST_F(LimitsTest, HeightLimitsAreCheckedAndReadBack) {
    double low = -1;
    double high = -1;
    camGetHeightLimits(canvas(), &low, &high);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, DBL_MAX);
    const double refused[][2] = {{-1, 2}, {3, 2}, {kNaN, 2}, {1, kInf}, {1, kNaN}};
    for (const auto& r : refused) {
        EXPECT_EQ(camSetHeightLimits(canvas(), r[0], r[1]), 0) << r[0] << " " << r[1];
    }
    EXPECT_EQ(camSetHeightLimits(otherCanvas(), 1, 2), 0);
    camGetHeightLimits(canvas(), &low, nullptr);
    EXPECT_EQ(low, 0.0);
    ASSERT_EQ(camSetHeightLimits(canvas(), 1, 2), 1);
    camGetHeightLimits(canvas(), &low, &high);
    EXPECT_EQ(low, 1.0);
    EXPECT_EQ(high, 2.0);
    /* The defaults, no limit either way, can be put back; and one size. */
    EXPECT_EQ(camSetHeightLimits(canvas(), 0.0, DBL_MAX), 1);
    camGetHeightLimits(canvas(), &low, &high);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, DBL_MAX);
    EXPECT_EQ(camSetHeightLimits(canvas(), 3.0, 3.0), 1);
}

TEST_F(LimitsTest, AViewBeyondALimitIsTakenAsItIsAndOnlyComesBack) {
    CamView far = view();
    for (int i = 0; i < 3; ++i) {
        // Moves the eye out along its own line of sight to ten times the distance, about 103.9
        // from 10.39, well past the limit of 20.
        far.eye[i] = far.center[i] + 10.0 * (far.eye[i] - far.center[i]);
    }
    limit([](CamLimits& l) { l.maxDistance = 20.0; });
    ASSERT_EQ(camSetView(canvas(), &far), 1);
    const double taken = distanceOf(view());
    ASSERT_GT(taken, 100.0);
    // The call still returns 1: a motion held by a limit is not a refusal, even when nothing
    // moves.
    EXPECT_EQ(camDollyBy(canvas(), 2.0), 1);
    EXPECT_EQ(distanceOf(view()), taken) << "no further out";
    // Half of about 103.9 is 52, still beyond 20, so this shows the way back is neither blocked
    // nor cut short at the limit.
    EXPECT_EQ(camDollyBy(canvas(), 0.5), 1);
    EXPECT_NEAR(distanceOf(view()), 0.5 * taken, 1e-9) << "freely back in";
    camSave(canvas());
    camDollyBy(canvas(), 0.01);
    // The saved view is itself beyond the limit, and restoring must not pull it in to 20.
    camRestore(canvas());
    EXPECT_NEAR(distanceOf(view()), 0.5 * taken, 1e-9) << "restored as saved";
}

/* In turntable style, a view above the elevation limit dollies freely: a
 * dolly keeps the line of sight, and the elevation with it. */
TEST_F(LimitsTest, AViewAboveTheElevationLimitStillDollies) {
    ASSERT_EQ(camSetOrbitStyle(canvas(), CAM_ORBIT_TURNTABLE), 1);
    ASSERT_EQ(camOrbitBy(canvas(), 0.0, 60.0), 1);
    ASSERT_GT(elevationOf(view(), {0, 1, 0}), 40.0);
    limit([](CamLimits& l) { l.maxElevation = 30.0; });
    const double distance = distanceOf(view());
    EXPECT_EQ(camDollyBy(canvas(), 2.0), 1);
    EXPECT_NEAR(distanceOf(view()), 2.0 * distance, 1e-9 * distance);
}

TEST_F(LimitsTest, SetLimitsRefusesWhatCannotBeALimit) {
    const struct {
        const char* name;
        void (*spoil)(CamLimits&);
    } refusals[] = {
        {"NaN distance",
         [](CamLimits& l) {
             l.minDistance = kNaN;
         }},
        {"infinite distance",
         [](CamLimits& l) {
             l.maxDistance = kInf;
         }},
        {"negative distance",
         [](CamLimits& l) {
             l.minDistance = -1.0;
         }},
        {"distances crossed",
         [](CamLimits& l) {
             l.minDistance = 5, l.maxDistance = 4;
         }},
        {"elevation NaN",
         [](CamLimits& l) {
             l.maxElevation = kNaN;
         }},
        {"elevation below -90",
         [](CamLimits& l) {
             l.minElevation = -90.5;
         }},
        {"elevation above 90",
         [](CamLimits& l) {
             l.maxElevation = 91.0;
         }},
        {"elevation a hair below -90",
         [](CamLimits& l) {
             l.minElevation = -90.001;
         }},
        {"elevation a hair above 90",
         [](CamLimits& l) {
             l.maxElevation = 90.001;
         }},
        {"elevations crossed",
         [](CamLimits& l) {
             l.minElevation = 10, l.maxElevation = -10;
         }},
        {"field of view negative",
         [](CamLimits& l) {
             l.minFieldOfView = -1.0;
         }},
        {"field of view above 180",
         [](CamLimits& l) {
             l.maxFieldOfView = 181.0;
         }},
        {"field of view a hair above 180",
         [](CamLimits& l) {
             l.maxFieldOfView = 180.001;
         }},
        {"field of view infinite",
         [](CamLimits& l) {
             l.maxFieldOfView = kInf;
         }},
        {"fields of view crossed",
         [](CamLimits& l) {
             l.minFieldOfView = 50, l.maxFieldOfView = 40;
         }},
    };
    const CamLimits accepted = {1.0, 2.0, -30.0, 30.0, 10.0, 90.0};
    ASSERT_EQ(camSetLimits(canvas(), &accepted), 1);
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        CamLimits spoiled = accepted;
        r.spoil(spoiled);
        EXPECT_EQ(camSetLimits(canvas(), &spoiled), 0);
        CamLimits stored;
        camGetLimits(canvas(), &stored);
        EXPECT_EQ(std::memcmp(&stored, &accepted, sizeof stored), 0);
    }
    EXPECT_EQ(camSetLimits(canvas(), nullptr), 0);
    EXPECT_EQ(camSetLimits(otherCanvas(), &accepted), 0) << "no record";
    const CamLimits edges = {0.0, DBL_MAX, -90.0, 90.0, 0.0, 180.0};
    EXPECT_EQ(camSetLimits(canvas(), &edges), 1);
    /* Each range may be a single value. */
    const CamLimits fixed = {3.0, 3.0, 20.0, 20.0, 45.0, 45.0};
    EXPECT_EQ(camSetLimits(canvas(), &fixed), 1);
}

}  // namespace
}  // namespace camtest
