// SPDX-License-Identifier: MIT
/*
 * Lens tests: the field of view, the clip range set and fitted around the
 * box, the projection switched at the scale of the center, and the
 * reversed-depth matrix with the far plane at infinity (against glm's
 * infinite perspective and the plain formula near / distance). Pictures are
 * compared through camProject, which is tested against the matrices
 * elsewhere.
 */
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/mat4x4.hpp>

#include "camera_fixture.h"

namespace camtest {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;

class LensTest : public CameraTest {
protected:
    /* A box that differs on every axis, framed on a 640 x 480 canvas and
     * turned off the axes, so that no coordinate stands in for another. */
    void frame(char projection) {
        camSetViewport(canvas(), 640, 480);
        camSetBox(canvas(), 1.0, 3.0, -2.0, 5.0, 0.5, 1.5);
        camSetProjection(canvas(), projection);
        ASSERT_EQ(camReset(canvas()), 1);
        for (int i = 0; i < 20; ++i) {
            camIncrement(canvas(), 'x', '+');
            camIncrement(canvas(), 'y', '-');
        }
    }

    Vec3 pixelOf(const Vec3& point) {
        double x;
        double y;
        camProject(canvas(), point.data(), &x, &y, nullptr);
        return {x, y, 0.0};
    }

    /* Points spread over the plane through the center across the line of
     * sight, and points before and behind it. */
    std::array<Vec3, 6> probes() {
        const Basis b = basisOf(*camera);
        const Vec3 c = toVec(camera->center);
        return {c,
                c + 0.7 * b.u,
                c - 1.3 * b.v,
                c + 0.4 * b.u + 0.9 * b.v,
                c + 0.5 * b.w + 0.3 * b.u,
                c - 0.8 * b.w - 0.6 * b.v};
    }

    /* The depths in front of the eye of the box's nearest and farthest
     * corners. */
    std::pair<double, double> cornerDepths() {
        const Basis b = basisOf(*camera);
        double nearest = kInf;
        double farthest = -kInf;
        for (const Vec3& corner : boxCorners()) {
            const double ahead = dot(toVec(camera->eye) - corner, b.w);
            nearest = std::fmin(nearest, ahead);
            farthest = std::fmax(farthest, ahead);
        }
        return {nearest, farthest};
    }

