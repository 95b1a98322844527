// SPDX-License-Identifier: MIT
/*
 * model.cpp: reading a model file with assimp into world-space triangle
 * buffers.
 *
 * Relies on assimp (its importer, post-processing and progress callback), on
 * model_io.h for every file assimp opens and on allocation_limit.h to bound
 * what a hostile file can make it reserve. The file is checked before
 * assimp sees it (present, a regular file, readable, not empty), and what
 * assimp returns is checked again: indices within their mesh, coordinates
 * finite after the node transforms. While assimp reads, its log and the
 * standard streams some of its parsers write to are kept off the terminal,
 * so a failure reads as the one line of ours.
 */
#include "model.h"

#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/DefaultLogger.hpp>
#include <assimp/Importer.hpp>
#include <assimp/LogStream.hpp>
#include <assimp/ProgressHandler.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "allocation_limit.h"
#include "large_stack.h"
#include "mesh_files.h"
#include "model_io.h"
#include "node_matrix.h"

namespace {

/* The memory the reading of a model may hold at once: a fixed allowance,
 * plus a generous multiple of the model file's size (compressed formats
 * expand, but no honest file makes this many times its size), plus a
 * smaller multiple of each other file it names, counted once however often
 * it is named: such files (buffers, material libraries) are read as they
 * are, and what assimp makes of them stays within a few times their size. */
constexpr std::size_t kAllowanceBytes = std::size_t(256) << 20;
constexpr std::size_t kBytesPerFileByte = 256;
constexpr std::size_t kBytesPerReferencedByte = 32;

/* What assimp does to every scene as it reads it: polygons into
 * triangles, and texture coordinates made from the spherical, cylindrical,
 * planar or box mappings some formats give instead of them, with the
 * materials' texture scales and offsets applied. What else a scene needs
 * is asked for once it is read (missingSteps). */
constexpr unsigned kReadSteps =
    aiProcess_Triangulate | aiProcess_GenUVCoords | aiProcess_TransformUVCoords;

/* After this long, assimp's progress goes to standard error. */
constexpr double kProgressAfterSeconds = 0.5;

/* One line of the reading progress on standard error, shown once reading has
 * taken longer than kProgressAfterSeconds: rewritten in place on a terminal,
 * a line per tenth otherwise. */
class ProgressLine : public Assimp::ProgressHandler {
public:
    explicit ProgressLine(const std::string& path)
        : path_(path), start_(std::chrono::steady_clock::now()), terminal_(isatty(2) != 0) {}

    ~ProgressLine() override {
        if (shown_ && terminal_) {
            std::fputc('\n', stderr);
        }
    }

    bool Update(float fraction) override {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        if (elapsed < kProgressAfterSeconds || !(fraction >= 0.0f)) {
            return true;
        }
        const int percent = std::min(100, int(fraction * 100.0f));
        const int step = terminal_ ? percent : percent / 10 * 10;
        if (step != lastShown_) {
            lastShown_ = step;
            shown_ = true;
            std::fprintf(stderr, terminal_ ? "\r%s: reading, %d%%" : "%s: reading, %d%%\n",
                         path_.c_str(), step);
            std::fflush(stderr);
        }
        return true;
    }

private:
    std::string path_;
    std::chrono::steady_clock::time_point start_;
    bool terminal_;
    bool shown_ = false;
    int lastShown_ = -1;
};

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

/* Keeps the first warning of assimp's log that says it dropped part of the
 * file for an index out of range: the file is corrupt, and showing what is
 * left would hide that. */
class RangeWarnings : public Assimp::LogStream {
public:
    explicit RangeWarnings(std::string* first) : first_(first) {}

