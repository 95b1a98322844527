// SPDX-License-Identifier: MIT
/*
 * lens.cpp: the lens of a view. Its vertical field of view, its clip range
 * (set, or fitted around the box from the eye) and the change of projection
 * that keeps the scale of the picture at the center.
 *
 * Relies on camViewIsSound (records.cpp), the one judge of a view: each
 * entry point changes a copy of the record's view and takes it only when
 * camSetView would. Nothing here allocates.
 */
#include <cmath>

#include "camera/internal.h"

namespace {

/* camFitClipRange leaves this share of the farthest corner's depth (or of
 * the box's depth range, when larger) between the box and either plane,
 * and keeps near at or above this share of far (with the eye inside the
 * box, near would otherwise reach 0): a perspective depth buffer's
 * precision falls with far / near, and at 1e4 a 24-bit one still resolves
 * the scene. */
constexpr double kClipMargin = 0.01;
constexpr double kLeastNearOfFar = 1e-4;

/* Whether a change of the lens ends a drag in progress: the setters of
 * the field of view and the clip range leave it alone (a program may call
 * them every frame), the change of projection ends it, as a mode does. */
enum class Drag { kept, ended };

/* Runs `change` on a copy of the record's view and takes the result when
 * camSetView would take it: 1, the drag ended as `drag` says; 0 and
 * nothing changed when `change` declines (returns false) or the result is
 * not sound. The record's projection character is kept unless `change`
 * sets another. */
template <typename Change>
int changeView(void* canvas, Drag drag, Change&& change) {
    int taken = 0;
    camRun(canvas, CAM_FIELDS_NONE, [&](Camera* camera) {
        CameraView view = camCurrentView(*camera);
        if (!change(*camera, view)) {
            return;
        }
        /* Judged as it is drawn, where it is rather than in a copy. */
        const char projection = view.projection;
        view.projection = camDrawnProjection(projection);
        const bool sound = camViewIsSound(view);
        view.projection = projection;
        if (!sound) {
            return;
        }
        camTakeView(camera, view);
        if (drag == Drag::ended) {
            camera->operation = OP_NONE;
        }
        taken = 1;
    });
    return taken;
}

void scaleWindow(CameraView& view, double scale) {
    view.winLeft *= scale;
    view.winRight *= scale;
    view.winBottom *= scale;
    view.winTop *= scale;
}

/* The half-height h, over near, of a window centred a = cy / near off the
 * line of sight that spans fovy: with t = tan(fovy / 2), atan(a + h) -
 * atan(a - h) = fovy gives t h^2 + (1 - t^2) h - t (1 + a^2) = 0, whose
 * positive root is taken in the form that subtracts nothing close to it
 * (for a centred window, h = t). */
double halfHeightFor(double fovy, double a) {
    const double t = std::tan(fovy * 0.5 * kRadiansPerDegree);
    if (a == 0.0) {
        return t; /* the root exactly, without its rounding */
    }
    const double b = 1.0 - t * t;
    const double c = t * (1.0 + a * a);
    const double root = std::sqrt(b * b + 4.0 * t * c);
    return b > 0.0 ? 2.0 * c / (b + root) : (root - b) / (2.0 * t);
}

/* Near and far around the eight corners of the box, in front of the eye;
 * false when the whole box lies behind the eye. */
bool clipRangeAroundBox(const Camera& camera, double* zNear, double* zFar) {
    double u[3];
    double v[3];
    double w[3];
    camViewFrame(camera, u, v, w);
    const double box[6] = {camera.boxXmin, camera.boxXmax, camera.boxYmin,
                           camera.boxYmax, camera.boxZmin, camera.boxZmax};
    double nearest = 0.0;
    double farthest = 0.0;
    for (int k = 0; k < 8; ++k) {
        const double corner[3] = {box[(k & 1) ? 1 : 0], box[(k & 2) ? 3 : 2], box[(k & 4) ? 5 : 4]};
        /* The distance in front of the eye, as camProject measures it. */
        const double ahead =
            -(w[0] * (corner[0] - camera.eye[0]) + w[1] * (corner[1] - camera.eye[1]) +
              w[2] * (corner[2] - camera.eye[2]));
        nearest = k == 0 ? ahead : std::fmin(nearest, ahead);
        farthest = k == 0 ? ahead : std::fmax(farthest, ahead);
    }
    if (!(farthest > 0.0)) {
        return false;
    }
    const double margin = kClipMargin * std::fmax(farthest, farthest - nearest);
    *zFar = farthest + margin;
    *zNear = std::fmax(nearest - margin, *zFar * kLeastNearOfFar);
    return true;
}

/* A new depth range; in perspective the window, which lies in the near
 * plane, moves with it so that the picture stays as it was. */
void setDepth(CameraView& view, double zNear, double zFar) {
    if (camIsPerspective(view.projection)) {
        scaleWindow(view, zNear / view.zNear);
    }
    view.zNear = zNear;
    view.zFar = zFar;
}

}  // namespace

