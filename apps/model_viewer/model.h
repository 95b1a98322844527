// SPDX-License-Identifier: MIT
/*
 * model.h: a model file read into flat triangle buffers, ready to upload.
 *
 * Relies on assimp for the formats. Every mesh of the scene is placed by its
 * node transforms, so the buffers hold world positions; the scene box, the
 * renderer and the picking all read the same floats.
 */
#ifndef MODEL_VIEWER_MODEL_H
#define MODEL_VIEWER_MODEL_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animation.h"
#include "materials.h"
#include "textures.h"

/* An axis of the model's coordinates: 0 x, 1 y, 2 z, or -1 for none known;
 * sign -1 where the axis points the other way. */
struct UpAxis {
    int axis = -1;
    int sign = 1;
};

/* A run of triangles drawn with one material: one placed mesh, or several
 * in a row of the same opaque material. */
struct SurfacePart {
    std::uint32_t firstIndex; /* into Model::indices */
    std::uint32_t indexCount;
    int material;    /* into Model::materials */
    float centre[3]; /* of its vertices' box, world units: the order blended parts are drawn in */
};

/* A light of the file, placed by its node; colours linear, times its
 * intensity. */
struct Light {
    enum Kind { Directional, Point, Spot } kind = Point;
    double position[3] = {0, 0, 0};   /* world units */
    double direction[3] = {0, 0, -1}; /* the way it shines, unit length */
    float color[3] = {1, 1, 1};
    float attenuation[3] = {1, 0, 0}; /* constant, linear, quadratic in world units */
    float innerCone = 0.0f;           /* spots: half-angles in radians */
    float outerCone = 0.0f;
};

/* A camera of the file, placed by its node. */
struct FileCamera {
    double eye[3] = {0, 0, 0};        /* world units */
    double direction[3] = {0, 0, -1}; /* unit length */
    double up[3] = {0, 1, 0};         /* unit length, across the direction */
    double halfAngle = 0.0;           /* radians; 0 for orthographic */
    bool vertical = false;            /* halfAngle is measured up, not across */
    double halfWidth = 0.0;           /* orthographic: half the width seen, world units */
    double zNear = 0.0, zFar = 0.0;   /* as the file gives them; 0 where it does not */
};

/* How much a model holds, kept when its buffers are released. */
struct ModelCounts {
    std::size_t triangles = 0;
    std::size_t vertices = 0;
    std::size_t lines = 0;
    std::size_t points = 0;
};

struct Model {
    std::vector<float> positions; /* x, y, z per vertex, world units */
    /* x, y, z per vertex; zero where none is known, and empty when no
     * vertex has one (the renderer then lights each triangle by its own) */
    std::vector<float> normals;
    /* r, g, b per vertex: its own colour as the file gives it (white where
     * it has none); the material's colour multiplies it when drawn. Empty
     * when every vertex has `color`. */
    std::vector<std::uint8_t> colors;
    std::uint8_t color[3] = {255, 255, 255};
    /* s, t per vertex, t down the image; zero where none, and empty when
     * nothing is textured */
    std::vector<float> texcoords;
    std::vector<std::uint32_t> indices;     /* three per triangle */
    std::vector<std::uint32_t> lineIndices; /* two per line segment */
    std::vector<std::uint32_t> pointIndices;
    /* Every vertex is a point, in order, and pointIndices is empty: a point
     * cloud, which needs no list of its points. */
    bool pointCloud = false;
    std::vector<SurfacePart> parts; /* the triangles, in runs of one material */
    std::vector<Material> materials;
    std::vector<Image> textures;
    std::vector<Light> lights;
    std::vector<FileCamera> cameras;
    /* The file's animations, where it has any; the buffers above hold the
     * rest pose, and the box holds every pose of every animation too. */
    std::shared_ptr<const Animation> animation;
    /* One line per texture left out, naming it. */
    std::vector<std::string> warnings;
    double box[6] = {0, 0, 0, 0, 0, 0}; /* xmin, xmax, ymin, ymax, zmin, zmax */
    UpAxis fileUp;                      /* the up axis the file says it has, if any */
    std::size_t skippedVertices = 0;    /* vertices dropped for a non-finite coordinate */

    std::size_t triangleCount() const {
        return indices.size() / 3;
    }
    std::size_t vertexCount() const {
        return positions.size() / 3;
    }
    std::size_t pointCount() const {
        return pointCloud ? vertexCount() : pointIndices.size();
    }
    ModelCounts counts() const {
        return {triangleCount(), vertexCount(), lineIndices.size() / 2, pointCount()};
    }
};

/* Reads path into *model: triangles, lines and points, colours and
 * textures. On failure returns false with *error set to one line that names
 * the file and says why; a model with nothing to draw is a failure. With
 * `progress`, once assimp has read a file for more than half a second, a
 * progress line (percent) goes to standard error. */
bool loadModel(const std::string& path, Model* model, std::string* error, bool progress = false);

#endif
