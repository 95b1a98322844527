// SPDX-License-Identifier: MIT
/*
 * mipmaps.h: the smaller images of a texture's mipmap chain, made on the
 * CPU. A software driver's glGenerateMipmap builds a blit program in every
 * process, which costs more than making the levels here for the textures
 * models carry.
 */
#ifndef MODEL_VIEWER_MIPMAPS_H
#define MODEL_VIEWER_MIPMAPS_H

#include <cstdint>
#include <vector>

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; /* rows from the first, 4 bytes a texel */
};

/* The levels below an RGBA image of width x height (both at least 1), each
 * from the one above it: half its size rounded down, at least 1, down to
 * 1 x 1. Each texel is the bilinear sample of the level above at its
 * centre, edges clamped: for even sizes the mean of a 2 x 2 block, as GL's
 * own generation gives. With srgb the colour channels are averaged as
 * linear light and stored as sRGB again; alpha, and every channel without
 * srgb, as they are. */
std::vector<MipLevel> mipmapsBelow(const std::uint8_t* rgba, int width, int height, bool srgb);

#endif
