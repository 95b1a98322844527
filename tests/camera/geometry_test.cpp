// SPDX-License-Identifier: MIT
/*
 * Geometry tests: the view and projection matrices against glm, an
 * implementation of their own; rays through pixels and points projected
 * back onto them; the zoom about the point under a pixel. Views come from
 * driving a record as a user does (random boxes, canvas sizes, resets,
 * drags, keys, dials, zooms, both projections). The seed is printed on a
 * failure; set CAMERA_TEST_SEED to replay it.
 */
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <random>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "camera_fixture.h"

namespace camtest {
namespace {

using Rng = std::mt19937_64;

constexpr int kViews = 2000;

unsigned long long testSeed() {
    const char* fromEnvironment = std::getenv("CAMERA_TEST_SEED");
    return fromEnvironment ? std::strtoull(fromEnvironment, nullptr, 10) : std::random_device{}();
}

double uniform(Rng& rng, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(rng);
}

int between(Rng& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

/* A view a user could reach: a box of any size and place, a canvas of any
 * shape, a reset, then a few dozen drags, keys, dials and zooms in random
 * modes and projections. An ordinary view keeps its box near the origin,
 * has a canvas no narrower than 200 pixels and no drags with Shift or Ctrl
 * (nothing that widens the field of view to near 180 degrees, no window
 * panned far off the line of sight). */
enum class Views { ANY, ORDINARY };

void driveToRandomView(Rng& rng, void* canvas, Views kind = Views::ANY) {
    const double spread = kind == Views::ANY ? 10.0 : 1.0;
    const double scale = std::pow(10.0, uniform(rng, -3.0, 4.0));
    double box[6];
    for (int axis = 0; axis < 3; ++axis) {
        const double middle = uniform(rng, -spread, spread) * scale;
        const double half = uniform(rng, 0.05, 1.0) * scale;
        box[2 * axis] = middle - half;
        box[2 * axis + 1] = middle + half;
    }
    camSetBox(canvas, box[0], box[1], box[2], box[3], box[4], box[5]);
    const int smallest = kind == Views::ANY ? 1 : 200;
    const int width = between(rng, smallest, 1920);
    const int height = between(rng, smallest, 1200);
    camSetViewport(canvas, width, height);
    camSetProjection(canvas, rng() % 2 ? 'p' : 'o');
    camReset(canvas);
    const int keys[] = {CAM_K_UP,    CAM_K_DOWN,  CAM_K_LEFT,   CAM_K_RIGHT, CAM_K_sUP,
                        CAM_K_sDOWN, CAM_K_sLEFT, CAM_K_sRIGHT, CAM_K_cUP,   CAM_K_plus,
                        CAM_K_minus, CAM_K_w,     CAM_K_a};
    for (int step = between(rng, 0, 40); step > 0; --step) {
        switch (rng() % 6) {
            case 0:
                camSetModel(canvas, "swo"[rng() % 3]);
                camSetControl(canvas, "rt"[rng() % 2]);
                break;
            case 1:
                camKey(canvas, keys[rng() % (sizeof keys / sizeof keys[0])]);
                break;
            case 2:
                camIncrement(canvas, "xyz"[rng() % 3], "+-"[rng() % 2]);
                break;
            case 3:
                camZoomAt(canvas, between(rng, 0, width - 1), between(rng, 0, height - 1),
                          rng() % 2);
                break;
            default: {
                const char* statuses[] = {"  ", "S ", " C"};
                const int modifiers = kind == Views::ANY ? 3 : 1;
                const int x = between(rng, 0, width - 1);
                const int y = between(rng, 0, height - 1);
                camMouseButton(canvas, "13"[rng() % 2], 1, x, y, statuses[rng() % modifiers]);
                camMouseMotion(canvas, x + between(rng, -width / 4, width / 4),
                               y + between(rng, -height / 4, height / 4), "");
                camMouseButton(canvas, '1', 0, x, y, "");
                break;
            }
        }
    }
    camSetProjection(canvas, rng() % 2 ? 'p' : 'o');
}

double largestMagnitude(const glm::dmat4& m) {
    double largest = 0.0;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            largest = std::fmax(largest, std::fabs(m[c][r]));
        }
    }
    return largest;
}

/* Every element within 1e-12 of the largest element of the expected
 * matrix; the matrix itself is finite. */
::testing::AssertionResult sameMatrix(const double actual[16], const glm::dmat4& expected) {
    const double tolerance = 1e-12 * largestMagnitude(expected);
    if (!std::isfinite(tolerance)) {
        return ::testing::AssertionFailure() << "the expected matrix is not finite";
    }
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!(std::fabs(actual[c * 4 + r] - expected[c][r]) <= tolerance)) {
                return ::testing::AssertionFailure()
                       << "row " << r << ", column " << c << ": " << actual[c * 4 + r]
                       << " against " << expected[c][r];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

glm::dvec3 dvec(const double v[3]) {
    return glm::dvec3(v[0], v[1], v[2]);
}

class GeometryTest : public CameraTest {
protected:
    /* glm's matrices of the record as it stands. */
    glm::dmat4 glmView() const {
        return glm::lookAtRH(dvec(camera->eye), dvec(camera->center), dvec(camera->up));
    }

    glm::dmat4 glmProjection(bool zeroToOne) const {
        const Camera& c = *camera;
        if (c.projection == 'o') {
            return zeroToOne ? glm::orthoRH_ZO(c.winLeft, c.winRight, c.winBottom, c.winTop,
                                               c.zNear, c.zFar)
                             : glm::orthoRH_NO(c.winLeft, c.winRight, c.winBottom, c.winTop,
                                               c.zNear, c.zFar);
        }
        return zeroToOne ? glm::frustumRH_ZO(c.winLeft, c.winRight, c.winBottom, c.winTop, c.zNear,
                                             c.zFar)
                         : glm::frustumRH_NO(c.winLeft, c.winRight, c.winBottom, c.winTop, c.zNear,
                                             c.zFar);
    }
};

TEST_F(GeometryTest, MatricesEqualGlmsForRandomViews) {
    const unsigned long long seed = testSeed();
    SCOPED_TRACE(::testing::Message() << "replay with CAMERA_TEST_SEED=" << seed);
    Rng rng(seed);
    for (int view = 0; view < kViews; ++view) {
        driveToRandomView(rng, canvas());
        SCOPED_TRACE(::testing::Message()
                     << "view " << view << ", projection " << camera->projection);

        double m[16];
        camGetViewMatrix(canvas(), m);
        ASSERT_TRUE(sameMatrix(m, glmView()));

        ASSERT_EQ(camGetProjectionMatrix(canvas(), CAM_CLIP_MINUS_ONE_TO_ONE, m), 1);
        ASSERT_TRUE(sameMatrix(m, glmProjection(false)));
        ASSERT_EQ(camGetProjectionMatrix(canvas(), CAM_CLIP_ZERO_TO_ONE, m), 1);
        const glm::dmat4 zeroToOne = glmProjection(true);
        ASSERT_TRUE(sameMatrix(m, zeroToOne));
        /* Reversed: depth d becomes 1 - d, that is clip z becomes w - z. */
        glm::dmat4 reversed = zeroToOne;
        for (int c = 0; c < 4; ++c) {
            reversed[c][2] = zeroToOne[c][3] - zeroToOne[c][2];
        }
        ASSERT_EQ(camGetProjectionMatrix(canvas(), CAM_CLIP_REVERSED_Z, m), 1);
        ASSERT_TRUE(sameMatrix(m, reversed));
    }
}

/* The float twins are the double matrices rounded to float. */
TEST_F(GeometryTest, FloatMatricesAreTheDoubleOnesRounded) {
    camSetViewport(canvas(), 640, 480);
    camSetBox(canvas(), 0, 1, 0, 2, 0, 3);
    for (char projection : {'p', 'o'}) {
        camSetProjection(canvas(), projection);
        camReset(canvas());
        camIncrement(canvas(), 'x', '+');
        double m[16];
        float f[16];
        camGetViewMatrix(canvas(), m);
        camGetViewMatrixf(canvas(), f);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(f[i], static_cast<float>(m[i])) << "view, element " << i;
        }
        for (int clip : {CAM_CLIP_MINUS_ONE_TO_ONE, CAM_CLIP_ZERO_TO_ONE, CAM_CLIP_REVERSED_Z}) {
            ASSERT_EQ(camGetProjectionMatrix(canvas(), clip, m), 1);
            ASSERT_EQ(camGetProjectionMatrixf(canvas(), clip, f), 1);
            for (int i = 0; i < 16; ++i) {
                EXPECT_EQ(f[i], static_cast<float>(m[i])) << "clip " << clip << ", element " << i;
            }
        }
    }
}

/* What the projection refuses leaves the caller's matrix as it was: an
 * unknown clip convention, a depth range without size, and, for floats
 * only, sizes beyond the float range. A canvas without record gets
 * nothing either. */
TEST_F(GeometryTest, ProjectionRefusalsWriteNothing) {
    camSetViewport(canvas(), 640, 480);
    camReset(canvas());
    struct Case {
        const char* what;
        int clip;
        double zNear;
        double zFar;
        double winRight; /* winLeft and winBottom are -winRight, winTop winRight */
        bool perspectiveTaken;
        bool orthographicTaken;
        bool floatTaken;
    };
    const Case cases[] = {
        {"an ordinary view", CAM_CLIP_ZERO_TO_ONE, 1.0, 3.0, 1.0, true, true, true},
        {"clip -1", -1, 1.0, 3.0, 1.0, false, false, false},
        {"clip 4", 4, 1.0, 3.0, 1.0, false, false, false},
        {"near equal to far", CAM_CLIP_MINUS_ONE_TO_ONE, 2.0, 2.0, 1.0, false, false, false},
        {"a window too small for floats", CAM_CLIP_REVERSED_Z, 1.0, 3.0, 1e-300, true, true, false},
        /* every float entry finite, but 1 / scale is not */
        {"a window too large for floats", CAM_CLIP_ZERO_TO_ONE, 1.0, 3.0, 1e39, true, true, false},
        /* 2 near / width overflows; the orthographic matrix has no near in it */
        {"a window too small for doubles", CAM_CLIP_MINUS_ONE_TO_ONE, 1e300, 3e300, 1e-300, false,
         true, false},
    };
    for (const Case& c : cases) {
        for (char projection : {'p', 'o'}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", projection " << projection);
            camera->projection = projection;
            camera->zNear = c.zNear;
            camera->zFar = c.zFar;
            setWindow(-c.winRight, c.winRight, -c.winRight, c.winRight);
            double m[16];
            float f[16];
            for (int i = 0; i < 16; ++i) {
                m[i] = 7.0;
                f[i] = 7.0f;
            }
            const bool doubleTaken = projection == 'p' ? c.perspectiveTaken : c.orthographicTaken;
            EXPECT_EQ(camGetProjectionMatrix(canvas(), c.clip, m), doubleTaken ? 1 : 0);
            EXPECT_EQ(camGetProjectionMatrixf(canvas(), c.clip, f), c.floatTaken ? 1 : 0);
            for (int i = 0; i < 16; ++i) {
                if (!doubleTaken) {
                    ASSERT_EQ(m[i], 7.0);
                }
                if (!c.floatTaken) {
                    ASSERT_EQ(f[i], 7.0f);
                }
            }
        }
    }
    double m[16] = {7.0};
    EXPECT_EQ(camGetProjectionMatrix(otherCanvas(), CAM_CLIP_ZERO_TO_ONE, m), 0);
    camGetViewMatrix(otherCanvas(), m);
    EXPECT_EQ(m[0], 7.0);
}

