// SPDX-License-Identifier: MIT
/*
 * ray_reference.h: the nearest hit of a ray with a model found by testing
 * every triangle: what the viewer's hierarchy must agree with.
 */
#ifndef TESTS_MODEL_VIEWER_RAY_REFERENCE_H
#define TESTS_MODEL_VIEWER_RAY_REFERENCE_H

#include <limits>

#include "model.h"

/* The nearest hit by testing every triangle, in the same arithmetic. */
inline bool bruteForceHit(const Model& model, const double origin[3], const double dir[3],
                          double* distance) {
    bool found = false;
    *distance = std::numeric_limits<double>::infinity();
    for (std::size_t t = 0; t < model.triangleCount(); ++t) {
        double c[3][3];
        for (int k = 0; k < 3; ++k) {
            for (int r = 0; r < 3; ++r) {
                c[k][r] = model.positions[3 * model.indices[3 * t + k] + r];
            }
        }
        double e1[3], e2[3], s[3];
        for (int r = 0; r < 3; ++r) {
            e1[r] = c[1][r] - c[0][r];
            e2[r] = c[2][r] - c[0][r];
            s[r] = origin[r] - c[0][r];
        }
        const double p[3] = {dir[1] * e2[2] - dir[2] * e2[1], dir[2] * e2[0] - dir[0] * e2[2],
                             dir[0] * e2[1] - dir[1] * e2[0]};
        const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
        if (det == 0.0) {
            continue;
        }
        const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
        const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                             s[0] * e1[1] - s[1] * e1[0]};
        const double v = (dir[0] * q[0] + dir[1] * q[1] + dir[2] * q[2]) / det;
        const double d = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
        if (u >= 0 && v >= 0 && u + v <= 1 && d > 0 && d < *distance) {
            *distance = d;
            found = true;
        }
    }
    return found;
}

#endif
