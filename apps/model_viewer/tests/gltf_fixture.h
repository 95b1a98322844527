// SPDX-License-Identifier: MIT
/*
 * gltf_fixture.h: small glTF 2.0 files written by the tests: meshes with
 * positions, normals and texture coordinates in one embedded buffer, each
 * with a material given as its JSON text, and optional extra top-level
 * JSON (textures, images, cameras, animations).
 */
#ifndef TESTS_MODEL_VIEWER_GLTF_FIXTURE_H
#define TESTS_MODEL_VIEWER_GLTF_FIXTURE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Holds one mesh in the flat arrays that gltfText copies into the buffer. The vertex count is
// taken from positions alone, so normals must hold as many floats as positions, and texcoords two
// floats for each vertex.
struct GltfMesh {
    std::vector<float> positions; /* x, y, z per vertex */
    std::vector<float> normals;
    std::vector<float> texcoords;
    std::vector<std::uint32_t> indices;
    // Pasted unchanged into the materials array, so it must be a complete JSON object. The default
    // gives the mesh an empty material, which glTF fills with its own defaults.
    std::string material = "{}"; /* a glTF material object */
    /* morph targets: position offsets, x, y, z per vertex, and where
     * given, each target's normal offsets */
    std::vector<std::vector<float>> targets;
    // Matched to targets by position and may be shorter: with two targets and one entry here, only
    // the first target gets a NORMAL attribute.
    std::vector<std::vector<float>> targetNormals;
    /* the node's translation */
    float at[3] = {0, 0, 0};
};

// Packs three bytes at a time into a 24-bit number and emits it as four 6-bit digits, with '=' in
// place of digits that have no input byte. The two bytes "Ma" make 0x4D6100, which splits into 19,
// 22 and 4 and gives "TWE="; empty input gives an empty string.
inline std::string base64Of(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to uint8_t comes first because char may be signed: a byte of 0x80 or more would
        // otherwise sign-extend and set bits above its own eight.
        unsigned v = unsigned(std::uint8_t(bytes[i])) << 16;
        v |= i + 1 < bytes.size() ? unsigned(std::uint8_t(bytes[i + 1])) << 8 : 0u;
        v |= i + 2 < bytes.size() ? unsigned(std::uint8_t(bytes[i + 2])) : 0u;
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[v >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    }
    return out;
}

/* The unit square in z = 0 facing +z, texture coordinates (0,0) at its
 * top left as glTF counts them. */
