// SPDX-License-Identifier: MIT
/*
 * One rule for what a record draws and what it refuses: a projection
 * character other than 'p' draws orthographically in the matrices, rays and
 * projected points as in camGetView and framing; camReset and camSetBox say
 * whether they acted, and camReset refuses a box it cannot frame even on a
 * fresh record; no projection matrix exists before the first view.
 */
#include <limits>

#include "camera_fixture.h"

namespace camtest {
namespace {

using SoundViewsTest = CameraTest;

constexpr int kClips[] = {CAM_CLIP_MINUS_ONE_TO_ONE, CAM_CLIP_ZERO_TO_ONE, CAM_CLIP_REVERSED_Z,
                          CAM_CLIP_REVERSED_Z_INFINITE};

/* Everything a renderer reads from a record, for one projection
 * character. */
struct Drawn {
    char viewProjection;
    double matrices[4][16];
    double origin[3];
    double direction[3];
    double x;
    double y;
    double depth;
};

Drawn drawnWith(void* canvas, char projection) {
    camSetProjection(canvas, projection);
    Drawn d;
    CamView view;
    camGetView(canvas, &view);
    d.viewProjection = view.projection;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(camGetProjectionMatrix(canvas, kClips[i], d.matrices[i]), 1);
    }
    camGetRay(canvas, 100, 70, d.origin, d.direction);
    const double point[3] = {1.5, 2.5, 0.75};
    camProject(canvas, point, &d.x, &d.y, &d.depth);
    return d;
}

TEST_F(SoundViewsTest, AnyProjectionButPDrawsOrthographically) {
    camSetViewport(canvas(), 640, 480);
    camSetBox(canvas(), 1.0, 3.0, -2.0, 5.0, 0.5, 1.5);
    ASSERT_EQ(camReset(canvas()), 1);
    camIncrement(canvas(), 'x', '+');
    const Drawn orthographic = drawnWith(canvas(), 'o');
    const Drawn perspective = drawnWith(canvas(), 'p');
    EXPECT_NE(perspective.x, orthographic.x);
    for (char projection : {'x', 'P', '\0'}) {
        SCOPED_TRACE(static_cast<int>(projection));
        const Drawn d = drawnWith(canvas(), projection);
        EXPECT_EQ(d.viewProjection, 'o');
        for (int i = 0; i < 4; ++i) {
            for (int k = 0; k < 16; ++k) {
                EXPECT_EQ(d.matrices[i][k], orthographic.matrices[i][k]) << i << " " << k;
            }
        }
        EXPECT_EQ(toVec(d.origin), toVec(orthographic.origin));
        EXPECT_EQ(toVec(d.direction), toVec(orthographic.direction));
        EXPECT_EQ(d.x, orthographic.x);
        EXPECT_EQ(d.y, orthographic.y);
        EXPECT_EQ(d.depth, orthographic.depth);
        char stored = 0;
        camGetProjection(canvas(), &stored);
        EXPECT_EQ(stored, projection);
    }
}

/* A box camReset cannot frame is refused, on a fresh record (whose near of 0
 * the rollback rule cannot judge by) as on a framed one: 0, and the record
 * exactly as it was but for the drag, which a reset ends. */
TEST_F(SoundViewsTest, ResetRefusesABoxItCannotFrame) {
    const struct {
        const char* what;
        double box[6];
    } boxes[] = {
        {"inverted on every axis", {3.0, 1.0, 5.0, -2.0, 1.5, 0.5}},
        {"of no extent against its place", {0.0, 1e-300, 0.0, 0.0, 5.0, 5.0}},
    };
    for (const auto& box : boxes) {
        for (bool fresh : {true, false}) {
            SCOPED_TRACE(::testing::Message() << box.what << (fresh ? ", fresh" : ", framed"));
            ASSERT_EQ(camCreate(canvas()), 1);
            camera = camFind(canvas());
            camSetViewport(canvas(), 640, 480);
            if (!fresh) {
                camSetBox(canvas(), 1.0, 3.0, -2.0, 5.0, 0.5, 1.5);
                ASSERT_EQ(camReset(canvas()), 1);
            }
            ASSERT_EQ(camSetBox(canvas(), box.box[0], box.box[1], box.box[2], box.box[3],
                                box.box[4], box.box[5]),
                      1);
            camera->operation = OP_SCENE_ROTATE;
            Camera before = *camera;
            before.operation = OP_NONE;
            EXPECT_EQ(camReset(canvas()), 0);
            expectSameRecord(*camera, before);
        }
    }
}

TEST_F(SoundViewsTest, SetBoxSaysWhetherItTookTheBox) {
    EXPECT_EQ(camSetBox(canvas(), -1.0, 2.0, 0.0, 0.0, 4.0, 3.0), 1);
    EXPECT_EQ(camera->boxZmin, 4.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(camSetBox(canvas(), 0.0, 1.0, 0.0, nan, 0.0, 1.0), 0);
    EXPECT_EQ(camera->boxYmax, 0.0);
    EXPECT_EQ(camSetBox(otherCanvas(), 0.0, 1.0, 0.0, 1.0, 0.0, 1.0), 0);
    EXPECT_EQ(camReset(otherCanvas()), 0);
}

/* Before the first view (near 0) the perspective matrix would be singular:
 * no convention gives a matrix in either projection, and nothing is
 * written. */
TEST_F(SoundViewsTest, NoProjectionMatrixBeforeTheFirstView) {
    for (char projection : {'p', 'o'}) {
        camSetProjection(canvas(), projection);
        for (int clip : kClips) {
            double m[16];
            float f[16];
            for (int i = 0; i < 16; ++i) {
                m[i] = 7.0;
                f[i] = 7.0f;
            }
            EXPECT_EQ(camGetProjectionMatrix(canvas(), clip, m), 0) << projection << clip;
            EXPECT_EQ(camGetProjectionMatrixf(canvas(), clip, f), 0) << projection << clip;
            for (int i = 0; i < 16; ++i) {
                ASSERT_EQ(m[i], 7.0);
                ASSERT_EQ(f[i], 7.0f);
            }
        }
    }
}

}  // namespace
}  // namespace camtest
