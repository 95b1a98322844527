// SPDX-License-Identifier: MIT
/*
 * Inertia and smooth motion: what camSetDamping and camUpdate refuse; the
 * decay law (half of what remains every half-life, the whole of a smoothed
 * dolly or zoom in the end); the same gesture ending alike at 60 and at
 * 144 updates a second; what stops the motion at once; and damping off,
 * where nothing is carried on.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <vector>

#include "gesture_fixture.h"

namespace camtest {
namespace {

constexpr double kHalfLife = 0.25;

using InertiaTest = GestureTest;

/* A straight drag at a steady 720 pixels a second for half a second, one
 * motion and one camUpdate a frame, released within the last frame: at 60
 * frames a second 12 pixels a frame, at 144 frames 5; right and up, or
 * `across` and `up` times that each way. */
void steadyDrag(void* canvas, int button, double dt, CamView* beforeLast = nullptr, int across = 1,
                int up = 1) {
    const int frames = static_cast<int>(std::lround(0.5 / dt));
    const int step = static_cast<int>(std::lround(720 * dt));
    int x = 200;
    int y = 400;
    camPointerDown(canvas, button, x, y, 0);
    for (int k = 1; k <= frames; ++k) {
        if (k == frames && beforeLast != nullptr) {
            *beforeLast = viewOf(canvas);
        }
        x += across * step;
        y -= up * step;
        camPointerMove(canvas, x, y, 0);
        if (k == frames) {
            camPointerUp(canvas, button, x, y, 0);
        }
        camUpdate(canvas, dt);
    }
}

/* Two fingers that pan and turn, at a cadence of their own (the gesture
 * is the same whatever rate the coast is then advanced at). The drags can
 * show the view before their last frame. */
void twoFingerTurn(void* canvas, CamView* beforeLast = nullptr) {
    constexpr double dt = 1.0 / 240;
    camTouchDown(canvas, 1, 300, 300);
    camTouchDown(canvas, 2, 500, 300);
    for (int k = 1; k <= 60; ++k) {
        if (k == 60 && beforeLast != nullptr) {
            *beforeLast = viewOf(canvas);
        }
        const double turn = 0.004 * k;
        const double shift = 1.5 * k;
        camTouchMove(canvas, 1, 400 + shift - 100 * std::cos(turn), 300 - 100 * std::sin(turn));
        camTouchMove(canvas, 2, 400 + shift + 100 * std::cos(turn), 300 + 100 * std::sin(turn));
        if (k == 60) {
            camTouchUp(canvas, 1, 0, 0);
            camTouchUp(canvas, 2, 0, 0);
        }
        camUpdate(canvas, dt);
    }
}

/* Two fingers that pan straight along a side of the canvas, (across, down)
 * 1.5 pixels a move, at the same cadence. */
void twoFingerPan(void* canvas, CamView* beforeLast, int across, int down) {
    constexpr double dt = 1.0 / 240;
    camTouchDown(canvas, 1, 300, 300);
    camTouchDown(canvas, 2, 500, 300);
    for (int k = 1; k <= 60; ++k) {
        if (k == 60) {
            *beforeLast = viewOf(canvas);
        }
        camTouchMove(canvas, 1, 300 + across * 1.5 * k, 300 + down * 1.5 * k);
        camTouchMove(canvas, 2, 500 + across * 1.5 * k, 300 + down * 1.5 * k);
        if (k == 60) {
            camTouchUp(canvas, 1, 0, 0);
            camTouchUp(canvas, 2, 0, 0);
        }
        camUpdate(canvas, dt);
    }
}

struct Gesture {
    const char* name;
    std::function<void(void* canvas, double dt)> run;
};