    void write(const char* message) override {
        const std::string text = oneLine(message);
        if (first_->empty() && (text.find("out of range") != std::string::npos ||
                                text.find("out-of-range") != std::string::npos)) {
            const std::size_t prefix = text.find(": ");
            *first_ = prefix == std::string::npos ? text : text.substr(prefix + 2);
        }
    }

private:
    std::string* first_;
};

/* Assimp's log is one global object: it exists only while a file is read,
 * with no stream of its own. Some of the parsers inside assimp write to
 * std::cerr or std::cout directly; those are pointed at no buffer meanwhile
 * (the writes fail quietly, and giving a buffer back clears the failure). */
class LogWatch {
public:
    explicit LogWatch(std::string* rangeWarning)
        : cerr_(std::cerr.rdbuf(nullptr)), cout_(std::cout.rdbuf(nullptr)) {
        Assimp::DefaultLogger::create("", Assimp::Logger::NORMAL, 0);
        Assimp::DefaultLogger::get()->attachStream(new RangeWarnings(rangeWarning),
                                                   Assimp::Logger::Warn | Assimp::Logger::Err);
    }
    ~LogWatch() {
        Assimp::DefaultLogger::kill();
        std::cerr.rdbuf(cerr_);
        std::cout.rdbuf(cout_);
    }
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

private:
    std::streambuf* cerr_;
    std::streambuf* cout_;
};

using Matrix = NodeMatrix;

/* The determinant of the upper 3 x 3: negative for a mirroring transform. */
double determinant3(const Matrix& m) {
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
           m[8] * (m[1] * m[6] - m[5] * m[2]);
}

/* The matrix that carries normals: the cofactors of the upper 3 x 3, which
 * is its inverse transpose times the determinant; negated when the
 * determinant is, so that mirrored nodes keep their normals outward. */
std::array<double, 9> normalMatrix(const Matrix& m) {
    auto at = [&m](int row, int col) {
        return m[col * 4 + row];
    };
    std::array<double, 9> c{};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int r1 = (row + 1) % 3, r2 = (row + 2) % 3;
            const int c1 = (col + 1) % 3, c2 = (col + 2) % 3;
            c[col * 3 + row] = at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1);
        }
    }
    const double det = at(0, 0) * c[0] + at(0, 1) * c[3] + at(0, 2) * c[6];
    if (det < 0.0) {
        for (double& v : c) {
            v = -v;
        }
    }
    return c;
}

