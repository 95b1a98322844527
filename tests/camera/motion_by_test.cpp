// SPDX-License-Identifier: MIT
/*
 * Motion by an amount: each motion and its opposite give the view back in
 * both styles and projections; the pan moves a point at the center's depth
 * by exactly the pixels asked; the dollies scale the distance and keep the
 * field of view, the dolly at a pixel keeps the point under it; what each
 * refuses, that a refusal changes nothing, and that a motion ends the drag.
 */
#include <functional>
#include <vector>

#include "controls_fixture.h"

namespace camtest {
namespace {

class MotionByTest : public ControlsTest {
protected:
    /* Where a world point falls on the canvas, as camDollyAt counts. */
    Vec3 projected(const Vec3& point) {
        double x = kNaN;
        double y = kNaN;
        double depth = kNaN;
        camProject(canvas(), point.data(), &x, &y, &depth);
        return {x, y, depth};
    }
};

using Motion = std::function<int(void* canvas)>;

struct RoundTrip {
    const char* name;
    Motion there;
    Motion back;
};

TEST_F(MotionByTest, EachMotionAndItsOppositeGiveTheViewBack) {
    const RoundTrip trips[] = {
        {"orbit", [](void* c) { return camOrbitBy(c, 30.0, 20.0); },
         [](void* c) {
             return camOrbitBy(c, -30.0, -20.0);
         }},
        {"orbit by more than a turn", [](void* c) { return camOrbitBy(c, 725.5, -47.25); },
         [](void* c) {
             return camOrbitBy(c, -725.5, 47.25);
         }},
        {"pan", [](void* c) { return camPanBy(c, 37.5, -12.25); },
         [](void* c) {
             return camPanBy(c, -37.5, 12.25);
         }},
        {"dolly in", [](void* c) { return camDollyBy(c, 0.3); },
         [](void* c) {
             return camDollyBy(c, 1.0 / 0.3);
         }},
        {"dolly out", [](void* c) { return camDollyBy(c, 7.0); },
         [](void* c) {
             return camDollyBy(c, 1.0 / 7.0);
         }},
        {"dolly at a pixel", [](void* c) { return camDollyAt(c, 100.25, 400.5, 0.4); },
         [](void* c) {
             return camDollyAt(c, 100.25, 400.5, 1.0 / 0.4);
         }},
        {"twist", [](void* c) { return camTwistBy(c, 33.0); },
         [](void* c) {
             return camTwistBy(c, -33.0);
         }},
    };
    for (const int style : {CAM_ORBIT_TRACKBALL, CAM_ORBIT_TURNTABLE}) {
        for (const char projection : {'p', 'o'}) {
            for (const RoundTrip& trip : trips) {
                SCOPED_TRACE(testing::Message()
                             << trip.name << ", style " << style << ", '" << projection << "'");
                frame(canvas(), projection);
                ASSERT_EQ(camSetOrbitStyle(canvas(), style), 1);
                /* A level start, so that the turntable's first turn does
                 * not level it on the way there only. */
                ASSERT_EQ(camOrbitBy(canvas(), 0.0, 0.0), 1);
                const CamView before = view();
                ASSERT_EQ(trip.there(canvas()), 1);
                ASSERT_EQ(trip.back(canvas()), 1);
                expectViewNear(view(), before, 1e-12);
            }
        }
    }
}

TEST_F(MotionByTest, PanMovesAPointAtTheCentersDepthByThePixelsAsked) {
    for (const char projection : {'p', 'o'}) {
        SCOPED_TRACE(projection);
        frame(canvas(), projection);
        /* A point beside the center, at its depth. */
        const Basis b = basisOf(*camera);
        const Vec3 point = toVec(camera->center) + 0.4 * b.u - 0.3 * b.v;
        const Vec3 from = projected(point);
        ASSERT_EQ(camPanBy(canvas(), 25.0, -40.5), 1);
        const Vec3 to = projected(point);
        EXPECT_NEAR(to[0] - from[0], 25.0, 1e-9);
        EXPECT_NEAR(to[1] - from[1], -40.5, 1e-9);
    }
}

TEST_F(MotionByTest, DolliesScaleTheDistanceAndKeepTheFieldOfView) {
    for (const char projection : {'p', 'o'}) {
        SCOPED_TRACE(projection);
        frame(canvas(), projection);
        const CamView before = view();
        ASSERT_EQ(camDollyBy(canvas(), 0.25), 1);
        const CamView after = view();
        EXPECT_NEAR(distanceOf(after), 0.25 * distanceOf(before), 1e-12 * distanceOf(before));
        EXPECT_VEC_NEAR(toVec(after.center), toVec(before.center), 1e-12);
        EXPECT_NEAR(fieldOfViewOf(after), fieldOfViewOf(before), 1e-9);
        EXPECT_NEAR(after.zFar / after.zNear, before.zFar / before.zNear, 1e-9);
    }
}

TEST_F(MotionByTest, DollyAtKeepsThePointUnderThePixel) {
    for (const char projection : {'p', 'o'}) {
        SCOPED_TRACE(projection);
        frame(canvas(), projection);
        const Basis b = basisOf(*camera);
        /* At the center's depth, near a corner of the canvas, and a point
         * on its ray beyond it. */
        const Vec3 point = toVec(camera->center) - 1.1 * b.u + 0.7 * b.v;
        const Vec3 pixel = projected(point);
        const Vec3 beyond = toVec(camera->eye) + 1.5 * (point - toVec(camera->eye));
        const Vec3 beyondPixel = projected(beyond);
        for (const double factor : {0.5, 3.0}) {
            const double distance = distanceOf(view());
            ASSERT_EQ(camDollyAt(canvas(), pixel[0], pixel[1], factor), 1);
            EXPECT_NEAR(distanceOf(view()), factor * distance, 1e-12 * distance);
            EXPECT_NEAR(projected(point)[0], pixel[0], 1e-9);
            EXPECT_NEAR(projected(point)[1], pixel[1], 1e-9);
            if (projection == 'p') {
                EXPECT_NEAR(projected(beyond)[0], beyondPixel[0], 1e-9);
                EXPECT_NEAR(projected(beyond)[1], beyondPixel[1], 1e-9);
            }
        }
    }
}

TEST_F(MotionByTest, OrbitTurnsAboutTheUpAndTheRightAxes) {
    /* Seen from +z with +y up: azimuth turns the eye toward +x about up,
     * elevation raises it about the right axis, in both styles from a
     * level view. */
    const struct {
        double azimuth, elevation;
        Vec3 eye;
    } cases[] = {{90, 0, {5, 0, 0}},
                 {-90, 0, {-5, 0, 0}},
                 {0, 30, {0, 2.5, 5 * std::sqrt(0.75)}},
                 {0, -45, {0, -5 * std::sqrt(0.5), 5 * std::sqrt(0.5)}},
                 /* A twentieth of a degree is a turn too. */
                 {0.05, 0, {5 * std::sin(0.05 * kPi / 180), 0, 5 * std::cos(0.05 * kPi / 180)}}};
    for (const int style : {CAM_ORBIT_TRACKBALL, CAM_ORBIT_TURNTABLE}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "style " << style << ", " << c.azimuth << ", " << c.elevation);
            setView({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
            ASSERT_EQ(camSetOrbitStyle(canvas(), style), 1);
            ASSERT_EQ(camOrbitBy(canvas(), c.azimuth, c.elevation), 1);
            EXPECT_VEC_NEAR(toVec(camera->eye), c.eye, 1e-12);
            EXPECT_VEC_NEAR(toVec(camera->center), (Vec3{0, 0, 0}), 0.0);
        }
    }
}

TEST_F(MotionByTest, TwistTurnsThePictureCounterClockwise) {
    setView({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    ASSERT_EQ(camTwistBy(canvas(), 90.0), 1);
    /* The picture turns a quarter counter-clockwise: the camera's up now
     * points where the scene's +x was. */
    EXPECT_VEC_NEAR(unit(toVec(camera->up)), (Vec3{1, 0, 0}), 1e-15);
}

struct Refusal {
    const char* name;
    Motion motion;
};

TEST_F(MotionByTest, RefusalsChangeNothingAndLeaveTheDragGoing) {
    const std::vector<Refusal> refusals = {
        {"orbit NaN azimuth",
         [](void* c) {
             return camOrbitBy(c, kNaN, 0);
         }},
        {"orbit infinite elevation",
         [](void* c) {
             return camOrbitBy(c, 0, -kInf);
         }},
        {"pan NaN",
         [](void* c) {
             return camPanBy(c, 1, kNaN);
         }},
        {"pan infinite",
         [](void* c) {
             return camPanBy(c, kInf, 0);
         }},
        {"dolly by 0",
         [](void* c) {
             return camDollyBy(c, 0.0);
         }},
        {"dolly by -2",
         [](void* c) {
             return camDollyBy(c, -2.0);
         }},
        {"dolly by -0",
         [](void* c) {
             return camDollyBy(c, -0.0);
         }},
        {"dolly by NaN",
         [](void* c) {
             return camDollyBy(c, kNaN);
         }},
        {"dolly by infinity",
         [](void* c) {
             return camDollyBy(c, kInf);
         }},
        {"dolly at NaN x",
         [](void* c) {
             return camDollyAt(c, kNaN, 10, 2);
         }},
        {"dolly at infinite y",
         [](void* c) {
             return camDollyAt(c, 10, -kInf, 2);
         }},
        {"dolly at by 0",
         [](void* c) {
             return camDollyAt(c, 10, 10, 0);
         }},
        {"dolly at by -2",
         [](void* c) {
             return camDollyAt(c, 10, 10, -2.0);
         }},
        {"dolly at by NaN",
         [](void* c) {
             return camDollyAt(c, 10, 10, kNaN);
         }},
        {"dolly by more than 1024",
         [](void* c) {
             return camDollyBy(c, 1024.5);
         }},
        {"dolly at by less than 1/1024",
         [](void* c) {
             return camDollyAt(c, 10, 10, 0.99 / 1024.0);
         }},
        {"twist NaN",
         [](void* c) {
             return camTwistBy(c, kNaN);
         }},
        {"pan far beyond the doubles",
         [](void* c) {
             return camPanBy(c, 1e308, 0);
         }},
    };
    /* With distance limits too, which would hold an infinite or negative
     * factor's distance on a limit rather than refuse it. */
    const CamLimits distances = {2.0, 50.0, -89.9, 89.9, 0.0, 180.0};
    /* Damped, last: a refused dolly starts no glide either. */
    for (const int pass : {0, 1, 2}) {
        const bool limited = pass == 1;
        if (limited) {
            ASSERT_EQ(camSetLimits(canvas(), &distances), 1);
        }
        if (pass == 2) {
            ASSERT_EQ(camSetDamping(canvas(), 0.1), 1);
        }
        for (const Refusal& refusal : refusals) {
            SCOPED_TRACE(testing::Message() << refusal.name << (limited ? ", limited" : "")
                                            << (pass == 2 ? ", damped" : ""));
            camMouseButton(canvas(), '1', 1, 100, 100, "  ");
            ASSERT_EQ(camera->operation, OP_SCENE_ROTATE);
            const Camera before = *camera;
            EXPECT_EQ(refusal.motion(canvas()), 0);
            expectSameRecord(*camera, before);
            EXPECT_EQ(camUpdate(canvas(), 1.0 / 60), 0) << "a glide started";
        }
    }
    ASSERT_EQ(camSetDamping(canvas(), 0.0), 1);
    /* Unlimited, dollies out by the largest factor stop being taken where
     * the look would leave what a renderer's arithmetic holds, and the one
     * refused changes nothing; within a maximum distance a dolly stops on
     * it. */
    ASSERT_EQ(camSetLimits(canvas(), &kDefaultLimits), 1);
    int taken = 0;
    while (taken < 1000 && camDollyBy(canvas(), 1024.0) == 1) {
        ++taken;
    }
    EXPECT_LT(taken, 1000);
    const Camera before = *camera;
    EXPECT_EQ(camDollyBy(canvas(), 1024.0), 0);
    expectSameRecord(*camera, before);
    frame(canvas());
    ASSERT_EQ(camSetLimits(canvas(), &distances), 1);
    EXPECT_EQ(camDollyBy(canvas(), 1024.0), 1);
    EXPECT_NEAR(distanceOf(view()), 50.0, 1e-9);
}

TEST_F(MotionByTest, MotionsEndTheDragAndNeedARecord) {
    const Motion motions[] = {[](void* c) { return camOrbitBy(c, 1, 1); },
                              [](void* c) { return camPanBy(c, 4, 4); },
                              [](void* c) { return camDollyBy(c, 1.5); },
                              [](void* c) { return camDollyAt(c, 3, 3, 1.5); },
                              [](void* c) {
                                  return camTwistBy(c, 10);
                              }};
    for (const Motion& motion : motions) {
        camMouseButton(canvas(), '1', 1, 100, 100, "  ");
        EXPECT_EQ(motion(canvas()), 1);
        EXPECT_EQ(camera->operation, OP_NONE);
        EXPECT_EQ(motion(otherCanvas()), 0) << "a canvas without a record";
    }
}

}  // namespace
}  // namespace camtest
