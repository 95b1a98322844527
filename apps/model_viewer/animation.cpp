// SPDX-License-Identifier: MIT
/*
 * animation.cpp: reading the animations and posing the meshes.
 *
 * A channel's keys are interpolated linearly (rotations along the great
 * circle), held before the first key and after the last; a channel with no
 * keys of a kind leaves that part of the node's rest transform. Times are
 * kept in seconds: assimp's ticks over its ticks per second, 25 where the
 * file gives none. A skinned vertex is placed by its bones' world matrices
 * times their offsets, weighted; what its weights leave short of one is
 * placed by its mesh's node, as the vertices of a mesh without bones are.
 * Morph targets are blended before skinning, each target's positions
 * replacing the base ones by its weight, as assimp stores them.
 */
#include "animation.h"

#include <assimp/anim.h>
#include <assimp/mesh.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>

#include "node_matrix.h"

namespace {

// Also stands in for a rate that is negative or not finite, so the divisions by it stay usable. A
// key at tick 50 then falls at 2 seconds.
constexpr double kTicksPerSecondUnknown = 25.0;

/* The poses sweepBox takes: up to this many a clip, fewer for large models
 * (so many vertex placements in all). */
constexpr std::size_t kSweepPoses = 32;
// Shared by all clips: 1,000,000 vertices in 3 clips give 3e7 / 1e6 / 3 = 10 poses a clip, while
// 100,000 vertices would give 100 and are held to kSweepPoses.
constexpr double kSweepPlacements = 3e7;

using Matrix = NodeMatrix;
constexpr const Matrix& kIdentity = kIdentityMatrix;

/* Translation times rotation (a unit quaternion w, x, y, z) times scale. */
Matrix compose(const std::array<double, 3>& t, const std::array<double, 4>& q,
               const std::array<double, 3>& s) {
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    // Laid out column by column, so r[0] to r[2] are where the x axis goes. A quarter turn about z
    // has w = z = 0.7071, which makes r[0] = 0 and r[1] = 1: x turns into y.
    const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z),     2 * (x * z - w * y),
                         2 * (x * y - w * z),     1 - 2 * (x * x + z * z), 2 * (y * z + w * x),
                         2 * (x * z + w * y),     2 * (y * z - w * x),     1 - 2 * (x * x + y * y)};
    // Elements 3, 7, 11 and 15 are not written below; they keep the identity's 0, 0, 0, 1, which
    // an affine matrix needs.
    Matrix m = kIdentity;
    for (int c = 0; c < 3; ++c) {
        for (int row = 0; row < 3; ++row) {
            // One factor for a whole column means the scale acts along the node's own axes, before
            // the rotation.
            m[c * 4 + row] = r[c * 3 + row] * s[std::size_t(c)];
        }
        m[12 + c] = t[std::size_t(c)];
    }
    return m;
}

/* The translation, rotation and scale of a rest transform, for the parts a
 * channel does not key. */
void decompose(const Matrix& m, std::array<double, 3>* t, std::array<double, 4>* q,
               std::array<double, 3>* s) {
    // The matrix array runs down the columns, while assimp names an element by row letter and
    // column digit; hence m[0] to m[3] fill a1, b1, c1 and d1.
    aiMatrix4x4 a;
    a.a1 = float(m[0]), a.b1 = float(m[1]), a.c1 = float(m[2]), a.d1 = float(m[3]);
    a.a2 = float(m[4]), a.b2 = float(m[5]), a.c2 = float(m[6]), a.d2 = float(m[7]);
    a.a3 = float(m[8]), a.b3 = float(m[9]), a.c3 = float(m[10]), a.d3 = float(m[11]);
    a.a4 = float(m[12]), a.b4 = float(m[13]), a.c4 = float(m[14]), a.d4 = float(m[15]);
    aiVector3D scaling, position;
    aiQuaternion rotation;
    // The position it returns is not used: the translation is read from m itself, which spares it
    // the trip through float. A shear in m has no place in the three parts, so composing them
    // again does not bring it back.
    a.Decompose(scaling, rotation, position);
    *t = {m[12], m[13], m[14]};
    *q = {rotation.w, rotation.x, rotation.y, rotation.z};
    *s = {scaling.x, scaling.y, scaling.z};
}

