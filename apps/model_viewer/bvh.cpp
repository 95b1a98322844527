// SPDX-License-Identifier: MIT
/*
 * bvh.cpp: building the hierarchy by median splits and walking it.
 *
 * A median split along the longest axis of the triangles' centroids keeps the
 * tree balanced (depth about log2 of the triangle count), so the recursive
 * build cannot run deep on any input. Each box is widened by a few float
 * steps so that a triangle lying in a box face is never lost to the rounding
 * of the float slab test.
 */
#include "bvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::uint32_t kLeafSize = 4;
/* Depth bound of the balanced tree for 2^32 triangles, with room to spare. */
constexpr int kMaxDepth = 64;

float widenDown(float v, float extent) {
    return v - (std::fabs(v) + extent) * 0x1p-20f;
}
float widenUp(float v, float extent) {
    return v + (std::fabs(v) + extent) * 0x1p-20f;
}

/* Moeller-Trumbore in double: the distance and the hit point, or false.
 * a, b, c: the corners. */
bool hitTriangle(const float* a, const float* b, const float* c, const double origin[3],
                 const double dir[3], double maxDistance, double* distance, double point[3]) {
    double e1[3], e2[3], s[3];
    for (int r = 0; r < 3; ++r) {
        e1[r] = double(b[r]) - double(a[r]);
        e2[r] = double(c[r]) - double(a[r]);
        s[r] = origin[r] - double(a[r]);
    }
    const double p[3] = {dir[1] * e2[2] - dir[2] * e2[1], dir[2] * e2[0] - dir[0] * e2[2],
                         dir[0] * e2[1] - dir[1] * e2[0]};
    const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    if (det == 0.0 || !std::isfinite(det)) {
        return false;
    }
    const double inv = 1.0 / det;
    const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) * inv;
    if (u < 0.0 || u > 1.0) {
        return false;
    }
    const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                         s[0] * e1[1] - s[1] * e1[0]};
    const double v = (dir[0] * q[0] + dir[1] * q[1] + dir[2] * q[2]) * inv;
    if (v < 0.0 || u + v > 1.0) {
        return false;
    }
    const double t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) * inv;
    if (!(t > 0.0) || !(t < maxDistance)) {
        return false;
    }
    *distance = t;
    for (int r = 0; r < 3; ++r) {
        point[r] = double(a[r]) + u * e1[r] + v * e2[r];
    }
    return true;
}

}  // namespace

void Bvh::build(const float* positions, const std::uint32_t* indices, std::size_t triangleCount) {
    nodes_.clear();
    positions_ = positions;
    indices_ = indices;
    triangleIds_.resize(triangleCount);
    if (triangleCount == 0) {
        return;
    }
    /* The items are partitioned in place, contiguous, so that each level of
     * the build streams through memory instead of chasing indices. */
    std::vector<Item> items(triangleCount);
    for (std::size_t t = 0; t < triangleCount; ++t) {
        Item& item = items[t];
        item.id = std::uint32_t(t);
        for (int r = 0; r < 3; ++r) {
            const float a = positions[3 * std::size_t(indices[3 * t]) + r];
            const float b = positions[3 * std::size_t(indices[3 * t + 1]) + r];
            const float c = positions[3 * std::size_t(indices[3 * t + 2]) + r];
            item.lo[r] = std::min({a, b, c});
            item.hi[r] = std::max({a, b, c});
            item.centroid[r] = (a + b + c) / 3.0f;
        }
    }
    nodes_.reserve(2 * triangleCount / kLeafSize + 2);
    buildNode(0, std::uint32_t(triangleCount), items);
    /* The leaves' triangles, in the order the leaves list them. */
    for (std::size_t i = 0; i < triangleCount; ++i) {
        triangleIds_[i] = items[i].id;
    }
}