std::vector<Gesture> gestures() {
    return {
        {"rotate drag",
         [](void* c, double dt) {
             steadyDrag(c, CAM_BUTTON_LEFT, dt);
         }},
        {"pan drag",
         [](void* c, double dt) {
             camSetControl(c, 't');
             steadyDrag(c, CAM_BUTTON_LEFT, dt);
         }},
        {"twist drag",
         [](void* c, double) {
             steadyDrag(c, CAM_BUTTON_RIGHT, 1.0 / 120);
         }},
        {"two fingers",
         [](void* c, double) {
             twoFingerTurn(c);
         }},
        {"wheel",
         [](void* c, double) {
             camZoomAt(c, 100, 500, 1);
         }},
        {"dolly",
         [](void* c, double) {
             camDollyBy(c, 0.25);
         }},
        {"dolly at",
         [](void* c, double) {
             camDollyAt(c, 650.5, 120.5, 3.0);
         }},
    };
}

TEST_F(InertiaTest, SetDampingRefusesWhatIsNotAHalfLife) {
    ASSERT_EQ(camSetDamping(canvas(), kHalfLife), 1);
    for (double bad : {-1.0, -1e-300, kNaN, kInf, -kInf}) {
        EXPECT_EQ(camSetDamping(canvas(), bad), 0) << bad;
        double halfLife = -7;
        camGetDamping(canvas(), &halfLife);
        EXPECT_EQ(halfLife, kHalfLife) << bad;
    }
    for (double good : {0.0, 1e-300, 1e300}) {
        EXPECT_EQ(camSetDamping(canvas(), good), 1) << good;
    }

    int stranger = 0;
    EXPECT_EQ(camSetDamping(&stranger, kHalfLife), 0);
    EXPECT_EQ(camUpdate(&stranger, 0.1), 0);
    double untouched = -7;
    camGetDamping(&stranger, &untouched);
    EXPECT_EQ(untouched, -7);
    camGetDamping(canvas(), nullptr);
}

TEST_F(InertiaTest, UpdateWithATimeThatIsNotOneMovesNothing) {
    camSetDamping(canvas(), kHalfLife);
    camDollyBy(canvas(), 0.5);
    const CamView before = viewOf(canvas());
    for (double bad : {-0.1, kNaN, kInf, -kInf, 0.0}) {
        EXPECT_EQ(camUpdate(canvas(), bad), 1) << bad << ": the motion is still to go";
        EXPECT_EQ(viewDifference(viewOf(canvas()), before), 0.0) << bad;
    }
    EXPECT_EQ(camUpdate(canvas(), 0.01), 1);
    EXPECT_GT(viewDifference(viewOf(canvas()), before), 0.0);
}

TEST_F(InertiaTest, HalfOfWhatRemainsGoesEveryHalfLifeAndTheWholeInTheEnd) {
    camSetDamping(canvas(), kHalfLife);
    const CamView start = viewOf(canvas());
    const double d0 = std::sqrt(
        dot(toVec(start.eye) - toVec(start.center), toVec(start.eye) - toVec(start.center)));
    ASSERT_EQ(camDollyBy(canvas(), 4.0), 1);
    EXPECT_EQ(viewDifference(viewOf(canvas()), start), 0.0) << "nothing moves before camUpdate";

    auto distance = [&] {
        const CamView v = viewOf(canvas());
        return std::sqrt(dot(toVec(v.eye) - toVec(v.center), toVec(v.eye) - toVec(v.center)));
    };
    /* Over one half-life, in uneven steps, half of the logarithm: a factor
     * of 2 of the 4; over the next, half of the rest. */
    for (double dt : {0.01, 0.1, 0.04, 0.1}) {
        EXPECT_EQ(camUpdate(canvas(), dt), 1);
    }
    EXPECT_NEAR(distance() / d0, 2.0, 1e-12);
    for (int k = 0; k < 5; ++k) {
        camUpdate(canvas(), kHalfLife / 5);
    }
    EXPECT_NEAR(distance() / d0, 2.0 * std::sqrt(2.0), 1e-12);

    const int updates = settle(canvas(), 1.0 / 60);
    EXPECT_GT(updates, 0);
    EXPECT_NEAR(distance() / d0, 4.0, 1e-12);
    const CamView rest = viewOf(canvas());
    EXPECT_EQ(camUpdate(canvas(), 1.0), 0);
    EXPECT_EQ(viewDifference(viewOf(canvas()), rest), 0.0) << "at rest nothing moves";
}