// Index of the first key strictly later than seconds, by a binary search that presumes rising
// times. For keys at 0, 1 and 2 seconds, 0.5 gives 1, 1 gives 2, and 2 or more gives 3, the size.
// Of several keys at one time the search passes all, so the last of them is the one interpolation
// starts from.
template <typename Keys>
std::size_t keyAfter(const Keys& keys, double seconds) {
    return std::size_t(std::upper_bound(keys.begin(), keys.end(), seconds,
                                        [](double t, const auto& key) { return t < key.time; }) -
                       keys.begin());
}

// Keys must not be empty, since both ends are read without a check; worldMatrices tests for that
// before it calls.
template <typename Key>
std::array<double, 3> lerp3(const std::vector<Key>& keys, double seconds) {
    const std::size_t after = keyAfter(keys, seconds);
    if (after == 0) {
        return keys.front().value;
    }
    if (after == keys.size()) {
        return keys.back().value;
    }
    const Key& a = keys[after - 1];
    const Key& b = keys[after];
    // The fraction of the way from a to b: with keys at 1 and 3 seconds, 1.5 gives 0.25. The test
    // keeps a zero span from being divided by.
    const double f = b.time > a.time ? (seconds - a.time) / (b.time - a.time) : 0.0;
    return {a.value[0] + f * (b.value[0] - a.value[0]), a.value[1] + f * (b.value[1] - a.value[1]),
            a.value[2] + f * (b.value[2] - a.value[2])};
}

// Like lerp3 it needs at least one key, and it also needs unit quaternions, because the dot
// product below is taken as the cosine of the angle between them. The constructor normalises the
// keys for this.
template <typename Key>
std::array<double, 4> slerp(const std::vector<Key>& keys, double seconds) {
    const std::size_t after = keyAfter(keys, seconds);
    if (after == 0 || after == keys.size()) {
        return after == 0 ? keys.front().value : keys.back().value;
    }
    const Key& a = keys[after - 1];
    const Key& b = keys[after];
    const double f = b.time > a.time ? (seconds - a.time) / (b.time - a.time) : 0.0;
    std::array<double, 4> q = b.value;
    double cosine = a.value[0] * q[0] + a.value[1] * q[1] + a.value[2] * q[2] + a.value[3] * q[3];
    // A quaternion and its negative are the same rotation, so flipping b's sign changes the path
    // but not the end.
    if (cosine < 0.0) { /* the shorter way round */
        for (double& c : q) {
            c = -c;
        }
        cosine = -cosine;
    }
    double wa = 1.0 - f, wb = f;
    // Nearer than this, about 1.8 degrees between the quaternions, the sine of the angle nears
    // zero and the division loses its precision, so the linear weights stand. It also keeps a
    // cosine rounded to just above 1 away from acos. At 60 degrees and f = 0.5, both weights are
    // 0.5 / 0.866 = 0.577.
    if (cosine < 0.9995) {
        const double angle = std::acos(cosine);
        wa = std::sin((1.0 - f) * angle) / std::sin(angle);
        wb = std::sin(f * angle) / std::sin(angle);
    }
    std::array<double, 4> r{};
    double length2 = 0.0;
    for (int i = 0; i < 4; ++i) {
        r[std::size_t(i)] = wa * a.value[std::size_t(i)] + wb * q[std::size_t(i)];
        length2 += r[std::size_t(i)] * r[std::size_t(i)];
    }
    // The linear weights cut across the circle and give a quaternion slightly shorter than one;
    // compose expects a unit one, so the length is restored. Should the length be zero, a's
    // rotation is returned.
    const double length = std::sqrt(length2);
    for (double& c : r) {
        c = length > 0.0 ? c / length : 0.0;
    }
    return length > 0.0 ? r : a.value;
}

bool finite(const double* values, std::size_t count) {
    return std::all_of(values, values + count, [](double v) { return std::isfinite(v); });
}

// The result has three floats per vertex even when from is null; it is then all zeros. For a mesh
// without normals this lets pose index the normals unchecked, and a normal that stays zero there
// leaves the caller's value in place.
void copyVectors(const aiVector3D* from, unsigned count, std::vector<float>* to) {
    to->assign(std::size_t(count) * 3, 0.0f);
    for (unsigned v = 0; from != nullptr && v < count; ++v) {
        (*to)[3 * v] = from[v].x;
        (*to)[3 * v + 1] = from[v].y;
        (*to)[3 * v + 2] = from[v].z;
    }
}

}  // namespace

