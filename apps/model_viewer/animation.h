// SPDX-License-Identifier: MIT
/*
 * animation.h: a model file's animations, and the pose of its meshes at any
 * time of one of them: node motion (translation, rotation, scale keys),
 * skinning by bones, and morph targets with their weights' keys.
 *
 * Built from assimp's scene while it is read, keeping copies of what the
 * poses need (the node tree, the channels, each placed mesh's own vertices,
 * bones and targets); posing needs no scene. Poses are computed on the
 * processor, in double, and written as world positions and normals over
 * the model's own buffers: the renderer uploads them. Relies on assimp's
 * scene and animation types.
 */
#ifndef MODEL_VIEWER_ANIMATION_H
#define MODEL_VIEWER_ANIMATION_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct aiMesh;
struct aiNode;
struct aiScene;

class Animation {
public:
    /* Reads the scene's node tree and animations; none when it has none. */
    explicit Animation(const aiScene* scene);

    /* A placed mesh of the model: `mesh` under `node`, its vertex v at
     * model vertex remap[v] (or none where remap holds kNoVertex). */
    static constexpr std::uint32_t kNoVertex = 0xffffffffu;
    void addInstance(const aiMesh* mesh, const aiNode* node,
                     const std::vector<std::uint32_t>& remap);

    std::size_t count() const {
        return clips_.size();
    }
    const std::string& name(std::size_t clip) const {
        return clips_[clip].name;
    }
    /* In seconds; zero for a clip of one instant. */
    double duration(std::size_t clip) const {
        return clips_[clip].duration;
    }

    /* Writes the pose at `seconds` into clip `clip` (clamped to its length)
     * over positions and normals (x, y, z per model vertex, world units),
     * for the vertices of the placed meshes; a position that would not be
     * finite keeps its value. */
    void pose(std::size_t clip, double seconds, std::vector<float>* positions,
              std::vector<float>* normals) const;

    /* Grows box (xmin, xmax, ymin, ymax, zmin, zmax) to hold the poses of
     * every clip at evenly spaced times from its start to its end, as many
     * as keep the work near a few tens of millions of vertex placements:
     * the model's box over its animations, which framing uses. */
    void sweepBox(const std::vector<float>& positions, const std::vector<float>& normals,
                  double box[6]) const;

private:
    using Matrix = std::array<double, 16>; /* column-major */

    struct Node {
        int parent; /* -1 for the root; parents come before children */
        Matrix rest;
    };
    template <typename Value>
    struct Key {
        double time; /* seconds */
        Value value;
    };
    struct Channel {
        int node;
        std::vector<Key<std::array<double, 3>>> positions, scales;
        std::vector<Key<std::array<double, 4>>> rotations; /* w, x, y, z */
    };
    struct MorphChannel {
        std::string node; /* the node whose meshes it morphs */
        /* per key: time and the weight of each target it names */
        std::vector<double> times;
        std::vector<std::vector<std::pair<unsigned, double>>> weights;
    };
    struct Clip {
        std::string name;
        double duration = 0.0;
        std::vector<Channel> channels;
        std::vector<MorphChannel> morphs;
    };
    struct Bone {
        int node;
        Matrix offset;
        std::vector<std::pair<std::uint32_t, float>> weights; /* mesh vertex, weight */
    };
    struct Instance {
        int node;
        std::string nodeName;
        std::vector<std::uint32_t> remap;
        std::vector<float> positions, normals; /* the mesh's own, x, y, z per vertex */
        std::vector<std::vector<float>> targetPositions, targetNormals;
        std::vector<double> targetWeights; /* the weights when no key says otherwise */
        std::vector<Bone> bones;
    };

    std::vector<Matrix> worldMatrices(const Clip& clip, double seconds) const;
    std::vector<double> morphWeights(const Clip& clip, const Instance& instance,
                                     double seconds) const;

    std::vector<Node> nodes_;
    std::map<std::string, int> nodeByName_;
    std::map<const aiNode*, int> nodeIndex_;
    std::vector<Clip> clips_;
    std::vector<Instance> instances_;
};

#endif
