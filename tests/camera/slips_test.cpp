// SPDX-License-Identifier: MIT
/*
 * Behaviour a user sees at the edges of the controls, through the public
 * interface: a value that is not finite in any one component is refused
 * wherever a vector is taken; at the turntable's pole an azimuth turns the
 * picture about the line of sight, by the angle asked; a motion the
 * rollback rule puts back says so; and a deep depth range keeps every
 * projection matrix, the infinite reversed one too.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "camera/camera.h"

namespace {

int canvasKey;
void* const canvas = &canvasKey;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class SlipsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(camCreate(canvas), 1);
        camSetViewport(canvas, 640, 480);
        camSetBox(canvas, -1.0, 3.0, 0.5, 2.0, -2.0, 0.0);
        ASSERT_EQ(camReset(canvas), 1);
    }
    void TearDown() override {
        camDestroy(canvas);
    }
};

CamView viewOf() {
    CamView v;
    std::memset(&v, 0, sizeof v);
    camGetView(canvas, &v);
    return v;
}

bool sameView(const CamView& a, const CamView& b) {
    return std::memcmp(&a, &b, offsetof(CamView, projection)) == 0 && a.projection == b.projection;
}

/* Every vector an entry point takes, spoiled in one component at a time:
 * each is refused and changes nothing. */
TEST_F(SlipsTest, AVectorNotFiniteInAnyOneComponentIsRefused) {
    using Call = std::function<int(const double*)>;
    const struct {
        const char* name;
        Call call;
    } calls[] = {
        {"world up",
         [](const double* v) {
             return camSetWorldUp(canvas, v);
         }},
        {"pivot",
         [](const double* v) {
             return camSetPivot(canvas, v);
         }},
        {"reset from, direction",
         [](const double* v) {
             const double up[3] = {0.0, 1.0, 0.0};
             return camResetFrom(canvas, v, up);
         }},
        {"reset from, up",
         [](const double* v) {
             const double direction[3] = {0.25, -0.5, -1.0};
             return camResetFrom(canvas, direction, v);
         }},
    };
    for (const auto& call : calls) {
        for (int component = 0; component < 3; ++component) {
            for (double bad : {kNaN, kInf, -kInf}) {
                SCOPED_TRACE(testing::Message()
                             << call.name << ", component " << component << " = " << bad);
                double vector[3] = {0.25, 1.0, -0.5};
                vector[component] = bad;
                const CamView before = viewOf();
                double worldUp[3] = {0, 0, 0};
                camGetWorldUp(canvas, worldUp);
                EXPECT_EQ(call.call(vector), 0);
                EXPECT_TRUE(sameView(viewOf(), before));
                double worldUpAfter[3] = {0, 0, 0};
                camGetWorldUp(canvas, worldUpAfter);
                EXPECT_EQ(std::memcmp(worldUp, worldUpAfter, sizeof worldUp), 0);
                double pivot[3];
                EXPECT_EQ(camGetPivot(canvas, pivot), 0) << "no pivot was set";
            }
        }
    }
}

/* Looking straight down the world up with the elevation limits at the
 * poles, there is no horizon to level (the camera is not rolled over): an
 * azimuth turns the picture about the line of sight, counter-clockwise
 * seen from above, by its angle. */
TEST_F(SlipsTest, AtThePoleAnAzimuthTurnsThePictureByItsAngle) {
    const CamLimits toThePoles = {0.0, 1e300, -90.0, 90.0, 0.0, 180.0};
    ASSERT_EQ(camSetLimits(canvas, &toThePoles), 1);
    ASSERT_EQ(camSetOrbitStyle(canvas, CAM_ORBIT_TURNTABLE), 1);
    CamView v = viewOf();
    const double center[3] = {0.75, -1.25, 2.5};
    for (int i = 0; i < 3; ++i) {
        v.center[i] = center[i];
        v.eye[i] = center[i];
    }
    /* A hair past the pole, as rounding leaves a view there: up leans
     * 5e-14 away from the world up, which is level enough. */
    v.eye[1] += 6.0;
    v.eye[2] -= 3e-13;
    v.up[0] = 0.0;
    v.up[1] = 0.0;
    v.up[2] = -1.0;
    ASSERT_EQ(camSetView(canvas, &v), 1);
    for (double azimuth : {30.0, -75.0}) {
        SCOPED_TRACE(azimuth);
        ASSERT_EQ(camSetView(canvas, &v), 1);
        ASSERT_EQ(camOrbitBy(canvas, azimuth, 0.0), 1);
        const CamView after = viewOf();
        const double turn = azimuth * 3.14159265358979323846 / 180.0;
        /* (0, 0, -1) turned about +y by the azimuth. */
        const double expected[3] = {-std::sin(turn), 0.0, -std::cos(turn)};
        const double size = std::sqrt(after.up[0] * after.up[0] + after.up[1] * after.up[1] +
                                      after.up[2] * after.up[2]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(after.up[i] / size, expected[i], 1e-9) << "up " << i;
            EXPECT_NEAR(after.eye[i], v.eye[i], 1e-9) << "eye " << i;
            EXPECT_NEAR(after.center[i], v.center[i], 1e-9) << "center " << i;
        }
    }
}