std::uint8_t colorByte(float value) {
    return std::uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

/* False for a triangle without area (two corners the same point, or all
 * three on a line): it draws nothing and nothing can hit it. */
bool hasArea(const Model& model, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const float* p = model.positions.data();
    double e1[3], e2[3];
    for (int r = 0; r < 3; ++r) {
        e1[r] = double(p[3 * b + r]) - double(p[3 * a + r]);
        e2[r] = double(p[3 * c + r]) - double(p[3 * a + r]);
    }
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    return n[0] != 0.0 || n[1] != 0.0 || n[2] != 0.0;
}

/* Appends the placed vertex v of mesh: position, normal, colour and
 * texture coordinates. False (and counted) when its placed position is not
 * finite, in double or once rounded to float. */
bool appendVertex(const aiMesh* mesh, unsigned v, const Matrix& transform,
                  const std::array<double, 9>& nm, Model* model) {
    const aiVector3D& p = mesh->mVertices[v];
    double world[3];
    float placed[3];
    bool finite = true;
    for (int r = 0; r < 3; ++r) {
        world[r] = transform[r] * p.x + transform[4 + r] * p.y + transform[8 + r] * p.z +
                   transform[12 + r];
        placed[r] = float(world[r]);
        finite = finite && std::isfinite(world[r]) && std::isfinite(placed[r]);
    }
    if (!finite) {
        ++model->skippedVertices;
        return false;
    }
    float normal[3] = {0.0f, 0.0f, 0.0f};
    if (mesh->mNormals != nullptr) {
        const aiVector3D& n = mesh->mNormals[v];
        double w[3];
        double length2 = 0.0;
        for (int r = 0; r < 3; ++r) {
            w[r] = nm[r] * n.x + nm[3 + r] * n.y + nm[6 + r] * n.z;
            length2 += w[r] * w[r];
        }
        if (std::isfinite(length2) && length2 > 0.0) {
            const double length = std::sqrt(length2);
            for (int r = 0; r < 3; ++r) {
                normal[r] = float(w[r] / length);
            }
        }
    }
    std::array<float, 3> rgb = {1.0f, 1.0f, 1.0f};
    if (mesh->mColors[0] != nullptr) {
        const aiColor4D& c = mesh->mColors[0][v];
        const float own[3] = {c.r, c.g, c.b};
        for (int r = 0; r < 3; ++r) {
            rgb[r] = std::isfinite(own[r]) ? own[r] : 1.0f;
        }
    }
    float st[2] = {0.0f, 0.0f};
    if (mesh->mTextureCoords[0] != nullptr) {
        const aiVector3D& t = mesh->mTextureCoords[0][v];
        /* The images are uploaded top row first, so t counts from the top
         * where assimp counts it from the bottom. */
        if (std::isfinite(t.x) && std::isfinite(t.y)) {
            st[0] = t.x;
            st[1] = 1.0f - t.y;
        }
    }
    model->positions.insert(model->positions.end(), placed, placed + 3);
    model->normals.insert(model->normals.end(), normal, normal + 3);
    model->colors.insert(model->colors.end(),
                         {colorByte(rgb[0]), colorByte(rgb[1]), colorByte(rgb[2])});
    model->texcoords.insert(model->texcoords.end(), st, st + 2);
    for (int r = 0; r < 3; ++r) {
        model->box[2 * r] = std::min(model->box[2 * r], double(placed[r]));
        model->box[2 * r + 1] = std::max(model->box[2 * r + 1], double(placed[r]));
    }
    return true;
}

/* The centre of the box of the vertices from firstVertex on. */
void placeCentre(const Model& model, std::uint32_t firstVertex, SurfacePart* part) {
    for (int r = 0; r < 3; ++r) {
        float low = std::numeric_limits<float>::max(), high = -low;
        for (std::size_t v = firstVertex; v < model.vertexCount(); ++v) {
            low = std::min(low, model.positions[3 * v + std::size_t(r)]);
            high = std::max(high, model.positions[3 * v + std::size_t(r)]);
        }
        part->centre[r] = float((double(low) + double(high)) / 2.0);
    }
}

/* Appends one placed instance of a mesh: its triangles, lines and points.
 * Vertices whose placed position is not finite are skipped and counted;
 * faces that use one are dropped with them; *remapped gets the model vertex
 * of each of the mesh's (Animation::kNoVertex for one skipped). Returns false
 * with *error when a face refers to a vertex the mesh does not have. */
bool appendMesh(const aiMesh* mesh, const Matrix& transform, MaterialTable* materials, Model* model,
                std::vector<std::uint32_t>* remapped, std::string* error) {
    const unsigned vertexCount = mesh->mNumVertices;
    if (vertexCount != 0 && mesh->mVertices == nullptr) {
        *error = "a mesh has no vertex positions";
        return false;
    }
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        for (unsigned i = 0; i < face.mNumIndices; ++i) {
            if (face.mIndices[i] >= vertexCount) {
                *error = "face " + std::to_string(f) + " of mesh \"" + mesh->mName.C_Str() +
                         "\" refers to vertex " + std::to_string(face.mIndices[i]) + " of " +
                         std::to_string(vertexCount) + " (index out of range)";
                return false;
            }
        }
    }
    const std::array<double, 9> nm = normalMatrix(transform);
    /* A mirroring transform turns the winding over with the normals: two
     * corners change places so that front faces stay front faces. */
    const bool mirrored = determinant3(transform) < 0.0;
    const int material =
        materials->indexFor(mesh->mMaterialIndex, mesh->mTextureCoords[0] != nullptr);
    const std::uint32_t firstVertex = std::uint32_t(model->vertexCount());
    constexpr std::uint32_t kSkipped = Animation::kNoVertex;
    std::vector<std::uint32_t>& remap = *remapped;
    remap.assign(vertexCount, kSkipped);
    for (unsigned v = 0; v < vertexCount; ++v) {
        const std::uint32_t next = std::uint32_t(model->vertexCount());
        if (appendVertex(mesh, v, transform, nm, model)) {
            remap[v] = next;
        }
    }
    if (mesh->mNumFaces == 0) {
        /* A point cloud: vertices and no faces. */
        for (const std::uint32_t index : remap) {
            if (index != kSkipped) {
                model->pointIndices.push_back(index);
            }
        }
    }
    const std::uint32_t firstIndex = std::uint32_t(model->indices.size());
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        std::uint32_t corner[3] = {kSkipped, kSkipped, kSkipped};
        bool kept = face.mNumIndices >= 1 && face.mNumIndices <= 3;
        for (unsigned i = 0; kept && i < face.mNumIndices; ++i) {
            corner[i] = remap[face.mIndices[i]];
            kept = corner[i] != kSkipped;
        }
        if (!kept) {
            continue;
        }
        if (face.mNumIndices == 1) {
            model->pointIndices.push_back(corner[0]);
        } else if (face.mNumIndices == 2) {
            model->lineIndices.insert(model->lineIndices.end(), {corner[0], corner[1]});
        } else if (hasArea(*model, corner[0], corner[1], corner[2])) {
            if (mirrored) {
                std::swap(corner[1], corner[2]);
            }
            model->indices.insert(model->indices.end(), corner, corner + 3);
        }
    }
    const std::uint32_t count = std::uint32_t(model->indices.size()) - firstIndex;
    if (count > 0) {
        const bool blended =
            materials->materials()[std::size_t(material)].alpha == AlphaMode::Blend;
        if (!blended && !model->parts.empty() && model->parts.back().material == material) {
            model->parts.back().indexCount += count;
        } else {
            model->parts.push_back({firstIndex, count, material, {0, 0, 0}});
            placeCentre(*model, firstVertex, &model->parts.back());
        }
    }
    return true;
}

