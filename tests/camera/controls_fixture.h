// SPDX-License-Identifier: MIT
/*
 * controls_fixture.h: what the tests of the controls share. A record framed
 * on an asymmetric box and a 640 x 480 canvas, in either projection, and
 * the measures they check: a view against another to a relative
 * tolerance, the eye's distance, the vertical field of view, the elevation
 * above a world up.
 */
#ifndef TESTS_CAMERA_CONTROLS_FIXTURE_H
#define TESTS_CAMERA_CONTROLS_FIXTURE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

#include "camera_fixture.h"

namespace camtest {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

/* The seed of a randomized test: CAMERA_TEST_SEED to replay one, a fresh
 * one otherwise; the test prints it on a failure. */
inline unsigned long long testSeed() {
    const char* fromEnvironment = std::getenv("CAMERA_TEST_SEED");
    return fromEnvironment ? std::strtoull(fromEnvironment, nullptr, 10) : std::random_device{}();
}

inline double distanceOf(const CamView& view) {
    return std::sqrt(
        dot(toVec(view.eye) - toVec(view.center), toVec(view.eye) - toVec(view.center)));
}

/* Vertical field of view in degrees: the angle between the window's bottom
 * and top edges seen from the eye at the near distance (for a window
 * centred on the line of sight, 2 atan(height / 2 near)). */
inline double fieldOfViewOf(const CamView& view) {
    return (std::atan(view.winTop / view.zNear) - std::atan(view.winBottom / view.zNear)) * 180.0 /
           kPi;
}

/* Degrees of the eye above the plane normal to the unit vector g, seen
 * from the center. */
inline double elevationOf(const CamView& view, const Vec3& g) {
    const Vec3 w = unit(toVec(view.eye) - toVec(view.center));
    return std::asin(std::max(-1.0, std::min(1.0, dot(w, unit(g))))) * 180.0 / kPi;
}

/* The camera's right vector, worked out here on its own. */
inline Vec3 rightOf(const CamView& view) {
    const Vec3 w = unit(toVec(view.eye) - toVec(view.center));
    return unit(cross(toVec(view.up), w));
}

/* Each field within `relative` of its own scale: positions of the eye's
 * distance to the center (or of their own size, if larger), the up
 * direction of one, the window of its height, near and far of far. */
inline void expectViewNear(const CamView& actual, const CamView& expected, double relative) {
    const double distance = distanceOf(expected);
    for (int i = 0; i < 3; ++i) {
        const double eyeScale = std::max(distance, std::fabs(expected.eye[i]));
        const double centerScale = std::max(distance, std::fabs(expected.center[i]));
        EXPECT_NEAR(actual.eye[i], expected.eye[i], relative * eyeScale) << "eye " << i;
        EXPECT_NEAR(actual.center[i], expected.center[i], relative * centerScale) << "center " << i;
    }
    EXPECT_VEC_NEAR(unit(toVec(actual.up)), unit(toVec(expected.up)), relative);
    const double height = expected.winTop - expected.winBottom;
    const double window[4][2] = {{actual.winLeft, expected.winLeft},
                                 {actual.winRight, expected.winRight},
                                 {actual.winBottom, expected.winBottom},
                                 {actual.winTop, expected.winTop}};
    for (const auto& side : window) {
        EXPECT_NEAR(side[0], side[1], relative * std::max(height, std::fabs(side[1])));
    }
    EXPECT_NEAR(actual.zNear, expected.zNear, relative * expected.zFar);
    EXPECT_NEAR(actual.zFar, expected.zFar, relative * expected.zFar);
    EXPECT_EQ(actual.projection, expected.projection);
}

/* A record framed by camReset on a box off the origin and unequal on every
 * axis, on a canvas wider than high, so that no slip between width and
 * height, x and y, or a position and its offset from the origin hides. */
class ControlsTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        frame(canvas());
    }

    static void frame(void* c, char projection = 'p') {
        camSetBox(c, -1.0, 3.0, 0.5, 2.0, -2.0, 0.0);
        camSetViewport(c, 640, 480);
        camSetProjection(c, projection);
        camReset(c);
    }

    CamView view() {
        CamView v;
        camGetView(canvas(), &v);
        return v;
    }
};

}  // namespace camtest

#endif
