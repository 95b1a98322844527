// SPDX-License-Identifier: MIT
/*
 * model_frame.cpp: the model's drawing frame and the camera's matrices in it
 * (see model_frame.h).
 *
 * With c the frame's centre and s its scale, a frame point q is the model
 * point c + s q. The view matrix [R | -R eye] then takes q to R (c - eye) +
 * s R q, which is s times the frame's view [R | R (c - eye) / s]: view
 * coordinates scaled by 1 / s, so that the shader's lighting, which uses
 * only directions, is unchanged. The projection meets them scaled back: its
 * first three columns times s. A perspective projection is then divided by s
 * as a whole, which scales clip space by 1 / s and changes no picture (the
 * clip tests and the division by w are indifferent to a positive factor);
 * an orthographic one keeps w at 1. Either way every number is of the size
 * of the view against the model, not of the model's place.
 */
#include "model_frame.h"

#include <cfloat>
#include <cmath>

#include "camera/camera.h"

ModelFrame frameOf(const double box[6]) {
    ModelFrame frame;
    double half = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const double low = box[2 * axis], high = box[2 * axis + 1];
        frame.centre[axis] = low * 0.5 + high * 0.5;
        half = std::fmax(half, high * 0.5 - low * 0.5);
    }
    if (half > 0 && std::isfinite(half)) {
        int exponent = 0;
        std::frexp(half, &exponent);
        frame.scale = std::ldexp(1.0, exponent);
    }
    return frame;
}

void positionsIn(const ModelFrame& frame, const float* positions, std::size_t count, int axis,
                 float* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t r = (std::size_t(axis) + i) % 3;
        out[i] = float((double(positions[i]) - frame.centre[r]) / frame.scale);
    }
}

namespace {

bool toFloats(const double in[16], float out[16]) {
    for (int i = 0; i < 16; ++i) {
        if (!(std::fabs(in[i]) <= FLT_MAX)) {
            return false;
        }
        out[i] = float(in[i]);
    }
    return true;
}

}  // namespace

bool frameMatrices(void* canvas, const ModelFrame& frame, float view[16], float projection[16]) {
    double p[16];
    if (camGetProjectionMatrix(canvas, CAM_CLIP_MINUS_ONE_TO_ONE, p) != 1) {
        return false;
    }
    double v[16], eye[3];
    camGetViewMatrix(canvas, v);
    camGetLookAt(canvas, &eye[0], &eye[1], &eye[2], nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr);
    const double s = frame.scale;
    const double towardCentre[3] = {(frame.centre[0] - eye[0]) / s, (frame.centre[1] - eye[1]) / s,
                                    (frame.centre[2] - eye[2]) / s};
    for (int row = 0; row < 3; ++row) {
        v[12 + row] = v[0 + row] * towardCentre[0] + v[4 + row] * towardCentre[1] +
                      v[8 + row] * towardCentre[2];
    }
    const bool perspective = p[15] == 0.0;
    for (int column = 0; column < 4; ++column) {
        const double factor = column < 3 ? (perspective ? 1.0 : s) : (perspective ? 1.0 / s : 1.0);
        for (int row = 0; row < 4; ++row) {
            p[column * 4 + row] *= factor;
        }
    }
    return toFloats(v, view) && toFloats(p, projection);
}