/* A point on the ray through a pixel projects onto that pixel's centre, in
 * front of the eye (perspective) or the near plane (orthographic); the
 * direction has unit length. */
TEST_F(GeometryTest, RayThenProjectGivesThePixelCentre) {
    const unsigned long long seed = testSeed();
    SCOPED_TRACE(::testing::Message() << "replay with CAMERA_TEST_SEED=" << seed);
    Rng rng(seed);
    for (int view = 0; view < kViews; ++view) {
        driveToRandomView(rng, canvas());
        SCOPED_TRACE(::testing::Message()
                     << "view " << view << ", projection " << camera->projection);
        for (int pixel = 0; pixel < 10; ++pixel) {
            const int x = between(rng, 0, camera->width - 1);
            const int y = between(rng, 0, camera->height - 1);
            double origin[3];
            double direction[3];
            camGetRay(canvas(), x, y, origin, direction);
            ASSERT_NEAR(dot(toVec(direction), toVec(direction)), 1.0, 1e-15);
            /* Between the near and far planes along the line of sight. */
            const Vec3 sight = unit(toVec(camera->center) - toVec(camera->eye));
            const double along =
                camera->zNear + uniform(rng, 0.0, 1.0) * (camera->zFar - camera->zNear);
            const double reach = camera->projection == 'o' ? along - camera->zNear
                                                           : along / dot(toVec(direction), sight);
            const Vec3 point = toVec(origin) + reach * toVec(direction);
            double px;
            double py;
            double depth;
            EXPECT_EQ(camProject(canvas(), point.data(), &px, &py, &depth), 1) << "depth " << depth;
            ASSERT_NEAR(px, x + 0.5, 1e-6) << "pixel " << x << ", " << y;
            ASSERT_NEAR(py, y + 0.5, 1e-6) << "pixel " << x << ", " << y;
        }
    }
}