/* An orbit about a pivot so far off that the turned view leaves what the
 * look may hold is put back, and says so. */
TEST_F(SlipsTest, AnOrbitTheRulePutsBackReturnsZero) {
    for (int style : {CAM_ORBIT_TRACKBALL, CAM_ORBIT_TURNTABLE}) {
        SCOPED_TRACE(style);
        ASSERT_EQ(camSetOrbitStyle(canvas, style), 1);
        const double farOff[3] = {1e300, -2e299, 3e299};
        ASSERT_EQ(camSetPivot(canvas, farOff), 1);
        const CamView before = viewOf();
        EXPECT_EQ(camOrbitBy(canvas, 90.0, 10.0), 0);
        EXPECT_TRUE(sameView(viewOf(), before));
        camClearPivot(canvas);
    }
}

/* Near a millionth of far, as a scene seen from close by with a far
 * horizon has it: every clip convention gives its matrix, in double and in
 * float, the infinite reversed one too, whose far plane lies just above
 * depth 0. */
TEST_F(SlipsTest, ADeepDepthRangeKeepsEveryProjectionMatrix) {
    for (char projection : {'p', 'o'}) {
        SCOPED_TRACE(projection);
        ASSERT_EQ(camSwitchProjection(canvas, projection), 1);
        ASSERT_EQ(camSetClipRange(canvas, 0.001, 1000.0), 1);
        for (int clip : {CAM_CLIP_MINUS_ONE_TO_ONE, CAM_CLIP_ZERO_TO_ONE, CAM_CLIP_REVERSED_Z,
                         CAM_CLIP_REVERSED_Z_INFINITE}) {
            SCOPED_TRACE(clip);
            double m[16];
            float f[16];
            EXPECT_EQ(camGetProjectionMatrix(canvas, clip, m), 1);
            EXPECT_EQ(camGetProjectionMatrixf(canvas, clip, f), 1);
        }
    }
}

/* A canvas one pixel wide has area: a view set there is widened to its
 * proportions, as on any other canvas. */
TEST_F(SlipsTest, AViewSetOnACanvasOnePixelWideIsWidenedToIt) {
    camSetViewport(canvas, 1, 300);
    CamView v = viewOf();
    v.winLeft = -1.0;
    v.winRight = 1.0;
    v.winBottom = -1.0;
    v.winTop = 1.0;
    ASSERT_EQ(camSetView(canvas, &v), 1);
    const CamView set = viewOf();
    EXPECT_NEAR((set.winTop - set.winBottom) / (set.winRight - set.winLeft), 300.0, 1e-9);
}

/* The unit direction from the view's center to its eye. */
void backwardOf(const CamView& v, double out[3]) {
    double length = 0.0;
    for (int i = 0; i < 3; ++i) {
        out[i] = v.eye[i] - v.center[i];
        length += out[i] * out[i];
    }
    length = std::sqrt(length);
    for (int i = 0; i < 3; ++i) {
        out[i] /= length;
    }
}

/* A fraction of the way between two views turned apart by an angle about
 * their up or about their line of sight, the view is turned by that
 * fraction of it, the shorter way, for angles either side of a half turn,
 * whatever the signs the orientations come out with. */