/* Walks the node tree without recursion (a file may nest nodes deeply). */
bool appendScene(const aiScene* scene, MaterialTable* materials, Animation* animation, Model* model,
                 std::string* error) {
    struct Pending {
        const aiNode* node;
        Matrix parent;
    };
    std::vector<Pending> pending{{scene->mRootNode, kIdentityMatrix}};
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        if (item.node == nullptr) {
            continue;
        }
        const Matrix transform = multiply(item.parent, fromAssimp(item.node->mTransformation));
        for (unsigned i = 0; i < item.node->mNumMeshes; ++i) {
            const unsigned index = item.node->mMeshes[i];
            if (index >= scene->mNumMeshes || scene->mMeshes[index] == nullptr) {
                *error = "a node refers to mesh " + std::to_string(index) + " of " +
                         std::to_string(scene->mNumMeshes) + " (index out of range)";
                return false;
            }
            std::vector<std::uint32_t> remap;
            if (!appendMesh(scene->mMeshes[index], transform, materials, model, &remap, error)) {
                return false;
            }
            if (animation != nullptr) {
                animation->addInstance(scene->mMeshes[index], item.node, remap);
            }
        }
        for (unsigned i = 0; i < item.node->mNumChildren; ++i) {
            pending.push_back({item.node->mChildren[i], transform});
        }
    }
    return true;
}

/* The node's transform to world coordinates: its own and its parents'. */
Matrix worldTransform(const aiNode* node) {
    Matrix world = kIdentityMatrix;
    for (; node != nullptr; node = node->mParent) {
        world = multiply(fromAssimp(node->mTransformation), world);
    }
    return world;
}

/* The file's lights placed by their nodes. A light whose numbers are not
 * finite once placed, or of a kind not drawn here (area, ambient), is left
 * out. */
