// SPDX-License-Identifier: MIT
/*
 * mipmaps.cpp: the levels by table: sRGB codes decoded through 256 floats,
 * linear values encoded through a table of 4097 steps, interpolated, each
 * result rounded to the nearest code.
 */
#include "mipmaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// Builds a chain of ever smaller RGBA images, each resampled from the one before, so the caller's
// pixels are read for the first level alone. For each level the sampling positions are worked out
// once per column and once per row, then combined into four weighted texels per output texel.
// Colour marked as sRGB goes through the decoding table, is summed as linear floats and goes back
// through the encoding table; other channels are summed as plain byte values. Both tables are
// built on first use and shared read-only by later calls.
double srgbToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double linearToSrgb(double l) {
    return l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
}

constexpr int kEncodeSteps = 4096;

struct Tables {
    std::array<float, 256> decode;
    // One entry more than there are steps, so that interpolation from the last step still has an
    // upper neighbour.
    std::array<float, kEncodeSteps + 1> encode; /* sRGB code values, 0 to 255, unrounded */
    Tables() {
        for (int c = 0; c < 256; ++c) {
            decode[std::size_t(c)] = float(srgbToLinear(c / 255.0));
        }
        for (int i = 0; i <= kEncodeSteps; ++i) {
            encode[std::size_t(i)] = float(255.0 * linearToSrgb(double(i) / kEncodeSteps));
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

/* The weights add up to 1, so a sum lies within the codes' range but for
 * rounding; the clamp keeps it there. */
std::uint8_t nearestCode(float code) {
    // The cast truncates, so adding a half rounds to nearest: 127.5 gives 128, while 255 becomes
    // 255.5 and still fits the byte as 255.
    return std::uint8_t(std::clamp(code, 0.0f, 255.0f) + 0.5f);
}

std::uint8_t encodeSrgb(float linear, const Tables& t) {
    const float at = std::clamp(linear, 0.0f, 1.0f) * kEncodeSteps;
    // Full light gives at = 4096; holding i at 4095 makes f 1, which selects the last entry
    // without reading past it.
    const int i = std::min(int(at), kEncodeSteps - 1);
    const float f = at - float(i);
    return nearestCode(t.encode[std::size_t(i)] * (1.0f - f) + t.encode[std::size_t(i) + 1] * f);
}

/* Where a texel of a side of `to` samples a side of `from`: the two texels
 * and the second's weight. */
struct Tap {
    int first, second;
    float weight;
};

std::vector<Tap> taps(int from, int to) {
    std::vector<Tap> result(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        // Texel centres lie at half positions. Going from 5 to 2, the samples fall at 0.75 and
        // 3.25: texels 0 and 1 with weight 0.75, then 3 and 4 with weight 0.25.
        const double at = (i + 0.5) * from / to - 0.5;
        const int first = int(std::floor(at));
        const float weight = float(at - first);
        // A side of one texel has no second neighbour, so both taps become texel 0.
        result[std::size_t(i)] = {std::clamp(first, 0, from - 1),
                                  std::clamp(first + 1, 0, from - 1), weight};
    }
    return result;
}

MipLevel below(const std::uint8_t* rgba, int width, int height, bool srgb) {
    MipLevel level;
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    level.rgba.resize(std::size_t(level.width) * std::size_t(level.height) * 4);
    const std::vector<Tap> across = taps(width, level.width);
    const std::vector<Tap> down = taps(height, level.height);
    const Tables& t = tables();
    const auto texel = [rgba, width](int x, int y) {
        return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    };
    for (int y = 0; y < level.height; ++y) {
        const Tap& v = down[std::size_t(y)];
        for (int x = 0; x < level.width; ++x) {
            const Tap& u = across[std::size_t(x)];
            const std::uint8_t* corners[4] = {texel(u.first, v.first), texel(u.second, v.first),
                                              texel(u.first, v.second), texel(u.second, v.second)};
            // Same order as the corners above; the two must change together.
            const float weights[4] = {(1.0f - u.weight) * (1.0f - v.weight),
                                      u.weight * (1.0f - v.weight), (1.0f - u.weight) * v.weight,
                                      u.weight * v.weight};
            std::uint8_t* out =
                &level.rgba[(std::size_t(y) * std::size_t(level.width) + std::size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) {
                float sum = 0.0f;
                if (srgb && c < 3) {
                    for (int k = 0; k < 4; ++k) {
                        sum += weights[k] * t.decode[corners[k][c]];
                    }
                    out[c] = encodeSrgb(sum, t);
                } else {
                    for (int k = 0; k < 4; ++k) {
                        sum += weights[k] * float(corners[k][c]);
                    }
                    out[c] = nearestCode(sum);
                }
            }
        }
    }
    return level;
}

}  // namespace

std::vector<MipLevel> mipmapsBelow(const std::uint8_t* rgba, int width, int height, bool srgb) {
    std::vector<MipLevel> levels;
    // A 5 x 3 image gives 2 x 1, then 1 x 1; a 1 x 1 image gives no levels.
    while (width > 1 || height > 1) {
        MipLevel next = below(rgba, width, height, srgb);
        levels.push_back(std::move(next));
        const MipLevel& made = levels.back();
        // Points into the stored level, whose pixels outlive this pass, unlike the moved-from
        // local.
        rgba = made.rgba.data();
        width = made.width;
        height = made.height;
    }
    return levels;
}
