// SPDX-License-Identifier: MIT
/*
 * records.cpp: fresh records, the mode setters and getters,
 * the canvas size with the window's aspect, and the saved view.
 *
 * Relies on internal.h only. camNewRecord, which camCreate calls, is the one
 * place in the library that allocates: the record and its table of
 * bindings (the registry, registry.cpp, keeps them by canvas).
 */
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>

#include "camera/internal.h"

namespace {

/* A record and its table of bindings, made in one allocation. The record
 * comes first, so that its address is the block's, and starts a cache
 * line, where the record's layout puts its view (internal.h). */
struct alignas(64) RecordBlock {
    Camera camera;
    CamBindingTable bindings;
};
static_assert(std::is_standard_layout_v<RecordBlock>, "the record is the block's first member");
static_assert(offsetof(Camera, eye) == 0, "the view starts the record's first cache line");

/* 2^-12: a usable window side's half-size is 4096 times what its centre can
 * lose in rounding, or more. */
constexpr double kSpareFraction = 1.0 / 4096;

void setVector(double* v, double x, double y, double z) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

bool camViewIsFinite(const CameraView& view) {
    /* One sum of the fields where they are: gathered into an array first,
     * each pair read back from it would wait for its two stores. */
    const double sum = camZeroIfFinite3(view.eye) + camZeroIfFinite3(view.center) +
                       camZeroIfFinite3(view.up) +
                       ((view.winLeft - view.winLeft) + (view.winRight - view.winRight)) +
                       ((view.winBottom - view.winBottom) + (view.winTop - view.winTop)) +
                       ((view.zNear - view.zNear) + (view.zFar - view.zFar));
    return sum == 0.0;
}

/* One side of the view window, from low to high, is usable when its
 * half-size is a normal number (so that the projection's 1 / size is finite)
 * and stands out from the rounding of its centre with 12 bits to spare:
 * every zoom step, down to a 4-pixel drag, then still moves the edges, and
 * zooming out undoes zooming in. (Half-sizes that merely survive the
 * rounding are not enough: a window a few rounding steps wide stays as it is
 * under a zoom-out.) Its full size must be finite as well: edges near the
 * ends of the double range can lie more than the largest double apart, and
 * every step measures the window by that size, so from there on nothing
 * would move it; with the size finite, the zoom-out that would overflow it
 * is the one refused and a zoom-in still acts. The centre and the half-size
 * are formed from the halves of the edges, which cannot overflow. A side
 * that is flat, runs from high to low or has an edge that is not a number
 * has no positive half-size. */
bool camSideIsUsable(double low, double high) {
    if (!(high - low <= std::numeric_limits<double>::max())) {
        return false;
    }
    const double centre = low * 0.5 + high * 0.5;
    const double half = high * 0.5 - low * 0.5;
    const double spare = half * kSpareFraction;
    return half >= std::numeric_limits<double>::min() && centre + spare != centre &&
           centre - spare != centre;
}

}  // namespace

bool camRecordIsFinite(const Camera& camera) {
    const double box[6] = {camera.boxXmin, camera.boxXmax, camera.boxYmin,
                           camera.boxYmax, camera.boxZmin, camera.boxZmax};
    return camViewIsFinite(camCurrentView(camera)) && camViewIsFinite(camera.saved) &&
           camAllFinite(box, 6) && camAllFinite(camera.rotAxis, 3) &&
           std::isfinite(camera.rotAngle) && camAllFinite(camera.rotPivot, 3) &&
           camAllFinite(camera.translation, 3);
}

bool camWindowIsUsable(double left, double right, double bottom, double top) {
    return camSideIsUsable(left, right) && camSideIsUsable(bottom, top);
}

bool camLookIsSoundScaled(const double* eye, const double* center, const double* up) {
    const double sight[3] = {center[0] - eye[0], center[1] - eye[1], center[2] - eye[2]};
    const double distance = camLargest3(sight);
    const double place = camLarger(camLargest3(eye), camLargest3(center));
    const double upSize = camLargest3(up);
    if (!(distance >= std::numeric_limits<double>::min() &&
          distance <= std::numeric_limits<double>::max() && distance >= place * kResolvable &&
          upSize >= std::numeric_limits<double>::min())) {
        return false;
    }
    /* Up scaled to a largest component of one half: the side vector is then
     * at most the distance, and finite. */
    const double scale = 0.5 / upSize;
    const double u[3] = {up[0] * scale, up[1] * scale, up[2] * scale};
    const double side[3] = {u[1] * sight[2] - u[2] * sight[1], u[2] * sight[0] - u[0] * sight[2],
                            u[0] * sight[1] - u[1] * sight[0]};
    return camLargest3(side) >= distance * (0.5 * kResolvable);
}

