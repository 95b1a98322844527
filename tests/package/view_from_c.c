// SPDX-License-Identifier: MIT
/*
 * view_from_c.c: the camera and transformation libraries driven from C99.
 *
 * Creates the record of a canvas key of its own, frames a box, applies a dial
 * step, a key step and a drag, and prints the view: eye, center, up, the
 * frustum, the modes, and the center as the look-at transformation places it.
 * Exits 1, saying why, when a value is not finite or the view is not one a
 * renderer could use; 0 otherwise.
 */
#include <math.h>
#include <stdio.h>

#include "camera/camera.h"
#include "xform/xform.h"

/* The canvas is only a key to the library: any address of our own will do. */
static int canvasKey;

static int allFinite(const double* values, int count) {
    int i;
    for (i = 0; i < count; ++i) {
        if (!isfinite(values[i])) {
            return 0;
        }
    }
    return 1;
}

static int fail(const char* why) {
    fprintf(stderr, "view_from_c: %s\n", why);
    camDestroy(&canvasKey);
    return 1;
}

int main(void) {
    void* canvas = &canvasKey;
    double look[9];
    double frustum[6];
    double inView[3];
    char projection = '?';
    char model = '?';
    char control = '?';

    if (!camCreate(canvas)) {
        return fail("camCreate made no record");
    }
    camSetViewport(canvas, 640, 480);
    camSetBox(canvas, -2.0, 2.0, 0.0, 1.0, -3.0, 3.0);
    camReset(canvas);

    /* A dial step, the up arrow, and a drag with the left
     * button and no modifier key (status string: blanks). */
    camIncrement(canvas, 'x', '+');
    camKey(canvas, CAM_K_UP);
    camMouseButton(canvas, '1', 1, 320, 240, "     ");
    camMouseMotion(canvas, 360, 250, "  1  ");
    camMouseButton(canvas, '1', 0, 360, 250, "  1  ");

    camGetLookAt(canvas, &look[0], &look[1], &look[2], &look[3], &look[4], &look[5], &look[6],
                 &look[7], &look[8]);
    camGetFrustum(canvas, &frustum[0], &frustum[1], &frustum[2], &frustum[3], &frustum[4],
                  &frustum[5]);
    camGetProjection(canvas, &projection);
    camGetModel(canvas, &model);
    camGetControl(canvas, &control);

    /* Where the look-at transformation puts the center: on the line of sight,
     * in front of the eye. */
    inView[0] = look[3];
    inView[1] = look[4];
    inView[2] = look[5];
    mtxIdentity();
    mtxLookAt(look[0], look[1], look[2], look[3], look[4], look[5], look[6], look[7], look[8]);
    mtxTransformPoint(&inView[0], &inView[1], &inView[2]);

    printf("eye %.6f %.6f %.6f\n", look[0], look[1], look[2]);
    printf("center %.6f %.6f %.6f\n", look[3], look[4], look[5]);
    printf("up %.6f %.6f %.6f\n", look[6], look[7], look[8]);
    printf("frustum %.6f %.6f %.6f %.6f %.6f %.6f\n", frustum[0], frustum[1], frustum[2],
           frustum[3], frustum[4], frustum[5]);
    printf("modes %c %c %c\n", projection, model, control);
    printf("center-in-view %.6f %.6f %.6f\n", inView[0], inView[1], inView[2]);

    if (!allFinite(look, 9) || !allFinite(frustum, 6) || !allFinite(inView, 3)) {
        return fail("a value is not finite");
    }
    if (!(frustum[0] < frustum[1] && frustum[2] < frustum[3] && 0.0 < frustum[4] &&
          frustum[4] < frustum[5])) {
        return fail("the frustum is empty or the near and far distances are out of order");
    }
    if (!(fabs(inView[0]) < 1e-9 && fabs(inView[1]) < 1e-9 && inView[2] < 0.0)) {
        return fail("the center is not ahead of the eye on the line of sight");
    }
    camDestroy(canvas);
    return 0;
}