TEST_F(SlipsTest, InterpolationTurnsByItsFractionTheShorterWay) {
    const double pi = 3.14159265358979323846;
    CamView a = viewOf();
    const double center[3] = {0.5, -0.25, 1.5};
    const double back[3] = {0.0, 0.0, 4.0};
    for (int i = 0; i < 3; ++i) {
        a.center[i] = center[i];
        a.eye[i] = center[i] + back[i];
    }
    a.up[0] = 0.0;
    a.up[1] = 1.0;
    a.up[2] = 0.0;
    for (double degrees : {100.0, 170.0, -170.0, 135.0, -135.0}) {
        /* Twisted about the line of sight: up turns, the eye stays. */
        const double t = degrees * pi / 180.0;
        CamView b = a;
        b.up[0] = -std::sin(t);
        b.up[1] = std::cos(t);
        for (double fraction : {0.25, 0.5}) {
            SCOPED_TRACE(testing::Message() << "twist " << degrees << ", t " << fraction);
            CamView between;
            ASSERT_EQ(camInterpolateView(&a, &b, fraction, &between), 1);
            EXPECT_NEAR(between.up[0], -std::sin(t * fraction), 1e-9);
            EXPECT_NEAR(between.up[1], std::cos(t * fraction), 1e-9);
            EXPECT_NEAR(between.up[2], 0.0, 1e-9);
        }
    }
    for (double degrees : {100.0, 170.0, -170.0, 135.0, -135.0}) {
        /* Turned about the up axis through the center. */
        const double t = degrees * pi / 180.0;
        CamView b = a;
        b.eye[0] = center[0] + 4.0 * std::sin(t);
        b.eye[2] = center[2] + 4.0 * std::cos(t);
        for (double fraction : {0.25, 0.5}) {
            SCOPED_TRACE(testing::Message() << degrees << " degrees, t " << fraction);
            CamView between;
            ASSERT_EQ(camInterpolateView(&a, &b, fraction, &between), 1);
            double direction[3];
            backwardOf(between, direction);
            EXPECT_NEAR(direction[0], std::sin(t * fraction), 1e-9);
            EXPECT_NEAR(direction[1], 0.0, 1e-9);
            EXPECT_NEAR(direction[2], std::cos(t * fraction), 1e-9);
        }
    }
}

/* Canvases far beyond the first few each keep a record of their own,
 * through creation and through destruction in another order. */
TEST_F(SlipsTest, ManyCanvasesEachKeepTheirOwnRecord) {
    constexpr int kCount = 100;
    static int keys[kCount];
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(camCreate(&keys[i]), 1);
        camSetBox(&keys[i], i, i + 1.0, 0.0, 1.0, 0.0, 1.0);
        ASSERT_EQ(camReset(&keys[i]), 1);
    }
    const auto expectOwn = [&](int i) {
        CamView v;
        std::memset(&v, 0, sizeof v);
        camGetView(&keys[i], &v);
        EXPECT_NEAR(v.center[0], i + 0.5, 1e-9) << "canvas " << i;
    };
    for (int i = 0; i < kCount; ++i) {
        expectOwn(i);
    }
    for (int i = 0; i < kCount; i += 2) {
        camDestroy(&keys[i]);
    }
    for (int i = 1; i < kCount; i += 2) {
        expectOwn(i);
        camDestroy(&keys[i]);
    }
    CamView gone;
    std::memset(&gone, 0x7f, sizeof gone);
    camGetView(&keys[1], &gone);
    EXPECT_EQ(gone.projection, '\x7f') << "a destroyed canvas has no record";
}

/* Where the point at the center's depth under canvas position (x, y) lies
 * in the world, from the ray through the pixel the position lies in. */
void pointUnder(int px, int py, double out[3]) {
    const CamView v = viewOf();
    double origin[3];
    double direction[3];
    camGetRay(canvas, px, py, origin, direction);
    double back[3];
    backwardOf(v, back);
    /* The plane through the center normal to the line of sight. */
    double along = 0.0;
    double reach = 0.0;
    for (int i = 0; i < 3; ++i) {
        along -= direction[i] * back[i];
        reach += (v.center[i] - origin[i]) * -back[i];
    }
    for (int i = 0; i < 3; ++i) {
        out[i] = origin[i] + direction[i] * (reach / along);
    }
}

/* The point lies under canvas position (x, y), to a millionth of a pixel. */
void expectUnder(const double point[3], double x, double y) {
    double px = 0.0;
    double py = 0.0;
    camProject(canvas, point, &px, &py, nullptr);
    EXPECT_NEAR(px, x, 1e-6);
    EXPECT_NEAR(py, y, 1e-6);
}

/* Under the preset of a wheel that dollies toward the pointer, the point
 * under the pointer stays under it, the dolly immediate or spread over
 * time by damping; under a two-finger pinch bound to dolly toward the
 * fingers, the point under their midpoint stays under it. */
