// SPDX-License-Identifier: MIT
/*
 * adapter_input.h: what the window-system adapters do alike, compiled into
 * each (not installed): a window coordinate as a pixel of the canvas,
 * wheel notches handed to the camera's wheel, bounded, and the program's
 * capture predicates. C99, the camera library's
 * public header only.
 */
#ifndef ADAPTERS_ADAPTER_INPUT_H
#define ADAPTERS_ADAPTER_INPUT_H

#include <limits.h>
#include <math.h>

#include "camera/camera.h"

/* A wheel event of more notches than this is taken as this many: zooming
 * stops at the window's limits long before, and a runaway value must not
 * keep the loop turning. */
#define CAM_ADAPTER_MOST_NOTCHES 64.0

/* A coordinate in window units as a pixel of a canvas `pixels` wide where
 * the window is `points` wide (HiDPI screens have more pixels than points),
 * held within int's range: a drag may leave the window far behind. */
static inline int camAdapterPixel(double coordinate, int pixels, int points) {
    double scaled = coordinate;
    if (pixels > 0 && points > 0) {
        scaled = coordinate * pixels / points;
    }
    scaled = floor(scaled);
    if (scaled != scaled) {
        return 0;
    }
    if (scaled <= INT_MIN) {
        return INT_MIN;
    }
    return scaled >= INT_MAX ? INT_MAX : (int)scaled;
}

/* Hands `notches` of the wheel (positive away from the user) at pixel
 * (x, y) to the camera's wheel binding of `mods`, which gathers fractions
 * of a notch itself. A value that is not finite is ignored, and one beyond
 * CAM_ADAPTER_MOST_NOTCHES either way is taken as that many. */
static inline void camAdapterWheel(void* canvas, double notches, int x, int y, int mods) {
    if (!isfinite(notches)) {
        return;
    }
    camWheel(canvas, x, y, fmax(-CAM_ADAPTER_MOST_NOTCHES, fmin(CAM_ADAPTER_MOST_NOTCHES, notches)),
             mods);
}

/* What the program's interface wants, as it says through its predicates
 * (null: never). */
typedef struct CamAdapterCapture {
    int (*wantsPointer)(void* user);
    int (*wantsKeyboard)(void* user);
    void* user;
} CamAdapterCapture;

static inline int camAdapterWantsPointer(const CamAdapterCapture* capture) {
    return capture->wantsPointer != NULL && capture->wantsPointer(capture->user);
}

static inline int camAdapterWantsKeyboard(const CamAdapterCapture* capture) {
    return capture->wantsKeyboard != NULL && capture->wantsKeyboard(capture->user);
}

#endif