std::vector<Light> sceneLights(const aiScene* scene) {
    std::vector<Light> lights;
    for (unsigned i = 0; i < scene->mNumLights; ++i) {
        const aiLight* source = scene->mLights[i];
        if (source == nullptr || scene->mRootNode == nullptr) {
            continue;
        }
        Light light;
        switch (source->mType) {
            case aiLightSource_DIRECTIONAL:
                light.kind = Light::Directional;
                break;
            case aiLightSource_POINT:
                light.kind = Light::Point;
                break;
            case aiLightSource_SPOT:
                light.kind = Light::Spot;
                break;
            default:
                continue;
        }
        const Matrix m = worldTransform(scene->mRootNode->FindNode(source->mName));
        const aiVector3D& p = source->mPosition;
        const aiVector3D& d = source->mDirection;
        double length2 = 0.0;
        bool finite = true;
        for (int r = 0; r < 3; ++r) {
            light.position[r] = m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r];
            light.direction[r] = m[r] * d.x + m[4 + r] * d.y + m[8 + r] * d.z;
            length2 += light.direction[r] * light.direction[r];
            finite = finite && std::isfinite(light.position[r]);
        }
        const float numbers[8] = {source->mColorDiffuse.r,    source->mColorDiffuse.g,
                                  source->mColorDiffuse.b,    source->mAttenuationConstant,
                                  source->mAttenuationLinear, source->mAttenuationQuadratic,
                                  source->mAngleInnerCone,    source->mAngleOuterCone};
        for (const float n : numbers) {
            finite = finite && std::isfinite(n);
        }
        if (!finite || !std::isfinite(length2) || (light.kind != Light::Point && length2 <= 0.0)) {
            continue;
        }
        for (int r = 0; r < 3; ++r) {
            light.direction[r] = length2 > 0.0 ? light.direction[r] / std::sqrt(length2) : 0.0;
            light.color[r] = std::max(0.0f, numbers[r]);
            light.attenuation[r] = std::max(0.0f, numbers[3 + r]);
        }
        light.innerCone = source->mAngleInnerCone;
        light.outerCone = source->mAngleOuterCone;
        lights.push_back(light);
    }
    return lights;
}

/* The file's cameras placed by their nodes; one whose numbers are not
 * finite, or whose direction or up is none or along the other, is left
 * out. A glTF camera is its node's alone, as glTF defines it: at the node's
 * origin, looking down its -z, +y up, its angle the full vertical one
 * (assimp 5.2 also copies the node's translation into the camera's
 * position, which would count it twice, and hands the vertical angle on
 * times the aspect ratio). */
std::vector<FileCamera> sceneCameras(const aiScene* scene, bool gltf) {
    std::vector<FileCamera> cameras;
    for (unsigned i = 0; i < scene->mNumCameras; ++i) {
        const aiCamera* source = scene->mCameras[i];
        if (source == nullptr || scene->mRootNode == nullptr) {
            continue;
        }
        const Matrix m = worldTransform(scene->mRootNode->FindNode(source->mName));
        FileCamera camera;
        const aiVector3D p = gltf ? aiVector3D(0, 0, 0) : source->mPosition;
        const aiVector3D d = gltf ? aiVector3D(0, 0, -1) : source->mLookAt;
        const aiVector3D u = gltf ? aiVector3D(0, 1, 0) : source->mUp;
        double dLength2 = 0.0, uLength2 = 0.0, across = 0.0;
        for (int r = 0; r < 3; ++r) {
            camera.eye[r] = m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r];
            camera.direction[r] = m[r] * d.x + m[4 + r] * d.y + m[8 + r] * d.z;
            camera.up[r] = m[r] * u.x + m[4 + r] * u.y + m[8 + r] * u.z;
            dLength2 += camera.direction[r] * camera.direction[r];
            uLength2 += camera.up[r] * camera.up[r];
        }
        camera.halfAngle = source->mHorizontalFOV;
        if (gltf) {
            const float aspect = source->mAspect > 0.0f ? source->mAspect : 1.0f;
            camera.halfAngle = double(source->mHorizontalFOV) / double(aspect) / 2.0;
            camera.vertical = true;
        }
        camera.halfWidth = source->mOrthographicWidth;
        camera.zNear = source->mClipPlaneNear;
        camera.zFar = source->mClipPlaneFar;
        bool usable =
            std::isfinite(dLength2) && std::isfinite(uLength2) && dLength2 > 0.0 && uLength2 > 0.0;
        for (int r = 0; usable && r < 3; ++r) {
            camera.direction[r] /= std::sqrt(dLength2);
            camera.up[r] /= std::sqrt(uLength2);
            across += camera.direction[r] * camera.up[r];
            usable = std::isfinite(camera.eye[r]);
        }
        const double numbers[4] = {camera.halfAngle, camera.halfWidth, camera.zNear, camera.zFar};
        for (const double n : numbers) {
            usable = usable && std::isfinite(n);
        }
        if (usable && std::fabs(across) < 0.999 &&
            (camera.halfAngle > 0.0 || camera.halfWidth > 0.0)) {
            cameras.push_back(camera);
        }
    }
    return cameras;
}