TEST_F(SlipsTest, PresetDolliesTowardThePointerKeepThePointUnderIt) {
    ASSERT_EQ(camUseBindings(canvas, CAM_BINDINGS_ORBIT), 1);
    for (double halfLife : {0.0, 0.1}) {
        SCOPED_TRACE(halfLife);
        ASSERT_EQ(camReset(canvas), 1);
        ASSERT_EQ(camSetDamping(canvas, halfLife), 1);
        double point[3];
        pointUnder(120, 400, point);
        const CamView before = viewOf();
        ASSERT_EQ(camWheel(canvas, 120.5, 400.5, 2.0, 0), 1);
        for (int frame = 0; frame < 600 && camUpdate(canvas, 1.0 / 60.0); ++frame) {
        }
        const CamView after = viewOf();
        EXPECT_LT(after.zNear, 0.99 * before.zNear) << "the eye came nearer";
        expectUnder(point, 120.5, 400.5);
    }
    ASSERT_EQ(camSetDamping(canvas, 0.0), 1);
    ASSERT_EQ(camReset(canvas), 1);
    const CamBinding pinch = {CAM_INPUT_TWO_FINGERS, 0, 0, CAM_ACTION_DOLLY_AT, 0, 1.0};
    ASSERT_EQ(camSetBindings(canvas, &pinch, 1), 1);
    double point[3];
    pointUnder(300, 150, point);
    ASSERT_EQ(camTouchDown(canvas, 1, 200.5, 150.5), 1);
    ASSERT_EQ(camTouchDown(canvas, 2, 300.5, 150.5), 1);
    /* Spread to twice as far apart, the midpoint moving to (300.5, 150.5). */
    ASSERT_EQ(camTouchMove(canvas, 2, 400.5, 150.5), 1);
    expectUnder(point, 300.5, 150.5);
}

/* Two fingers flicked across the canvas and lifted coast on with damping,
 * straight along either axis of the canvas as well as aslant. */
TEST_F(SlipsTest, ATwoFingerFlickCoastsAlongEitherAxis) {
    ASSERT_EQ(camSetDamping(canvas, 0.2), 1);
    for (const auto& step : {std::array<double, 2>{0.0, -12.0}, std::array<double, 2>{12.0, 0.0},
                             std::array<double, 2>{9.0, 5.0}}) {
        SCOPED_TRACE(testing::Message() << step[0] << " " << step[1]);
        ASSERT_EQ(camReset(canvas), 1);
        double x = 300.5;
        double y = 240.5;
        ASSERT_EQ(camTouchDown(canvas, 1, x - 50.0, y), 1);
        ASSERT_EQ(camTouchDown(canvas, 2, x + 50.0, y), 1);
        for (int frame = 0; frame < 5; ++frame) {
            x += step[0];
            y += step[1];
            ASSERT_EQ(camTouchMove(canvas, 1, x - 50.0, y), 1);
            ASSERT_EQ(camTouchMove(canvas, 2, x + 50.0, y), 1);
            camUpdate(canvas, 1.0 / 60.0);
        }
        ASSERT_EQ(camTouchUp(canvas, 1, x - 50.0, y), 1);
        ASSERT_EQ(camTouchUp(canvas, 2, x + 50.0, y), 1);
        const CamView released = viewOf();
        for (int frame = 0; frame < 10; ++frame) {
            camUpdate(canvas, 1.0 / 60.0);
        }
        EXPECT_FALSE(sameView(viewOf(), released)) << "the flick coasts on";
    }
}

/* A two-finger twist bound on its own turns the picture with the fingers
 * as the classic gesture does: the same turn of up about the line of
 * sight (the classic gesture also pans to keep the midpoint, which leaves
 * up alone). */
TEST_F(SlipsTest, ABoundTwoFingerTwistTurnsThePictureWithTheFingers) {
    const auto twistOnce = [](void* c) {
        /* The second finger turned 30 degrees about the first, their
         * distance kept. */
        const double turn = 30.0 * 3.14159265358979323846 / 180.0;
        EXPECT_EQ(camTouchDown(c, 1, 200.5, 240.5), 1);
        EXPECT_EQ(camTouchDown(c, 2, 300.5, 240.5), 1);
        EXPECT_EQ(
            camTouchMove(c, 2, 200.5 + 100.0 * std::cos(turn), 240.5 - 100.0 * std::sin(turn)), 1);
        EXPECT_EQ(camTouchUp(c, 2, 0.0, 0.0), 1);
        EXPECT_EQ(camTouchUp(c, 1, 0.0, 0.0), 1);
    };
    twistOnce(canvas);
    const CamView classic = viewOf();
    ASSERT_EQ(camReset(canvas), 1);
    const CamBinding twist = {CAM_INPUT_TWO_FINGERS, 0, 0, CAM_ACTION_TWIST, 0, 1.0};
    ASSERT_EQ(camSetBindings(canvas, &twist, 1), 1);
    twistOnce(canvas);
    const CamView bound = viewOf();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(bound.up[i], classic.up[i], 1e-9) << "up " << i;
    }
    EXPECT_GT(std::fabs(bound.up[0]), 0.1) << "the picture turned";
}

