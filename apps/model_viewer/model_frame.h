// SPDX-License-Identifier: MIT
/*
 * model_frame.h: the frame the GPU draws the model in. Floats hold any
 * model's coordinates, but not always the camera's matrices of them: a model
 * at 1e38 puts the eye beyond float range. So the vertices are uploaded
 * relative to the centre of the model's box and scaled by a power of two to
 * about unit size, and the camera's matrices (taken in doubles from the
 * library, which keeps the view in the model's own coordinates) are carried
 * into that frame before they become floats.
 *
 * Relies on the installed camera library; knows nothing of OpenGL.
 */
#ifndef MODEL_VIEWER_MODEL_FRAME_H
#define MODEL_VIEWER_MODEL_FRAME_H

#include <cstddef>

struct ModelFrame {
    double centre[3] = {0, 0, 0};
    double scale = 1; /* model units per frame unit, a power of two */
};

/* The frame of a box (xmin, xmax, ymin, ymax, zmin, zmax). */
ModelFrame frameOf(const double box[6]);

/* `count` model coordinates (x, y, z per vertex) in the frame, into out;
 * the first of them of axis `axis` (0 x, 1 y, 2 z). */
void positionsIn(const ModelFrame& frame, const float* positions, std::size_t count, int axis,
                 float* out);

/* The canvas's view and projection (OpenGL clip convention) for vertices in
 * the frame, column-major. False, with nothing to draw, when the library
 * refuses the projection or a number leaves float range: the view lies so
 * far from the model, or spans so much more than it, that floats cannot
 * place the one in the other. */
bool frameMatrices(void* canvas, const ModelFrame& frame, float view[16], float projection[16]);

#endif
