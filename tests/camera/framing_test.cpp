// SPDX-License-Identifier: MIT
/*
 * Tests of framing: reset from the scene box under both projections and for
 * square, wide and tall canvases, the saved view that reset refreshes, zoom,
 * fit from a moved camera, and boxes that cannot be framed normally.
 */
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <random>

#include "camera_fixture.h"

namespace camtest {
namespace {

class FramingTest : public CameraTest {
protected:
    /* A fresh record of the canvas, 100 x 100 pixels, in this projection. */
    void freshRecord(char projection) {
        ASSERT_EQ(camCreate(canvas()), 1);
        camera = camFind(canvas());
        camSetViewport(canvas(), 100, 100);
        camSetProjection(canvas(), projection);
    }
};

constexpr double kEyeFactor = 2.5980762;
constexpr double kNearFactor = 1.7320508;
constexpr double kFarFactor = 3.4641016;

/* Half-size of the perspective window when the near face of a box, at
 * `faceHalf` from the line of sight and `faceOffset` in front of the center,
 * decides, for a box of largest extent e. */
double perspectiveHalf(double e, double faceHalf, double faceOffset) {
    return 1.15 * faceHalf * kNearFactor * e / (kEyeFactor * e - faceOffset);
}

struct ResetCase {
    const char* name;
    double box[6];
    char projection;
    int width;
    int height;
    double halfWidth;
    double halfHeight;
};

TEST_F(FramingTest, ResetFramesTheBoxForEveryProjectionAndCanvas) {
    const double unitPersp = perspectiveHalf(1, 0.5, 0.5);
    const double tallPersp = perspectiveHalf(3, 1.0, 1.5);
    const ResetCase cases[] = {
        {"unit box, ortho, square", {0, 1, 0, 1, 0, 1}, 'o', 100, 100, 0.575, 0.575},
        {"unit box, ortho, wide", {0, 1, 0, 1, 0, 1}, 'o', 200, 100, 1.15, 0.575},
        {"unit box, ortho, tall", {0, 1, 0, 1, 0, 1}, 'o', 100, 200, 0.575, 1.15},
        {"unit box, persp, square", {0, 1, 0, 1, 0, 1}, 'p', 100, 100, unitPersp, unitPersp},
        {"unit box, persp, wide", {0, 1, 0, 1, 0, 1}, 'p', 200, 100, 2 * unitPersp, unitPersp},
        {"unit box, persp, tall", {0, 1, 0, 1, 0, 1}, 'p', 100, 200, unitPersp, 2 * unitPersp},
        {"1x2x3 box, ortho, square", {0, 1, 0, 2, 0, 3}, 'o', 100, 100, 1.15, 1.15},
        {"1x2x3 box, ortho, wide", {0, 1, 0, 2, 0, 3}, 'o', 200, 100, 2.3, 1.15},
        {"1x2x3 box, ortho, tall", {0, 1, 0, 2, 0, 3}, 'o', 100, 200, 0.575, 1.15},
        {"1x2x3 box, persp, square", {0, 1, 0, 2, 0, 3}, 'p', 100, 100, tallPersp, tallPersp},
        {"1x2x3 box, persp, wide", {0, 1, 0, 2, 0, 3}, 'p', 200, 100, 2 * tallPersp, tallPersp},
        {"1x2x3 box, persp, tall", {0, 1, 0, 2, 0, 3}, 'p', 100, 200, tallPersp / 2, tallPersp},
        /* a canvas without area has no proportions to widen the window to */
        {"unit box, ortho, no width", {0, 1, 0, 1, 0, 1}, 'o', 0, 100, 0.575, 0.575},
        {"unit box, persp, no height", {0, 1, 0, 1, 0, 1}, 'p', 100, 0, unitPersp, unitPersp},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(camCreate(canvas()), 1);
        camera = camFind(canvas());
        camSetBox(canvas(), c.box[0], c.box[1], c.box[2], c.box[3], c.box[4], c.box[5]);
        camSetProjection(canvas(), c.projection);
        camSetViewport(canvas(), c.width, c.height);
        camera->operation = OP_PAN_WINDOW;
        camReset(canvas());

        const double e = c.box[5];  // the z extent is the largest in every case
        const Vec3 center = {c.box[1] / 2, c.box[3] / 2, c.box[5] / 2};
        EXPECT_VEC_NEAR(toVec(camera->center), center, kRounding);
        EXPECT_VEC_NEAR(toVec(camera->eye), (center + Vec3{0, 0, kEyeFactor * e}), kRounding);
        EXPECT_VEC_NEAR(toVec(camera->up), (Vec3{0, 1, 0}), 0.0);
        EXPECT_NEAR(camera->zNear, kNearFactor * e, kRounding);
        EXPECT_NEAR(camera->zFar, kFarFactor * e, kRounding);
        EXPECT_NEAR(camera->winLeft, -c.halfWidth, kRounding);
        EXPECT_NEAR(camera->winRight, c.halfWidth, kRounding);
        EXPECT_NEAR(camera->winBottom, -c.halfHeight, kRounding);
        EXPECT_NEAR(camera->winTop, c.halfHeight, kRounding);
        EXPECT_EQ(camera->operation, OP_NONE);
    }
}

/* The distances follow the largest extent along whichever axis it lies, for
 * boxes off the origin. */
TEST_F(FramingTest, ResetDistancesFollowTheLargestExtentAlongAnyAxis) {
    const struct {
        double box[6];
        double e;
        Vec3 center;
    } cases[] = {
        {{-3.5, 0.5, 1, 2, 2.5, 4}, 4, {-1.5, 1.5, 3.25}},
        {{-0.5, 1, -4, 1, 2, 3.5}, 5, {0.25, -1.5, 2.75}},
        {{1, 2.5, -2, -1, -6, -3.5}, 2.5, {1.75, -1.5, -4.75}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e);
        camSetBox(canvas(), c.box[0], c.box[1], c.box[2], c.box[3], c.box[4], c.box[5]);
        camReset(canvas());
        EXPECT_VEC_NEAR(toVec(camera->center), c.center, kRounding);
        EXPECT_VEC_NEAR(toVec(camera->eye), (c.center + Vec3{0, 0, kEyeFactor * c.e}), 1e-6);
        EXPECT_NEAR(camera->zNear, kNearFactor * c.e, 1e-6);
        EXPECT_NEAR(camera->zFar, kFarFactor * c.e, 1e-6);
    }
}

TEST_F(FramingTest, UpAxisChoosesWhereTheEyeStands) {
    const struct {
        char upAxis;
        Vec3 eyeOffset;
        Vec3 up;
    } cases[] = {
        {'x', {0, kEyeFactor, 0}, {1, 0, 0}},
        {'y', {0, 0, kEyeFactor}, {0, 1, 0}},
        {'z', {kEyeFactor, 0, 0}, {0, 0, 1}},
        {'q', {kEyeFactor, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upAxis);
        camera->upAxis = c.upAxis;
        camSetProjection(canvas(), 'o');
        camReset(canvas());
        const Vec3 center = {0.5, 0.5, 0.5};
        EXPECT_VEC_NEAR(toVec(camera->eye), center + c.eyeOffset, kRounding);
        EXPECT_VEC_NEAR(toVec(camera->up), c.up, 0.0);
        // The unit box looks the same from every side.
        EXPECT_NEAR(camera->winRight, 0.575, kRounding);
        EXPECT_NEAR(camera->winTop, 0.575, kRounding);
    }
}

TEST_F(FramingTest, ResetAfterATurnMakesUpExactlyTheAxis) {
    const struct {
        char upAxis;
        Vec3 up;
    } cases[] = {{'x', {1, 0, 0}}, {'y', {0, 1, 0}}, {'z', {0, 0, 1}}, {'q', {0, 0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upAxis);
        camera->upAxis = c.upAxis;
        camReset(canvas());
        // Object turns about all three world axes move every component of up.
        camSetModel(canvas(), 'o');
        for (char axis : {'x', 'y', 'z'}) {
            for (int i = 0; i < 30; ++i) {
                camIncrement(canvas(), axis, '+');
            }
        }
        for (int i = 0; i < 3; ++i) {
            ASSERT_GT(std::fabs(camera->up[i] - c.up[i]), 0.1) << "up component " << i;
        }
        camReset(canvas());
        EXPECT_VEC_NEAR(toVec(camera->up), c.up, 0.0);
    }
}

TEST_F(FramingTest, ResetCopiesIntoSavedOnlyWhileNothingWasSaved) {
    camReset(canvas());
    EXPECT_EQ(camera->hasSaved, 0);
    EXPECT_VEC_NEAR(toVec(camera->saved.eye), toVec(camera->eye), 0.0);
    EXPECT_EQ(camera->saved.winRight, camera->winRight);
    EXPECT_EQ(camera->saved.zNear, camera->zNear);

    camSave(canvas());
    const CameraView saved = camera->saved;
    camSetBox(canvas(), 0, 7, 0, 7, 0, 7);
    camReset(canvas());
    EXPECT_EQ(camera->hasSaved, 1);
    EXPECT_VEC_NEAR(toVec(camera->saved.eye), toVec(saved.eye), 0.0);
    EXPECT_EQ(camera->saved.winRight, saved.winRight);
}

TEST_F(FramingTest, ZoomInThenOutKeepsTheCentreAndRestoresTheWindow) {
    setWindow(1, 3, 2, 5);
    camera->operation = OP_DOLLY;
    camZoomIn(canvas());
    EXPECT_EQ(camera->operation, OP_NONE);
    EXPECT_NEAR(camera->winRight - camera->winLeft, 2 / 1.2, kRounding);
    EXPECT_NEAR(camera->winTop - camera->winBottom, 3 / 1.2, kRounding);
    EXPECT_NEAR((camera->winLeft + camera->winRight) / 2, 2.0, kRounding);
    EXPECT_NEAR((camera->winBottom + camera->winTop) / 2, 3.5, kRounding);
    camZoomOut(canvas());
    EXPECT_NEAR(camera->winLeft, 1, kRounding);
    EXPECT_NEAR(camera->winRight, 3, kRounding);
    EXPECT_NEAR(camera->winBottom, 2, kRounding);
    EXPECT_NEAR(camera->winTop, 5, kRounding);
}

TEST_F(FramingTest, ZoomThatWouldOverflowLeavesTheWindow) {
    setWindow(-1e308, 1e308, -1, 1);
    camera->operation = OP_DOLLY;
    camZoomOut(canvas());
    EXPECT_EQ(camera->operation, OP_NONE) << "the command still ends the drag";
    EXPECT_EQ(camera->winLeft, -1e308);
    EXPECT_EQ(camera->winRight, 1e308);
    EXPECT_EQ(camera->winTop, 1.0) << "no side is changed alone";
}

TEST_F(FramingTest, FitFramesTheBoxFromWhereTheCameraIs) {
    camSetProjection(canvas(), 'p');
    camReset(canvas());
    const double distance = 2.0;  // from the center, instead of 2.598
    camera->eye[2] = 0.5 + distance;
    camera->operation = OP_SCENE_ROTATE;
    const Camera moved = *camera;
    camFit(canvas());

    EXPECT_EQ(camera->operation, OP_NONE);
    EXPECT_VEC_NEAR(toVec(camera->eye), toVec(moved.eye), 0.0);
    EXPECT_VEC_NEAR(toVec(camera->center), toVec(moved.center), 0.0);
    EXPECT_VEC_NEAR(toVec(camera->up), toVec(moved.up), 0.0);
    EXPECT_EQ(camera->zNear, moved.zNear);
    EXPECT_EQ(camera->zFar, moved.zFar);
    EXPECT_VEC_NEAR(toVec(camera->saved.eye), toVec(moved.saved.eye), 0.0);
    // The near face at depth 1.5 decides, with the 15 % margin of a reset.
    const double half = 1.15 * 0.5 * moved.zNear / (distance - 0.5);
    EXPECT_NEAR(camera->winLeft, -half, kRounding);
    EXPECT_NEAR(camera->winRight, half, kRounding);
    EXPECT_NEAR(camera->winBottom, -half, kRounding);
    EXPECT_NEAR(camera->winTop, half, kRounding);
}

TEST_F(FramingTest, FitCentresTheWindowOnTheProjectedBox) {
    // The camera slid one unit to the right, then one unit up: the box spans
    // -1.5..-0.5 about the projected center 0 across that axis, a half-size
    // of 1.5 that decides the square window either way.
    for (int axis : {0, 1}) {
        SCOPED_TRACE(axis == 0 ? "slid right" : "slid up");
        camSetProjection(canvas(), 'o');
        camReset(canvas());
        camera->eye[axis] += 1.0;
        camera->center[axis] += 1.0;
        camFit(canvas());
        EXPECT_NEAR(camera->winRight, 0.575 * 3, kRounding);
        EXPECT_NEAR(camera->winLeft, -0.575 * 3, kRounding);
        EXPECT_NEAR(camera->winTop, 0.575 * 3, kRounding);
        EXPECT_NEAR(camera->winBottom, -0.575 * 3, kRounding);
    }
}

/* The extents of a box as the view shows it, taken here from its eight
 * corners on their own: under an orthographic view a corner's image is its
 * place across the line of sight; under perspective that place scaled to the
 * near plane, and none when a corner is not in front of the eye. The
 * center's image is the origin, so each side reaches as far as the farther
 * of the two. */
struct Extents {
    double left, right, bottom, top;
};

std::optional<Extents> extentsSeenFrom(const Camera& camera, const double box[6]) {
    const Basis b = basisOf(camera);
    double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
    for (int k = 0; k < 8; ++k) {
        const Vec3 corner = {box[k & 1], box[2 + ((k >> 1) & 1)], box[4 + ((k >> 2) & 1)]};
        const Vec3 fromEye = corner - toVec(camera.eye);
        const double depth = -dot(fromEye, b.w);
        if (camera.projection == 'p' && !(depth > 0.0)) {
            return std::nullopt;
        }
        const double scale = camera.projection == 'p' ? camera.zNear / depth : 1.0;
        const double x = scale * dot(fromEye, b.u), y = scale * dot(fromEye, b.v);
        xmin = std::fmin(xmin, x), xmax = std::fmax(xmax, x);
        ymin = std::fmin(ymin, y), ymax = std::fmax(ymax, y);
    }
    const double hx = std::fmax(xmax, -xmin), hy = std::fmax(ymax, -ymin);
    return Extents{-hx, hx, -hy, hy};
}

/* The library's extents of the box against those of its corners. */
void expectExtentsOfItsCorners(Camera& camera, const double box[6]) {
    const std::optional<Extents> corners = extentsSeenFrom(camera, box);
    Extents seen{};
    ASSERT_EQ(camProjectedExtents(&camera, &seen.left, &seen.right, &seen.bottom, &seen.top),
              corners ? 1 : 0);
    if (!corners) {
        return;
    }
    const Extents& expected = *corners;
    EXPECT_NEAR(seen.left, expected.left, kRounding);
    EXPECT_NEAR(seen.right, expected.right, kRounding);
    EXPECT_NEAR(seen.bottom, expected.bottom, kRounding);
    EXPECT_NEAR(seen.top, expected.top, kRounding);
}

/* Boxes, eyes, centers and ups whose coordinates differ on every axis, so
 * that a coordinate read from the wrong axis or corner shows. */
TEST_F(FramingTest, ProjectedExtentsReachEveryCornerOfTheBox) {
    const struct {
        const char* name;
        double box[6];
        Vec3 eye, center, up;
        char projection;
    } cases[] = {
        {"tilted orthographic view",
         {1, 5, -2, 0.5, 3, 4},
         {7, 4, 12},
         {2, -0.5, 3.25},
         {0.1, 1, 0.2},
         'o'},
        {"tilted perspective view",
         {1, 5, -2, 0.5, 3, 4},
         {9, 6, 15},
         {3, -1, 3.5},
         {0, 0.9, 0.3},
         'p'},
        {"box below and left of the center, perspective",
         {-4, -1, -6, -2.5, -3, 0.5},
         {1.5, 2, 9},
         {-0.5, 0.75, -1},
         {0, 1, 0},
         'p'},
        {"box right of and above the center, orthographic",
         {0.5, 6, 1.5, 2.25, -7, -3},
         {-2, 3, 4},
         {0.25, 0.5, -1.5},
         {0.3, 0.2, 1},
         'o'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camSetProjection(canvas(), c.projection);
        camSetBox(canvas(), c.box[0], c.box[1], c.box[2], c.box[3], c.box[4], c.box[5]);
        setView(c.eye, c.center, c.up);
        camera->zNear = 1.25;
        camera->zFar = 40;
        expectExtentsOfItsCorners(*camera, c.box);
    }

    // Boxes and views drawn at random (a fixed seed): a corner or an axis
    // read in the wrong place shows on some of them, whichever side decides.
    // One view in three stands close enough for the box to reach the plane
    // of the eye or behind it.
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> place(-3.0, 3.0), size(0.5, 4.0), turn(-1.0, 1.0),
        close(0.5, 8.0);
    for (int n = 0; n < 500; ++n) {
        double box[6];
        for (int axis = 0; axis < 3; ++axis) {
            box[2 * axis] = place(rng);
            box[2 * axis + 1] = box[2 * axis] + size(rng);
        }
        const Vec3 center = {place(rng), place(rng), place(rng)};
        const Vec3 away = unit(Vec3{turn(rng), turn(rng), turn(rng)});
        const Vec3 up = {turn(rng), turn(rng), turn(rng)};
        const char projection = n % 2 ? 'p' : 'o';
        SCOPED_TRACE(testing::Message() << "random case " << n);
        camSetProjection(canvas(), projection);
        camSetBox(canvas(), box[0], box[1], box[2], box[3], box[4], box[5]);
        setView(center + (n % 3 == 0 ? close(rng) : 30.0) * away, center, up);
        camera->zNear = 1.25;
        camera->zFar = 80;
        expectExtentsOfItsCorners(*camera, box);
        if (HasFailure()) {
            break;  // one case shows the fault; 500 would bury it
        }
    }
}

TEST_F(FramingTest, FitFromInsideOrBehindTheBoxLeavesTheWindow) {
    const struct {
        const char* name;
        Vec3 eye;
    } cases[] = {
        {"eye inside the box", {0.5, 0.5, 0.7}},
        {"eye in the plane of the near face", {0.5, 0.5, 1.0}},
        {"box behind the eye", {0.5, 0.5, -3.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camSetProjection(canvas(), 'p');
        camReset(canvas());
        setView(c.eye, c.eye + Vec3{0, 0, c.eye[2] < 0 ? -1.0 : -0.2}, {0, 1, 0});
        const Camera before = *camera;
        camera->operation = OP_WALK_PAN;
        camFit(canvas());
        EXPECT_EQ(camera->operation, OP_NONE);
        EXPECT_EQ(camera->winLeft, before.winLeft);
        EXPECT_EQ(camera->winRight, before.winRight);
        EXPECT_EQ(camera->winBottom, before.winBottom);
        EXPECT_EQ(camera->winTop, before.winTop);
    }

    // The same with a box whose sides differ on every axis, so that a depth
    // taken from the wrong coordinate shows.
    const struct {
        const char* name;
        Vec3 eye;
    } uneven[] = {
        {"eye inside the uneven box", {-0.5, 2.25, 3.5}},
        {"eye in the plane of its near face", {-0.5, 2.25, 5.0}},
        {"uneven box behind the eye", {-0.5, 2.25, 1.0}},
    };
    for (const auto& c : uneven) {
        SCOPED_TRACE(c.name);
        camSetProjection(canvas(), 'p');
        camSetBox(canvas(), -1.5, 0.5, 1, 3.5, 2, 5);
        camReset(canvas());
        setView(c.eye, c.eye + Vec3{0, 0, -0.2}, {0, 1, 0});
        const Camera before = *camera;
        camFit(canvas());
        EXPECT_EQ(camera->winLeft, before.winLeft);
        EXPECT_EQ(camera->winRight, before.winRight);
        EXPECT_EQ(camera->winBottom, before.winBottom);
        EXPECT_EQ(camera->winTop, before.winTop);
    }
}

TEST_F(FramingTest, OrthographicFitFromInsideTheBoxStillFrames) {
    camSetProjection(canvas(), 'o');
    camReset(canvas());
    setView({0.5, 0.5, 0.7}, {0.5, 0.5, 0.0}, {0, 1, 0});
    camFit(canvas());
    EXPECT_NEAR(camera->winRight, 0.575, kRounding);
    EXPECT_NEAR(camera->winTop, 0.575, kRounding);
}

TEST_F(FramingTest, PointBoxIsFramedAsTheUnitCubeAboutIt) {
    camSetProjection(canvas(), 'o');
    camSetBox(canvas(), 2, 2, 3, 3, 4, 4);
    camReset(canvas());
    EXPECT_VEC_NEAR(toVec(camera->center), (Vec3{2, 3, 4}), 0.0);
    EXPECT_VEC_NEAR(toVec(camera->eye), (Vec3{2, 3, 4 + kEyeFactor}), kRounding);
    EXPECT_NEAR(camera->zNear, kNearFactor, kRounding);
    EXPECT_NEAR(camera->zFar, kFarFactor, kRounding);
    EXPECT_NEAR(camera->winRight, 0.575, kRounding);
    EXPECT_NEAR(camera->winTop, 0.575, kRounding);
    EXPECT_EQ(camera->boxXmin, 2.0) << "the stored box stays as given";
    EXPECT_EQ(camera->boxXmax, 2.0);

    camSetProjection(canvas(), 'p');
    camReset(canvas());
    const double half = perspectiveHalf(1, 0.5, 0.5);
    EXPECT_NEAR(camera->winRight, half, kRounding);
    EXPECT_NEAR(camera->winTop, half, kRounding);
}

TEST_F(FramingTest, InvertedBoxReachingBehindTheEyeKeepsTheWindow) {
    camSetProjection(canvas(), 'p');
    setWindow(-1, 1, -1, 1);
    // z runs backwards over 100 units: the largest extent is x's 1, so the
    // eye stands 2.6 from the center with box corners 50 units behind it.
    camSetBox(canvas(), 0, 1, 0, 1, 0, -100);
    camReset(canvas());
    EXPECT_VEC_NEAR(toVec(camera->center), (Vec3{0.5, 0.5, -50}), 0.0);
    EXPECT_EQ(camera->winLeft, -1.0);
    EXPECT_EQ(camera->winTop, 1.0);
    EXPECT_EQ(camera->saved.winTop, 1.0);
}

/* Each case drives the window toward zero size. Whatever the command gives,
 * the window must keep a positive width and height whose edges still differ
 * from its centre after rounding, so that zooming out can undo it. */
TEST_F(FramingTest, NoCommandLeavesAWindowThatZoomingOutCannotUndo) {
    const struct {
        const char* name;
        std::function<void(void* canvas)> commands;
    } cases[] = {
        {"window pan, then 300 zoom-in steps",
         [](void* canvas) {
             camMouseButton(canvas, '1', 1, 50, 50, "S ");
             camMouseMotion(canvas, 10, 50, "");  // the window's centre leaves 0
             for (int i = 0; i < 300; ++i) {
                 camZoomIn(canvas);
             }
         }},
        {"3000 window-zoom drag steps",
         [](void* canvas) {
             camMouseButton(canvas, '1', 1, 0, 50, " C");
             for (int i = 1; i <= 3000; ++i) {
                 camMouseMotion(canvas, 40 * i, 50, "");
             }
         }},
        {"reset of a box flat in x and y",
         [](void* canvas) {
             camSetBox(canvas, 0.5, 0.5, 0.5, 0.5, 0, 1);
             camReset(canvas);
         }},
        {"fit of a box flat in x and y",
         [](void* canvas) {
             camSetBox(canvas, 0.5, 0.5, 0.5, 0.5, 0, 1);
             camFit(canvas);
         }},
        {"reset of a denormal box",
         [](void* canvas) {
             camSetBox(canvas, 0, 1e-310, 0, 1e-310, 0, 1e-310);
             camReset(canvas);
         }},
        {"fit of a denormal box",
         [](void* canvas) {
             camSetBox(canvas, 0, 1e-310, 0, 1e-310, 0, 1e-310);
             camFit(canvas);
         }},
    };
    for (const auto& c : cases) {
        for (char projection : {'p', 'o'}) {
            SCOPED_TRACE(testing::Message() << c.name << ", projection " << projection);
            ASSERT_NO_FATAL_FAILURE(freshRecord(projection));
            camReset(canvas());
            c.commands(canvas());

            const double width = camera->winRight - camera->winLeft;
            const double height = camera->winTop - camera->winBottom;
            EXPECT_GT(width, 0.0);
            EXPECT_GT(height, 0.0);
            const double centreX = (camera->winLeft + camera->winRight) / 2;
            EXPECT_NE(centreX + width / 2, centreX);
            EXPECT_NE(centreX - width / 2, centreX);
            camZoomOut(canvas());
            EXPECT_GT(camera->winRight - camera->winLeft, width) << "zooming out widens";
            EXPECT_GT(camera->winTop - camera->winBottom, height);
        }
    }
}

/* At the top of the zoom the window's edges are still finite but lie more
 * than the largest double apart unless the rule stops the zoom first;
 * from there no step could measure the window again. */
TEST_F(FramingTest, ZoomingOutAsFarAsItGoesIsUndoneByAsManyZoomIns) {
    for (char projection : {'p', 'o'}) {
        SCOPED_TRACE(testing::Message() << "projection " << projection);
        ASSERT_NO_FATAL_FAILURE(freshRecord(projection));
        camSetBox(canvas(), 0, 1, 0, 2, 0, 3);
        camReset(canvas());
        const Camera start = *camera;

        int steps = 0;
        for (double width = 0.0; width != camera->winRight - camera->winLeft && steps < 10000;) {
            width = camera->winRight - camera->winLeft;
            camZoomOut(canvas());
            ++steps;
        }
        --steps;  // the last one was refused
        ASSERT_LT(steps, 9999);
        EXPECT_GT(steps, 3800);
        EXPECT_TRUE(std::isfinite(camera->winRight - camera->winLeft));
        EXPECT_TRUE(std::isfinite(camera->winTop - camera->winBottom));

        for (int i = 0; i < steps; ++i) {
            camZoomIn(canvas());
        }
        const double tolerance = 1e-11 * (start.winRight - start.winLeft);
        EXPECT_NEAR(camera->winLeft, start.winLeft, tolerance);
        EXPECT_NEAR(camera->winRight, start.winRight, tolerance);
        EXPECT_NEAR(camera->winBottom, start.winBottom, tolerance);
        EXPECT_NEAR(camera->winTop, start.winTop, tolerance);
    }
}

/* Each case once gave a view that glFrustum or gluLookAt cannot take; the
 * command must instead leave the view as it was. */
TEST_F(FramingTest, NoCommandLeavesAViewTheRendererCannotTake) {
    const struct {
        const char* name;
        std::function<void(void* canvas)> commands;
    } cases[] = {
        {"reset of a box 1e-300 wide, flat in y and z (eye on the center)",
         [](void* canvas) {
             camSetBox(canvas, 0, 1e-300, 1, 1, 1, 1);
             camReset(canvas);
         }},
        {"3000 zoom-outs, then dolly drags to the far left (near on far)",
         [](void* canvas) {
             for (int i = 0; i < 3000; ++i) {
                 camZoomOut(canvas);
             }
             camMouseButton(canvas, '3', 1, 50, 50, " C");
             for (int i = 0; i < 60; ++i) {
                 camMouseMotion(canvas, i % 2 ? 50 : INT_MIN, 50, "");
             }
         }},
        {"reset of a box inverted on every axis (near and far behind the eye)",
         [](void* canvas) {
             camSetBox(canvas, 1, 0, 2, 0, 3, 0);
             camReset(canvas);
         }},
        {"an object turn about a box centre 1e300 away (eye onto the center)",
         [](void* canvas) {
             camSetBox(canvas, -1, 1, -1e300, 2, -1e300, 39);
             camKey(canvas, CAM_K_O);
             camKey(canvas, CAM_K_DOWN);
         }},
    };
    for (const auto& c : cases) {
        for (char projection : {'p', 'o'}) {
            SCOPED_TRACE(testing::Message() << c.name << ", projection " << projection);
            ASSERT_NO_FATAL_FAILURE(freshRecord(projection));
            camReset(canvas());
            c.commands(canvas());
            if (const char* why = whyNotDrawable(*camera)) {
                ADD_FAILURE() << why << ": eye " << camera->eye[0] << " " << camera->eye[1] << " "
                              << camera->eye[2] << ", near " << camera->zNear << ", far "
                              << camera->zFar;
            }
        }
    }
}

/* The reset of a box inverted on every axis is refused: its largest extent
 * is negative, which would put the eye behind the center with near and far
 * behind the eye. */
TEST_F(FramingTest, ResetOfABoxInvertedOnEveryAxisLeavesTheView) {
    camSetViewport(canvas(), 100, 100);
    camSetBox(canvas(), 0, 1, 0, 2, 0, 3);
    camReset(canvas());
    camSetModel(canvas(), 'w');
    camMouseButton(canvas(), '1', 1, 50, 50, "  ");
    Camera expected = *camera;
    expected.operation = OP_NONE;
    camSetBox(canvas(), 1, 0, 2, 0, 3, 0);
    expected.boxXmin = 1, expected.boxXmax = 0, expected.boxYmin = 2, expected.boxYmax = 0;
    expected.boxZmin = 3, expected.boxZmax = 0;
    camReset(canvas());
    expectSameRecord(*camera, expected);
}

}  // namespace
}  // namespace camtest
