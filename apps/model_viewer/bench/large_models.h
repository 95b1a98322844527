// SPDX-License-Identifier: MIT
/*
 * large_models.h: the large models of the benchmarks, generated on demand:
 * a bumpy sphere of a given triangle count as binary PLY (shared vertices,
 * no normals, as a scan is exported) and binary STL (a facet normal per
 * triangle), and a coloured point cloud as binary PLY. Each file is written
 * once, under a temporary name renamed into place, and reused while its
 * size matches, so an interrupted run leaves no half-written model.
 *
 * They live in $XDG_CACHE_HOME/model_viewer_bench (by default
 * ~/.cache/model_viewer_bench), never in the repository.
 */
#ifndef BENCH_MODEL_VIEWER_LARGE_MODELS_H
#define BENCH_MODEL_VIEWER_LARGE_MODELS_H

#include <cstddef>
#include <string>

/* The folder the generated models are kept in (made when missing). */
std::string largeModelFolder();

/* The bumpy sphere: 2 * columns * (rows - 1) triangles, with rows - 1 =
 * columns / 2 chosen for the count asked (exactly, for the counts the
 * benchmark uses). The path, or "" with a message on standard error. */
std::string bumpySpherePly(std::size_t triangles);
std::string bumpySphereStl(std::size_t triangles);
/* Points on a noisy shell, coloured by where they are. */
std::string pointCloudPly(std::size_t points);

#endif