std::uint32_t Bvh::buildNode(std::uint32_t first, std::uint32_t count, std::vector<Item>& items) {
    const std::uint32_t index = std::uint32_t(nodes_.size());
    nodes_.push_back(Node{});
    float lo[3], hi[3], clo[3], chi[3];
    for (int r = 0; r < 3; ++r) {
        lo[r] = clo[r] = std::numeric_limits<float>::infinity();
        hi[r] = chi[r] = -std::numeric_limits<float>::infinity();
    }
    for (std::uint32_t i = first; i < first + count; ++i) {
        const Item& item = items[i];
        for (int r = 0; r < 3; ++r) {
            lo[r] = std::min(lo[r], item.lo[r]);
            hi[r] = std::max(hi[r], item.hi[r]);
            clo[r] = std::min(clo[r], item.centroid[r]);
            chi[r] = std::max(chi[r], item.centroid[r]);
        }
    }
    Node& node = nodes_[index];
    for (int r = 0; r < 3; ++r) {
        node.lo[r] = widenDown(lo[r], hi[r] - lo[r]);
        node.hi[r] = widenUp(hi[r], hi[r] - lo[r]);
    }
    if (count <= kLeafSize) {
        node.first = first;
        node.count = count;
        return index;
    }
    int axis = 0;
    for (int r = 1; r < 3; ++r) {
        if (chi[r] - clo[r] > chi[axis] - clo[axis]) {
            axis = r;
        }
    }
    const std::uint32_t half = count / 2;
    std::nth_element(
        items.begin() + first, items.begin() + first + half, items.begin() + first + count,
        [axis](const Item& a, const Item& b) { return a.centroid[axis] < b.centroid[axis]; });
    buildNode(first, half, items);
    const std::uint32_t second = buildNode(first + half, count - half, items);
    nodes_[index].first = second;
    nodes_[index].count = 0;
    return index;
}

bool Bvh::nearestHit(const double origin[3], const double direction[3], RayHit* hit,
                     double maxDistance) const {
    if (nodes_.empty()) {
        return false;
    }
    float o[3], inv[3];
    for (int r = 0; r < 3; ++r) {
        o[r] = float(origin[r]);
        /* A zero component gets a huge finite inverse instead of an infinite
         * one, so that the slab products never form 0 * inf. */
        inv[r] = std::fabs(direction[r]) > 1e-30 ? float(1.0 / direction[r])
                                                 : std::copysign(1e30f, float(direction[r]));
    }
    auto enter = [&o, &inv](const Node& n, float limit, float* near) {
        float t0 = 0.0f, t1 = limit;
        for (int r = 0; r < 3; ++r) {
            float a = (n.lo[r] - o[r]) * inv[r];
            float b = (n.hi[r] - o[r]) * inv[r];
            if (a > b) {
                std::swap(a, b);
            }
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
        }
        *near = t0;
        return t0 <= t1;
    };
    double best = maxDistance;
    float bestFloat =
        maxDistance < double(std::numeric_limits<float>::max())
            ? std::nextafter(float(maxDistance), std::numeric_limits<float>::infinity())
            : std::numeric_limits<float>::infinity();
    bool found = false;
    std::uint32_t stack[kMaxDepth * 2];
    int top = 0;
    float near = 0.0f;
    if (!enter(nodes_[0], bestFloat, &near)) {
        return false;
    }
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes_[stack[--top]];
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                double t = 0.0, p[3];
                const std::uint32_t* corner = indices_ + 3 * std::size_t(triangleIds_[i]);
                if (hitTriangle(positions_ + 3 * std::size_t(corner[0]),
                                positions_ + 3 * std::size_t(corner[1]),
                                positions_ + 3 * std::size_t(corner[2]), origin, direction, best,
                                &t, p)) {
                    best = t;
                    /* Rounded up, so a box at the hit's own distance is still entered. */
                    bestFloat = std::nextafter(float(t), std::numeric_limits<float>::infinity());
                    hit->distance = t;
                    std::copy_n(p, 3, hit->point);
                    hit->triangle = triangleIds_[i];
                    found = true;
                }
            }
            continue;
        }
        const std::uint32_t a = std::uint32_t(&node - nodes_.data()) + 1, b = node.first;
        float nearA = 0.0f, nearB = 0.0f;
        const bool inA = enter(nodes_[a], bestFloat, &nearA);
        const bool inB = enter(nodes_[b], bestFloat, &nearB);
        /* The nearer child goes on top, to be walked first. */
        if (inA && inB) {
            stack[top++] = nearA < nearB ? b : a;
            stack[top++] = nearA < nearB ? a : b;
        } else if (inA) {
            stack[top++] = a;
        } else if (inB) {
            stack[top++] = b;
        }
    }
    return found;
}
