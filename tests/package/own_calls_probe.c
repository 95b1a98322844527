// SPDX-License-Identifier: MIT
/*
 * own_calls_probe.c: the checks of own_calls_probe.h. Each command is judged
 * by what the getters read back, so that a call the library made into
 * another copy of itself (whose records do not hold this canvas) shows as a
 * command that did nothing.
 */
#include "own_calls_probe.h"

#include <stdio.h>

#include "camera/camera.h"

static int failures;

static void expect(int holds, const char* what) {
    if (!holds) {
        fprintf(stderr, "own calls: %s\n", what);
        ++failures;
    }
}

static double windowWidth(void* canvas) {
    double left = 0.0, right = 0.0;
    camGetFrustum(canvas, &left, &right, NULL, NULL, NULL, NULL);
    return right - left;
}

static void expectMode(void* canvas, int key, void (*get)(void*, char*), char want,
                       const char* what) {
    char mode = '?';
    camKey(canvas, key);
    get(canvas, &mode);
    expect(mode == want, what);
}

int probeOwnCalls(void* canvas) {
    double zNear = 0.0, width = 0.0;

    failures = 0;
    if (!camCreate(canvas)) {
        expect(0, "camCreate made no record");
        return failures;
    }
    camSetViewport(canvas, 200, 100);
    camSetBox(canvas, -1.0, 1.0, -2.0, 2.0, -3.0, 3.0);

    /* A fresh record's near distance is 0; the reset frames the box. */
    camKey(canvas, CAM_K_D);
    camGetFrustum(canvas, NULL, NULL, NULL, NULL, &zNear, NULL);
    expect(zNear > 0.0, "Shift+D (camReset) did not frame the box");

    width = windowWidth(canvas);
    camKey(canvas, CAM_K_plus);
    expect(windowWidth(canvas) < width, "+ (camZoomIn, camZoomStep) did not zoom in");
    width = windowWidth(canvas);
    camKey(canvas, CAM_K_minus);
    expect(windowWidth(canvas) > width, "- (camZoomOut, camZoomStep) did not zoom out");
    camKey(canvas, CAM_K_plus);
    camKey(canvas, CAM_K_plus);
    width = windowWidth(canvas);
    camKey(canvas, CAM_K_F);
    expect(windowWidth(canvas) != width, "Shift+F (camFit) did not size the window");

    expectMode(canvas, CAM_K_cO, camGetProjection, 'o', "Ctrl+O (camSetProjection) left it");
    expectMode(canvas, CAM_K_cP, camGetProjection, 'p', "Ctrl+P (camSetProjection) left it");
    expectMode(canvas, CAM_K_W, camGetModel, 'w', "Shift+W (camSetModel) left it");
    expectMode(canvas, CAM_K_O, camGetModel, 'o', "Shift+O (camSetModel) left it");
    expectMode(canvas, CAM_K_S, camGetModel, 's', "Shift+S (camSetModel) left it");
    expectMode(canvas, CAM_K_T, camGetControl, 't', "Shift+T (camSetControl) left it");
    expectMode(canvas, CAM_K_R, camGetControl, 'r', "Shift+R (camSetControl) left it");
    return failures;
}