/* The vertical angle the window spans seen from the eye at the near
 * distance (camFieldOfViewOf, the limits' own). atan2 keeps it finite for
 * any numbers, a fresh record's near of 0 included. */
void camGetFieldOfView(void* canvas, double* fovy) {
    camRun(canvas, CAM_FIELDS_NONE, [fovy](const Camera* camera) {
        if (fovy != nullptr) {
            *fovy = camFieldOfViewOf(camera->winBottom, camera->winTop, camera->zNear);
        }
    });
}

int camSetFieldOfView(void* canvas, double asked) {
    return changeView(canvas, Drag::kept, [asked](const Camera& camera, CameraView& view) {
        if (!camIsPerspective(camera.projection) || !(asked > 0.0 && asked < 180.0)) {
            return false;
        }
        /* An angle beyond the limits is taken as the limit it crosses. */
        const double fovy =
            std::fmin(std::fmax(asked, camera.limits.minFieldOfView), camera.limits.maxFieldOfView);
        const double n = view.zNear;
        const double cx = view.winLeft * 0.5 + view.winRight * 0.5;
        const double cy = view.winBottom * 0.5 + view.winTop * 0.5;
        const double halfHeight = view.winTop * 0.5 - view.winBottom * 0.5;
        const double scale = n * halfHeightFor(fovy, cy / n) / halfHeight;
        const double halfWidth = (view.winRight * 0.5 - view.winLeft * 0.5) * scale;
        view.winLeft = cx - halfWidth;
        view.winRight = cx + halfWidth;
        view.winBottom = cy - halfHeight * scale;
        view.winTop = cy + halfHeight * scale;
        return true;
    });
}

int camSetClipRange(void* canvas, double zNear, double zFar) {
    return changeView(canvas, Drag::kept, [zNear, zFar](const Camera&, CameraView& view) {
        setDepth(view, zNear, zFar);
        return true;
    });
}

int camFitClipRange(void* canvas) {
    return changeView(canvas, Drag::kept, [](const Camera& camera, CameraView& view) {
        double zNear;
        double zFar;
        if (!clipRangeAroundBox(camera, &zNear, &zFar)) {
            return false;
        }
        setDepth(view, zNear, zFar);
        return true;
    });
}

int camSwitchProjection(void* canvas, char projection) {
    return changeView(canvas, Drag::ended, [projection](const Camera& camera, CameraView& view) {
        if (projection != 'p' && projection != 'o') {
            return false;
        }
        /* At the center's distance along the line of sight, one unit of a
         * perspective window (in the near plane) spans distance / near units
         * of the scene, and one unit of an orthographic window one unit. */
        double u[3];
        double v[3];
        double w[3];
        camViewFrame(camera, u, v, w);
        const double distance = -(w[0] * (camera.center[0] - camera.eye[0]) +
                                  w[1] * (camera.center[1] - camera.eye[1]) +
                                  w[2] * (camera.center[2] - camera.eye[2]));
        const bool fromPerspective = camIsPerspective(camera.projection);
        if (fromPerspective && projection == 'o') {
            scaleWindow(view, distance / view.zNear);
        } else if (!fromPerspective && projection == 'p') {
            scaleWindow(view, view.zNear / distance);
        }
        view.projection = projection;
        return true;
    });
}
