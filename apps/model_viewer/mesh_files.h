// SPDX-License-Identifier: MIT
/*
 * mesh_files.h: PLY and STL files (binary and text) read straight into the
 * model's buffers, in one pass over the file and in the form the GPU takes,
 * for the scans and CAD exports of millions of triangles these formats
 * carry. What this reader does not know (a PLY with texture coordinates,
 * face properties or elements beyond vertices and faces, an STL with
 * colours, text it cannot parse) it leaves to assimp, whole.
 *
 * A PLY keeps its own vertex sharing; where it has no normals, each vertex
 * gets the area-weighted mean of its faces' normals. An STL's corners are
 * joined by position (a table of vertex numbers, no per-vertex object), and
 * it keeps no normals: its facets are flat, and the renderer takes each
 * triangle's own normal from its corners, which is what a facet normal
 * should be and often is not.
 *
 * Relies on model.h for the buffers and materials.h for the one material
 * (white, as assimp gives these formats); reads the file in chunks of a
 * few megabytes, so no copy of the file is held.
 */
#ifndef MODEL_VIEWER_MESH_FILES_H
#define MODEL_VIEWER_MESH_FILES_H

#include <string>

#include "model.h"

enum class MeshFileResult {
    Read,    /* *model holds the file */
    Failed,  /* the file is corrupt: *error says why, naming it */
    NotMine, /* not a PLY or STL this reader takes: assimp's to read */
};

/* Reads path (already checked to be a readable regular file) into *model,
 * which is empty on entry; by its extension, .ply or .stl in any case. */
MeshFileResult readMeshFile(const std::string& path, Model* model, std::string* error);

#endif