TEST_F(InertiaTest, ACoastCarriesTheDragsSpeedTimesHalfLifeOverLn2) {
    camSetDamping(canvas(), kHalfLife);
    camSetControl(canvas(), 't');
    camSetControl(otherCanvas(), 't');
    /* The same drag on the other canvas, without damping, shows where the
     * drag itself left the view; a pan moves the center by the window's
     * share of the drag, so the coast's share comes out in pixels. */
    steadyDrag(canvas(), CAM_BUTTON_LEFT, 1.0 / 60);
    steadyDrag(otherCanvas(), CAM_BUTTON_LEFT, 1.0 / 60);
    const CamView released = viewOf(canvas());
    EXPECT_EQ(viewDifference(released, viewOf(otherCanvas())), 0.0);
    ASSERT_GT(settle(canvas(), 1.0 / 60), 0);
    const CamView rest = viewOf(canvas());

    const Basis b = basisOf(*camFind(canvas()));
    const Vec3 moved = toVec(rest.center) - toVec(released.center);
    const double pixelsPerUnit = kCanvasWidth / (released.winRight - released.winLeft);
    const double across = -dot(moved, b.u) * pixelsPerUnit;
    const double down = -dot(moved, b.v) * pixelsPerUnit;
    /* The speed the filter reaches after half a second at 720 pixels a
     * second each way, carried on for half-life / ln 2 seconds. */
    const double reached = 1.0 - std::exp(-0.5 / 0.04);
    const double span = kHalfLife / std::log(2.0);
    EXPECT_NEAR(across, 720 * reached * span, 1e-6);
    EXPECT_NEAR(down, 720 * reached * span, 1e-6);
}

/* A flick of two frames: the speed filter has reached 1 - e^(-2 dt / 0.04)
 * of the drag's 720 pixels a second, from nothing, and the coast carries
 * that on. */
TEST_F(InertiaTest, AFlickCoastsByTheSpeedItReachedFromRest) {
    camSetDamping(canvas(), kHalfLife);
    camSetControl(canvas(), 't');
    constexpr double dt = 1.0 / 60;
    camPointerDown(canvas(), CAM_BUTTON_LEFT, 200, 400, 0);
    camPointerMove(canvas(), 212, 388, 0);
    camUpdate(canvas(), dt);
    camPointerMove(canvas(), 224, 376, 0);
    camPointerUp(canvas(), CAM_BUTTON_LEFT, 224, 376, 0);
    camUpdate(canvas(), dt);
    const CamView released = viewOf(canvas());
    ASSERT_GT(settle(canvas(), dt), 0);
    const CamView rest = viewOf(canvas());
    const Basis b = basisOf(*camFind(canvas()));
    const Vec3 moved = toVec(rest.center) - toVec(released.center);
    const double pixelsPerUnit = kCanvasWidth / (released.winRight - released.winLeft);
    const double reached = 1.0 - std::exp(-2.0 * dt / 0.04);
    const double span = kHalfLife / std::log(2.0);
    EXPECT_NEAR(-dot(moved, b.u) * pixelsPerUnit, 720 * reached * span, 1e-6);
    EXPECT_NEAR(-dot(moved, b.v) * pixelsPerUnit, 720 * reached * span, 1e-6);
}

TEST_F(InertiaTest, TheSameGestureEndsAlikeAt60And144UpdatesASecond) {
    for (const Gesture& gesture : gestures()) {
        CamView atHalfLife[2];
        CamView atRest[2];
        const double rates[2] = {60.0, 144.0};
        for (int r = 0; r < 2; ++r) {
            ASSERT_EQ(camCreate(canvas()), 1);
            frame(canvas());
            camSetDamping(canvas(), kHalfLife);
            const double dt = 1.0 / rates[r];
            gesture.run(canvas(), dt);
            const int frames = static_cast<int>(std::lround(kHalfLife * rates[r]));
            for (int k = 0; k < frames; ++k) {
                EXPECT_EQ(camUpdate(canvas(), dt), 1) << gesture.name << " at " << rates[r];
            }
            atHalfLife[r] = viewOf(canvas());
            EXPECT_GT(settle(canvas(), dt), 0) << gesture.name;
            atRest[r] = viewOf(canvas());
        }
        EXPECT_LT(viewDifference(atHalfLife[0], atHalfLife[1]), 1e-9) << gesture.name;
        EXPECT_LT(viewDifference(atRest[0], atRest[1]), 1e-9) << gesture.name;
        EXPECT_GT(viewDifference(atRest[0], atHalfLife[0]), 1e-6)
            << gesture.name << ": the motion went on after one half-life";
    }
}

