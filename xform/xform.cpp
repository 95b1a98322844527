// SPDX-License-Identifier: MIT
/*
 * xform.cpp: the vector helpers and the current matrix.
 *
 * Relies on <cmath> only. Each composing operation builds its matrix in local
 * storage and hands it to mtxMultiplyOn, which is the one place that applies the
 * left-multiplication rule.
 */
#include "xform/xform.h"

#include <cmath>

namespace {

/* The module's one matrix, for the callers of the plain forms. */
MtxMatrix current = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1};

/* Degrees to radians with the constant the camera's figures were made with. */
constexpr double kRadiansPerDegree = 0.01745329252;

}  // namespace

const double* mtxCurrent() {
    return current.m;
}

void mtxIdentityOn(MtxMatrix* matrix) {
    for (int i = 0; i < 16; ++i) {
        matrix->m[i] = (i % 5 == 0) ? 1.0 : 0.0;
    }
    matrix->isIdentity = 1;
}

/* The first matrix composed onto the identity is copied rather than
 * multiplied. */
void mtxMultiplyOn(MtxMatrix* matrix, const double* given) {
    double* m = matrix->m;
    if (matrix->isIdentity) {
        for (int k = 0; k < 16; ++k) {
            m[k] = given[k];
        }
        matrix->isIdentity = 0;
        return;
    }
    double product[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            product[4 * i + j] = given[4 * i + 0] * m[0 + j] + given[4 * i + 1] * m[4 + j] +
                                 given[4 * i + 2] * m[8 + j] + given[4 * i + 3] * m[12 + j];
        }
    }
    for (int k = 0; k < 16; ++k) {
        m[k] = product[k];
    }
}

void mtxTranslateOn(MtxMatrix* matrix, double tx, double ty, double tz) {
    const double translation[16] = {1, 0, 0, tx, 0, 1, 0, ty, 0, 0, 1, tz, 0, 0, 0, 1};
    mtxMultiplyOn(matrix, translation);
}

void mtxRotationMatrix(double angle, double ax, double ay, double az, double r[9]) {
    const double theta = angle * kRadiansPerDegree;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double t = 1.0 - c;
    double axis[3] = {ax, ay, az};
    vecNormalize(axis, axis);
    const double x = axis[0];
    const double y = axis[1];
    const double z = axis[2];
    r[0] = x * x + (1.0 - x * x) * c;
    r[1] = t * x * y - z * s;
    r[2] = t * x * z + y * s;
    r[3] = t * x * y + z * s;
    r[4] = y * y + (1.0 - y * y) * c;
    r[5] = t * y * z - x * s;
    r[6] = t * x * z - y * s;
    r[7] = t * y * z + x * s;
    r[8] = z * z + (1.0 - z * z) * c;
}

void mtxRotateOn(MtxMatrix* matrix, double angle, double ax, double ay, double az) {
    double r[9];
    mtxRotationMatrix(angle, ax, ay, az, r);
    const double rotation[16] = {r[0], r[1], r[2], 0.0, r[3], r[4], r[5], 0.0,
                                 r[6], r[7], r[8], 0.0, 0.0,  0.0,  0.0,  1.0};
    mtxMultiplyOn(matrix, rotation);
}

void mtxRotateAboutOn(MtxMatrix* matrix, double angle, double ax, double ay, double az, double px,
                      double py, double pz) {
    mtxTranslateOn(matrix, -px, -py, -pz);
    mtxRotateOn(matrix, angle, ax, ay, az);
    mtxTranslateOn(matrix, px, py, pz);
}

void mtxBasisOn(MtxMatrix* matrix, double ux, double uy, double uz, double vx, double vy, double vz,
                double wx, double wy, double wz) {
    const double basis[16] = {ux, uy, uz, 0, vx, vy, vz, 0, wx, wy, wz, 0, 0, 0, 0, 1};
    mtxMultiplyOn(matrix, basis);
}

