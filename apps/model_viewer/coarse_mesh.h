// SPDX-License-Identifier: MIT
/*
 * coarse_mesh.h: a coarse version of a large mesh, drawn while the view
 * moves when the whole mesh costs more than a frame may take.
 *
 * The vertices are clustered on a grid over the model's box: every vertex
 * of a cell stands for the cell's first vertex, each triangle is carried to
 * those representatives, and the triangles that keep three distinct
 * corners are kept once each. The result is a list of indices into the
 * model's own vertex buffers, so the GPU holds nothing new but the list
 * (12 bytes a coarse triangle). One pass over the triangles, a sort of the
 * coarse ones, and while it runs 4 bytes a grid cell.
 */
#ifndef MODEL_VIEWER_COARSE_MESH_H
#define MODEL_VIEWER_COARSE_MESH_H

#include <cstddef>
#include <cstdint>
#include <vector>

/* Meshes of fewer triangles than this are drawn whole at any time. */
constexpr std::size_t kCoarseFromTriangles = 400000;

/* Three indices per coarse triangle, winding kept; empty when the mesh is
 * small (see above) or clustering would not make it much smaller. */
std::vector<std::uint32_t> coarseTriangles(const float* positions, const double box[6],
                                           const std::uint32_t* indices, std::size_t triangleCount);

#endif