/* Checks what assimp would otherwise report vaguely or not at all: a path
 * that is missing, not a regular file (a FIFO would block the reader),
 * unreadable or empty. */
bool checkFile(const std::string& path, std::string* reason) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        *reason = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        *reason = "is a directory";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *reason = "not a regular file";
        return false;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    close(fd);
    if (info.st_size == 0) {
        *reason = "empty file";
        return false;
    }
    return true;
}

/* What the scene lacks, asked of assimp once it is read: smooth normals
 * (with the identical vertices joined first, so that they are shared) where
 * a mesh has none; else only the joining, and that only where the meshes
 * share no vertex at all, one vertex per corner, as some formats' readers
 * give them. A format that indexes its vertices is left as it is. */
unsigned missingSteps(const aiScene* scene) {
    std::size_t vertices = 0, corners = 0;
    bool lacksNormals = false;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        if (mesh == nullptr) {
            continue;
        }
        lacksNormals = lacksNormals || (mesh->mNormals == nullptr && mesh->mNumFaces > 0 &&
                                        (mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) != 0);
        vertices += mesh->mNumVertices;
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            corners += mesh->mFaces[f].mNumIndices;
        }
    }
    if (lacksNormals) {
        return aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals;
    }
    return corners > 0 && vertices >= corners ? aiProcess_JoinIdenticalVertices : 0u;
}

/* Buffers the model does not need: texture coordinates where nothing is
 * textured, normals where none is known, colours where every vertex has
 * the same. */
void dropUniformAttributes(Model* model) {
    const bool textured =
        std::any_of(model->materials.begin(), model->materials.end(), [](const Material& m) {
            return m.baseTexture >= 0 || m.normalTexture >= 0 || m.metalRoughTexture >= 0 ||
                   m.roughnessTexture >= 0 || m.emissiveTexture >= 0 || m.occlusionTexture >= 0;
        });
    if (!textured) {
        std::vector<float>().swap(model->texcoords); /* {} would keep the memory */
    }
    if (std::all_of(model->normals.begin(), model->normals.end(),
                    [](float v) { return v == 0.0f; })) {
        std::vector<float>().swap(model->normals);
    }
    const std::vector<std::uint8_t>& c = model->colors;
    bool uniform = c.size() >= 3;
    for (std::size_t i = 3; uniform && i < c.size(); ++i) {
        uniform = c[i] == c[i % 3];
    }
    if (uniform) {
        std::copy_n(c.begin(), 3, model->color);
        std::vector<std::uint8_t>().swap(model->colors);
    }
}

/* The up axis assimp read from the file's own metadata, where it has one. */
UpAxis fileUpAxis(const aiScene* scene) {
    UpAxis up;
    int axis = -1, sign = 1;
    if (scene->mMetaData != nullptr && scene->mMetaData->Get("UpAxis", axis) && axis >= 0 &&
        axis <= 2) {
        up.axis = axis;
        if (scene->mMetaData->Get("UpAxisSign", sign)) {
            up.sign = sign < 0 ? -1 : 1;
        }
    }
    return up;
}

bool readWithAssimp(const std::string& path, Model* model, std::string* error, bool progress);

/* False with *error set when the model read has nothing to draw. */
bool checkDrawable(const std::string& path, const Model& model, std::string* error) {
    if (model.positions.empty() && model.skippedVertices > 0) {
        *error = path + ": every vertex has a non-finite coordinate";
        return false;
    }
    if (model.indices.empty() && model.lineIndices.empty() && model.pointCount() == 0) {
        *error = path + ": nothing to draw: no triangles with area, lines or points";
        return false;
    }
    return true;
}

}  // namespace

