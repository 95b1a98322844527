// SPDX-License-Identifier: MIT
/*
 * xform.h: 3-vector helpers and the module's one 4x4 matrix.
 *
 * currentMatrix holds 16 doubles by rows (row i, column j at 4i + j) and acts
 * on column vectors (x, y, z, 1). Every composing operation multiplies its
 * matrix on the LEFT (currentMatrix <- B x currentMatrix), so the first
 * transformation composed is the first one a point goes through: the reverse
 * of the OpenGL rule. Nothing resets the matrix but mtxIdentity; a user starts
 * every sequence with it.
 *
 * Angles are degrees. Nothing here allocates or touches OpenGL.
 * Single-threaded: the matrix is shared module state without a guard. Each
 * composing operation also has a form ending in "On" that works on an
 * MtxMatrix of the caller's own, with the same arithmetic, for callers on
 * several threads or that keep matrices apart; those touch no module state.
 */
#ifndef XFORM_XFORM_H
#define XFORM_XFORM_H

#ifdef __cplusplus
extern "C" {
#endif

/* A matrix of the caller's: 16 doubles by rows, and whether it is the
 * identity still (the first matrix composed onto it is then copied). */
typedef struct MtxMatrix {
    double m[16];
    int isIdentity;
} MtxMatrix;

/* Read access to currentMatrix (16 doubles by rows), for inspection. */
const double* mtxCurrent(void);

void mtxIdentity(void);
/* currentMatrix <- given x currentMatrix; given is 16 doubles by rows. */
void mtxMultiply(const double* given);
void mtxTranslate(double tx, double ty, double tz);
/* Right-handed rotation about the axis through the origin; the axis need not
 * be a unit vector, a zero axis composes diag(cos, cos, cos, 1). */
void mtxRotate(double angle, double ax, double ay, double az);
/* The 3x3 matrix of that rotation (9 doubles by rows) into r, for a caller
 * that turns points itself; currentMatrix is left alone. */
void mtxRotationMatrix(double angle, double ax, double ay, double az, double r[9]);
/* The same rotation about the parallel axis through the point p. */
void mtxRotateAbout(double angle, double ax, double ay, double az, double px, double py, double pz);
/* Composes the matrix whose first three rows are u, v, w. */
void mtxBasis(double ux, double uy, double uz, double vx, double vy, double vz, double wx,
              double wy, double wz);
/* The frame mtxLookAt builds its matrix of: u right, v true up, w from
 * center toward eye (the rows of its rotation), with its arithmetic. */
void mtxLookAtBasis(const double eye[3], const double center[3], const double up[3], double u[3],
                    double v[3], double w[3]);
/* The viewing transformation of a camera at eye looking at center. */
void mtxLookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY,
               double centerZ, double upX, double upY, double upZ);
/* Central projection onto the plane at distance `distance` in front of the
 * eye; depth -zNear maps to -zNear and -zFar to -zFar (view units). */
void mtxPerspective(double distance, double zNear, double zFar);
/* Transforms the point in place, with the homogeneous division. */
void mtxTransformPoint(double* x, double* y, double* z);

/* The composing operations on a caller's matrix. */
void mtxIdentityOn(MtxMatrix* matrix);
void mtxMultiplyOn(MtxMatrix* matrix, const double* given);
void mtxTranslateOn(MtxMatrix* matrix, double tx, double ty, double tz);
void mtxRotateOn(MtxMatrix* matrix, double angle, double ax, double ay, double az);
void mtxRotateAboutOn(MtxMatrix* matrix, double angle, double ax, double ay, double az, double px,
                      double py, double pz);
void mtxBasisOn(MtxMatrix* matrix, double ux, double uy, double uz, double vx, double vy, double vz,
                double wx, double wy, double wz);
void mtxLookAtOn(MtxMatrix* matrix, double eyeX, double eyeY, double eyeZ, double centerX,
                 double centerY, double centerZ, double upX, double upY, double upZ);
void mtxPerspectiveOn(MtxMatrix* matrix, double distance, double zNear, double zFar);
void mtxTransformPointOn(const MtxMatrix* matrix, double* x, double* y, double* z);

/* dst <- src / |src|; dst untouched when |src| is 0. src and dst may alias. */
void vecNormalize(const double* src, double* dst);
/* out <- a x b; out must not alias a or b. */
void vecCross(const double* a, const double* b, double* out);

#ifdef __cplusplus
}
#endif

#endif
