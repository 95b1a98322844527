// SPDX-License-Identifier: MIT
/*
 * canvas_window_test.cpp: the view window against the canvas. A view set
 * on a canvas of another shape is widened to it as a restored view is, and
 * one read from the canvas comes back bit for bit; a canvas size is taken
 * even where the window cannot be widened to it; a zoom in and out at any
 * pixel, with the window anywhere, gives the window back within the figure
 * camera.h states.
 */
#include <climits>
#include <cmath>
#include <random>

#include "camera_fixture.h"

namespace camtest {
namespace {

using CanvasWindowTest = CameraTest;

CamView viewWithWindow(double left, double right, double bottom, double top) {
    CamView view = {
        {0.5, 0.5, 3.1}, {0.5, 0.5, 0.5}, {0, 1, 0}, left, right, bottom, top, 1.7, 3.5, 'p'};
    return view;
}

void expectWindow(const Camera& camera, const double expected[4], double tolerance) {
    EXPECT_NEAR(camera.winLeft, expected[0], tolerance);
    EXPECT_NEAR(camera.winRight, expected[1], tolerance);
    EXPECT_NEAR(camera.winBottom, expected[2], tolerance);
    EXPECT_NEAR(camera.winTop, expected[3], tolerance);
}

void expectSameWindow(const Camera& actual, const Camera& expected) {
    EXPECT_EQ(actual.winLeft, expected.winLeft);
    EXPECT_EQ(actual.winRight, expected.winRight);
    EXPECT_EQ(actual.winBottom, expected.winBottom);
    EXPECT_EQ(actual.winTop, expected.winTop);
}

/* Each case also holds camSetView against camRestore of the same view: the
 * two must widen alike, to the bit. */
TEST_F(CanvasWindowTest, SetViewWidensAViewOfAnotherShapeAsRestoreDoes) {
    struct Case {
        const char* what;
        int width;
        int height;
        double given[4];
        double widened[4];
    };
    const Case cases[] = {
        {"square on a wide canvas", 200, 100, {-1, 1, -1, 1}, {-2, 2, -1, 1}},
        {"square on a tall canvas", 100, 200, {-1, 1, -1, 1}, {-1, 1, -2, 2}},
        {"wide, off centre, on a square canvas", 100, 100, {0, 4, 0, 1}, {0, 4, -1.5, 2.5}},
        {"4:3 on 16:9", 1600, 900, {-4, 4, -3, 3}, {-16.0 / 3, 16.0 / 3, -3, 3}},
        {"a canvas without area: as given", 0, 480, {-4, 4, -3, 3}, {-4, 4, -3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camSetViewport(canvas(), c.width, c.height);
        const CamView view = viewWithWindow(c.given[0], c.given[1], c.given[2], c.given[3]);
        ASSERT_EQ(camSetView(canvas(), &view), 1);
        expectWindow(*camera, c.widened, kRounding);
        const Camera set = *camera;

        camera->saved = view;
        camRestore(canvas());
        expectSameWindow(*camera, set);
    }
}

/* A view read from the canvas, however it was reached, is set back bit for
 * bit at the same size, and read at one size and set at another it is
 * widened there. */
TEST_F(CanvasWindowTest, AViewReadFromTheCanvasComesBackBitForBit) {
    const int sizes[][2] = {{640, 480}, {333, 77}, {1, 1000}, {1920, 1080}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        camSetViewport(canvas(), size[0], size[1]);
        camSetBox(canvas(), -3, 7, 0.1, 0.2, 1e5, 1e5 + 3);
        camReset(canvas());
        camZoomAt(canvas(), size[0] / 3, size[1] - 1, 1);
        camKey(canvas(), CAM_K_sLEFT);
        camZoomAt(canvas(), 0, 0, 0);
        camZoomIn(canvas());
        CamView read;
        camGetView(canvas(), &read);
        const Camera before = *camera;
        camReset(canvas());
        ASSERT_EQ(camSetView(canvas(), &read), 1);
        expectSameWindow(*camera, before);

        camSetViewport(canvas(), size[1], size[0]);
        const Camera turned = *camera;
        ASSERT_EQ(camSetView(canvas(), &read), 1);
        expectSameWindow(*camera, turned);
    }
}

/* A widening beyond the doubles would leave no usable window: the view is
 * taken with the window as given. */
TEST_F(CanvasWindowTest, SetViewTakesAViewItCannotWidenWithItsWindowAsGiven) {
    camSetViewport(canvas(), 1, 1000);
    const CamView view = viewWithWindow(-8e307, 8e307, -1, 1);
    ASSERT_EQ(camSetView(canvas(), &view), 1);
    const double given[4] = {-8e307, 8e307, -1, 1};
    expectWindow(*camera, given, 0.0);
}

/* Where the window cannot be widened to the new size without overflowing,
 * the size is still taken and the window stays as it was: rays and
 * projected points then use the new size, and the next size the window can
 * take widens it as usual. */
TEST_F(CanvasWindowTest, ViewportSizeIsTakenWhereTheWindowCannotBeWidened) {
    struct Case {
        const char* what;
        double window[4];
        int width;
        int height;
        int widensAt[2];
    };
    const Case cases[] = {
        {"too wide for a tall canvas", {-8e307, 8e307, -1, 1}, 1, 1000, {1000, 1}},
        {"too tall for a wide canvas", {-1, 1, -8e307, 8e307}, 1000, 1, {1, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camSetViewport(canvas(), 100, 100);
        camReset(canvas());
        setWindow(c.window[0], c.window[1], c.window[2], c.window[3]);
        camera->operation = OP_SCENE_PAN;

        camSetViewport(canvas(), c.width, c.height);
        EXPECT_EQ(camera->width, c.width);
        EXPECT_EQ(camera->height, c.height);
        expectWindow(*camera, c.window, 0.0);
        EXPECT_EQ(camera->operation, OP_SCENE_PAN);

        /* The line of sight falls on the window's centre: the canvas's
         * centre at the new size. */
        double x = 0;
        double y = 0;
        camProject(canvas(), camera->center, &x, &y, nullptr);
        EXPECT_NEAR(x, c.width * 0.5, 1e-9 * c.width);
        EXPECT_NEAR(y, c.height * 0.5, 1e-9 * c.height);
        double origin[3];
        double direction[3];
        camGetRay(canvas(), c.width - 1, c.height - 1, origin, direction);
        double back[2];
        const Vec3 onRay = toVec(origin) + camera->zNear * toVec(direction);
        camProject(canvas(), onRay.data(), &back[0], &back[1], nullptr);
        EXPECT_NEAR(back[0], c.width - 0.5, 1e-6 * c.width);
        EXPECT_NEAR(back[1], c.height - 0.5, 1e-6 * c.height);

        camSetViewport(canvas(), c.widensAt[0], c.widensAt[1]);
        const double canvasShape = double(c.widensAt[1]) / c.widensAt[0];
        const double windowShape =
            (camera->winTop - camera->winBottom) / (camera->winRight - camera->winLeft);
        EXPECT_NEAR(windowShape / canvasShape, 1.0, 1e-12);
    }
}

/* The figure camera.h states for a zoom in and out at one pixel: each edge
 * back within 1e-12 of the window's size plus 4.5e-16 of the largest
 * edge's distance from the origin. */
double zoomFigure(double size, const double window[4]) {
    double largest = 0;
    for (int i = 0; i < 4; ++i) {
        largest = std::fmax(largest, std::fabs(window[i]));
    }
    return 1e-12 * size + 4.5e-16 * largest;
}

/* Zooms in and out at the pixel; false when the zoom-in was refused. Each
 * edge must come back within the figure. */
bool zoomInAndOutComesBack(void* canvas, Camera* camera, int x, int y) {
    const double start[4] = {camera->winLeft, camera->winRight, camera->winBottom, camera->winTop};
    camZoomAt(canvas, x, y, 1);
    if (camera->winLeft == start[0] && camera->winRight == start[1]) {
        return false;
    }
    camZoomAt(canvas, x, y, 0);
    const double back[4] = {camera->winLeft, camera->winRight, camera->winBottom, camera->winTop};
    const double width = start[1] - start[0];
    const double height = start[3] - start[2];
    for (int edge = 0; edge < 4; ++edge) {
        EXPECT_NEAR(back[edge], start[edge], zoomFigure(edge < 2 ? width : height, start))
            << "edge " << edge;
    }
    return true;
}

TEST_F(CanvasWindowTest, ZoomAtInThenOutMeetsTheFigureForAnyPixelAndPlace) {
    struct Case {
        const char* what;
        int width;
        int height;
        int x;
        int y;
        double centre;
    };
    const Case cases[] = {
        {"on the canvas", 640, 480, 17, 400, 0},
        {"pixel INT_MIN", 100, 100, INT_MIN, INT_MIN, 0},
        {"pixel INT_MAX", 100, 100, INT_MAX, INT_MAX, 0},
        {"pixel INT_MIN on a one-pixel canvas", 1, 1, INT_MIN, INT_MAX, 0},
        {"a canvas width off", 640, 480, -640, 1000, 0},
        {"1e5 from the origin, at a corner", 100, 100, 0, 0, 1e5},
        {"1e5 from the origin, pixel INT_MIN", 100, 100, INT_MIN, 0, 1e5},
        {"1e12 from the origin", 640, 480, 639, 0, 1e12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camSetViewport(canvas(), c.width, c.height);
        setWindow(c.centre - 1, c.centre + 1, 0.7 * c.centre - 0.75, 0.7 * c.centre + 0.75);
        EXPECT_TRUE(zoomInAndOutComesBack(canvas(), camera, c.x, c.y));
    }

    std::mt19937_64 rng(20261216);
    std::uniform_real_distribution<double> decades(-3, 15);
    int zoomed = 0;
    for (int i = 0; i < 20000; ++i) {
        const int width = 1 + int(rng() % 2000);
        const int height = 1 + int(rng() % 2000);
        camSetViewport(canvas(), width, height);
        const double size = std::ldexp(1.0, int(rng() % 200) - 100);
        const double cx = rng() % 3 ? size * std::pow(10.0, decades(rng)) : 0.0;
        const double cy = rng() % 3 ? -size * std::pow(10.0, decades(rng)) : 0.0;
        setWindow(cx - size, cx + size, cy - 0.6 * size, cy + 0.6 * size);
        const int x = rng() % 2 ? int(rng() % unsigned(width)) : int(rng());
        const int y = rng() % 2 ? int(rng() % unsigned(height)) : int(rng());
        SCOPED_TRACE(testing::Message()
                     << "case " << i << ": " << width << " x " << height << " at " << x << ", " << y
                     << ", window " << size << " about " << cx << ", " << cy);
        zoomed += zoomInAndOutComesBack(canvas(), camera, x, y) ? 1 : 0;
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_GT(zoomed, 15000) << "most of these windows can be zoomed";
}

/* Beyond a canvas width or height off the canvas every pixel zooms as one
 * at that distance; within it the point under the pixel stays under it. */
TEST_F(CanvasWindowTest, ZoomAtAPixelFarOffActsAsOneACanvasOff) {
    camSetViewport(canvas(), 100, 50);
    camReset(canvas());
    const Camera start = *camera;
    camZoomAt(canvas(), INT_MIN, INT_MAX, 1);
    const Camera farOff = *camera;
    *camera = start;
    camZoomAt(canvas(), -1000, 5000, 1);
    expectSameWindow(*camera, farOff);

    *camera = start;
    double origin[3];
    double direction[3];
    camGetRay(canvas(), -60, 80, origin, direction);
    const Vec3 point = toVec(origin) + camera->zNear * toVec(direction);
    camZoomAt(canvas(), -60, 80, 1);
    double x = 0;
    double y = 0;
    camProject(canvas(), point.data(), &x, &y, nullptr);
    EXPECT_NEAR(x, -59.5, 1e-9);
    EXPECT_NEAR(y, 80.5, 1e-9);
}

}  // namespace
}  // namespace camtest