/* Eye, center and up as one vector, to compare the ways two motions went. */
std::array<double, 9> lookOf(const CamView& v) {
    return {v.eye[0],    v.eye[1], v.eye[2], v.center[0], v.center[1],
            v.center[2], v.up[0],  v.up[1],  v.up[2]};
}

double cosineOfMoves(const CamView& a0, const CamView& a1, const CamView& b0, const CamView& b1) {
    const auto p0 = lookOf(a0), p1 = lookOf(a1), q0 = lookOf(b0), q1 = lookOf(b1);
    double ab = 0, aa = 0, bb = 0;
    for (int i = 0; i < 9; ++i) {
        ab += (p1[i] - p0[i]) * (q1[i] - q0[i]);
        aa += (p1[i] - p0[i]) * (p1[i] - p0[i]);
        bb += (q1[i] - q0[i]) * (q1[i] - q0[i]);
    }
    return ab / std::sqrt(aa * bb);
}

TEST_F(InertiaTest, TheCoastGoesOnTheWayTheGestureWent) {
    const struct {
        const char* name;
        std::function<void(void*, CamView*)> run;
        double frame; /* seconds between the drag's frames */
    } drags[] = {
        {"rotate drag", [](void* c, CamView* v) { steadyDrag(c, CAM_BUTTON_LEFT, 1.0 / 60, v); },
         1.0 / 60},
        {"rotate drag straight across",
         [](void* c, CamView* v) { steadyDrag(c, CAM_BUTTON_LEFT, 1.0 / 60, v, 1, 0); }, 1.0 / 60},
        {"rotate drag straight up",
         [](void* c, CamView* v) { steadyDrag(c, CAM_BUTTON_LEFT, 1.0 / 60, v, 0, 1); }, 1.0 / 60},
        {"rotate drag straight down",
         [](void* c, CamView* v) { steadyDrag(c, CAM_BUTTON_LEFT, 1.0 / 60, v, 0, -1); }, 1.0 / 60},
        {"pan drag",
         [](void* c, CamView* v) {
             camSetControl(c, 't');
             steadyDrag(c, CAM_BUTTON_LEFT, 1.0 / 60, v);
         },
         1.0 / 60},
        {"twist drag", [](void* c, CamView* v) { steadyDrag(c, CAM_BUTTON_RIGHT, 1.0 / 60, v); },
         1.0 / 60},
        {"two fingers", [](void* c, CamView* v) { twoFingerTurn(c, v); }, 1.0 / 240},
        {"two fingers straight right", [](void* c, CamView* v) { twoFingerPan(c, v, 1, 0); },
         1.0 / 240},
        {"two fingers straight left", [](void* c, CamView* v) { twoFingerPan(c, v, -1, 0); },
         1.0 / 240},
        {"two fingers straight down", [](void* c, CamView* v) { twoFingerPan(c, v, 0, 1); },
         1.0 / 240},
        {"two fingers straight up", [](void* c, CamView* v) { twoFingerPan(c, v, 0, -1); },
         1.0 / 240},
        /* Looking along x, a pan across moves the view along z alone. */
        {"two fingers across, looking along x",
         [](void* c, CamView* v) {
             CamView along = viewOf(c);
             const double eye[3] = {10, 1, 1.5};
             const double center[3] = {0, 1, 1.5};
             std::copy(eye, eye + 3, along.eye);
             std::copy(center, center + 3, along.center);
             along.up[0] = 0, along.up[1] = 1, along.up[2] = 0;
             ASSERT_EQ(camSetView(c, &along), 1);
             twoFingerPan(c, v, 1, 0);
         },
         1.0 / 240},
    };
    for (const auto& drag : drags) {
        ASSERT_EQ(camCreate(canvas()), 1);
        frame(canvas());
        camSetDamping(canvas(), kHalfLife);
        CamView beforeLast;
        drag.run(canvas(), &beforeLast);
        const CamView released = viewOf(canvas());
        ASSERT_EQ(camUpdate(canvas(), 1.0 / 60), 1) << drag.name;
        const CamView coasted = viewOf(canvas());
        EXPECT_GT(cosineOfMoves(beforeLast, released, released, coasted), 0.9) << drag.name;
        /* At about the drag's own pace: the coast's first frame moves the
         * view about as fast as the drag's last frame did. */
        const double pace = (viewDifference(coasted, released) / (1.0 / 60)) /
                            (viewDifference(released, beforeLast) / drag.frame);
        EXPECT_GT(pace, 0.5) << drag.name;
        EXPECT_LT(pace, 1.5) << drag.name;
        /* Halving every quarter second, what remains is below a hundredth
         * of a pixel within some 16 half-lives (these come to rest in 195
         * to 232 frames), and then it rests. */
        EXPECT_GT(settle(canvas(), 1.0 / 60, 250), 0) << drag.name << ": no rest in 250 frames";
    }
}