    std::array<Vec3, 8> boxCorners() {
        std::array<Vec3, 8> corners;
        for (int k = 0; k < 8; ++k) {
            corners[k] = {(k & 1) ? camera->boxXmax : camera->boxXmin,
                          (k & 2) ? camera->boxYmax : camera->boxYmin,
                          (k & 4) ? camera->boxZmax : camera->boxZmin};
        }
        return corners;
    }
};

TEST_F(LensTest, FieldOfViewIsTheVerticalAngleOfTheWindow) {
    frame('p');
    double fovy = 0.0;
    camGetFieldOfView(canvas(), &fovy);
    EXPECT_NEAR(fovy, 2.0 * std::atan(camera->winTop / camera->zNear) * 180.0 / kPi, kRounding);
    camGetFieldOfView(canvas(), nullptr);
    camGetFieldOfView(otherCanvas(), &fovy);
}

/* Set, the angle reads back; the window keeps its centre and aspect, also
 * when it lies off the line of sight (after a window pan). */
TEST_F(LensTest, SetFieldOfViewKeepsTheWindowsCentreAndAspect) {
    const struct {
        double shiftX; /* the window's centre, in half-heights */
        double shiftY;
    } windows[] = {{0.0, 0.0}, {0.4, -0.7}, {-1.5, 2.5}};
    for (const auto& window : windows) {
        for (double fovy : {1e-3, 10.0, 45.0, 90.0, 120.0, 179.0}) {
            SCOPED_TRACE(::testing::Message()
                         << "fovy " << fovy << ", shift " << window.shiftX << " " << window.shiftY);
            frame('p');
            const double half = camera->winTop;
            setWindow(
                camera->winLeft + window.shiftX * half, camera->winRight + window.shiftX * half,
                camera->winBottom + window.shiftY * half, camera->winTop + window.shiftY * half);
            const double cx = (camera->winLeft + camera->winRight) * 0.5;
            const double cy = (camera->winBottom + camera->winTop) * 0.5;
            const double aspect =
                (camera->winRight - camera->winLeft) / (camera->winTop - camera->winBottom);
            ASSERT_EQ(camSetFieldOfView(canvas(), fovy), 1);
            double read = 0.0;
            camGetFieldOfView(canvas(), &read);
            EXPECT_NEAR(read, fovy, 1e-9 * fovy);
            const double width = camera->winRight - camera->winLeft;
            const double height = camera->winTop - camera->winBottom;
            /* The edges are rounded at the centre's magnitude: a small
             * window far off the line of sight has its size to less. */
            const double rounding = 1e-15 * (std::fabs(cx) + std::fabs(cy));
            EXPECT_NEAR((camera->winLeft + camera->winRight) * 0.5, cx, 1e-12 * width + rounding);
            EXPECT_NEAR((camera->winBottom + camera->winTop) * 0.5, cy, 1e-12 * height + rounding);
            EXPECT_NEAR(width / height, aspect, aspect * (1e-12 + 10.0 * rounding / height));
        }
    }
}

/* An angle beyond the field-of-view limits stops on the limit it crosses. */
TEST_F(LensTest, FieldOfViewStopsAtTheLimits) {
    frame('p');
    CamLimits limits;
    camGetLimits(canvas(), &limits);
    limits.minFieldOfView = 20.0;
    limits.maxFieldOfView = 100.0;
    ASSERT_EQ(camSetLimits(canvas(), &limits), 1);
    const struct {
        double asked;
        double taken;
    } cases[] = {{10.0, 20.0}, {20.0, 20.0}, {55.0, 55.0}, {100.0, 100.0}, {170.0, 100.0}};
    for (const auto& c : cases) {
        ASSERT_EQ(camSetFieldOfView(canvas(), c.asked), 1) << c.asked;
        double fovy = 0.0;
        camGetFieldOfView(canvas(), &fovy);
        EXPECT_NEAR(fovy, c.taken, 1e-12 * c.taken) << c.asked;
    }
}

/* What a lens entry point refuses leaves the record exactly as it was, the
 * drag too. */
TEST_F(LensTest, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        char projection;
        bool fresh; /* no camReset yet: near is 0 */
        int (*call)(void* canvas);
    };
    const Case cases[] = {
        {"fovy NaN", 'p', false,
         [](void* c) {
             return camSetFieldOfView(c, kNaN);
         }},
        {"fovy infinite", 'p', false,
         [](void* c) {
             return camSetFieldOfView(c, kInf);
         }},
        {"fovy 0", 'p', false,
         [](void* c) {
             return camSetFieldOfView(c, 0.0);
         }},
        {"fovy negative", 'p', false,
         [](void* c) {
             return camSetFieldOfView(c, -30.0);
         }},
        {"fovy 180", 'p', false,
         [](void* c) {
             return camSetFieldOfView(c, 180.0);
         }},
        {"fovy in orthographic", 'o', false,
         [](void* c) {
             return camSetFieldOfView(c, 40.0);
         }},
        {"fovy before any view", 'p', true,
         [](void* c) {
             return camSetFieldOfView(c, 40.0);
         }},
        {"fovy tiny against the window's offset", 'p', false,
         [](void* c) {
             return camSetFieldOfView(c, 1e-300);
         }},
        {"near 0", 'p', false,
         [](void* c) {
             return camSetClipRange(c, 0.0, 10.0);
         }},
        {"near negative", 'o', false,
         [](void* c) {
             return camSetClipRange(c, -1.0, 10.0);
         }},
        {"near equal to far", 'p', false,
         [](void* c) {
             return camSetClipRange(c, 3.0, 3.0);
         }},
        {"near above far", 'o', false,
         [](void* c) {
             return camSetClipRange(c, 4.0, 3.0);
         }},
        {"near and far not resolvable", 'o', false,
         [](void* c) {
             return camSetClipRange(c, 1.0, 1.0 + 1e-15);
         }},
        {"near NaN", 'p', false,
         [](void* c) {
             return camSetClipRange(c, kNaN, 10.0);
         }},
        {"far infinite", 'o', false,
         [](void* c) {
             return camSetClipRange(c, 1.0, kInf);
         }},
        {"a near the window cannot follow", 'p', false,
         [](void* c) {
             return camSetClipRange(c, 1e-320, 10.0);
         }},
        {"clip range before any view", 'p', true,
         [](void* c) {
             return camSetClipRange(c, 1.0, 10.0);
         }},
        {"fit before any view", 'p', true,
         [](void* c) {
             return camFitClipRange(c);
         }},
        {"switch to 'x'", 'p', false,
         [](void* c) {
             return camSwitchProjection(c, 'x');
         }},
        {"switch to 'P'", 'o', false,
         [](void* c) {
             return camSwitchProjection(c, 'P');
         }},
        {"switch before any view", 'p', true,
         [](void* c) {
             return camSwitchProjection(c, 'o');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(camCreate(canvas()), 1);
        camera = camFind(canvas());
        if (!c.fresh) {
            frame(c.projection);
            /* A window well off the line of sight. */
            setWindow(1e6, 1e6 + 1.0, 1e6, 1e6 + 0.75);
        }
        camera->projection = c.projection;
        camera->operation = OP_SCENE_ROTATE;
        const Camera before = *camera;
        EXPECT_EQ(c.call(canvas()), 0);
        expectSameRecord(*camera, before);
    }
    EXPECT_EQ(camSetFieldOfView(otherCanvas(), 40.0), 0);
    EXPECT_EQ(camSetClipRange(otherCanvas(), 1.0, 2.0), 0);
    EXPECT_EQ(camFitClipRange(otherCanvas()), 0);
    EXPECT_EQ(camSwitchProjection(otherCanvas(), 'o'), 0);
}

/* A new clip range clips differently but draws the same picture: in
 * perspective the window moves with the near plane. */
TEST_F(LensTest, ClipRangeKeepsThePicture) {
    for (char projection : {'p', 'o'}) {
        SCOPED_TRACE(projection);
        frame(projection);
        camera->operation = OP_SCENE_ROTATE;
        const auto points = probes();
        std::array<Vec3, 6> before;
        for (int i = 0; i < 6; ++i) {
            before[i] = pixelOf(points[i]);
        }
        ASSERT_EQ(camSetClipRange(canvas(), 0.01, 500.0), 1);
        EXPECT_EQ(camera->zNear, 0.01);
        EXPECT_EQ(camera->zFar, 500.0);
        EXPECT_EQ(camera->operation, OP_SCENE_ROTATE) << "the drag goes on";
        for (int i = 0; i < 6; ++i) {
            EXPECT_VEC_NEAR(pixelOf(points[i]), before[i], 1e-9);
        }
    }
}

/* Fitted, the clip range holds every corner of the box between the planes
 * (depth in [0, 1] through camProject), with a margin, the picture kept;
 * near stays at or above 1e-4 of far. Eyes outside the box in every
 * direction and at every distance, both projections, boxes inverted and
 * flat too. */
TEST_F(LensTest, FittedClipRangeHoldsTheBox) {
    const struct {
        const char* what;
        double box[6];
    } boxes[] = {
        {"ordinary", {1.0, 3.0, -2.0, 5.0, 0.5, 1.5}},
        {"inverted on two axes", {3.0, 1.0, 5.0, -2.0, 0.5, 1.5}},
        {"flat", {-1.0, 2.0, 4.0, 4.0, 0.0, 3.0}},
        {"far from the origin", {1e6, 1e6 + 2.0, -3e6, -3e6 + 1.0, 7e5, 7e5 + 4.0}},
        {"huge", {-1e50, 2e50, -3e50, 1e50, -2e50, 2e50}},
    };
    for (const auto& box : boxes) {
        for (char projection : {'p', 'o'}) {
            for (const auto& [distance, towardFirstCorner] : {std::pair{1.001, false},
                                                              {1.5, false},
                                                              {4.0, false},
                                                              {1e4, false},
                                                              {1.001, true},
                                                              {4.0, true}}) {
                SCOPED_TRACE(::testing::Message()
                             << box.what << ", projection " << projection << ", distance "
                             << distance << (towardFirstCorner ? ", toward the first corner" : ""));
                frame(projection);
                camSetBox(canvas(), box.box[0], box.box[1], box.box[2], box.box[3], box.box[4],
                          box.box[5]);
                ASSERT_EQ(camReset(canvas()), 1);
                camIncrement(canvas(), 'x', '+');
                camIncrement(canvas(), 'y', '-');
                /* The eye moved along the line of sight, or toward the
                 * box's first corner (the nearest then), to `distance`
                 * times the half-diagonal from the center. */
                const Vec3 c = toVec(camera->center);
                const Vec3 extent = {box.box[1] - box.box[0], box.box[3] - box.box[2],
                                     box.box[5] - box.box[4]};
                const double halfDiagonal = 0.5 * std::sqrt(dot(extent, extent));
                const Vec3 away =
                    towardFirstCorner ? unit(boxCorners()[0] - c) : basisOf(*camera).w;
                const Vec3 eye = c + (distance * halfDiagonal) * away;
                for (int i = 0; i < 3; ++i) {
                    camera->eye[i] = eye[i];
                }
                const auto points = probes();
                std::array<Vec3, 6> pictureBefore;
                for (int i = 0; i < 6; ++i) {
                    pictureBefore[i] = pixelOf(points[i]);
                }
                ASSERT_EQ(camFitClipRange(canvas()), 1);
                EXPECT_GE(camera->zNear, 1e-4 * camera->zFar);
                /* 1 % of the farthest corner's depth between the box and
                 * each plane: the eye is outside, so that is more than 1 %
                 * of the box's depth. */
                const auto [nearest, farthest] = cornerDepths();
                EXPECT_NEAR(camera->zFar, 1.01 * farthest, 1e-12 * farthest);
                EXPECT_NEAR(camera->zNear,
                            std::fmax(nearest - 0.01 * farthest, 1e-4 * camera->zFar),
                            1e-12 * farthest);
                for (const Vec3& corner : boxCorners()) {
                    double depth = -1.0;
                    EXPECT_EQ(camProject(canvas(), corner.data(), nullptr, nullptr, &depth), 1);
                    EXPECT_GT(depth, 0.0);
                    EXPECT_LT(depth, 1.0);
                }
                for (int i = 0; i < 6; ++i) {
                    const Vec3 after = pixelOf(points[i]);
                    EXPECT_NEAR(after[0], pictureBefore[i][0], 1e-9 * std::fabs(after[0]) + 1e-9);
                    EXPECT_NEAR(after[1], pictureBefore[i][1], 1e-9 * std::fabs(after[1]) + 1e-9);
                }
            }
        }
    }
}

/* With the eye inside the box no range holds all of it: near stays above
 * zero, at 1e-4 of far, and far holds the farthest corner. A box wholly
 * behind the eye has no range at all. */
TEST_F(LensTest, FittedClipRangeFromInsideAndBehindTheBox) {
    for (char projection : {'p', 'o'}) {
        SCOPED_TRACE(projection);
        frame(projection);
        const Vec3 c = toVec(camera->center);
        const Basis b = basisOf(*camera);
        for (int i = 0; i < 3; ++i) {
            camera->eye[i] = c[i] + 0.1 * b.w[i];
        }
        ASSERT_EQ(camFitClipRange(canvas()), 1);
        EXPECT_GT(camera->zNear, 0.0);
        EXPECT_DOUBLE_EQ(camera->zNear, 1e-4 * camera->zFar);
        /* Far lies 1 % of the box's depth, the larger here, past its
         * farthest corner. */
        const auto [nearest, farthest] = cornerDepths();
        EXPECT_NEAR(camera->zFar, farthest + 0.01 * (farthest - nearest), 1e-12 * farthest);
        for (const Vec3& corner : boxCorners()) {
            if (dot(corner - toVec(camera->eye), b.w) < 0.0) {
                double depth = 2.0;
                camProject(canvas(), corner.data(), nullptr, nullptr, &depth);
                EXPECT_LT(depth, 1.0);
            }
        }

        frame(projection);
        camSetBox(canvas(), -100.0, -99.0, -100.0, -99.0, -100.0, -99.0);
        const Vec3 sight = toVec(camera->center) - toVec(camera->eye);
        const Vec3 ahead = unit(sight);
        for (int i = 0; i < 3; ++i) {
            /* The eye 3000 units past the box, looking away from it. */
            camera->eye[i] = -99.5 + 3000.0 * ahead[i];
            camera->center[i] = camera->eye[i] + sight[i];
        }
        const Camera before = *camera;
        EXPECT_EQ(camFitClipRange(canvas()), 0);
        expectSameRecord(*camera, before);
    }
}

/* Switched, what lies at the center's depth keeps its size and place on the
 * canvas (camSetProjection keeps the window's numbers instead, and the
 * picture jumps); switching back gives the window back. */
TEST_F(LensTest, SwitchProjectionKeepsTheScaleAtTheCenter) {
    for (char from : {'p', 'o'}) {
        const char to = from == 'p' ? 'o' : 'p';
        SCOPED_TRACE(from);
        frame(from);
        setWindow(camera->winLeft + 0.3, camera->winRight + 0.3, camera->winBottom - 0.2,
                  camera->winTop - 0.2);
        const Camera before = *camera;
        const Basis b = basisOf(*camera);
        const Vec3 c = toVec(camera->center);
        const Vec3 inPlane[] = {c, c + 0.8 * b.u, c - 0.5 * b.v + 0.2 * b.u};
        Vec3 pixels[3];
        for (int i = 0; i < 3; ++i) {
            pixels[i] = pixelOf(inPlane[i]);
        }
        camera->operation = OP_SCENE_ROTATE;
        ASSERT_EQ(camSwitchProjection(canvas(), to), 1);
        EXPECT_EQ(camera->projection, to);
        EXPECT_EQ(camera->operation, OP_NONE) << "the switch ends the drag, as a mode does";
        for (int i = 0; i < 3; ++i) {
            EXPECT_VEC_NEAR(pixelOf(inPlane[i]), pixels[i], 1e-9);
        }
        ASSERT_EQ(camSwitchProjection(canvas(), to), 1);
        ASSERT_EQ(camSwitchProjection(canvas(), from), 1);
        EXPECT_NEAR(camera->winLeft, before.winLeft, 1e-12);
        EXPECT_NEAR(camera->winRight, before.winRight, 1e-12);
        EXPECT_NEAR(camera->winBottom, before.winBottom, 1e-12);
        EXPECT_NEAR(camera->winTop, before.winTop, 1e-12);
    }
    /* Any other stored character is drawn orthographically: switching it
     * to 'o' only names it. */
    frame('p');
    camera->projection = 'q';
    const Camera stored = *camera;
    ASSERT_EQ(camSwitchProjection(canvas(), 'o'), 1);
    EXPECT_EQ(camera->winLeft, stored.winLeft);
    EXPECT_EQ(camera->winTop, stored.winTop);
}

/* The reversed depth with the far plane at infinity: x and y as every
 * other convention, depth near / distance (1 at the near plane, toward 0
 * far off), the same as glm's infinite perspective remapped from [-1, 1]
 * to [1, 0]. Orthographic depth cannot reach infinity and keeps the far
 * plane. */
TEST_F(LensTest, ReversedInfiniteProjection) {
    frame('p');
    /* glm's infinite perspective is centred: so is the window here. */
    setWindow(-0.4, 0.4, -0.3, 0.3);
    double m[16];
    double reversed[16];
    ASSERT_EQ(camGetProjectionMatrix(canvas(), CAM_CLIP_REVERSED_Z_INFINITE, m), 1);
    ASSERT_EQ(camGetProjectionMatrix(canvas(), CAM_CLIP_REVERSED_Z, reversed), 1);
    const double n = camera->zNear;
    const glm::dmat4 infinite = glm::infinitePerspective(2.0 * std::atan(0.3 / n), 0.4 / 0.3, n);
    for (double distance : {n, 2.0 * n, 10.0 * n, 1e6 * n, 1e300}) {
        const double point[4] = {0.1 * distance, -0.2 * distance, -distance, 1.0};
        double clip[4] = {0.0, 0.0, 0.0, 0.0};
        double glmClip[4] = {0.0, 0.0, 0.0, 0.0};
        double reversedClip[4] = {0.0, 0.0, 0.0, 0.0};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                clip[r] += m[c * 4 + r] * point[c];
                glmClip[r] += infinite[c][r] * point[c];
                reversedClip[r] += reversed[c * 4 + r] * point[c];
            }
        }
        SCOPED_TRACE(distance);
        EXPECT_DOUBLE_EQ(clip[3], distance);
        EXPECT_DOUBLE_EQ(clip[2] / clip[3], n / distance);
        EXPECT_NEAR(clip[2] / clip[3], (1.0 - glmClip[2] / glmClip[3]) * 0.5, 1e-12);
        EXPECT_NEAR(clip[0] / clip[3], glmClip[0] / glmClip[3], 1e-12);
        EXPECT_NEAR(clip[1] / clip[3], glmClip[1] / glmClip[3], 1e-12);
        EXPECT_EQ(clip[0], reversedClip[0]);
        EXPECT_EQ(clip[1], reversedClip[1]);
    }
    float f[16];
    ASSERT_EQ(camGetProjectionMatrixf(canvas(), CAM_CLIP_REVERSED_Z_INFINITE, f), 1);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(f[i], static_cast<float>(m[i])) << i;
    }

    /* A depth range thinner than a float resolves puts near and far at one
     * depth in float: that matrix is refused, the double one taken. */
    for (const double thin : {0x1p-39, 0x1p-25}) {
        SCOPED_TRACE(thin);
        ASSERT_EQ(camSetClipRange(canvas(), 2.0, 2.0 * (1.0 + thin)), 1);
        EXPECT_EQ(camGetProjectionMatrixf(canvas(), CAM_CLIP_REVERSED_Z_INFINITE, f), 0);
        EXPECT_EQ(camGetProjectionMatrix(canvas(), CAM_CLIP_REVERSED_Z_INFINITE, m), 1);
    }
    ASSERT_EQ(camSetClipRange(canvas(), 2.0, 2.0 * (1.0 + 0x1p-20)), 1);
    EXPECT_EQ(camGetProjectionMatrixf(canvas(), CAM_CLIP_REVERSED_Z_INFINITE, f), 1);

    camSetProjection(canvas(), 'o');
    ASSERT_EQ(camGetProjectionMatrix(canvas(), CAM_CLIP_REVERSED_Z_INFINITE, m), 1);
    ASSERT_EQ(camGetProjectionMatrix(canvas(), CAM_CLIP_REVERSED_Z, reversed), 1);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m[i], reversed[i]) << i;
    }
}

}  // namespace
}  // namespace camtest
