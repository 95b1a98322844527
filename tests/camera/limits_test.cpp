// SPDX-License-Identifier: MIT
/*
 * Limits: the defaults; every motion that changes the eye's distance or
 * the field of view stopping on the limit it would cross, by code, drag,
 * key and wheel; a view set beyond a limit taken as it is, moving freely
 * back toward it and not at all further away; what camSetLimits refuses.
 * The elevation limits are the turntable's (orbit_style_test.cpp).
 */
#include <cfloat>
#include <cstring>

#include "controls_fixture.h"

namespace camtest {
namespace {

class LimitsTest : public ControlsTest {
protected:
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

TEST_F(LimitsTest, AViewBeyondALimitIsTakenAsItIsAndOnlyComesBack) {
    CamView far = view();
    for (int i = 0; i < 3; ++i) {
        far.eye[i] = far.center[i] + 10.0 * (far.eye[i] - far.center[i]);
    }
    limit([](CamLimits& l) { l.maxDistance = 20.0; });
    ASSERT_EQ(camSetView(canvas(), &far), 1);
    const double taken = distanceOf(view());
    ASSERT_GT(taken, 100.0);
    EXPECT_EQ(camDollyBy(canvas(), 2.0), 1);
    EXPECT_EQ(distanceOf(view()), taken) << "no further out";
    EXPECT_EQ(camDollyBy(canvas(), 0.5), 1);
    EXPECT_NEAR(distanceOf(view()), 0.5 * taken, 1e-9) << "freely back in";
    camSave(canvas());
    camDollyBy(canvas(), 0.01);
    camRestore(canvas());
    EXPECT_NEAR(distanceOf(view()), 0.5 * taken, 1e-9) << "restored as saved";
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
}

}  // namespace
}  // namespace camtest