TEST_F(InertiaTest, APressATouchOrAViewPutInPlaceStopsTheMotionAtOnce) {
    const struct {
        const char* name;
        std::function<void(void*)> stop;
    } stops[] = {
        {"pointer press",
         [](void* c) {
             camPointerDown(c, CAM_BUTTON_LEFT, 10, 10, 0);
         }},
        {"mouse press",
         [](void* c) {
             camMouseButton(c, '3', 1, 10, 10, "  ");
         }},
        {"touch",
         [](void* c) {
             camTouchDown(c, 4, 10.5, 10.5);
         }},
        {"reset",
         [](void* c) {
             camReset(c);
         }},
        {"fit",
         [](void* c) {
             camFit(c);
         }},
        {"restore",
         [](void* c) {
             camRestore(c);
         }},
        {"view set",
         [](void* c) {
             const CamView view = viewOf(c);
             camSetView(c, &view);
         }},
        {"damping off, and on again",
         [](void* c) {
             camSetDamping(c, 0.0);
             camSetDamping(c, kHalfLife);
         }},
    };
    for (const auto& stop : stops) {
        ASSERT_EQ(camCreate(canvas()), 1);
        frame(canvas());
        camSave(canvas());
        camSetDamping(canvas(), kHalfLife);
        CamView unused;
        twoFingerPan(canvas(), &unused, 1, 1); /* its glide stopped by the drag's press */
        camUpdate(canvas(), 1.0 / 60);
        steadyDrag(canvas(), CAM_BUTTON_LEFT, 1.0 / 60);
        camZoomAt(canvas(), 10, 10, 0);
        camDollyBy(canvas(), 2.0);
        ASSERT_EQ(camUpdate(canvas(), 1.0 / 60), 1) << stop.name;
        ASSERT_EQ(camUpdate(canvas(), 1.0 / 60), 1) << stop.name;
        stop.stop(canvas());
        const CamView stopped = viewOf(canvas());
        EXPECT_EQ(camUpdate(canvas(), 1.0 / 60), 0) << stop.name;
        EXPECT_EQ(viewDifference(viewOf(canvas()), stopped), 0.0) << stop.name;
    }
}

/* A release that no press began (a button pressed outside the window, a
 * finger never put down) leaves a coast under way as it was: it ends where
 * and when the same coast ends on a twin that got no such release. */
