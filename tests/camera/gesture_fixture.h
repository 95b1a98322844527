// SPDX-License-Identifier: MIT
/*
 * gesture_fixture.h: what the inertia and touch tests share. Two canvases
 * framed as the viewer starts (the 1 x 2 x 3 box reset on 800 x 600), views
 * compared by their relative difference, and the world point at the
 * center's depth under a position on the canvas, worked out here from the
 * view's numbers on their own.
 */
#ifndef TESTS_CAMERA_GESTURE_FIXTURE_H
#define TESTS_CAMERA_GESTURE_FIXTURE_H

#include <algorithm>
#include <cmath>

#include "controls_fixture.h"

namespace camtest {

constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 600;

inline CamView viewOf(void* canvas) {
    CamView view;
    camGetView(canvas, &view);
    return view;
}

/* The largest difference between the numbers of two views, each against
 * the size it is measured by: positions against the eye's distance to the
 * center, up against its length, the window against its width, near and
 * far against far. */
inline double viewDifference(const CamView& a, const CamView& b) {
    const double distance =
        std::sqrt(dot(toVec(a.eye) - toVec(a.center), toVec(a.eye) - toVec(a.center)));
    const double upLength = std::sqrt(dot(toVec(a.up), toVec(a.up)));
    const double width = a.winRight - a.winLeft;
    double worst = 0.0;
    for (int i = 0; i < 3; ++i) {
        worst = std::max(worst, std::fabs(a.eye[i] - b.eye[i]) / distance);
        worst = std::max(worst, std::fabs(a.center[i] - b.center[i]) / distance);
        worst = std::max(worst, std::fabs(a.up[i] - b.up[i]) / upLength);
    }
    const double window[4][2] = {{a.winLeft, b.winLeft},
                                 {a.winRight, b.winRight},
                                 {a.winBottom, b.winBottom},
                                 {a.winTop, b.winTop}};
    for (const auto& edge : window) {
        worst = std::max(worst, std::fabs(edge[0] - edge[1]) / width);
    }
    worst = std::max(worst, std::fabs(a.zNear - b.zNear) / a.zFar);
    worst = std::max(worst, std::fabs(a.zFar - b.zFar) / a.zFar);
    return worst;
}

/* The world point at the center's depth seen at canvas position (x, y):
 * pixels from the top-left corner, the centre of pixel (i, j) at
 * (i + 0.5, j + 0.5). */
inline Vec3 pointUnder(const CamView& view, int width, int height, double x, double y) {
    const Vec3 eye = toVec(view.eye);
    const Vec3 w = unit(eye - toVec(view.center));
    const Vec3 u = unit(cross(toVec(view.up), w));
    const Vec3 v = cross(w, u);
    const double depth = std::sqrt(dot(eye - toVec(view.center), eye - toVec(view.center)));
    const double wx = view.winLeft + (view.winRight - view.winLeft) * (x / width);
    const double wy = view.winTop - (view.winTop - view.winBottom) * (y / height);
    if (view.projection == 'o') {
        return eye + wx * u + wy * v - depth * w;
    }
    const double scale = depth / view.zNear;
    return eye + (wx * scale) * u + (wy * scale) * v - depth * w;
}

class GestureTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        ASSERT_EQ(camCreate(otherCanvas()), 1);
        frame(canvas());
        frame(otherCanvas());
    }

    static void frame(void* canvas) {
        camSetBox(canvas, 0, 1, 0, 2, 0, 3);
        camSetViewport(canvas, kCanvasWidth, kCanvasHeight);
        camReset(canvas);
    }

    /* camUpdate at `dt` until the motion is at rest; the number of updates
     * it took, or -1 when it still moved after `most`. */
    static int settle(void* canvas, double dt, int most = 100000) {
        for (int n = 1; n <= most; ++n) {
            if (camUpdate(canvas, dt) == 0) {
                return n;
            }
        }
        return -1;
    }
};

}  // namespace camtest

#endif
