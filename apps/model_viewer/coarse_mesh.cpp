// SPDX-License-Identifier: MIT
/*
 * coarse_mesh.cpp: vertex clustering (see coarse_mesh.h).
 *
 * The grid has kGridSide cells along the box's longest side and as many of
 * the same size along the others, which gives a closed surface a few
 * hundred thousand coarse triangles whatever its own count: cheap to draw
 * in software and still the model's shape and silhouette while it turns.
 */
#include "coarse_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double kGridSide = 160.0;
/* Kept only when at least this many times smaller than the mesh. */
constexpr std::size_t kLeastReduction = 4;

using Triangle = std::array<std::uint32_t, 3>;

/* The same triangle, winding kept, starting at its smallest index: equal
 * triangles become equal arrays. */
Triangle canonical(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (b < a && b < c) {
        return {b, c, a};
    }
    if (c < a && c < b) {
        return {c, a, b};
    }
    return {a, b, c};
}

}  // namespace

std::vector<std::uint32_t> coarseTriangles(const float* positions, const double box[6],
                                           const std::uint32_t* indices,
                                           std::size_t triangleCount) {
    if (triangleCount < kCoarseFromTriangles) {
        return {};
    }
    double longest = 0.0;
    for (int r = 0; r < 3; ++r) {
        longest = std::max(longest, box[2 * r + 1] - box[2 * r]);
    }
    if (!(longest > 0.0) || !std::isfinite(longest)) {
        return {};
    }
    const double cell = longest / kGridSide;
    std::size_t side[3];
    for (int r = 0; r < 3; ++r) {
        side[r] = std::size_t((box[2 * r + 1] - box[2 * r]) / cell) + 1;
    }
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> representative(side[0] * side[1] * side[2], kNone);
    auto representativeOf = [&](std::uint32_t v) {
        const float* p = positions + 3 * std::size_t(v);
        std::size_t at[3];
        for (int r = 0; r < 3; ++r) {
            at[r] = std::min(side[r] - 1, std::size_t((double(p[r]) - box[2 * r]) / cell));
        }
        std::uint32_t& slot = representative[(at[2] * side[1] + at[1]) * side[0] + at[0]];
        if (slot == kNone) {
            slot = v;
        }
        return slot;
    };
    std::vector<Triangle> kept;
    for (std::size_t t = 0; t < triangleCount; ++t) {
        const std::uint32_t a = representativeOf(indices[3 * t]);
        const std::uint32_t b = representativeOf(indices[3 * t + 1]);
        const std::uint32_t c = representativeOf(indices[3 * t + 2]);
        if (a != b && b != c && a != c) {
            kept.push_back(canonical(a, b, c));
        }
    }
    std::vector<std::uint32_t>().swap(representative); /* freed: {} would keep it */
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    if (kept.size() * kLeastReduction > triangleCount) {
        return {};
    }
    std::vector<std::uint32_t> coarse;
    coarse.reserve(kept.size() * 3);
    for (const Triangle& triangle : kept) {
        coarse.insert(coarse.end(), triangle.begin(), triangle.end());
    }
    return coarse;
}
