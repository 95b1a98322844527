// SPDX-License-Identifier: MIT
/*
 * Framing from any side and the resize policy: camResetFrom frames the box
 * as camReset does, from the side it is given, and refuses vectors it
 * cannot look along; keep-height resizing gives the window back after any
 * run of resizes.
 */
#include <cmath>
#include <limits>

#include "camera_fixture.h"

namespace camtest {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/* The unit vector along v, for vectors whose squared length underflows. */
Vec3 directionOf(const Vec3& v) {
    const double largest = std::fmax(std::fabs(v[0]), std::fmax(std::fabs(v[1]), std::fabs(v[2])));
    return unit((1.0 / largest) * v);
}

class ResetFromTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        camSetViewport(canvas(), 640, 480);
        camSetBox(canvas(), 1.0, 3.0, -2.0, 5.0, 0.5, 1.5);
    }
};

/* Looking down -z with +y up is camReset's own view, bit for bit, the
 * saved view included. */
TEST_F(ResetFromTest, FromCamResetsSideIsCamReset) {
    ASSERT_EQ(camReset(canvas()), 1);
    const CamView reset = camCurrentView(*camera);
    camIncrement(canvas(), 'x', '+');
    camZoomIn(canvas());
    const double direction[3] = {0.0, 0.0, -1.0};
    const double up[3] = {0.0, 1.0, 0.0};
    ASSERT_EQ(camResetFrom(canvas(), direction, up), 1);
    for (const CamView& view : {camCurrentView(*camera), camera->saved}) {
        EXPECT_EQ(toVec(view.eye), toVec(reset.eye));
        EXPECT_EQ(toVec(view.center), toVec(reset.center));
        EXPECT_EQ(toVec(view.up), toVec(reset.up));
        const double window[6] = {view.winLeft, view.winRight, view.winBottom,
                                  view.winTop,  view.zNear,    view.zFar};
        const double expected[6] = {reset.winLeft, reset.winRight, reset.winBottom,
                                    reset.winTop,  reset.zNear,    reset.zFar};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(window[i], expected[i]) << i;
        }
    }
}

/* From any side: the center at the box's centre, the eye back along the
 * direction at camReset's distance, up as given, near and far as camReset
 * has them, and every corner of the box on the canvas. */
TEST_F(ResetFromTest, FramesTheBoxFromAnySide) {
    const struct {
        Vec3 direction;
        Vec3 up;
    } sides[] = {
        {{1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}},      {{0.0, -1.0, 0.0}, {1.0, 0.0, 0.0}},
        {{-1.0, -1.0, -1.0}, {0.0, 1.0, 0.0}},   {{0.3, -2.0, 5.0}, {-1.0, 0.5, 0.2}},
        {{0.0, 0.0, 1e-300}, {0.0, 1e300, 0.0}},
    };
    const double largestExtent = 7.0;
    for (char projection : {'p', 'o'}) {
        for (const auto& side : sides) {
            SCOPED_TRACE(::testing::Message()
                         << projection << " direction " << side.direction[0] << " "
                         << side.direction[1] << " " << side.direction[2]);
            camSetProjection(canvas(), projection);
            camera->operation = OP_SCENE_ROTATE;
            ASSERT_EQ(camResetFrom(canvas(), side.direction.data(), side.up.data()), 1);
            EXPECT_EQ(camera->operation, OP_NONE);
            EXPECT_VEC_NEAR(toVec(camera->center), (Vec3{2.0, 1.5, 1.0}), 1e-15);
            const Vec3 sight = toVec(camera->center) - toVec(camera->eye);
            EXPECT_NEAR(std::sqrt(dot(sight, sight)), 2.5980762 * largestExtent, 1e-12);
            EXPECT_VEC_NEAR(unit(sight), directionOf(side.direction), 1e-15);
            EXPECT_VEC_NEAR(toVec(camera->up), directionOf(side.up), 1e-15);
            EXPECT_DOUBLE_EQ(camera->zNear, 1.7320508 * largestExtent);
            EXPECT_DOUBLE_EQ(camera->zFar, 3.4641016 * largestExtent);
            EXPECT_EQ(whyNotDrawable(*camera), nullptr);
            for (int k = 0; k < 8; ++k) {
                const double corner[3] = {(k & 1) ? 3.0 : 1.0, (k & 2) ? 5.0 : -2.0,
                                          (k & 4) ? 1.5 : 0.5};
                double x;
                double y;
                EXPECT_EQ(camProject(canvas(), corner, &x, &y, nullptr), 1);
                EXPECT_GT(x, 0.0);
                EXPECT_LT(x, 640.0);
                EXPECT_GT(y, 0.0);
                EXPECT_LT(y, 480.0);
            }
        }
    }
}

/* What camResetFrom refuses leaves the record as it was, the drag too:
 * null, zero or non-finite vectors, the two parallel either way, and a box
 * camReset refuses. */