TEST_F(InertiaTest, AReleaseWithoutAPressLeavesTheCoastAlone) {
    for (const Gesture& gesture : gestures()) {
        SCOPED_TRACE(gesture.name);
        for (void* c : {canvas(), otherCanvas()}) {
            frame(c);
            camSetDamping(c, kHalfLife);
            gesture.run(c, 1.0 / 60);
            camUpdate(c, 1.0 / 60);
            camUpdate(c, 1.0 / 60);
        }
        camPointerUp(canvas(), CAM_BUTTON_LEFT, 10, 10, 0);
        camTouchUp(canvas(), 9, 10.5, 10.5);
        EXPECT_EQ(settle(canvas(), 1.0 / 60), settle(otherCanvas(), 1.0 / 60));
        EXPECT_EQ(viewDifference(viewOf(canvas()), viewOf(otherCanvas())), 0.0);
    }
}

/* A second finger is a touch too: it stops a glide begun while the first
 * was down. */
TEST_F(InertiaTest, ASecondFingerStopsAGlide) {
    camSetDamping(canvas(), kHalfLife);
    ASSERT_EQ(camTouchDown(canvas(), 1, 300.5, 300.5), 1);
    ASSERT_EQ(camDollyBy(canvas(), 2.0), 1);
    ASSERT_EQ(camUpdate(canvas(), 1.0 / 60), 1);
    ASSERT_EQ(camTouchDown(canvas(), 2, 500.5, 300.5), 1);
    const CamView stopped = viewOf(canvas());
    for (int k = 0; k < 10; ++k) {
        camUpdate(canvas(), 1.0 / 60);
    }
    EXPECT_EQ(viewDifference(viewOf(canvas()), stopped), 0.0);
}

/* Another half-life, not zero, stops nothing: a drag under way still coasts
 * after its release, and a glide goes on from where it is at the new pace
 * to the whole of its change. */
TEST_F(InertiaTest, AnotherHalfLifeTakesTheMotionOnFromWhereItIs) {
    for (const double next : {4 * kHalfLife, kHalfLife / 4}) {
        SCOPED_TRACE(next);
        frame(canvas());
        camSetDamping(canvas(), kHalfLife);
        camPointerDown(canvas(), CAM_BUTTON_LEFT, 200, 400, 0);
        for (int k = 1; k <= 6; ++k) {
            camPointerMove(canvas(), 200 + 12 * k, 400 - 12 * k, 0);
            camUpdate(canvas(), 1.0 / 60);
            if (k == 3) {
                ASSERT_EQ(camSetDamping(canvas(), next), 1);
            }
        }
        camPointerUp(canvas(), CAM_BUTTON_LEFT, 272, 328, 0);
        const CamView released = viewOf(canvas());
        EXPECT_EQ(camUpdate(canvas(), 1.0 / 60), 1);
        EXPECT_EQ(camUpdate(canvas(), 1.0 / 60), 1);
        EXPECT_GT(viewDifference(viewOf(canvas()), released), 0.0) << "the drag coasts";

        frame(canvas());
        camSetDamping(canvas(), kHalfLife);
        const double distance = distanceOf(viewOf(canvas()));
        camDollyBy(canvas(), 0.25);
        camUpdate(canvas(), 1.0 / 60);
        ASSERT_EQ(camSetDamping(canvas(), next), 1);
        EXPECT_GT(settle(canvas(), 1.0 / 60), 1);
        EXPECT_NEAR(distanceOf(viewOf(canvas())), 0.25 * distance, 1e-9 * distance);
    }
}

TEST_F(InertiaTest, AMotionThatReachesALimitStopsOnItAndComesToRest) {
    camSetDamping(canvas(), kHalfLife);
    const double d0 = distanceOf(viewOf(canvas()));
    CamLimits limits;
    camGetLimits(canvas(), &limits);
    limits.maxDistance = 1.5 * d0;
    ASSERT_EQ(camSetLimits(canvas(), &limits), 1);
    ASSERT_EQ(camDollyBy(canvas(), 100.0), 1);
    /* Half the logarithm of 100 in one half-life is far past 1.5: the
     * dolly stops on the limit well before it and, changing nothing more,
     * is at rest. */
    int updates = 0;
    while (camUpdate(canvas(), kHalfLife / 10) == 1 && updates < 100) {
        ++updates;
    }
    EXPECT_LT(updates, 10);
    EXPECT_NEAR(distanceOf(viewOf(canvas())) / d0, 1.5, 1e-12);
}

