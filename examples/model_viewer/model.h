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
#include <string>
#include <vector>

struct Model {
    std::vector<float> positions;       /* x, y, z per vertex, world units */
    std::vector<float> normals;         /* x, y, z per vertex; zero where none is known */
    std::vector<std::uint8_t> colors;   /* r, g, b per vertex: its material's diffuse colour */
    std::vector<std::uint32_t> indices; /* three per triangle */
    double box[6] = {0, 0, 0, 0, 0, 0}; /* xmin, xmax, ymin, ymax, zmin, zmax */
    std::size_t skippedVertices = 0;    /* vertices dropped for a non-finite coordinate */

    std::size_t triangleCount() const {
        return indices.size() / 3;
    }
};

/* Reads path into *model. On failure returns false with *error set to one
 * line that names the file and says why. While assimp reads a file for more
 * than half a second, a progress line (percent) goes to standard error. */
bool loadModel(const std::string& path, Model* model, std::string* error);

#endif