inline GltfMesh gltfSquare(float side = 1.0f) {
    GltfMesh m;
    const float h = side / 2;
    m.positions = {-h, -h, 0, h, -h, 0, h, h, 0, -h, h, 0};
    m.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    // Vertex 0 is the bottom left corner, so it gets v = 1; v grows downwards while y grows
    // upwards.
    m.texcoords = {0, 1, 1, 1, 1, 0, 0, 0};
    // Both triangles run counterclockwise seen from +z, which glTF takes as the front, in
    // agreement with the normals.
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

/* A sphere of radius 1 about the origin. */
inline GltfMesh gltfSphere(int rings = 32, int segments = 64) {
    // Builds a grid of (rings + 1) * (segments + 1) vertices, 33 * 65 = 2145 by default, from the
    // pole at y = 1 down to y = -1. Both arguments must be at least 1, since each is a divisor.
    GltfMesh m;
    const double pi = 3.14159265358979323846;
    for (int r = 0; r <= rings; ++r) {
        const double theta = pi * r / rings;
        // The loop includes s == segments, which repeats the position of s == 0 with u = 1 instead
        // of 0. Without that extra column the last strip would run its texture backwards from near
        // 1 to 0.
        for (int s = 0; s <= segments; ++s) {
            const double phi = 2 * pi * s / segments;
            const float p[3] = {float(std::sin(theta) * std::cos(phi)), float(std::cos(theta)),
                                float(std::sin(theta) * std::sin(phi))};
            m.positions.insert(m.positions.end(), p, p + 3);
            // On a unit sphere about the origin the position is also the outward unit normal.
            m.normals.insert(m.normals.end(), p, p + 3);
            m.texcoords.insert(m.texcoords.end(), {float(s) / segments, float(r) / rings});
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // The corners of one grid cell: b is the next vertex along the ring, c and d lie one
            // ring below. With 64 segments, r = 1 and s = 2 give a = 67, b = 68, c = 132, d = 133.
            const std::uint32_t a = std::uint32_t(r * (segments + 1) + s), b = a + 1,
                                c = a + std::uint32_t(segments + 1), d = c + 1;
            // This order is counterclockwise seen from outside. In the first and last rings one
            // triangle of each cell collapses, because two of its corners meet at the pole.
            m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
        }
    }
    return m;
}

/* The glTF text of these meshes, one node each; `extra` is more top-level
 * members (",\"images\":[...]" and the like), `nodesExtra` more nodes
 * after the meshes' own. Each list of `scalars` becomes an accessor of
 * floats (with its bounds, as animation times need), and then each list
 * of `vectors` an accessor of VEC3 or VEC4 (its first member says which),
 * which `extra` names as @0, @1, ... in that order. */
inline std::string gltfText(const std::vector<GltfMesh>& meshes, std::string extra = "",
                            const std::string& nodesExtra = "",
                            const std::vector<std::vector<float>>& scalars = {},
                            const std::vector<std::pair<int, std::vector<float>>>& vectors = {}) {
    // Apart from the raw bytes in buffer, these collect comma-separated JSON items without their
    // brackets, which are added in the final return.
    std::string buffer, views, accessors, nodes, meshesText, materials;
    int index = 0;
    // Appends one block of data with a buffer view and an accessor of its own, and returns the
    // accessor's index. Views and accessors grow together, so one counter numbers both.
    const auto add = [&](const void* data, std::size_t bytes, std::size_t count, const char* type,
                         int component, const std::string& bounds) {
        // Padding has to come before the offset is recorded below, so that byteOffset is a
        // multiple of 4, as 4-byte components need.
        while (buffer.size() % 4 != 0) {
            buffer += '\0';
        }
        views += std::string(views.empty() ? "" : ",") +
                 "{\"buffer\":0,\"byteOffset\":" + std::to_string(buffer.size()) +
                 ",\"byteLength\":" + std::to_string(bytes) + "}";
        accessors +=
            std::string(accessors.empty() ? "" : ",") + "{\"bufferView\":" + std::to_string(index) +
            ",\"componentType\":" + std::to_string(component) +
            ",\"count\":" + std::to_string(count) + ",\"type\":\"" + type + "\"" + bounds + "}";
        buffer.append(static_cast<const char*>(data), bytes);
        return index++;
    };
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const GltfMesh& m = meshes[i];
        const std::size_t n = m.positions.size() / 3;
        // The extremes start inverted so that the first vertex replaces them. glTF requires min
        // and max on POSITION accessors.
        float low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
        for (std::size_t v = 0; v < n; ++v) {
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], m.positions[3 * v + std::size_t(c)]);
                high[c] = std::max(high[c], m.positions[3 * v + std::size_t(c)]);
            }
        }
        const auto list = [](const float v[3]) {
            return "[" + std::to_string(v[0]) + "," + std::to_string(v[1]) + "," +
                   std::to_string(v[2]) + "]";
        };
        const int p = add(m.positions.data(), m.positions.size() * 4, n, "VEC3", 5126,
                          ",\"min\":" + list(low) + ",\"max\":" + list(high));
        const int nn = add(m.normals.data(), m.normals.size() * 4, n, "VEC3", 5126, "");
        const int t = add(m.texcoords.data(), m.texcoords.size() * 4, n, "VEC2", 5126, "");
        // The count here is the number of indices, not of vertices: the square has 4 vertices but
        // 6 indices.
        const int e =
            add(m.indices.data(), m.indices.size() * 4, m.indices.size(), "SCALAR", 5125, "");
        const std::string comma = i == 0 ? "" : ",";
        std::string targets, weights;
        for (std::size_t k = 0; k < m.targets.size(); ++k) {
            const int d = add(m.targets[k].data(), m.targets[k].size() * 4, n, "VEC3", 5126, "");
            targets += std::string(k == 0 ? "" : ",") + "{\"POSITION\":" + std::to_string(d);
            if (k < m.targetNormals.size()) {
                const int dn = add(m.targetNormals[k].data(), m.targetNormals[k].size() * 4, n,
                                   "VEC3", 5126, "");
                targets += ",\"NORMAL\":" + std::to_string(dn);
            }
            targets += "}";
            // One weight of 0 for each target, so the mesh starts in its undeformed shape.
            weights += std::string(k == 0 ? "" : ",") + "0";
        }
        // Each mesh adds exactly one material and one node, so i serves as mesh, material and node
        // index alike. The targets and weights members are left out when there are no targets, as
        // glTF does not allow empty arrays.
        meshesText += comma +
                      "{\"primitives\":[{\"attributes\":{\"POSITION\":" + std::to_string(p) +
                      ",\"NORMAL\":" + std::to_string(nn) + ",\"TEXCOORD_0\":" + std::to_string(t) +
                      "},\"indices\":" + std::to_string(e) + ",\"material\":" + std::to_string(i) +
                      (targets.empty() ? "" : ",\"targets\":[" + targets + "]") + "}]" +
                      (weights.empty() ? "" : ",\"weights\":[" + weights + "]") + "}";
        materials += comma + m.material;
        nodes += comma + "{\"mesh\":" + std::to_string(i) + ",\"translation\":" + list(m.at) + "}";
    }
    // These accessors follow those of all the meshes. After one mesh without targets, which takes
    // 0 to 3, the first list becomes accessor 4 and @0 in extra turns into 4.
    for (std::size_t k = 0; k < scalars.size() + vectors.size(); ++k) {
        int a = 0;
        if (k < scalars.size()) {
            // Both iterators are dereferenced below, so each scalar list needs at least one value.
            const auto [low, high] = std::minmax_element(scalars[k].begin(), scalars[k].end());
            a = add(
                scalars[k].data(), scalars[k].size() * 4, scalars[k].size(), "SCALAR", 5126,
                ",\"min\":[" + std::to_string(*low) + "],\"max\":[" + std::to_string(*high) + "]");
        } else {
            // The width must be 3 or 4 and divide the number of values: 8 values of width 4 make
            // an accessor with a count of 2.
            const auto& [width, values] = vectors[k - scalars.size()];
            a = add(values.data(), values.size() * 4, values.size() / std::size_t(width),
                    width == 3 ? "VEC3" : "VEC4", 5126, "");
        }
        const std::string name = "@" + std::to_string(k);
        // Replaces every occurrence, so several samplers can share one accessor. The search can
        // restart from the beginning because the digits put in contain no '@'.
        for (std::size_t at = extra.find(name); at != std::string::npos; at = extra.find(name)) {
            extra.replace(at, name.size(), std::to_string(a));
        }
    }
    // Only the meshes' nodes become scene roots. Nodes from nodesExtra are numbered from
    // meshes.size() onwards and are not listed here.
    std::string sceneNodes;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        sceneNodes += (i == 0 ? "" : ",") + std::to_string(i);
    }
    // nodesExtra and extra are joined on directly, so each must bring its own leading comma when
    // it follows other items. The buffer's byteLength counts the raw bytes, not the longer base64
    // text.
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[" + sceneNodes +
           "]}],\"nodes\":[" + nodes + nodesExtra + "],\"meshes\":[" + meshesText +
           "],\"materials\":[" + materials +
           "],\"buffers\":[{\"byteLength\":" + std::to_string(buffer.size()) +
           ",\"uri\":\"data:application/octet-stream;base64," + base64Of(buffer) +
           "\"}],\"bufferViews\":[" + views + "],\"accessors\":[" + accessors + "]" + extra + "}";
}

#endif
