// SPDX-License-Identifier: MIT
/*
 * drawable.h: what a renderer does with a view, worked out here on its own
 * for the camera library's tests and its fuzz target, so that both judge
 * the promises of camera.h the same way: gluLookAt's arithmetic on the look
 * (differences, squares and square roots in double, with up normalised as
 * its reference page writes it, and with the side vector normalised
 * instead), the depth range glOrtho and glFrustum take, and whether a
 * projection matrix is invertible in its own type and maps the depths
 * between near and far into its clip range.
 *
 * Header-only, on camera.h and the C++ standard library. Each judge gives
 * null when the view passes and otherwise what fails.
 */
#ifndef TESTS_CAMERA_DRAWABLE_H
#define TESTS_CAMERA_DRAWABLE_H

#include <cfloat>
#include <cmath>

#include "camera/camera.h"

namespace drawable {

inline double dot3(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline void cross3(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

/* v / |v|, |v| as the square root of the sum of squares; false when that
 * sum is not a finite normal number (it overflowed, underflowed or is 0),
 * where the division would give zeros, infinities or NaN. */
inline bool normalised(const double v[3], double out[3]) {
    const double squares = dot3(v, v);
    if (!(squares >= DBL_MIN && squares <= DBL_MAX)) {
        return false;
    }
    const double length = std::sqrt(squares);
    for (int i = 0; i < 3; ++i) {
        out[i] = v[i] / length;
    }
    return true;
}

/* Rows of unit length, each square to the others within `slack`: a
 * rotation, so the modelview is not singular. With up as near the line of
 * sight as a sound look lets it be (2^-40 of their sizes), the side vector
 * keeps 13 bits of its direction, so its row is square to the others only
 * to about 2^-13. */
inline bool isRotation(const double s[3], const double u[3], const double f[3], double slack) {
    const double* rows[3] = {s, u, f};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double expected = i == j ? 1.0 : 0.0;
            if (!(std::fabs(dot3(rows[i], rows[j]) - expected) <= slack)) {
                return false;
            }
        }
    }
    return true;
}

/* gluLookAt's arithmetic on a look, in double: F = center - eye, f = F / |F|,
 * and either up' = up / |up|, s = f x up', u = (s / |s|) x f (the reference
 * page's order), or s = f x up, s' = s / |s|, u = s' x f (up never
 * normalised). Every difference, square and root must stay finite and no
 * length may vanish, and both orders must give a rotation within 2^-10. */
inline const char* whyLookAtFails(const double eye[3], const double center[3], const double up[3]) {
    const double sight[3] = {center[0] - eye[0], center[1] - eye[1], center[2] - eye[2]};
    double f[3];
    if (!normalised(sight, f)) {
        return "gluLookAt: |center - eye| is not a finite, non-zero length";
    }
    double unitUp[3];
    if (!normalised(up, unitUp)) {
        return "gluLookAt: |up| is not a finite, non-zero length";
    }
    const double* ups[2] = {unitUp, up};
    for (const double* upUsed : ups) {
        double side[3];
        cross3(f, upUsed, side);
        double s[3];
        if (!normalised(side, s)) {
            return "gluLookAt: the side vector is zero or not finite";
        }
        double trueUp[3];
        cross3(s, f, trueUp);
        const double back[3] = {-f[0], -f[1], -f[2]};
        if (!isRotation(s, trueUp, back, 0x1p-10)) {
            return "gluLookAt: the modelview's rows are not a rotation";
        }
    }
    return nullptr;
}

/* Near resolvably below far, whatever their signs (glOrtho refuses near
 * equal to far): by 2^-44 of the larger magnitude, a margin of 16 on the
 * 2^-40 camera.h gives, so that this judge's own rounding is not taken for
 * a fault. */
inline bool depthIsApart(double zNear, double zFar) {
    const double range = zFar - zNear;
    return range >= DBL_MIN && range <= DBL_MAX &&
           range >= std::fmax(std::fabs(zNear), std::fabs(zFar)) * 0x1p-44;
}

/* The clip-space depth of the view-space point at `distance` in front of
 * the eye, as a renderer using m would compute it in m's own type: z / w of
 * m times (0, 0, -distance, 1). In perspective w is the distance; the
 * division is done first, so a distance beyond the type's range gives the
 * limit. */
template <typename Real>
Real depthAt(const Real m[16], bool perspective, double distance) {
    const Real d = static_cast<Real>(distance);
    if (perspective) {
        return -m[10] + m[14] / d;
    }
    return -m[10] * d + m[14];
}

/* Whether a projection matrix for a record's window and depth range,
 * projection and clip convention is one a renderer can use in its own type
 * (Real): finite; of glFrustum's or glOrtho's form; invertible, every entry
 * of its inverse finite in Real; near and far mapped to the ends of the clip
 * range (within 2^-10 of the range), the far plane toward 0 with the
 * infinite one; and the center, at `centerDistance` in front of the eye,
 * mapped inside the range when it lies between near and far. */
template <typename Real>
const char* whyProjectionFails(const Real m[16], bool perspective, int clip, double zNear,
                               double zFar, double centerDistance) {
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(m[i])) {
            return "projection: an entry is not finite";
        }
    }
    const int zeros[] = {1, 2, 3, 4, 6, 7};
    for (int i : zeros) {
        if (m[i] != 0) {
            return "projection: not of glFrustum's or glOrtho's form";
        }
    }
    Real inverse[6];
    if (perspective) {
        if (m[11] != -1 || m[12] != 0 || m[13] != 0 || m[15] != 0) {
            return "projection: not of glFrustum's form";
        }
        const Real entries[6] = {1 / m[0],    m[8] / m[0], 1 / m[5],
                                 m[9] / m[5], 1 / m[14],   m[10] / m[14]};
        for (int i = 0; i < 6; ++i) {
            inverse[i] = entries[i];
        }
    } else {
        if (m[8] != 0 || m[9] != 0 || m[11] != 0 || m[15] != 1) {
            return "projection: not of glOrtho's form";
        }
        const Real entries[6] = {1 / m[0],     m[12] / m[0], 1 / m[5],
                                 m[13] / m[5], 1 / m[10],    m[14] / m[10]};
        for (int i = 0; i < 6; ++i) {
            inverse[i] = entries[i];
        }
    }
    for (Real entry : inverse) {
        if (!std::isfinite(entry)) {
            return "projection: not invertible in its own type";
        }
    }
    double nearEnd = -1.0;
    double farEnd = 1.0;
    if (clip == CAM_CLIP_ZERO_TO_ONE) {
        nearEnd = 0.0;
    } else if (clip == CAM_CLIP_REVERSED_Z || clip == CAM_CLIP_REVERSED_Z_INFINITE) {
        nearEnd = 1.0;
        farEnd = 0.0;
    }
    const double slack = 0x1p-10;
    const double atNear = depthAt(m, perspective, zNear);
    const double atFar = depthAt(m, perspective, zFar);
    if (!(std::fabs(atNear - nearEnd) <= slack)) {
        return "projection: the near plane is not at its end of the depth range";
    }
    if (clip == CAM_CLIP_REVERSED_Z_INFINITE && perspective) {
        if (!(atFar >= -slack && atFar < atNear)) {
            return "projection: the far plane is not between the near plane and 0";
        }
    } else if (!(std::fabs(atFar - farEnd) <= slack)) {
        return "projection: the far plane is not at its end of the depth range";
    }
    if (centerDistance >= zNear && centerDistance <= zFar) {
        const double atCenter = depthAt(m, perspective, centerDistance);
        const double low = std::fmin(nearEnd, farEnd) - slack;
        const double high = std::fmax(nearEnd, farEnd) + slack;
        if (!(atCenter >= low && atCenter <= high)) {
            return "projection: the center is outside the depth range";
        }
    }
    return nullptr;
}

}  // namespace drawable

#endif