/* Where glm's matrices put each corner of the box, the ray through that
 * pixel passes through the corner: at the corner's distance it is off by
 * exactly the corner's offset from the pixel's centre, in pixels. */
TEST_F(GeometryTest, RaysThroughTheCornersPixelsPassThroughTheCorners) {
    const unsigned long long seed = testSeed();
    SCOPED_TRACE(::testing::Message() << "replay with CAMERA_TEST_SEED=" << seed);
    Rng rng(seed);
    int corners = 0;
    for (int view = 0; view < kViews; ++view) {
        driveToRandomView(rng, canvas());
        const glm::dmat4 viewMatrix = glmView();
        const glm::dmat4 toClip = glmProjection(false) * viewMatrix;
        const double width = camera->width;
        const double height = camera->height;
        for (int k = 0; k < 8; ++k) {
            const glm::dvec4 corner((k & 1) ? camera->boxXmax : camera->boxXmin,
                                    (k & 2) ? camera->boxYmax : camera->boxYmin,
                                    (k & 4) ? camera->boxZmax : camera->boxZmin, 1.0);
            const glm::dvec4 clip = toClip * corner;
            const double px = (clip.x / clip.w + 1.0) * 0.5 * width;
            const double py = (1.0 - clip.y / clip.w) * 0.5 * height;
            if (!(clip.w > 0.0) || !(px >= 0.0 && px < width && py >= 0.0 && py < height)) {
                continue;
            }
            ++corners;
            const int x = static_cast<int>(px);
            const int y = static_cast<int>(py);
            double origin[3];
            double direction[3];
            camGetRay(canvas(), x, y, origin, direction);
            /* The ray's point at the corner's depth, in eye coordinates. */
            const glm::dvec3 cornerEye(viewMatrix * corner);
            const glm::dvec3 originEye(viewMatrix * glm::dvec4(dvec(origin), 1.0));
            const glm::dvec3 directionEye(viewMatrix * glm::dvec4(dvec(direction), 0.0));
            const double t = (cornerEye.z - originEye.z) / directionEye.z;
            const glm::dvec3 hit = originEye + t * directionEye;
            /* One pixel's size at the corner's depth. */
            const double atDepth = camera->projection == 'o' ? 1.0 : -cornerEye.z / camera->zNear;
            const double pixelWidth = (camera->winRight - camera->winLeft) / width * atDepth;
            const double pixelHeight = (camera->winTop - camera->winBottom) / height * atDepth;
            SCOPED_TRACE(::testing::Message() << "view " << view << ", corner " << k);
            ASSERT_NEAR((hit.x - cornerEye.x) / pixelWidth, (x + 0.5) - px, 1e-6);
            ASSERT_NEAR((hit.y - cornerEye.y) / pixelHeight, -((y + 0.5) - py), 1e-6);
        }
    }
    EXPECT_GT(corners, kViews) << "too few corners on the canvas to judge";
}

