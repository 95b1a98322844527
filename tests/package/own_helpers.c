// SPDX-License-Identifier: MIT
/*
 * own_helpers.c: a C99 program with its own functions under every name the
 * transformation library gives its helpers (vecCross, mtxIdentity, ...),
 * linked with the camera library alone. Its helpers answer differently from
 * the library's: the camera must frame and turn with its own, the program
 * must reach its own, and the link must not see two definitions of a name.
 * Prints the library's version from camera.h as MAJOR.MINOR.PATCH. Exits 1,
 * saying why, when a side ran the other's code; 0 otherwise.
 */
#include <math.h>
#include <stdio.h>

#include "camera/camera.h"

static int ownCalls;

/* The program's helpers: each only counts its call. */
const double* mtxCurrent(void) {
    static const double nothing[16];
    ++ownCalls;
    return nothing;
}
void mtxIdentity(void) {
    ++ownCalls;
}
void mtxMultiply(const double* given) {
    (void)given;
    ++ownCalls;
}
void mtxTranslate(double tx, double ty, double tz) {
    (void)tx, (void)ty, (void)tz;
    ++ownCalls;
}
void mtxRotate(double angle, double ax, double ay, double az) {
    (void)angle, (void)ax, (void)ay, (void)az;
    ++ownCalls;
}
void mtxRotationMatrix(double angle, double ax, double ay, double az, double r[9]) {
    (void)angle, (void)ax, (void)ay, (void)az, (void)r;
    ++ownCalls;
}
void mtxRotateAbout(double angle, double ax, double ay, double az, double px, double py,
                    double pz) {
    (void)angle, (void)ax, (void)ay, (void)az, (void)px, (void)py, (void)pz;
    ++ownCalls;
}
void mtxBasis(double ux, double uy, double uz, double vx, double vy, double vz, double wx,
              double wy, double wz) {
    (void)ux, (void)uy, (void)uz, (void)vx, (void)vy, (void)vz, (void)wx, (void)wy, (void)wz;
    ++ownCalls;
}
void mtxLookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY,
               double centerZ, double upX, double upY, double upZ) {
    (void)eyeX, (void)eyeY, (void)eyeZ, (void)centerX, (void)centerY, (void)centerZ;
    (void)upX, (void)upY, (void)upZ;
    ++ownCalls;
}
void mtxPerspective(double distance, double zNear, double zFar) {
    (void)distance, (void)zNear, (void)zFar;
    ++ownCalls;
}
void mtxTransformPoint(double* x, double* y, double* z) {
    (void)x, (void)y, (void)z;
    ++ownCalls;
}
void vecNormalize(const double* src, double* dst) {
    (void)src, (void)dst;
    ++ownCalls;
}
void vecCross(const double* a, const double* b, double* out) {
    (void)a, (void)b;
    out[0] = out[1] = out[2] = 42.0;
    ++ownCalls;
}

static int canvasKey;

static int fail(const char* why) {
    fprintf(stderr, "own_helpers: %s\n", why);
    camDestroy(&canvasKey);
    return 1;
}

int main(void) {
    void* canvas = &canvasKey;
    const double a[3] = {1.0, 0.0, 0.0};
    const double b[3] = {0.0, 1.0, 0.0};
    double out[3] = {0.0, 0.0, 0.0};
    double left = 0.0;
    double eye[3];
    double up[3];

    if (!camCreate(canvas)) {
        return fail("camCreate failed");
    }
    camSetViewport(canvas, 400, 300);
    camSetBox(canvas, -1.0, 1.0, -2.0, 2.0, -3.0, 3.0);
    /* Framing runs mtxIdentity, mtxLookAt, mtxPerspective and
     * mtxTransformPoint; a dial turn runs mtxRotationMatrix, the basis
     * vecCross and vecNormalize. */
    if (!camReset(canvas)) {
        return fail("camReset refused the box");
    }
    camIncrement(canvas, 'x', '+');
    camGetFrustum(canvas, &left, NULL, NULL, NULL, NULL, NULL);
    camGetLookAt(canvas, &eye[0], &eye[1], &eye[2], NULL, NULL, NULL, &up[0], &up[1], &up[2]);
    if (ownCalls != 0) {
        return fail("the camera library called the program's helpers");
    }
    /* The box framed (its projected half-width with the margin, widened to
     * the canvas) and the eye turned by one degree off the z axis, up
     * staying up. */
    if (!(fabs(left + 2.5317) < 1e-3) || !(fabs(eye[0]) + fabs(eye[1]) > 0.1) ||
        !(fabs(up[1] - 1.0) < 1e-9)) {
        return fail("the camera library did not frame and turn the view");
    }
    vecCross(a, b, out);
    if (ownCalls != 1 || out[2] != 42.0) {
        return fail("the program's vecCross is not its own");
    }
    camDestroy(canvas);
    printf("%d.%d.%d\n", CAM_VERSION_MAJOR, CAM_VERSION_MINOR, CAM_VERSION_PATCH);
    return 0;
}
