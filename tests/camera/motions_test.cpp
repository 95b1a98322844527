// SPDX-License-Identifier: MIT
/*
 * Tests of the view basis, the two motion primitives and the eleven drag
 * operations. The camera looks obliquely at a center off the origin, each
 * point's coordinates all different and none zero, so that a motion that
 * reads the wrong component, drops a sign or turns about the wrong point
 * lands elsewhere; expected changes are written in the view's own axes and
 * computed independently of the library.
 */
#include "camera_fixture.h"

namespace camtest {
namespace {

class MotionTest : public CameraTest {
protected:
    /* Up leans out of the view plane, so it is no basis axis either. The
     * window is 4 wide and 2 high. */
    void SetUp() override {
        CameraTest::SetUp();
        setView(kEye, kCenter, kUp);
        setWindow(-2, 2, -1, 1);
        camera->zNear = 3;
        camera->zFar = 7;
        camUpdateFrame(camera);
        basis = basisOf(*camera);
    }

    /* A point or direction given in the view's axes, in world coordinates. */
    Vec3 inView(const Vec3& a) const {
        return a[0] * basis.u + a[1] * basis.v + a[2] * basis.w;
    }

    static constexpr Vec3 kEye = {4.5, 1.5, 3.25};
    static constexpr Vec3 kCenter = {1.5, -2.5, 0.75};
    static constexpr Vec3 kUp = {-0.3, 0.8, 1.2};
    Basis basis;
};

TEST_F(MotionTest, FrameOfAViewDownTheZAxisIsTheWorldFrame) {
    setView({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    camUpdateFrame(camera);
    EXPECT_VEC_NEAR(toVec(camera->basisW), (Vec3{0, 0, 1}), kRounding);
    EXPECT_VEC_NEAR(toVec(camera->basisU), (Vec3{1, 0, 0}), kRounding);
    EXPECT_VEC_NEAR(toVec(camera->basisV), (Vec3{0, 1, 0}), kRounding);
}

TEST_F(MotionTest, FrameOfAnObliqueViewIsRightHandedAndOrthonormal) {
    setView({3, -1, 2}, {0.5, 2, -1}, {0.3, 0.2, 1.7});
    camUpdateFrame(camera);
    const Basis expected = basisOf(*camera);
    EXPECT_VEC_NEAR(toVec(camera->basisU), expected.u, kRounding);
    EXPECT_VEC_NEAR(toVec(camera->basisV), expected.v, kRounding);
    EXPECT_VEC_NEAR(toVec(camera->basisW), expected.w, kRounding);
}

/* Where the basis is undefined it still comes out a right-handed
 * orthonormal frame, so that rotations about its axes keep distances. */
TEST_F(MotionTest, FrameFallsBackToAnOrthonormalFrameWhereUndefined) {
    const struct {
        const char* name;
        Vec3 eye, center, up;
        Vec3 expectedW;
    } cases[] = {
        {"eye on center", {1, 2, 3}, {1, 2, 3}, {0, 1, 0}, {0, 0, 1}},
        {"up along the line of sight", {0, 0, 5}, {0, 0, 0}, {0, 0, 2}, {0, 0, 1}},
        {"zero up", {0, 5, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}},
        {"zero up, sight along x", {7, 2, 3}, {2, 2, 3}, {0, 0, 0}, {1, 0, 0}},
        {"distance whose square overflows", {0, 0, 1e200}, {0, 0, -1e200}, {0, 1, 0}, {0, 0, 1}},
        {"distance whose square underflows", {0, 1e-200, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"distance whose square is below the normal doubles",
         {1e-160, 2e-160, 0},
         {0, 0, 0},
         {0, 0, 1},
         {1 / std::sqrt(5.0), 2 / std::sqrt(5.0), 0}},
        {"huge up", {0, 0, 5}, {0, 0, 0}, {0, 1e300, 0}, {0, 0, 1}},
        {"difference that overflows along x", {-1e308, 2, 3}, {1e308, 2, 3}, {0, 1, 0}, {-1, 0, 0}},
        {"difference that overflows along y", {1, 1e308, 3}, {1, -1e308, 3}, {0, 0, 1}, {0, 1, 0}},
        {"difference that overflows along z", {1, 2, -1e308}, {1, 2, 1e308}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setView(c.eye, c.center, c.up);
        for (int i = 0; i < 3; ++i) {  // stale values must not survive
            camera->basisU[i] = camera->basisV[i] = 0.25;
            camera->basisW[i] = 1.0;  // any one component left alone is a unit vector
        }
        camUpdateFrame(camera);
        const Vec3 u = toVec(camera->basisU), v = toVec(camera->basisV), w = toVec(camera->basisW);
        EXPECT_VEC_NEAR(w, c.expectedW, kRounding);
        EXPECT_NEAR(dot(u, u), 1.0, kRounding);
        EXPECT_NEAR(dot(v, v), 1.0, kRounding);
        EXPECT_NEAR(dot(u, w), 0.0, kRounding);
        EXPECT_VEC_NEAR(cross(u, v), w, kRounding);
    }

    // An up too long or too short to square gives the frame its direction
    // gives, on every axis.
    const Vec3 oblique[] = {{0.3, 0.8, -0.2}, {-0.7, 0.1, 0.4}, {0.2, -0.3, 0.9}};
    for (const Vec3& up : oblique) {
        setView({1.3, 2.1, 9.5}, {1, 2, 0}, up);
        camUpdateFrame(camera);
        const Vec3 u = toVec(camera->basisU), v = toVec(camera->basisV);
        /* Every power of two, so that each depth below the smallest normal
         * square is met. The direction stays exact; a length computed from
         * squares that lost digits is taken only when its square is within
         * 1e-12 of one, so the frame is the plain one to 1e-12. */
        for (int power = -1000; power <= 1020; ++power) {
            const double scale = std::ldexp(1.0, power);
            SCOPED_TRACE(testing::Message() << "up scaled by 2^" << power);
            setView({1.3, 2.1, 9.5}, {1, 2, 0}, scale * up);
            camUpdateFrame(camera);
            EXPECT_VEC_NEAR(toVec(camera->basisU), u, 1e-12);
            EXPECT_VEC_NEAR(toVec(camera->basisV), v, 1e-12);
            if (HasFailure()) {
                break;
            }
        }
    }

    // Without a usable up, right is the world axis the sight leans on least
    // (here y) crossed with the sight.
    setView({1.3, 2.1, 9.5}, {1, 2, 0}, {0, 0, 0});
    camUpdateFrame(camera);
    EXPECT_VEC_NEAR(toVec(camera->basisU), unit(cross({0, 1, 0}, toVec(camera->basisW))),
                    kRounding);
}

TEST_F(MotionTest, RotateViewTurnsEyeCenterAndUpAboutThePivot) {
    for (double axisLength : {1.0, 2.0}) {
        SCOPED_TRACE(axisLength);
        setView({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
        camera->rotAngle = 90;
        camera->rotAxis[0] = 0;
        camera->rotAxis[1] = axisLength;
        camera->rotAxis[2] = 0;
        camera->rotPivot[0] = camera->rotPivot[1] = camera->rotPivot[2] = 0;
        camRotateView(camera);
        EXPECT_VEC_NEAR(toVec(camera->eye), (Vec3{5, 0, 0}), kRounding);
        EXPECT_VEC_NEAR(toVec(camera->center), (Vec3{0, 0, 0}), kRounding);
        EXPECT_VEC_NEAR(toVec(camera->up), (Vec3{0, 1, 0}), kRounding);
    }
}

/* Eye and center turn about the pivot, up about the origin; the axis and
 * pivot are oblique so that each component of each takes its own path. */
TEST_F(MotionTest, RotateViewTurnsAboutAnObliqueAxisThroughAPivotOffTheOrigin) {
    const Vec3 axis = {0.6, -1.4, 0.9};
    const Vec3 pivot = {0.5, -1.25, 2.0};
    camera->rotAngle = 70;
    for (int i = 0; i < 3; ++i) {
        camera->rotAxis[i] = axis[i];
        camera->rotPivot[i] = pivot[i];
    }
    camRotateView(camera);
    EXPECT_VEC_NEAR(toVec(camera->eye), rotatedAbout(kEye, axis, pivot, 70), kRounding);
    EXPECT_VEC_NEAR(toVec(camera->center), rotatedAbout(kCenter, axis, pivot, 70), kRounding);
    EXPECT_VEC_NEAR(toVec(camera->up), rotated(kUp, axis, 70), kRounding);
}

TEST_F(MotionTest, RotateViewTurnsUpAsADirectionAndKeepsItsLength) {
    setView({0, 0, 5}, {0, 0, 0}, {0, 3, 0});
    camera->rotAngle = 90;
    camera->rotAxis[0] = 1;
    camera->rotAxis[1] = camera->rotAxis[2] = 0;
    camera->rotPivot[0] = 10;  // far from the origin: up must not be moved by it
    camera->rotPivot[1] = camera->rotPivot[2] = 0;
    camRotateView(camera);
    EXPECT_VEC_NEAR(toVec(camera->up), (Vec3{0, 0, 3}), kRounding);
    EXPECT_VEC_NEAR(toVec(camera->eye), (Vec3{0, -5, 0}), kRounding);
}

TEST_F(MotionTest, TranslateViewMovesEyeAndCenterButNeverUp) {
    const Vec3 translation = {1.25, -2, 3.5};
    for (int i = 0; i < 3; ++i) {
        camera->translation[i] = translation[i];
    }
    camTranslateView(camera);
    EXPECT_VEC_NEAR(toVec(camera->eye), kEye + translation, 0.0);
    EXPECT_VEC_NEAR(toVec(camera->center), kCenter + translation, 0.0);
    EXPECT_VEC_NEAR(toVec(camera->up), kUp, 0.0);
}

using DragOperation = void (*)(Camera*, double, double);

/* What one drag step does, from the view of the fixture (window 4 x 2). */
struct DragCase {
    const char* name;
    DragOperation operation;
    double dx, dy;
    Vec3 eyeMove;      // added to eye, along the view's axes u, v, w
    Vec3 centerMove;   // added to center, likewise
    double window[4];  // expected left, right, bottom, top
    double zNear, zFar;
};

TEST_F(MotionTest, EveryStraightDragOperationChangesWhatItShould) {
    const DragCase cases[] = {
        {"zoom window, right halves", camZoomWindow, 1.0, 0.3, {}, {}, {-1, 1, -0.5, 0.5}, 3, 7},
        {"zoom window, left doubles", camZoomWindow, -0.5, 0.3, {}, {}, {-4, 4, -2, 2}, 3, 7},
        {"zoom window, dx 0", camZoomWindow, 0.0, 0.3, {}, {}, {-2, 2, -1, 1}, 3, 7},
        {"pan window against the drag", camPanWindow, 0.25, 0.5, {}, {}, {-3, 1, -2, 0}, 3, 7},
        {"dolly toward the center", camDolly, 0.25, 0.3, {0, 0, -1}, {}, {-2, 2, -1, 1}, 2, 6},
        {"dolly away", camDolly, -0.5, 0.3, {0, 0, 2}, {}, {-2, 2, -1, 1}, 5, 9},
        {"dolly dx 0", camDolly, 0.0, 0.3, {}, {}, {-2, 2, -1, 1}, 3, 7},
        {"dolly onto the near plane", camDolly, 0.75, 0.0, {}, {}, {-2, 2, -1, 1}, 3, 7},
        {"scene pan against",
         camScenePan,
         0.25,
         0.5,
         {-1, -1, 0},
         {-1, -1, 0},
         {-2, 2, -1, 1},
         3,
         7},
        {"walk pan with", camWalkPan, 0.25, 0.5, {1, 1, 0}, {1, 1, 0}, {-2, 2, -1, 1}, 3, 7},
        {"scene advance back",
         camSceneAdvance,
         0.25,
         0.5,
         {0, 0, 1},
         {0, 0, 1},
         {-2, 2, -1, 1},
         3,
         7},
        {"scene advance dy 0", camSceneAdvance, 0.25, 0.0, {}, {}, {-2, 2, -1, 1}, 3, 7},
        {"walk advance forward",
         camWalkAdvance,
         0.25,
         0.5,
         {0, 0, -1},
         {0, 0, -1},
         {-2, 2, -1, 1},
         3,
         7},
        {"walk advance dy 0", camWalkAdvance, 0.25, 0.0, {}, {}, {-2, 2, -1, 1}, 3, 7},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.operation(camera, c.dx, c.dy);
        EXPECT_VEC_NEAR(toVec(camera->eye), kEye + inView(c.eyeMove), kRounding);
        EXPECT_VEC_NEAR(toVec(camera->center), kCenter + inView(c.centerMove), kRounding);
        EXPECT_VEC_NEAR(toVec(camera->up), kUp, 0.0);
        EXPECT_NEAR(camera->winLeft, c.window[0], kRounding);
        EXPECT_NEAR(camera->winRight, c.window[1], kRounding);
        EXPECT_NEAR(camera->winBottom, c.window[2], kRounding);
        EXPECT_NEAR(camera->winTop, c.window[3], kRounding);
        EXPECT_NEAR(camera->zNear, c.zNear, kRounding);
        EXPECT_NEAR(camera->zFar, c.zFar, kRounding);
        TearDown();
    }
}

TEST_F(MotionTest, DollyJustShortOfTheNearPlaneKeepsTheDepthRange) {
    camDolly(camera, (3 - 1e-6) / 4, 0);
    EXPECT_NEAR(camera->zNear, 1e-6, 1e-12);
    EXPECT_GT(camera->zNear, 0.0);
    EXPECT_NEAR(camera->zFar - camera->zNear, 4.0, kRounding);
}

TEST_F(MotionTest, ZoomWindowStepOfAWholeCanvasLeftIsSkipped) {
    for (double dx : {-1.0, -1.5, -1e9}) {
        SCOPED_TRACE(dx);
        camZoomWindow(camera, dx, 0);
        EXPECT_EQ(camera->winLeft, -2.0);
        EXPECT_EQ(camera->winRight, 2.0);
        EXPECT_EQ(camera->winBottom, -1.0);
        EXPECT_EQ(camera->winTop, 1.0);
    }
}

/* A window off the line of sight, centred on (3, -2): the zoom keeps that
 * centre on both axes. */
TEST_F(MotionTest, ZoomWindowKeepsTheCentreOfAWindowOffTheLineOfSight) {
    camera->winLeft = 1, camera->winRight = 5, camera->winBottom = -3, camera->winTop = -1;
    camZoomWindow(camera, 1.0, 0);
    EXPECT_EQ(camera->winLeft, 2.0);
    EXPECT_EQ(camera->winRight, 4.0);
    EXPECT_EQ(camera->winBottom, -2.5);
    EXPECT_EQ(camera->winTop, -1.5);
}

TEST_F(MotionTest, RotationsTurnAboutTheViewPlaneAxisThroughTheirPivot) {
    // A quarter of the canvas width to the right: -45 degrees about camera->basisV.
    camSceneRotate(camera, 0.25, 0);
    EXPECT_VEC_NEAR(toVec(camera->center), kCenter, kRounding);
    EXPECT_VEC_NEAR(toVec(camera->eye), rotatedAbout(kEye, basis.v, kCenter, -45), 1e-8);
    EXPECT_VEC_NEAR(toVec(camera->up), rotated(kUp, basis.v, -45), 1e-8);

    SetUp();
    // Upwards: the axis is -dy camera->basisU and the angle -45 degrees, so the eye
    // swings below the center and the scene turns up with the pointer.
    camSceneRotate(camera, 0, 0.25);
    EXPECT_VEC_NEAR(toVec(camera->center), kCenter, kRounding);
    EXPECT_VEC_NEAR(toVec(camera->eye), rotatedAbout(kEye, -1.0 * basis.u, kCenter, -45), 1e-8);
    EXPECT_VEC_NEAR(toVec(camera->up), rotated(kUp, -1.0 * basis.u, -45), 1e-8);

    SetUp();
    camWalkRotate(camera, 0.25, 0);
    EXPECT_VEC_NEAR(toVec(camera->eye), kEye, kRounding);
    EXPECT_VEC_NEAR(toVec(camera->center), rotatedAbout(kCenter, basis.v, kEye, -45), 1e-8);
    EXPECT_VEC_NEAR(toVec(camera->up), rotated(kUp, basis.v, -45), 1e-8);
}

TEST_F(MotionTest, TwistFollowsTheSweptAngleEvenAcrossTheNegativeXAxis) {
    camera->width = 100;
    camera->height = 100;
    // Both steps sweep +28.07 degrees about the canvas centre (50, 50); the
    // first crosses the negative x half-axis, where atan2 jumps a full turn.
    const struct { int fromX, fromY, toX, toY; } steps[] = {{10, 60, 10, 40}, {90, 40, 90, 60}};
    const double swept = 2 * std::atan2(10.0, 40.0) * 180 / 3.14159265358979323846;
    const struct {
        const char* name;
        DragOperation twist;
        Vec3 pivot;
        double angle;
    } twists[] = {
        {"scene twist turns the picture with the pointer", camSceneTwist, kCenter, -swept},
        {"walk twist turns it against", camWalkTwist, kEye, swept}};
    for (const auto& t : twists) {
        for (const auto& s : steps) {
            SCOPED_TRACE(testing::Message() << t.name << ", from " << s.fromX << "," << s.fromY);
            SetUp();
            camera->width = 100;
            camera->height = 100;
            dragLastX = s.fromX;
            dragLastY = s.fromY;
            t.twist(camera, (s.toX - s.fromX) / 100.0, (s.toY - s.fromY) / 100.0);
            EXPECT_VEC_NEAR(toVec(camera->up), rotated(kUp, basis.w, t.angle), 1e-8);
            EXPECT_VEC_NEAR(toVec(camera->eye), kEye, 1e-9);
            EXPECT_VEC_NEAR(toVec(camera->center), kCenter, 1e-9);
            EXPECT_VEC_NEAR(toVec(camera->rotPivot), t.pivot, 0.0);
        }
    }
}

}  // namespace
}  // namespace camtest
