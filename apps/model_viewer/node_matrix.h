// SPDX-License-Identifier: MIT
/*
 * node_matrix.h: the 4 x 4 matrices of assimp's node transforms in double,
 * column-major, as the loader places meshes and the animation poses them:
 * composed in double so that deep hierarchies lose nothing before the one
 * rounding to float. Relies on assimp's matrix type.
 */
#ifndef MODEL_VIEWER_NODE_MATRIX_H
#define MODEL_VIEWER_NODE_MATRIX_H

#include <assimp/matrix4x4.h>

#include <array>

using NodeMatrix = std::array<double, 16>;

constexpr NodeMatrix kIdentityMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

inline NodeMatrix fromAssimp(const aiMatrix4x4& m) {
    /* aiMatrix4x4 is row-major: a1..a4 is the first row. */
    return {m.a1, m.b1, m.c1, m.d1, m.a2, m.b2, m.c2, m.d2,
            m.a3, m.b3, m.c3, m.d3, m.a4, m.b4, m.c4, m.d4};
}

inline NodeMatrix multiply(const NodeMatrix& a, const NodeMatrix& b) {
    NodeMatrix r{};
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += a[k * 4 + row] * b[c * 4 + k];
            }
            r[c * 4 + row] = sum;
        }
    }
    return r;
}

#endif
