// SPDX-License-Identifier: MIT
/*
 * resize_policy.cpp: what a new canvas size does to the view window. Widen
 * (the default) grows the window to the canvas's proportions, so a run of
 * resizes between two shapes only ever widens it; keep-height keeps the
 * window's height and centre and takes its width from the canvas, so the
 * same run leaves it as it was.
 *
 * Relies on camAdjustWindow (records.cpp) for widening.
 */
#include "camera/internal.h"

namespace {

void keepHeight(Camera* camera) {
    /* A canvas without area has no aspect ratio: the window stays, as it
     * does when widening. */
    if (camera->width <= 0 || camera->height <= 0) {
        return;
    }
    const double aspect = static_cast<double>(camera->width) / camera->height;
    const double centre = camera->winLeft * 0.5 + camera->winRight * 0.5;
    const double halfWidth = (camera->winTop * 0.5 - camera->winBottom * 0.5) * aspect;
    camera->winLeft = centre - halfWidth;
    camera->winRight = centre + halfWidth;
}

}  // namespace

void camResizeWindow(Camera* camera) {
    if (camera->resizePolicy == CAM_RESIZE_KEEP_HEIGHT) {
        keepHeight(camera);
    } else {
        camAdjustWindow(camera, &camera->winLeft, &camera->winRight, &camera->winBottom,
                        &camera->winTop);
    }
}

int camSetResizePolicy(void* canvas, int policy) {
    int taken = 0;
    camRun(canvas, CAM_FIELDS_NONE, [policy, &taken](Camera* camera) {
        if (policy != CAM_RESIZE_WIDEN && policy != CAM_RESIZE_KEEP_HEIGHT) {
            return;
        }
        camera->resizePolicy = policy;
        taken = 1;
    });
    return taken;
}

void camGetResizePolicy(void* canvas, int* policy) {
    camRun(canvas, CAM_FIELDS_NONE, [policy](const Camera* camera) {
        if (policy != nullptr) {
            *policy = camera->resizePolicy;
        }
    });
}