/* Depth in zero-to-one and the verdict, for points on the line of sight;
 * and a point in the plane of the eye, which has no image, still gives
 * finite outputs and is reported outside. */
TEST_F(GeometryTest, ProjectReportsDepthAndWhetherBetweenNearAndFar) {
    camSetViewport(canvas(), 200, 100);
    setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    setWindow(-2, 2, -1, 1);
    camera->zNear = 2.0;
    camera->zFar = 12.0;
    struct Case {
        char projection;
        double ahead; /* distance in front of the eye */
        double depth;
        int inside;
    };
    const Case cases[] = {
        {'p', 2.0, 0.0, 1},
        {'p', 12.0, 1.0, 1},
        {'p', 3.0, 0.4, 1},
        {'p', 1.0, -1.2, 0},
        {'p', 13.0, 12.0 / 10.0 * (1.0 - 2.0 / 13.0), 0},
        {'p', -5.0, 1.2 * 1.4, 0},
        {'o', 2.0, 0.0, 1},
        {'o', 12.0, 1.0, 1},
        {'o', 7.0, 0.5, 1},
        {'o', 1.0, -0.1, 0},
        {'o', -4.0, -0.6, 0},
        {'o', 14.0, 1.2, 0},
    };
    for (const Case& c : cases) {
        camera->projection = c.projection;
        const double point[3] = {0.0, 0.0, 10.0 - c.ahead};
        double x = -1;
        double y = -1;
        double depth = -1;
        EXPECT_EQ(camProject(canvas(), point, &x, &y, &depth), c.inside)
            << c.projection << " " << c.ahead;
        EXPECT_NEAR(depth, c.depth, 1e-12) << c.projection << " " << c.ahead;
        EXPECT_NEAR(x, 100.0, 1e-9);
        EXPECT_NEAR(y, 50.0, 1e-9);
    }
    camera->projection = 'p';
    const double inEyePlane[3] = {1.0, -1.0, 10.0};
    double x;
    double y;
    double depth;
    EXPECT_EQ(camProject(canvas(), inEyePlane, &x, &y, &depth), 0);
    EXPECT_EQ(x, DBL_MAX);
    EXPECT_EQ(y, DBL_MAX); /* below the canvas: y grows downward */
    EXPECT_EQ(depth, -DBL_MAX);
    EXPECT_EQ(camProject(canvas(), camera->eye, &x, &y, nullptr), 0);
    EXPECT_EQ(x, 100.0);
    EXPECT_EQ(y, 50.0);
}

