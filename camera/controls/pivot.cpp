// SPDX-License-Identifier: MIT
/*
 * pivot.cpp: the point orbits turn about, set as a point or as the point a
 * pixel shows at a depth read back from a depth buffer.
 *
 * Relies on camViewFrame of motions.cpp for the view's axes. The orbits
 * read the pivot through camOrbitCentre (orbit_style.cpp, motions.cpp,
 * steps.cpp); framing, restore and a view set clear it. Setting it moves
 * nothing: the record's view fields are not touched.
 */
#include <cmath>

#include "camera/internal.h"

namespace {

bool isFinite3(const double p[3]) {
    return camZeroIfFinite3(p) == 0.0;
}

void placePivot(Camera* camera, const double point[3]) {
    camCopy3(camera->pivot, point);
    camera->hasPivot = 1;
}

/* The world point seen at canvas position (x, y) at window depth `depth`
 * (0 at near, 1 at far, as camProject gives it): the inverse of
 * camProject. Perspective depth is d = f (z - n) / (z (f - n)) for the
 * distance z ahead of the eye, so z = n f / (f - d (f - n)), and the
 * window point scales by z / n; orthographic depth is linear. */
void pointAt(const Camera& camera, double x, double y, double depth, double out[3]) {
    double u[3];
    double v[3];
    double w[3];
    camViewFrame(camera, u, v, w);
    const double n = camera.zNear;
    const double f = camera.zFar;
    const double wx =
        camera.winLeft + (camera.winRight - camera.winLeft) * (x / camPixelsAcross(camera.width));
    const double wy =
        camera.winTop - (camera.winTop - camera.winBottom) * (y / camPixelsAcross(camera.height));
    double ahead;
    double scale;
    if (camIsPerspective(camera.projection)) {
        ahead = n * f / (f - depth * (f - n));
        scale = ahead / n;
    } else {
        ahead = n + depth * (f - n);
        scale = 1.0;
    }
    for (int i = 0; i < 3; ++i) {
        out[i] = camera.eye[i] + (scale * wx) * u[i] + (scale * wy) * v[i] - ahead * w[i];
    }
}

}  // namespace

int camSetPivot(void* canvas, const double point[3]) {
    Camera* camera = camFind(canvas);
    if (camera == nullptr || point == nullptr || !isFinite3(point)) {
        return 0;
    }
    placePivot(camera, point);
    return 1;
}

int camSetPivotAt(void* canvas, double x, double y, double depth) {
    Camera* camera = camFind(canvas);
    if (camera == nullptr || !std::isfinite(x) || !std::isfinite(y) || !(depth >= 0.0) ||
        !(depth < 1.0) || !camDepthIsSound(camera->zNear, camera->zFar)) {
        return 0;
    }
    double point[3];
    pointAt(*camera, x, y, depth, point);
    if (!isFinite3(point)) {
        return 0;
    }
    placePivot(camera, point);
    return 1;
}

void camClearPivot(void* canvas) {
    camRun(canvas, CAM_FIELDS_NONE, camDropPivot);
}

int camGetPivot(void* canvas, double point[3]) {
    const Camera* camera = camFind(canvas);
    if (camera == nullptr || camera->hasPivot == 0) {
        return 0;
    }
    if (point != nullptr) {
        camCopy3(point, camera->pivot);
    }
    return 1;
}