// Copies the node tree and the keys out of the scene, with times already in seconds. With no
// animation or no root node it leaves everything empty, and addInstance, pose and sweepBox then do
// nothing.
Animation::Animation(const aiScene* scene) {
    if (scene->mNumAnimations == 0 || scene->mRootNode == nullptr) {
        return;
    }
    /* The node tree, parents first. */
    std::vector<std::pair<const aiNode*, int>> pending{{scene->mRootNode, -1}};
    // The list grows while it is walked, hence the index rather than an iterator, which push_back
    // could invalidate. The walk is breadth first and gives each node its place in the list as
    // index, so a parent's index is always below its children's; worldMatrices depends on that.
    for (std::size_t next = 0; next < pending.size(); ++next) {
        const aiNode* node = pending[next].first;
        const int index = int(nodes_.size());
        nodes_.push_back({pending[next].second, fromAssimp(node->mTransformation)});
        nodeIndex_[node] = index;
        // A name that occurs again does not replace the first entry, so channels and bones of that
        // name bind to the node met first, the one nearest the root.
        nodeByName_.emplace(node->mName.C_Str(), index);
        for (unsigned c = 0; c < node->mNumChildren; ++c) {
            if (node->mChildren[c] != nullptr) {
                pending.push_back({node->mChildren[c], index});
            }
        }
    }
    for (unsigned a = 0; a < scene->mNumAnimations; ++a) {
        const aiAnimation* source = scene->mAnimations[a];
        // A null animation takes up no clip, so the clip numbers pose accepts count the kept
        // animations and may differ from the scene's indices.
        if (source == nullptr) {
            continue;
        }
        const double tps = source->mTicksPerSecond > 0.0 && std::isfinite(source->mTicksPerSecond)
                               ? source->mTicksPerSecond
                               : kTicksPerSecondUnknown;
        Clip clip;
        clip.name = source->mName.C_Str();
        const double duration = source->mDuration / tps;
        // Never negative and never NaN, because pose uses it as the upper bound of a clamp whose
        // lower bound is 0. A clip of duration 0 is shown at its start.
        clip.duration = std::isfinite(duration) && duration > 0.0 ? duration : 0.0;
        for (unsigned c = 0; c < source->mNumChannels; ++c) {
            const aiNodeAnim* from = source->mChannels[c];
            const auto node =
                from != nullptr ? nodeByName_.find(from->mNodeName.C_Str()) : nodeByName_.end();
            // Covers a null channel as well as one whose name no node bears; both map to end()
            // above.
            if (node == nodeByName_.end()) {
                continue;
            }
            Channel channel;
            channel.node = node->second;
            for (unsigned k = 0; k < from->mNumPositionKeys; ++k) {
                const aiVectorKey& key = from->mPositionKeys[k];
                const double v[4] = {key.mTime / tps, key.mValue.x, key.mValue.y, key.mValue.z};
                // Tested after the division, so a bad time drops the key just as a bad value does.
                // Interpolation then runs straight between the neighbours that remain.
                if (finite(v, 4)) {
                    channel.positions.push_back({v[0], {v[1], v[2], v[3]}});
                }
            }
            for (unsigned k = 0; k < from->mNumScalingKeys; ++k) {
                const aiVectorKey& key = from->mScalingKeys[k];
                const double v[4] = {key.mTime / tps, key.mValue.x, key.mValue.y, key.mValue.z};
                if (finite(v, 4)) {
                    channel.scales.push_back({v[0], {v[1], v[2], v[3]}});
                }
            }
            for (unsigned k = 0; k < from->mNumRotationKeys; ++k) {
                const aiQuatKey& key = from->mRotationKeys[k];
                const double v[5] = {key.mTime / tps, key.mValue.w, key.mValue.x, key.mValue.y,
                                     key.mValue.z};
                const double length =
                    std::sqrt(v[1] * v[1] + v[2] * v[2] + v[3] * v[3] + v[4] * v[4]);
                // A quaternion of length zero names no rotation and could not be normalised, so
                // the key is dropped.
                if (finite(v, 5) && length > 0.0) {
                    channel.rotations.push_back(
                        {v[0], {v[1] / length, v[2] / length, v[3] / length, v[4] / length}});
                }
            }
            clip.channels.push_back(std::move(channel));
        }
        for (unsigned c = 0; c < source->mNumMorphMeshChannels; ++c) {
            const aiMeshMorphAnim* from = source->mMorphMeshChannels[c];
            if (from == nullptr) {
                continue;
            }
            MorphChannel morph;
            morph.node = from->mName.C_Str();
            // Cuts the name at the first asterisk, so "Face*0" becomes "Face" and can match a
            // node's name in morphWeights. Without an asterisk, find returns npos and substr keeps
            // the whole name.
            morph.node = morph.node.substr(0, morph.node.find('*'));
            for (unsigned k = 0; k < from->mNumKeys; ++k) {
                const aiMeshMorphKey& key = from->mKeys[k];
                const double time = key.mTime / tps;
                // Keeps the times in rising order, as the binary search in morphWeights needs: of
                // keys at 0, 2, 1 and 3 seconds, the one at 1 is dropped. Equal times are kept and
                // make a sudden change.
                if (!std::isfinite(time) || (!morph.times.empty() && time < morph.times.back())) {
                    continue;
                }
                std::vector<std::pair<unsigned, double>> weights;
                for (unsigned i = 0; i < key.mNumValuesAndWeights; ++i) {
                    if (std::isfinite(key.mWeights[i])) {
                        weights.push_back({key.mValues[i], key.mWeights[i]});
                    }
                }
                morph.times.push_back(time);
                morph.weights.push_back(std::move(weights));
            }
            // morphWeights takes size() - 1 and reads an entry at once, so a channel with no times
            // must not be stored.
            if (!morph.times.empty()) {
                clip.morphs.push_back(std::move(morph));
            }
        }
        clips_.push_back(std::move(clip));
    }
}