/* Under the preset whose wheel zooms toward the pointer, the zoom spread
 * over time by damping still zooms, and keeps the point under the
 * pointer. */
TEST_F(SlipsTest, ADampedWheelZoomUnderAPresetZoomsAtThePointer) {
    ASSERT_EQ(camUseBindings(canvas, CAM_BINDINGS_CAD), 1);
    ASSERT_EQ(camSetDamping(canvas, 0.1), 1);
    const CamView before = viewOf();
    double point[3];
    pointUnder(120, 400, point);
    ASSERT_EQ(camWheel(canvas, 120.5, 400.5, 2.0, 0), 1);
    for (int frame = 0; frame < 600 && camUpdate(canvas, 1.0 / 60.0); ++frame) {
    }
    const CamView after = viewOf();
    EXPECT_LT(after.winRight - after.winLeft, 0.9 * (before.winRight - before.winLeft))
        << "the window zoomed in";
    expectUnder(point, 120.5, 400.5);
}

/* Two fingers on a canvas without area (minimised, or not yet sized)
 * have no pixels to move by: they move nothing. On a canvas one pixel
 * tall they move the view. */
TEST_F(SlipsTest, TwoFingersMoveTheViewOnlyOnACanvasWithArea) {
    for (int height : {0, 1}) {
        SCOPED_TRACE(height);
        camSetViewport(canvas, 640, height);
        const CamView before = viewOf();
        ASSERT_EQ(camTouchDown(canvas, 1, 200.5, 0.5), 1);
        ASSERT_EQ(camTouchDown(canvas, 2, 300.5, 0.5), 1);
        ASSERT_EQ(camTouchMove(canvas, 2, 400.5, 0.5), 1);
        EXPECT_EQ(sameView(viewOf(), before), height == 0);
        ASSERT_EQ(camTouchUp(canvas, 2, 0.0, 0.0), 1);
        ASSERT_EQ(camTouchUp(canvas, 1, 0.0, 0.0), 1);
    }
}

/* A drag whose speed changes before its release coasts on the way it went,
 * no faster than its fastest step: the speed carried on is one the drag
 * had lately. */
TEST_F(SlipsTest, ADragThatSpeedsUpCoastsOnTheWayItWentNoFaster) {
    ASSERT_EQ(camSetDamping(canvas, 0.2), 1);
    int x = 200;
    camPointerDown(canvas, CAM_BUTTON_LEFT, x, 240, 0);
    camUpdate(canvas, 1.0 / 60.0);
    CamView before = viewOf();
    CamView last = before;
    for (int step : {4, 4, 4, 4, 20}) {
        before = viewOf();
        x += step;
        camPointerMove(canvas, x, 240, 0);
        camUpdate(canvas, 1.0 / 60.0);
        last = viewOf();
    }
    camPointerUp(canvas, CAM_BUTTON_LEFT, x, 240, 0);
    /* The last, fastest step's motion of the eye, and a frame of the
     * coast. */
    double stepMotion[3];
    for (int i = 0; i < 3; ++i) {
        stepMotion[i] = last.eye[i] - before.eye[i];
    }
    /* The frame that holds the release still counts as the drag's. */
    camUpdate(canvas, 1.0 / 60.0);
    last = viewOf();
    camUpdate(canvas, 1.0 / 60.0);
    const CamView coasted = viewOf();
    double along = 0.0;
    double stepSize = 0.0;
    double coastSize = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double coast = coasted.eye[i] - last.eye[i];
        along += coast * stepMotion[i];
        stepSize += stepMotion[i] * stepMotion[i];
        coastSize += coast * coast;
    }
    EXPECT_GT(along, 0.0) << "the coast goes on the way the drag went";
    EXPECT_LT(std::sqrt(coastSize), std::sqrt(stepSize)) << "no faster than the fastest step";
}