bool loadModel(const std::string& path, Model* model, std::string* error, bool progress) {
    *model = Model{};
    std::string reason;
    if (!checkFile(path, &reason)) {
        *error = path + ": " + reason;
        return false;
    }
    switch (readMeshFile(path, model, error)) {
        case MeshFileResult::Read:
            return checkDrawable(path, *model, error);
        case MeshFileResult::Failed:
            return false;
        case MeshFileResult::NotMine:
            break;
    }
    /* assimp's readers, its post-processing and its scene's destructor walk
     * the node hierarchy recursively: all of it runs where a deep
     * hierarchy has room. */
    bool read = false;
    const std::string tooDeep =
        path + ": nested too deeply to read (more levels than the reading stack holds)";
    if (!runOnLargeStack([&] { read = readWithAssimp(path, model, error, progress); }, tooDeep)) {
        *error = path + ": no thread to read it on (out of memory?)";
        return false;
    }
    return read;
}

namespace {

bool readWithAssimp(const std::string& path, Model* model, std::string* error, bool progress) {
    std::string reason;
    Assimp::Importer importer;
    if (progress) {
        importer.SetProgressHandler(new ProgressLine(path)); /* the importer owns it */
    }
    const aiScene* scene = nullptr;
    std::string rangeWarning;
    std::string refusal;
    std::size_t budgetBytes = 0;
    {
        LogWatch log(&rangeWarning);
        AllocationBudget budget(kAllowanceBytes);
        auto* files = new ModelFiles(path, &budget, kBytesPerFileByte, kBytesPerReferencedByte);
        importer.SetIOHandler(files); /* the importer owns it too */
        bool outOfMemory = false;
        try {
            scene = importer.ReadFile(path, kReadSteps);
            const unsigned missing = scene != nullptr ? missingSteps(scene) : 0u;
            if (missing != 0) {
                scene = importer.ApplyPostProcessing(missing);
            }
        } catch (const std::bad_alloc&) {
            outOfMemory = true; /* raised where assimp does not catch it itself */
        }
        if (scene == nullptr && oneLine(importer.GetErrorString()) == "std::bad_alloc") {
            outOfMemory = true;
        }
        if (outOfMemory) {
            *error = path + (budget.refused()
                                 ? ": the file asks for more memory than its size can justify"
                                 : ": out of memory while reading the file (std::bad_alloc)");
            return false;
        }
        refusal = files->refusal();
        budgetBytes = budget.bytes();
    }
    if (!refusal.empty()) {
        *error = path + ": " + refusal;
        return false;
    }
    if (scene == nullptr) {
        *error = path + ": " + oneLine(importer.GetErrorString());
        return false;
    }
    if (!rangeWarning.empty()) {
        /* assimp goes on without the faces it names; this viewer refuses the
         * file instead, and says so rather than what assimp did. */
        const std::size_t dropped = rangeWarning.find(" Those faces were dropped");
        *error = path + ": not shown, the file is corrupt: " + rangeWarning.substr(0, dropped);
        return false;
    }
    const double inf = std::numeric_limits<double>::infinity();
    for (int r = 0; r < 3; ++r) {
        model->box[2 * r] = inf;
        model->box[2 * r + 1] = -inf;
    }
    /* The images decode within the same budget as the reading. */
    TextureSet textures(scene, path, budgetBytes);
    MaterialTable materials(scene, &textures);
    std::shared_ptr<Animation> animation;
    if (scene->mNumAnimations > 0) {
        animation = std::make_shared<Animation>(scene);
    }
    if (!appendScene(scene, &materials, animation.get(), model, &reason)) {
        *error = path + ": " + reason;
        return false;
    }
    model->fileUp = fileUpAxis(scene);
    model->materials = std::move(materials.materials());
    model->lights = sceneLights(scene);
    const std::size_t dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (animation != nullptr && animation->count() > 0) {
        animation->sweepBox(model->positions, model->normals, model->box);
        model->animation = std::move(animation);
    }
    model->cameras = sceneCameras(scene, extension == "gltf" || extension == "glb");
    model->textures = std::move(textures.images());
    model->warnings = std::move(textures.warnings());
    dropUniformAttributes(model);
    return checkDrawable(path, *model, error);
}

}  // namespace