double largestEdge(const double window[4]) {
    return std::fmax(std::fmax(std::fabs(window[0]), std::fabs(window[1])),
                     std::fmax(std::fabs(window[2]), std::fabs(window[3])));
}

/* Through 50 zoom-ins and 50 zoom-outs at one pixel, the world point under
 * that pixel stays under it. (The point is found to the rounding of world
 * coordinates, which the zoom-ins magnify 9100 times, and a field of view
 * near 180 degrees or a window far off the line of sight many times more:
 * ordinary views keep that below what is measured.) One zoom-in and one zoom-out give the window
 * back within 1e-12 of its size. After the 100 steps it comes back within
 * what doubles allow: every step rounds each edge at its own magnitude,
 * and the zoom-outs enlarge what was rounded on the way in by 1.2 a step
 * (1.2^50 is some 9100), so the bound is a few ulps of the edges times
 * that: 1e-11 of the larger of the window's size and its edges. */
TEST_F(GeometryTest, ZoomAtKeepsThePointUnderThePixel) {
    const unsigned long long seed = testSeed();
    SCOPED_TRACE(::testing::Message() << "replay with CAMERA_TEST_SEED=" << seed);
    Rng rng(seed);
    for (int view = 0; view < 400; ++view) {
        driveToRandomView(rng, canvas(), Views::ORDINARY);
        SCOPED_TRACE(::testing::Message()
                     << "view " << view << ", projection " << camera->projection);
        const int x = between(rng, 0, camera->width - 1);
        const int y = between(rng, 0, camera->height - 1);
        double origin[3];
        double direction[3];
        camGetRay(canvas(), x, y, origin, direction);
        const Vec3 point = toVec(origin) + camera->zNear * toVec(direction);
        const double start[4] = {camera->winLeft, camera->winRight, camera->winBottom,
                                 camera->winTop};
        const double size = std::fmax(start[1] - start[0], start[3] - start[2]);

        camZoomAt(canvas(), x, y, 1);
        camZoomAt(canvas(), x, y, 0);
        const double pair[4] = {camera->winLeft, camera->winRight, camera->winBottom,
                                camera->winTop};
        for (int edge = 0; edge < 4; ++edge) {
            ASSERT_NEAR(pair[edge], start[edge], 1e-12 * size) << "edge " << edge;
        }

        for (int step = 0; step < 100; ++step) {
            camZoomAt(canvas(), x, y, step < 50);
            double px;
            double py;
            camProject(canvas(), point.data(), &px, &py, nullptr);
            /* In the window's own units: the pixel position as a fraction of
             * the canvas is the window point as a fraction of the window. */
            ASSERT_NEAR(px / camera->width, (x + 0.5) / camera->width, 1e-9) << "step " << step;
            ASSERT_NEAR(py / camera->height, (y + 0.5) / camera->height, 1e-9) << "step " << step;
        }
        const double back[4] = {camera->winLeft, camera->winRight, camera->winBottom,
                                camera->winTop};
        const double floor = 1e-11 * std::fmax(size, largestEdge(pair));
        for (int edge = 0; edge < 4; ++edge) {
            EXPECT_NEAR(back[edge], pair[edge], floor) << "edge " << edge;
        }
    }
}

/* camZoomAt takes camZoomStep's factors: at the canvas's centre pixel of an
 * odd-sized canvas it is camZoomStep; it ends the drag as a zoom does; a
 * window it would leave without size stays as it was. */