TEST_F(ResetFromTest, RefusalsChangeNothing) {
    const Vec3 ahead = {0.0, 0.0, -1.0};
    const Vec3 up = {0.0, 1.0, 0.0};
    const struct Case {
        const char* what;
        Vec3 direction;
        Vec3 up;
        bool invertedBox;
    } cases[] = {
        {"zero direction", {0.0, 0.0, 0.0}, up, false},
        {"zero up", ahead, {0.0, 0.0, 0.0}, false},
        {"NaN in direction", {kNaN, 0.0, -1.0}, up, false},
        {"infinite up", ahead, {0.0, kInf, 0.0}, false},
        {"up along the direction", ahead, {0.0, 0.0, -2.0}, false},
        {"up against the direction", {1.0, 2.0, 3.0}, {-2.0, -4.0, -6.0}, false},
        {"up off the direction by less than rounding", ahead, {0.0, 1e-300, 1.0}, false},
        {"a subnormal direction", {0.0, 0.0, -1e-320}, up, false},
        {"a box inverted on every axis", ahead, up, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(camReset(canvas()), 1);
        if (c.invertedBox) {
            camSetBox(canvas(), 3.0, 1.0, 5.0, -2.0, 1.5, 0.5);
        }
        camera->operation = OP_SCENE_ROTATE;
        const Camera before = *camera;
        EXPECT_EQ(camResetFrom(canvas(), c.direction.data(), c.up.data()), 0);
        expectSameRecord(*camera, before);
        camSetBox(canvas(), 1.0, 3.0, -2.0, 5.0, 0.5, 1.5);
    }
    const double direction[3] = {0.0, 0.0, -1.0};
    const Camera before = *camera;
    EXPECT_EQ(camResetFrom(canvas(), nullptr, direction), 0);
    EXPECT_EQ(camResetFrom(canvas(), direction, nullptr), 0);
    expectSameRecord(*camera, before);
    EXPECT_EQ(camResetFrom(otherCanvas(), direction, up.data()), 0);
}

using ResizePolicyTest = CameraTest;

/* Keep-height: the height and centre stay, the width follows the canvas,
 * and a thousand resizes between two shapes end where they began (widening
 * grows the window without bound instead). */
TEST_F(ResizePolicyTest, KeepHeightGivesTheWindowBack) {
    int policy = -1;
    camGetResizePolicy(canvas(), &policy);
    EXPECT_EQ(policy, CAM_RESIZE_WIDEN);
    camSetViewport(canvas(), 640, 480);
    camSetBox(canvas(), 1.0, 3.0, -2.0, 5.0, 0.5, 1.5);
    ASSERT_EQ(camReset(canvas()), 1);
    setWindow(camera->winLeft + 0.25, camera->winRight + 0.25, camera->winBottom - 0.5,
              camera->winTop - 0.5);
    camera->operation = OP_SCENE_ROTATE;
    ASSERT_EQ(camSetResizePolicy(canvas(), CAM_RESIZE_KEEP_HEIGHT), 1);
    camGetResizePolicy(canvas(), &policy);
    EXPECT_EQ(policy, CAM_RESIZE_KEEP_HEIGHT);
    EXPECT_EQ(camera->operation, OP_SCENE_ROTATE);
    const Camera before = *camera;

    camSetViewport(canvas(), 300, 900);
    EXPECT_EQ(camera->winBottom, before.winBottom);
    EXPECT_EQ(camera->winTop, before.winTop);
    EXPECT_NEAR(camera->winRight - camera->winLeft,
                (before.winTop - before.winBottom) * 300.0 / 900.0, 1e-15);
    EXPECT_NEAR(camera->winLeft + camera->winRight, before.winLeft + before.winRight, 1e-15);

    for (int i = 0; i < 1000; ++i) {
        camSetViewport(canvas(), 1919, 97);
        camSetViewport(canvas(), 31, 1200);
    }
    camSetViewport(canvas(), 640, 480);
    const double size = before.winRight - before.winLeft;
    EXPECT_NEAR(camera->winLeft, before.winLeft, 1e-12 * size);
    EXPECT_NEAR(camera->winRight, before.winRight, 1e-12 * size);
    EXPECT_EQ(camera->winBottom, before.winBottom);
    EXPECT_EQ(camera->winTop, before.winTop);

    /* A canvas without area leaves the window; one a pixel high or wide
     * has its window in those proportions. */
    camSetViewport(canvas(), 0, 480);
    EXPECT_NEAR(camera->winLeft, before.winLeft, 1e-12 * size);
    camSetViewport(canvas(), 300, 1);
    EXPECT_NEAR(camera->winRight - camera->winLeft, 300.0 * (before.winTop - before.winBottom),
                1e-12 * 300.0 * size);
    EXPECT_EQ(camera->winTop, before.winTop);
    camSetViewport(canvas(), 1, 400);
    EXPECT_NEAR(camera->winRight - camera->winLeft, (before.winTop - before.winBottom) / 400.0,
                1e-12 * size);

    ASSERT_EQ(camSetResizePolicy(canvas(), CAM_RESIZE_WIDEN), 1);
    camSetViewport(canvas(), 1919, 97);
    camSetViewport(canvas(), 31, 1200);
    EXPECT_GT(camera->winTop - camera->winBottom, 10.0 * (before.winTop - before.winBottom));
}

TEST_F(ResizePolicyTest, UnknownPoliciesAreRefused) {
    ASSERT_EQ(camSetResizePolicy(canvas(), CAM_RESIZE_KEEP_HEIGHT), 1);
    for (int policy : {-1, 2, 1000}) {
        EXPECT_EQ(camSetResizePolicy(canvas(), policy), 0) << policy;
    }
    int policy = -1;
    camGetResizePolicy(canvas(), &policy);
    EXPECT_EQ(policy, CAM_RESIZE_KEEP_HEIGHT);
    camGetResizePolicy(canvas(), nullptr);
    EXPECT_EQ(camSetResizePolicy(otherCanvas(), CAM_RESIZE_WIDEN), 0);
    policy = 7;
    camGetResizePolicy(otherCanvas(), &policy);
    EXPECT_EQ(policy, 7);
}

}  // namespace
}  // namespace camtest