void mtxLookAtBasis(const double eye[3], const double center[3], const double up[3], double u[3],
                    double v[3], double w[3]) {
    const double sight[3] = {center[0] - eye[0], center[1] - eye[1], center[2] - eye[2]};
    /* With eye on center the line of sight has no direction and vecNormalize
     * leaves `forward` alone; it then keeps the OpenGL default, looking down
     * the negative z axis, so the result is still a plain change of frame. */
    double forward[3] = {0.0, 0.0, -1.0};
    vecNormalize(sight, forward);
    w[0] = forward[0] * -1.0;
    w[1] = forward[1] * -1.0;
    w[2] = forward[2] * -1.0;
    vecCross(up, w, u);
    vecNormalize(u, u);
    vecCross(w, u, v);
}

void mtxLookAtOn(MtxMatrix* matrix, double eyeX, double eyeY, double eyeZ, double centerX,
                 double centerY, double centerZ, double upX, double upY, double upZ) {
    const double eye[3] = {eyeX, eyeY, eyeZ};
    const double center[3] = {centerX, centerY, centerZ};
    const double up[3] = {upX, upY, upZ};
    double u[3];
    double v[3];
    double w[3];
    mtxLookAtBasis(eye, center, up, u, v, w);
    mtxTranslateOn(matrix, -eyeX, -eyeY, -eyeZ);
    mtxBasisOn(matrix, u[0], u[1], u[2], v[0], v[1], v[2], w[0], w[1], w[2]);
}

void mtxPerspectiveOn(MtxMatrix* matrix, double distance, double zNear, double zFar) {
    const double perspective[16] = {distance,     0, 0, 0,  0, distance, 0, 0, 0, 0, zNear + zFar,
                                    zNear * zFar, 0, 0, -1, 0};
    mtxMultiplyOn(matrix, perspective);
}

void mtxTransformPointOn(const MtxMatrix* matrix, double* x, double* y, double* z) {
    const double* m = matrix->m;
    const double px = *x;
    const double py = *y;
    const double pz = *z;
    const double tx = m[0] * px + m[1] * py + m[2] * pz + m[3];
    const double ty = m[4] * px + m[5] * py + m[6] * pz + m[7];
    const double tz = m[8] * px + m[9] * py + m[10] * pz + m[11];
    const double tw = m[12] * px + m[13] * py + m[14] * pz + m[15];
    /* W = 0 (under a perspective: a point in the plane of the eye) has no
     * finite image; the point is then left as it was. Callers that can meet
     * such points check W themselves (see camProjectedExtents). */
    if (tw == 0.0) {
        return;
    }
    *x = tx / tw;
    *y = ty / tw;
    *z = tz / tw;
}

void mtxIdentity() {
    mtxIdentityOn(&current);
}

void mtxMultiply(const double* given) {
    mtxMultiplyOn(&current, given);
}

void mtxTranslate(double tx, double ty, double tz) {
    mtxTranslateOn(&current, tx, ty, tz);
}

void mtxRotate(double angle, double ax, double ay, double az) {
    mtxRotateOn(&current, angle, ax, ay, az);
}

void mtxRotateAbout(double angle, double ax, double ay, double az, double px, double py,
                    double pz) {
    mtxRotateAboutOn(&current, angle, ax, ay, az, px, py, pz);
}

void mtxBasis(double ux, double uy, double uz, double vx, double vy, double vz, double wx,
              double wy, double wz) {
    mtxBasisOn(&current, ux, uy, uz, vx, vy, vz, wx, wy, wz);
}

void mtxLookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY,
               double centerZ, double upX, double upY, double upZ) {
    mtxLookAtOn(&current, eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
}

void mtxPerspective(double distance, double zNear, double zFar) {
    mtxPerspectiveOn(&current, distance, zNear, zFar);
}

void mtxTransformPoint(double* x, double* y, double* z) {
    mtxTransformPointOn(&current, x, y, z);
}

/* Two doubles in one register: two of a vector's components divided by
 * its length in one instruction, each rounded as its own division is. */
typedef double VecPair __attribute__((vector_size(16)));

void vecNormalize(const double* src, double* dst) {
    const double length = std::sqrt(src[0] * src[0] + src[1] * src[1] + src[2] * src[2]);
    if (length == 0.0) {
        return;
    }
    const VecPair xy = {src[0], src[1]};
    const VecPair lengths = {length, length};
    const VecPair unitXY = xy / lengths;
    const double unitZ = src[2] / length;
    dst[0] = unitXY[0];
    dst[1] = unitXY[1];
    dst[2] = unitZ;
}

void vecCross(const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
