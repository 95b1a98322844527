// SPDX-License-Identifier: MIT
/*
 * file_views.cpp: the model's cameras as views (see file_views.h).
 */
#include "file_views.h"

#include <algorithm>
#include <cmath>

namespace {

// A perspective half angle must stay below this, where the tangent has no finite value.
constexpr double kRightAngle = 1.5707963267948966;

}  // namespace

bool fileCameraView(const Model& model, std::size_t index, int width, int height, CamView* view) {
    if (index >= model.cameras.size() || width < 1 || height < 1) {
        return false;
    }
    const FileCamera& camera = model.cameras[index];
    const double* box = model.box;
    double diagonal2 = 0.0, along = 0.0, reach = 0.0;
    for (int r = 0; r < 3; ++r) {
        const double side = box[2 * r + 1] - box[2 * r];
        diagonal2 += side * side;
        // How far ahead of the eye the box's centre lies, which holds only for a direction of
        // length 1.
        along += ((box[2 * r] + box[2 * r + 1]) / 2 - camera.eye[r]) * camera.direction[r];
    }
    const double diagonal = std::sqrt(diagonal2);
    /* The farthest the box reaches along the line of sight. */
    for (int corner = 0; corner < 8; ++corner) {
        double d = 0.0;
        for (int r = 0; r < 3; ++r) {
            // Bit r of corner picks the low or high side of axis r: corner 5 is high x, low y,
            // high z.
            d += (box[2 * r + (corner >> r & 1)] - camera.eye[r]) * camera.direction[r];
        }
        reach = std::max(reach, d);
    }
    // A centre beside or behind the eye gives no usable distance; the diagonal stands in, with a
    // floor for a box without size.
    const double distance = along > 0.0 ? along : std::max(diagonal, 1e-30);
    // The file's far plane counts only together with a positive near plane before it.
    double zFar = camera.zFar > camera.zNear && camera.zNear > 0.0 ? camera.zFar : 0.0;
    if (!(zFar > 0.0)) {
        zFar = std::max(reach, distance) + diagonal;
    }
    const double zNear = camera.zNear > 0.0 && camera.zNear < zFar ? camera.zNear : zFar / 1000.0;
    const double aspect = double(height) / double(width);
    view->projection = camera.halfAngle > 0.0 ? 'p' : 'o';
    double halfRight = 0.0;
    if (view->projection == 'p') {
        if (!(camera.halfAngle < kRightAngle)) {
            return false;
        }
        // The window is measured on the near plane. With a vertical half angle of 45 degrees,
        // zNear 1 and 1024x768 pixels, aspect is 0.75, halfRight 1.333 and winTop 1.
        halfRight = zNear * std::tan(camera.halfAngle) / (camera.vertical ? aspect : 1.0);
    } else {
        halfRight = camera.halfWidth;
    }
    for (int r = 0; r < 3; ++r) {
        view->eye[r] = camera.eye[r];
        view->center[r] = camera.eye[r] + distance * camera.direction[r];
        view->up[r] = camera.up[r];
    }
    view->winLeft = -halfRight;
    view->winRight = halfRight;
    view->winBottom = -halfRight * aspect;
    view->winTop = halfRight * aspect;
    view->zNear = zNear;
    view->zFar = zFar;
    // Also false for a NaN width, since the comparison fails. *view is already filled in then, so
    // a caller may use it only on true.
    return std::isfinite(halfRight * aspect) && halfRight > 0.0;
}