TEST_F(InertiaTest, ADragHeldAtALimitCarriesNothingOn) {
    /* At the turntable's pole, a drag one way is held where it is: nothing
     * moved, so nothing is left to coast, and camUpdate says so at once. */
    int held = 0;
    for (int direction : {1, -1}) {
        ASSERT_EQ(camCreate(canvas()), 1);
        frame(canvas());
        camSetOrbitStyle(canvas(), CAM_ORBIT_TURNTABLE);
        camOrbitBy(canvas(), 0.0, 100.0);
        camSetDamping(canvas(), kHalfLife);
        const CamView atPole = viewOf(canvas());
        camPointerDown(canvas(), CAM_BUTTON_LEFT, 400, 300, 0);
        for (int k = 1; k <= 5; ++k) {
            camPointerMove(canvas(), 400, 300 + direction * 12 * k, 0);
            if (k == 5) {
                camPointerUp(canvas(), CAM_BUTTON_LEFT, 400, 300 + direction * 60, 0);
            }
            camUpdate(canvas(), 1.0 / 60);
        }
        if (viewDifference(viewOf(canvas()), atPole) == 0.0) {
            ++held;
            EXPECT_EQ(camUpdate(canvas(), 1.0 / 60), 0) << direction;
        }
    }
    EXPECT_EQ(held, 1);
}

TEST_F(InertiaTest, ADragHeldStillBeforeItsReleaseCarriesNothingOn) {
    camSetDamping(canvas(), kHalfLife);
    camPointerDown(canvas(), CAM_BUTTON_LEFT, 200, 300, 0);
    for (int k = 1; k <= 20; ++k) {
        camPointerMove(canvas(), 200 + 12 * k, 300, 0);
        camUpdate(canvas(), 1.0 / 60);
    }
    /* Held for two seconds without a frame drawn, as a renderer waiting for
     * events does, then released: the interval counts as part of the drag. */
    camPointerUp(canvas(), CAM_BUTTON_LEFT, 440, 300, 0);
    const CamView released = viewOf(canvas());
    camUpdate(canvas(), 2.0);
    settle(canvas(), 1.0 / 60);
    EXPECT_LT(viewDifference(viewOf(canvas()), released), 1e-15);
}

TEST_F(InertiaTest, SmoothedChangesEndWhereTheImmediateOnesDo) {
    const struct {
        const char* name;
        std::function<void(void*)> change;
    } changes[] = {
        {"wheel notches",
         [](void* c) {
             camZoomAt(c, 100, 500, 1);
             camZoomAt(c, 100, 500, 1);
             camZoomAt(c, 100, 500, 0);
         }},
        {"dolly",
         [](void* c) {
             camDollyBy(c, 0.3);
         }},
        {"dolly at",
         [](void* c) {
             camDollyAt(c, 650.5, 120.5, 3.0);
         }},
    };
    for (const auto& change : changes) {
        ASSERT_EQ(camCreate(canvas()), 1);
        ASSERT_EQ(camCreate(otherCanvas()), 1);
        frame(canvas());
        frame(otherCanvas());
        camSetDamping(canvas(), kHalfLife);
        change.change(canvas());
        change.change(otherCanvas());
        EXPECT_GT(settle(canvas(), 1.0 / 60), 1) << change.name;
        EXPECT_LT(viewDifference(viewOf(canvas()), viewOf(otherCanvas())), 1e-12) << change.name;
    }
}

TEST_F(InertiaTest, WithDampingOffNothingIsCarriedOnAndUpdateChangesNothing) {
    for (const Gesture& gesture : gestures()) {
        ASSERT_EQ(camCreate(canvas()), 1);
        frame(canvas());
        gesture.run(canvas(), 1.0 / 60);
        const Camera before = *camFind(canvas());
        EXPECT_EQ(camUpdate(canvas(), 1.0 / 60), 0) << gesture.name;
        expectSameRecord(*camFind(canvas()), before);
    }
}

}  // namespace
}  // namespace camtest