bool camViewIsSound(const CameraView& view) {
    return camViewIsFinite(view) && (view.projection == 'p' || view.projection == 'o') &&
           camWindowIsUsable(view.winLeft, view.winRight, view.winBottom, view.winTop) &&
           camDepthIsSound(view.zNear, view.zFar) && camLookIsSound(view.eye, view.center, view.up);
}

bool camLookWasSound(const Camera& camera, const Camera& before, unsigned fields) {
    const Camera& place = (fields & CAM_FIELDS_PLACE) ? before : camera;
    const Camera& up = (fields & CAM_FIELDS_UP) ? before : camera;
    return camLookIsSound(place.eye, place.center, up.up);
}

bool camDepthWasSound(const Camera& camera, const Camera& before, unsigned fields) {
    const Camera& depth = (fields & CAM_FIELDS_DEPTH) ? before : camera;
    return camDepthIsSound(depth.zNear, depth.zFar);
}

void camTakeView(Camera* camera, const CameraView& view) {
    camera->projection = view.projection;
    camCopy3(camera->eye, view.eye);
    camCopy3(camera->center, view.center);
    camCopy3(camera->up, view.up);
    camera->winLeft = view.winLeft;
    camera->winRight = view.winRight;
    camera->winBottom = view.winBottom;
    camera->winTop = view.winTop;
    camera->zNear = view.zNear;
    camera->zFar = view.zFar;
}

void camSaveCurrentView(Camera* camera) {
    camera->saved = camCurrentView(*camera);
}

void camRollBack(Camera* camera, const Camera& before, unsigned fields) {
    const std::int32_t operation = camera->operation;
    camCopyFields(camera, before, fields);
    camera->operation = operation;
}

Camera* camNewRecord(void* canvas) {
    RecordBlock* block = new (std::nothrow) RecordBlock;
    if (block == nullptr) {
        return nullptr;
    }
    Camera* camera = &block->camera;
    camera->canvas = canvas;
    camera->width = 100;
    camera->height = 100;
    setVector(camera->eye, 0.5, 0.5, 4.0);
    setVector(camera->center, 0.5, 0.5, 0.5);
    setVector(camera->up, 0.0, 1.0, 0.0);
    camera->winLeft = 0.0;
    camera->winRight = 1.0;
    camera->winBottom = 0.0;
    camera->winTop = 1.0;
    camera->zNear = 0.0;
    camera->zFar = 1.0;
    camera->upAxis = 'y';
    camera->projection = 'p';
    camera->model = 's';
    camera->control = 'r';
    camera->boxXmin = 0.0;
    camera->boxXmax = 1.0;
    camera->boxYmin = 0.0;
    camera->boxYmax = 1.0;
    camera->boxZmin = 0.0;
    camera->boxZmax = 1.0;
    camera->hasSaved = 0;
    camSaveCurrentView(camera);
    camera->operation = OP_NONE;
    setVector(camera->rotAxis, 0.0, 0.0, 1.0);
    camera->rotAngle = 0.0;
    setVector(camera->rotPivot, 0.5, 0.5, 0.5);
    setVector(camera->translation, 0.0, 0.0, 0.0);
    camInitControls(camera);
    camera->inertia = CamInertia{};
    camera->touches = CamTouches{};
    camInitBindings(camera, &block->bindings);
    camera->dragHeld = 0;
    camera->listener = nullptr;
    camera->listenerUser = nullptr;
    camera->callDepth = 0;
    camera->notifying = 0;
    return camera;
}

void camDeleteRecord(Camera* camera) {
    delete reinterpret_cast<RecordBlock*>(camera);
}

int camSetBox(void* canvas, double xmin, double xmax, double ymin, double ymax, double zmin,
              double zmax) {
    int taken = 0;
    camRun(canvas, CAM_FIELDS_NONE, [&](Camera* camera) {
        /* The box is stored as given, inverted or flat alike, but a box with
         * an infinite or undefined bound is refused: it would spread into
         * every view framed from it. The previous box stays. */
        const double box[6] = {xmin, xmax, ymin, ymax, zmin, zmax};
        if (!camAllFinite(box, 6)) {
            return;
        }
        camera->boxXmin = xmin;
        camera->boxXmax = xmax;
        camera->boxYmin = ymin;
        camera->boxYmax = ymax;
        camera->boxZmin = zmin;
        camera->boxZmax = zmax;
        taken = 1;
    });
    return taken;
}

