// SPDX-License-Identifier: MIT
/*
 * studio.cpp: the studio's lights and their prefiltering.
 *
 * Each light is a spherical Gaussian, a lobe a * exp(s * (cos - 1)) about its
 * direction, over a ceiling-to-floor gradient. A reflection of roughness r
 * blurs the studio by a lobe of its own (sharpness 2 / r^4, GGX's width);
 * the blur of a Gaussian lobe by another is again one, of sharpness
 * s * k / (s + k), its light kept, so the prefiltered images are sums of
 * lobes worked out per texel. The matte image blurs by the cosine, taken as
 * the lobe of sharpness 2.133 that fits it best. The gradient, linear in
 * height, keeps its mean and loses a third of its slope under the cosine.
 */
#include "studio.h"

#include <algorithm>
#include <cmath>

namespace {

struct Lobe {
    double direction[3];
    double sharpness;
    double radiance[3];
};

/* In the eye's coordinates; radiance in linear units where 1 lights a white
 * matte surface facing it fully. */
const Lobe kLights[] = {
    {{-0.5, 0.6, 0.65}, 12.0, {4.2, 4.1, 3.9}}, /* key: warm, up and to the left */
    {{0.75, 0.1, 0.65}, 6.0, {0.8, 0.85, 0.9}}, /* fill: cool, to the right */
    {{0.0, 1.0, 0.1}, 4.0, {0.6, 0.6, 0.6}},    /* from above */
};
constexpr double kCeiling[3] = {0.22, 0.23, 0.25};
constexpr double kFloor[3] = {0.035, 0.035, 0.04};

constexpr double kPi = 3.14159265358979323846;
constexpr double kCosineSharpness = 2.133;

void normalise(double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i) {
        v[i] /= length;
    }
}

/* The direction of texel (x, y): see the shader's lookup for the inverse. */
void directionOf(int x, int y, double d[3]) {
    const double longitude = ((x + 0.5) / kStudioWidth - 0.5) * 2.0 * kPi;
    const double colatitude = (y + 0.5) / kStudioHeight * kPi;
    d[0] = std::sin(colatitude) * std::sin(longitude);
    d[1] = std::cos(colatitude);
    d[2] = -std::sin(colatitude) * std::cos(longitude);
}

/* The studio seen through a blur of sharpness `blur` (infinite: none);
 * slopeKept is the share of the gradient's slope that survives it. */
void blurredStudio(const double d[3], double blur, double slopeKept, float rgb[3]) {
    double sum[3];
    for (int c = 0; c < 3; ++c) {
        const double mean = (kCeiling[c] + kFloor[c]) / 2.0;
        const double slope = (kCeiling[c] - kFloor[c]) / 2.0;
        sum[c] = mean + slope * slopeKept * d[1];
    }
    for (const Lobe& light : kLights) {
        double axis[3] = {light.direction[0], light.direction[1], light.direction[2]};
        normalise(axis);
        const double s =
            std::isinf(blur) ? light.sharpness : light.sharpness * blur / (light.sharpness + blur);
        const double cosine = axis[0] * d[0] + axis[1] * d[1] + axis[2] * d[2];
        const double weight = s / light.sharpness * std::exp(s * (cosine - 1.0));
        for (int c = 0; c < 3; ++c) {
            sum[c] += light.radiance[c] * weight;
        }
    }
    for (int c = 0; c < 3; ++c) {
        rgb[c] = float(sum[c]);
    }
}

}  // namespace

std::vector<float> prefilteredStudio() {
    const std::size_t layerSize = std::size_t(kStudioWidth) * kStudioHeight * 3;
    std::vector<float> layers(layerSize * kStudioLayers);
    for (int layer = 0; layer < kStudioLayers; ++layer) {
        double blur = kCosineSharpness, slopeKept = 2.0 / 3.0;
        if (layer < kRoughnessSteps) {
            const double roughness = double(layer) / (kRoughnessSteps - 1);
            const double alpha = roughness * roughness;
            blur = alpha > 0.0 ? 2.0 / (alpha * alpha) : INFINITY;
            slopeKept = 1.0 - roughness / 3.0;
        }
        float* image = &layers[layerSize * std::size_t(layer)];
        for (int y = 0; y < kStudioHeight; ++y) {
            for (int x = 0; x < kStudioWidth; ++x) {
                double d[3];
                directionOf(x, y, d);
                blurredStudio(d, blur, slopeKept, &image[(std::size_t(y) * kStudioWidth + x) * 3]);
            }
        }
    }
    return layers;
}