TEST_F(GeometryTest, ZoomAtIsTheZoomStepAboutAPixel) {
    camSetViewport(canvas(), 101, 51);
    camReset(canvas());
    const Camera before = *camera;
    camZoomAt(canvas(), 50, 25, 1);
    const Camera zoomedAt = *camera;
    *camera = before;
    camZoomStep(canvas(), 1);
    EXPECT_NEAR(zoomedAt.winLeft, camera->winLeft, 1e-15);
    EXPECT_NEAR(zoomedAt.winRight, camera->winRight, 1e-15);
    EXPECT_NEAR(zoomedAt.winBottom, camera->winBottom, 1e-15);
    EXPECT_NEAR(zoomedAt.winTop, camera->winTop, 1e-15);

    camMouseButton(canvas(), '1', 1, 10, 10, "  ");
    ASSERT_NE(camera->operation, OP_NONE);
    camZoomAt(canvas(), 0, 0, 0);
    EXPECT_EQ(camera->operation, OP_NONE);

    /* Zoomed in until doubles can resolve no smaller window about the
     * pixel's point: a further zoom-in is rolled back, a zoom-out acts. */
    setWindow(1.0, 2.0, 1.0, 1.5);
    for (int i = 0; i < 1000; ++i) {
        camZoomAt(canvas(), 3, 7, 1);
    }
    ASSERT_TRUE(
        camWindowIsUsable(camera->winLeft, camera->winRight, camera->winBottom, camera->winTop));
    const Camera smallest = *camera;
    camZoomAt(canvas(), 3, 7, 1);
    expectSameRecord(*camera, smallest);
    camZoomAt(canvas(), 3, 7, 0);
    EXPECT_GT(camera->winRight - camera->winLeft, smallest.winRight - smallest.winLeft);
}

/* Zoomed out at one pixel until the window's size would overflow and the
 * zoom is refused, then zoomed in as many times at that pixel: every
 * zoom-in acts, and the window's size comes back. So does its place when
 * the pixel's point is the window's centre (the middle pixel of an odd
 * canvas: the window stays symmetric about it). Elsewhere the place cannot
 * come back exactly: at the top of the zoom the point under the pixel is
 * known only to the rounding of edges some 1e308 apart; the zoom then holds
 * on to the origin, and the window comes back with the origin under the
 * pixel, within a window's size of where it was. */
TEST_F(GeometryTest, ZoomAtOutUntilRefusedThenAsManyInGivesTheWindowBack) {
    struct Case {
        int width;
        int height;
        int x;
        int y;
        bool centre;
    };
    const Case cases[] = {{101, 101, 50, 50, true},
                          {641, 481, 320, 240, true},
                          {640, 480, 0, 0, false},
                          {640, 480, 639, 479, false},
                          {101, 1000, 7, 900, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << " at " << c.x << ", " << c.y);
        camSetViewport(canvas(), c.width, c.height);
        camSetBox(canvas(), 0, 1, 0, 2, 0, 3);
        camReset(canvas());
        const Camera start = *camera;
        int zoomOuts = 0;
        for (;;) {
            const Camera before = *camera;
            camZoomAt(canvas(), c.x, c.y, 0);
            if (!camWindowChanged(*camera, before)) {
                break;
            }
            ++zoomOuts;
            ASSERT_LT(zoomOuts, 5000) << "the zoom-out was never refused";
        }
        EXPECT_GT(zoomOuts, 3800) << "refused long before the window's size overflows";
        for (int i = 0; i < zoomOuts; ++i) {
            const Camera before = *camera;
            camZoomAt(canvas(), c.x, c.y, 1);
            ASSERT_TRUE(camWindowChanged(*camera, before)) << "zoom-in " << i << " was refused";
        }
        const double width = start.winRight - start.winLeft;
        const double height = start.winTop - start.winBottom;
        EXPECT_NEAR(camera->winRight - camera->winLeft, width, 1e-11 * width);
        EXPECT_NEAR(camera->winTop - camera->winBottom, height, 1e-11 * height);
        const double placeX = c.centre ? 1e-11 * width : width;
        const double placeY = c.centre ? 1e-11 * height : height;
        EXPECT_NEAR(camera->winLeft, start.winLeft, placeX);
        EXPECT_NEAR(camera->winRight, start.winRight, placeX);
        EXPECT_NEAR(camera->winBottom, start.winBottom, placeY);
        EXPECT_NEAR(camera->winTop, start.winTop, placeY);
    }
}

}  // namespace
}  // namespace camtest
