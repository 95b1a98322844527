// SPDX-License-Identifier: MIT
/*
 * studio.h: the light every model is seen in: a small photographer's studio
 * (a bright ceiling over a dark floor, a large soft key light above and to
 * the left of the camera, a dimmer fill to its right, a light from above),
 * fixed to the camera so that the model is lit alike from every side.
 *
 * The studio is an environment image, prefiltered once: one image per step
 * of roughness, each the light a mirror of that roughness reflects in each
 * direction, and one of the light a matte surface receives. Each is an
 * equirectangular image of linear RGB in the eye's coordinates (x right,
 * y up, z towards the viewer). Nothing here touches OpenGL.
 */
#ifndef MODEL_VIEWER_STUDIO_H
#define MODEL_VIEWER_STUDIO_H

#include <vector>

/* Images are kStudioWidth x kStudioHeight; longitude along the rows (0 at
 * the left edge looking along -z... see the shader's lookup), latitude down
 * the image from straight up. */
constexpr int kStudioWidth = 64;
constexpr int kStudioHeight = 32;
/* Roughness 0, 1/(kRoughnessSteps - 1), ..., 1; then the matte image. */
constexpr int kRoughnessSteps = 6;
constexpr int kStudioLayers = kRoughnessSteps + 1;

/* kStudioLayers images of kStudioWidth x kStudioHeight RGB floats, one after
 * the other, rows from straight up. */
std::vector<float> prefilteredStudio();

#endif