// Stores its own copy of the mesh's rest shape, targets and bones, to be posed as one instance.
// The node is recognised by its address, so it must come from the scene given to the constructor.
// remap leads from the mesh's vertices to those of the arrays pose fills.
void Animation::addInstance(const aiMesh* mesh, const aiNode* node,
                            const std::vector<std::uint32_t>& remap) {
    const auto index = nodeIndex_.find(node);
    if (clips_.empty() || index == nodeIndex_.end()) {
        return;
    }
    Instance instance;
    instance.node = index->second;
    instance.nodeName = node->mName.C_Str();
    instance.remap = remap;
    copyVectors(mesh->mVertices, mesh->mNumVertices, &instance.positions);
    copyVectors(mesh->mNormals, mesh->mNumVertices, &instance.normals);
    for (unsigned t = 0; t < mesh->mNumAnimMeshes; ++t) {
        const aiAnimMesh* target = mesh->mAnimMeshes[t];
        if (target == nullptr || target->mVertices == nullptr ||
            target->mNumVertices != mesh->mNumVertices) {
            continue;
        }
        // The position, normal and weight lists grow together, so one index serves all three. A
        // target without normals keeps an empty entry, which pose reads as no change to the
        // normals.
        instance.targetPositions.emplace_back();
        instance.targetNormals.emplace_back();
        copyVectors(target->mVertices, target->mNumVertices, &instance.targetPositions.back());
        if (target->mNormals != nullptr) {
            copyVectors(target->mNormals, target->mNumVertices, &instance.targetNormals.back());
        }
        instance.targetWeights.push_back(std::isfinite(target->mWeight) ? target->mWeight : 0.0);
    }
    for (unsigned b = 0; b < mesh->mNumBones; ++b) {
        const aiBone* source = mesh->mBones[b];
        const auto bone =
            source != nullptr ? nodeByName_.find(source->mName.C_Str()) : nodeByName_.end();
        // The weights of a bone without a node are not counted anywhere, so its share of a vertex
        // falls to the mesh's node when pose fills up the sum.
        if (bone == nodeByName_.end()) {
            continue;
        }
        Bone kept{bone->second, fromAssimp(source->mOffsetMatrix), {}};
        for (unsigned w = 0; w < source->mNumWeights; ++w) {
            const aiVertexWeight& weight = source->mWeights[w];
            // pose uses the vertex number as an index into its blend matrices without a further
            // check, so the range is enforced here.
            if (weight.mVertexId < mesh->mNumVertices && std::isfinite(weight.mWeight)) {
                kept.weights.push_back({weight.mVertexId, weight.mWeight});
            }
        }
        instance.bones.push_back(std::move(kept));
    }
    instances_.push_back(std::move(instance));
}