namespace {

/* Switching a mode ends a drag in progress. */
void camSetMode(void* canvas, char Camera::*mode, char value) {
    camRun(canvas, CAM_FIELDS_NONE, [&](Camera* camera) {
        camera->operation = OP_NONE;
        camera->*mode = value;
    });
}

/* Getters skip an output the caller passed as null and fill the others. */
template <typename T>
void put(T* output, T value) {
    if (output != nullptr) {
        *output = value;
    }
}

void camGetMode(void* canvas, char Camera::*mode, char* value) {
    camRun(canvas, CAM_FIELDS_NONE, [&](const Camera* camera) { put(value, camera->*mode); });
}

}  // namespace

void camSetProjection(void* canvas, char projection) {
    camSetMode(canvas, &Camera::projection, projection);
}

void camSetModel(void* canvas, char model) {
    camSetMode(canvas, &Camera::model, model);
}

void camSetControl(void* canvas, char control) {
    camSetMode(canvas, &Camera::control, control);
}

void camGetProjection(void* canvas, char* projection) {
    camGetMode(canvas, &Camera::projection, projection);
}

void camGetModel(void* canvas, char* model) {
    camGetMode(canvas, &Camera::model, model);
}

void camGetControl(void* canvas, char* control) {
    camGetMode(canvas, &Camera::control, control);
}

void camGetFrustum(void* canvas, double* left, double* right, double* bottom, double* top,
                   double* zNear, double* zFar) {
    camRun(canvas, CAM_FIELDS_NONE, [&](const Camera* camera) {
        put(left, camera->winLeft);
        put(right, camera->winRight);
        put(bottom, camera->winBottom);
        put(top, camera->winTop);
        put(zNear, camera->zNear);
        put(zFar, camera->zFar);
    });
}

void camGetLookAt(void* canvas, double* eyeX, double* eyeY, double* eyeZ, double* centerX,
                  double* centerY, double* centerZ, double* upX, double* upY, double* upZ) {
    camRun(canvas, CAM_FIELDS_NONE, [&](const Camera* camera) {
        put(eyeX, camera->eye[0]);
        put(eyeY, camera->eye[1]);
        put(eyeZ, camera->eye[2]);
        put(centerX, camera->center[0]);
        put(centerY, camera->center[1]);
        put(centerZ, camera->center[2]);
        put(upX, camera->up[0]);
        put(upY, camera->up[1]);
        put(upZ, camera->up[2]);
    });
}

void camWidenToCanvas(Camera* camera) {
    camGuard(camera, CAM_FIELDS_WINDOW, [](Camera* c) {
        camAdjustWindow(c, &c->winLeft, &c->winRight, &c->winBottom, &c->winTop);
    });
}

/* The size is taken whatever the window can do: rays, projected points and
 * the pointer's steps must use the canvas as it is. Only the window's
 * change (the resize policy's) is under the rollback rule. Flattened: the
 * compiler left the widening, the guard's check and the window's test as
 * calls, which together cost a third of the call. */
[[gnu::flatten]] void camSetViewport(void* canvas, int width, int height) {
    camRun(canvas, CAM_FIELDS_NONE, [&](Camera* camera) {
        camera->width = width;
        camera->height = height;
        camGuard(camera, CAM_FIELDS_WINDOW, [](Camera* c) { camResizeWindow(c); });
    });
}

void camAdjustWindow(Camera* camera, double* left, double* right, double* bottom, double* top) {
    /* A canvas without area (minimised, or a size not yet reported) has no
     * aspect ratio: the window is left as it is, and the next proper size
     * widens it as usual. */
    if (camera->width <= 0 || camera->height <= 0) {
        return;
    }
    const double aspect = static_cast<double>(camera->height) / camera->width;
    const double mx = (*left + *right) * 0.5;
    const double my = (*bottom + *top) * 0.5;
    const double w = *right - *left;
    const double h = *top - *bottom;
    double halfWidth;
    double halfHeight;
    if (h > w * aspect) {
        halfWidth = (h / aspect) * 0.5;
        halfHeight = h * 0.5;
    } else {
        halfWidth = w * 0.5;
        halfHeight = (w * aspect) * 0.5;
    }
    *left = mx - halfWidth;
    *right = mx + halfWidth;
    *bottom = my - halfHeight;
    *top = my + halfHeight;
}

void camSave(void* canvas) {
    camRun(canvas, CAM_FIELDS_NONE, [](Camera* camera) {
        camSaveCurrentView(camera);
        camera->hasSaved = 1;
    });
}

void camRestore(void* canvas) {
    camRun(canvas, CAM_FIELDS_ALL, [](Camera* camera) {
        camTakeView(camera, camera->saved);
        camera->operation = OP_NONE;
        camStopMotion(camera);
        camDropPivot(camera);
        camAdjustWindow(camera, &camera->winLeft, &camera->winRight, &camera->winBottom,
                        &camera->winTop);
    });
}