/* A finger put down again while it is down is refused, the first one as
 * well as the second. */
TEST_F(SlipsTest, AFingerDownTwiceIsRefused) {
    ASSERT_EQ(camTouchDown(canvas, 7, 200.5, 240.5), 1);
    const CamView before = viewOf();
    EXPECT_EQ(camTouchDown(canvas, 7, 260.5, 240.5), 0);
    EXPECT_TRUE(sameView(viewOf(), before));
    ASSERT_EQ(camTouchDown(canvas, 9, 300.5, 240.5), 1);
    EXPECT_EQ(camTouchDown(canvas, 9, 320.5, 240.5), 0);
    EXPECT_EQ(camTouchDown(canvas, 7, 340.5, 240.5), 0);
}

/* Wheel fractions in one direction add up across an event that carries
 * nothing (touchpads send those): two halves out with a zero between them
 * are one notch out. */
TEST_F(SlipsTest, WheelFractionsAddUpAcrossAnEmptyEvent) {
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        ASSERT_EQ(camReset(canvas), 1);
        const CamView start = viewOf();
        ASSERT_EQ(camWheel(canvas, 320.5, 240.5, 0.5 * sign, 0), 1);
        ASSERT_EQ(camWheel(canvas, 320.5, 240.5, 0.0, 0), 1);
        EXPECT_TRUE(sameView(viewOf(), start)) << "no whole notch yet";
        ASSERT_EQ(camWheel(canvas, 320.5, 240.5, 0.5 * sign, 0), 1);
        EXPECT_FALSE(sameView(viewOf(), start)) << "the two halves made a notch";
    }
}

/* A table read through a null output says how many bindings it holds and
 * writes nothing, whatever room the caller names. */
TEST_F(SlipsTest, BindingsReadThroughANullOutputWriteNothing) {
    ASSERT_EQ(camUseBindings(canvas, CAM_BINDINGS_ORBIT), 1);
    CamBinding table[CAM_BINDINGS_CAPACITY];
    const int count = camGetBindings(canvas, table, CAM_BINDINGS_CAPACITY);
    ASSERT_GT(count, 0);
    EXPECT_EQ(camGetBindings(canvas, nullptr, CAM_BINDINGS_CAPACITY), count);
    EXPECT_EQ(camGetBindings(canvas, nullptr, 1), count);
}

/* Small values at the edge of what each setter takes are taken: a key
 * binding, a pivot at a depth just off the near plane, the clip range
 * fitted to a box a hundredth of a unit deep just in front of the eye. */
TEST_F(SlipsTest, SmallValuesAtTheEdgeOfWhatSettersTakeAreTaken) {
    const CamBinding key = {CAM_INPUT_KEY, CAM_K_w, 0, CAM_ACTION_ORBIT, CAM_AXIS_HORIZONTAL, 1.0};
    EXPECT_EQ(camSetBindings(canvas, &key, 1), 1);
    ASSERT_EQ(camUseBindings(canvas, CAM_BINDINGS_CLASSIC), 1);
    EXPECT_EQ(camSetPivotAt(canvas, 320.5, 240.5, 0.05), 1);
    double pivot[3];
    EXPECT_EQ(camGetPivot(canvas, pivot), 1);
    const CamView v = viewOf();
    double back[3];
    backwardOf(v, back);
    /* A box 0.01 deep centred 0.05 in front of the eye. */
    const double middle[3] = {v.eye[0] - 0.05 * back[0], v.eye[1] - 0.05 * back[1],
                              v.eye[2] - 0.05 * back[2]};
    camSetBox(canvas, middle[0] - 0.005, middle[0] + 0.005, middle[1] - 0.005, middle[1] + 0.005,
              middle[2] - 0.005, middle[2] + 0.005);
    EXPECT_EQ(camFitClipRange(canvas), 1);
    const CamView fitted = viewOf();
    EXPECT_LT(fitted.zFar, 0.1) << "the far plane just beyond the box";
}

/* The getters of the controls write nothing through a null pointer, and
 * do not fail on one. */
TEST_F(SlipsTest, ControlGettersTakeANullPointer) {
    camGetOrbitStyle(canvas, nullptr);
    camGetWorldUp(canvas, nullptr);
    camGetLimits(canvas, nullptr);
    camGetDamping(canvas, nullptr);
    camGetResizePolicy(canvas, nullptr);
    camGetFieldOfView(canvas, nullptr);
    EXPECT_EQ(camGetPivot(canvas, nullptr), 0);
}

}  // namespace
