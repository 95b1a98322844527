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

}  // namespace