// World matrix of every node at the given time, indexed like nodes_. Nodes without a channel keep
// their rest matrix exactly; those with one are rebuilt from translation, rotation and scale.
std::vector<Animation::Matrix> Animation::worldMatrices(const Clip& clip, double seconds) const {
    std::vector<Matrix> local(nodes_.size());
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        local[n] = nodes_[n].rest;
    }
    for (const Channel& channel : clip.channels) {
        std::array<double, 3> t, s;
        std::array<double, 4> q;
        // Supplies the rest values for whichever of the three parts has no keys. When two channels
        // name one node, the later replaces the earlier, as each starts from the rest transform
        // again.
        decompose(nodes_[std::size_t(channel.node)].rest, &t, &q, &s);
        if (!channel.positions.empty()) {
            t = lerp3(channel.positions, seconds);
        }
        if (!channel.scales.empty()) {
            s = lerp3(channel.scales, seconds);
        }
        if (!channel.rotations.empty()) {
            q = slerp(channel.rotations, seconds);
        }
        local[std::size_t(channel.node)] = compose(t, q, s);
    }
    std::vector<Matrix> world(nodes_.size());
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        const int parent = nodes_[n].parent;
        // A single pass is enough because the parent's world matrix is already there, its index
        // being lower.
        world[n] = parent < 0 ? local[n] : multiply(world[std::size_t(parent)], local[n]);
    }
    return world;
}

// Weight of each morph target at the given time, in the order of the instance's targets. Without a
// matching channel these are the mesh's own default weights.
std::vector<double> Animation::morphWeights(const Clip& clip, const Instance& instance,
                                            double seconds) const {
    std::vector<double> weights = instance.targetWeights;
    for (const MorphChannel& morph : clip.morphs) {
        if (morph.node != instance.nodeName) {
            continue;
        }
        const std::size_t after =
            std::size_t(std::upper_bound(morph.times.begin(), morph.times.end(), seconds) -
                        morph.times.begin());
        // The keys on either side, pinned to the ends. With times 0, 1 and 2, 0.5 seconds gives a
        // = 0, b = 1 and f = 0.5; 2 seconds gives a = b = 2, where the span is zero and f = 0
        // leaves the last key at full weight.
        const std::size_t a = after == 0 ? 0 : after - 1;
        const std::size_t b = std::min(after, morph.times.size() - 1);
        const double span = morph.times[b] - morph.times[a];
        const double f = span > 0.0 ? (seconds - morph.times[a]) / span : 0.0;
        // The keys replace the default weights rather than add to them, so a target that neither
        // key lists goes to zero.
        std::fill(weights.begin(), weights.end(), 0.0);
        for (const auto& [target, weight] : morph.weights[a]) {
            if (target < weights.size()) {
                weights[target] += (1.0 - f) * weight;
            }
        }
        for (const auto& [target, weight] : morph.weights[b]) {
            if (target < weights.size()) {
                weights[target] += f * weight;
            }
        }
    }
    return weights;
}

