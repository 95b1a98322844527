// SPDX-License-Identifier: MIT
/*
 * bvh.h: a bounding-volume hierarchy over a triangle mesh, for picking.
 *
 * Built once over the model's buffers, which it reads but does not copy:
 * they must outlive it, unchanged. It holds 32 bytes a node (about one node
 * per two triangles) and 4 bytes a triangle, about 20 bytes a triangle in
 * all, and while it is built 40 bytes a triangle more. A query walks the
 * nearer child first and stops at boxes farther than the nearest hit found
 * so far. Boxes are tested in float, triangles in double. No allocation per
 * query.
 */
#ifndef MODEL_VIEWER_BVH_H
#define MODEL_VIEWER_BVH_H

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

struct RayHit {
    double distance = 0.0;       /* along the ray, in units of its direction's length */
    double point[3] = {0, 0, 0}; /* on the triangle, from its corners and the barycentrics */
    std::uint32_t triangle = 0;  /* index of the triangle in the model's index buffer / 3 */
};

class Bvh {
public:
    /* positions: x, y, z per vertex; indices: three per triangle. Both are
     * read again by every query. */
    void build(const float* positions, const std::uint32_t* indices, std::size_t triangleCount);

    /* The nearest hit of the ray origin + t * direction with 0 < t <
     * maxDistance, or false. */
    bool nearestHit(const double origin[3], const double direction[3], RayHit* hit,
                    double maxDistance = std::numeric_limits<double>::infinity()) const;

    std::size_t triangleCount() const {
        return triangleIds_.size();
    }

private:
    struct Node {
        float lo[3];
        float hi[3];
        std::uint32_t first; /* leaf: first triangle; inner: index of the second child */
        std::uint32_t count; /* leaf: triangles in it; inner: 0 (first child follows) */
    };

    /* A triangle while the tree is built: its box, its centroid, its index. */
    struct Item {
        float lo[3];
        float hi[3];
        float centroid[3];
        std::uint32_t id;
    };

    std::uint32_t buildNode(std::uint32_t first, std::uint32_t count, std::vector<Item>& items);

    std::vector<Node> nodes_;
    const float* positions_ = nullptr;
    const std::uint32_t* indices_ = nullptr;
    std::vector<std::uint32_t> triangleIds_; /* the model's triangle index, in leaf order */
};

#endif
