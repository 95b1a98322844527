// SPDX-License-Identifier: MIT
/*
 * numeric.h: the small numeric helpers the camera library's files share:
 * the degree constants, dot and cross products, magnitudes, lengths and
 * unit vectors that cannot over- or underflow, and the finite checks.
 *
 * Relies on <cmath> only. Each helper does its arithmetic in the order the
 * library's results were measured with (a dot product summed left to right,
 * a unit vector divided by its largest component, then by its length), so
 * that a file moved onto it gives the same bits.
 */
#ifndef CAMERA_NUMERIC_H
#define CAMERA_NUMERIC_H

#include <cmath>

/* Degrees and radians, to the precision of a double. */
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

inline double camDot3(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline void camCross3(const double a[3], const double b[3], double out[3]) {
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

/* Clearing the sign bit: a comparison would branch on signs, which steps
 * back and forth make unpredictable. */
inline double camMagnitude(double x) {
    return std::fabs(x);
}

inline double camLarger(double a, double b) {
    return a > b ? a : b;
}

inline double camLargest3(const double* v) {
    return camLarger(camLarger(camMagnitude(v[0]), camMagnitude(v[1])), camMagnitude(v[2]));
}

/* The length of v, scaled by its largest component first so that the
 * squares can neither overflow nor underflow; 0 for a zero vector. */
inline double camScaledLength3(const double v[3]) {
    const double largest = camLargest3(v);
    if (largest == 0.0) {
        return 0.0;
    }
    const double s[3] = {v[0] / largest, v[1] / largest, v[2] / largest};
    return largest * std::sqrt(camDot3(s, s));
}

/* v at unit length, scaled by its largest component first; false when v
 * is zero or not finite (out is then the zero vector), or when its length
 * is not one to the rounding of a normalization (out is then not to be
 * used). */
inline bool camScaledUnit3(const double v[3], double out[3]) {
    const double largest = camLargest3(v);
    if (!(largest > 0.0) || !std::isfinite(largest)) {
        out[0] = 0.0;
        out[1] = 0.0;
        out[2] = 0.0;
        return false;
    }
    const double s[3] = {v[0] / largest, v[1] / largest, v[2] / largest};
    const double length = std::sqrt(camDot3(s, s));
    out[0] = s[0] / length;
    out[1] = s[1] / length;
    out[2] = s[2] / length;
    return std::fabs(camDot3(out, out) - 1.0) <= 1e-12;
}

/* x - x is +0 for a finite x and NaN for an infinite or undefined one, and
 * a NaN carries through a sum: one comparison covers many values. */
inline double camZeroIfFinite3(const double* v) {
    return (v[0] - v[0]) + (v[1] - v[1]) + (v[2] - v[2]);
}

/* Every one of `count` values is finite. */
inline bool camAllFinite(const double* values, int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        sum += values[i] - values[i];
    }
    return sum == 0.0;
}

#endif