// Writes the clip's pose over the caller's arrays, three floats per vertex. Vertices it cannot
// place keep what the arrays held, so these should come in filled with the rest shape, and normals
// must be as long as positions, whose size alone is checked. An unknown clip changes nothing.
void Animation::pose(std::size_t clip, double seconds, std::vector<float>* positions,
                     std::vector<float>* normals) const {
    if (clip >= clips_.size()) {
        return;
    }
    const Clip& c = clips_[clip];
    // A time that is not finite counts as 0, and one outside the clip is held at its nearer end;
    // looping is left to the caller.
    const double t = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, c.duration);
    const std::vector<Matrix> world = worldMatrices(c, t);
    for (const Instance& instance : instances_) {
        const std::size_t count = instance.positions.size() / 3;
        std::vector<double> p(instance.positions.begin(), instance.positions.end());
        std::vector<double> n(instance.normals.begin(), instance.normals.end());
        const std::vector<double> weights = morphWeights(c, instance, t);
        for (std::size_t k = 0; k < weights.size(); ++k) {
            if (weights[k] == 0.0) {
                continue;
            }
            const std::vector<float>& target = instance.targetPositions[k];
            const std::vector<float>& targetNormals = instance.targetNormals[k];
            for (std::size_t i = 0; i < p.size(); ++i) {
                // The difference is taken from the unmorphed base, not from p, so the order of the
                // targets does not matter. A base of 1 with targets 2 and 3 at weight 0.5 each
                // gives 1 + 0.5 + 1 = 2.5.
                p[i] += weights[k] * (double(target[i]) - instance.positions[i]);
                if (!targetNormals.empty()) {
                    n[i] += weights[k] * (double(targetNormals[i]) - instance.normals[i]);
                }
            }
        }
        /* Each vertex's matrix: its bones' weighted, the rest by its node. */
        std::vector<Matrix> blend(instance.bones.empty() ? 0 : count, Matrix{});
        std::vector<double> weightSum(blend.size(), 0.0);
        for (const Bone& bone : instance.bones) {
            // The offset takes a vertex from the mesh's space into the bone's, and the bone's
            // world matrix carries it on from there. The mesh's node therefore has no part in a
            // fully weighted vertex.
            const Matrix m = multiply(world[std::size_t(bone.node)], bone.offset);
            for (const auto& [vertex, weight] : bone.weights) {
                for (int e = 0; e < 16; ++e) {
                    blend[vertex][std::size_t(e)] += weight * m[std::size_t(e)];
                }
                weightSum[vertex] += weight;
            }
        }
        const Matrix& nodeWorld = world[std::size_t(instance.node)];
        for (std::size_t v = 0; v < count; ++v) {
            const std::uint32_t target = v < instance.remap.size() ? instance.remap[v] : kNoVertex;
            // Passes over vertices that remap omits or that would land beyond the end of the
            // output.
            if (target == kNoVertex || std::size_t(target) * 3 + 2 >= positions->size()) {
                continue;
            }
            Matrix m = nodeWorld;
            if (!blend.empty() && weightSum[v] > 0.0) {
                m = blend[v];
                // Bone weights of 0.75 in all leave 0.25 for the node's matrix; without it the
                // vertex would be drawn towards the origin. A rest of up to 1e-6 is taken for
                // rounding.
                const double rest = 1.0 - weightSum[v];
                for (int e = 0; e < 16 && rest > 1e-6; ++e) {
                    m[std::size_t(e)] += rest * nodeWorld[std::size_t(e)];
                }
            }
            double placed[3], turned[3], length2 = 0.0;
            for (int r = 0; r < 3; ++r) {
                placed[r] =
                    m[r] * p[3 * v] + m[4 + r] * p[3 * v + 1] + m[8 + r] * p[3 * v + 2] + m[12 + r];
                // A normal is a direction, so the translation in elements 12 to 14 is left out.
                turned[r] = m[r] * n[3 * v] + m[4 + r] * n[3 * v + 1] + m[8 + r] * n[3 * v + 2];
                length2 += turned[r] * turned[r];
            }
            // The values are tested as floats too, since a finite double such as 1e39 becomes
            // infinite when stored. The vertex then keeps its earlier position and normal.
            if (!finite(placed, 3) || !std::isfinite(float(placed[0])) ||
                !std::isfinite(float(placed[1])) || !std::isfinite(float(placed[2]))) {
                continue;
            }
            const double length = std::sqrt(length2);
            for (int r = 0; r < 3; ++r) {
                (*positions)[3 * target + std::size_t(r)] = float(placed[r]);
                // A normal that vanished or overflowed cannot be scaled to length one, so the
                // caller's normal stays.
                if (length > 0.0 && std::isfinite(length)) {
                    (*normals)[3 * target + std::size_t(r)] = float(turned[r] / length);
                }
            }
        }
    }
}

// Widens box, ordered as minimum then maximum for x, y and z, to hold the model in poses sampled
// from every clip. The box is never shrunk or reset, so it must come in with valid bounds; the two
// arrays are the rest shape each pose starts from.
void Animation::sweepBox(const std::vector<float>& positions, const std::vector<float>& normals,
                         double box[6]) const {
    std::size_t vertices = 0;
    for (const Instance& instance : instances_) {
        vertices += instance.positions.size() / 3;
    }
    const double budget = kSweepPlacements / double(std::max<std::size_t>(1, vertices)) /
                          double(std::max<std::size_t>(1, clips_.size()));
    // At least two poses, so that a clip's start and end are both seen and poses - 1 is never zero
    // in the division below.
    const std::size_t poses = std::clamp<std::size_t>(std::size_t(budget), 2, kSweepPoses);
    std::vector<float> p, n;
    for (std::size_t clip = 0; clip < clips_.size(); ++clip) {
        for (std::size_t k = 0; k < poses; ++k) {
            // Filled afresh each time, because pose leaves some vertices untouched and they would
            // otherwise carry over from the previous pose.
            p = positions;
            n = normals;
            // Spaces the poses evenly with both ends included: 32 poses over 3.1 seconds lie 0.1
            // seconds apart.
            pose(clip, clips_[clip].duration * double(k) / double(poses - 1), &p, &n);
            for (std::size_t v = 0; v + 2 < p.size(); v += 3) {
                for (int r = 0; r < 3; ++r) {
                    box[2 * r] = std::min(box[2 * r], double(p[v + std::size_t(r)]));
                    box[2 * r + 1] = std::max(box[2 * r + 1], double(p[v + std::size_t(r)]));
                }
            }
        }
    }
}
