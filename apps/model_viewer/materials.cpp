// SPDX-License-Identifier: MIT
/*
 * materials.cpp: assimp's material keys read into Material.
 *
 * A material is metal-rough when it names a metallic or a roughness factor
 * (glTF always does; assimp gives other formats' PBR properties the same
 * keys), else Phong. How its alpha is used: glTF says so itself; for other
 * formats an opacity under one blends, and a texture's alpha cuts out
 * texels under half, as it always has here.
 */
#include "materials.h"

#include <assimp/GltfMaterial.h>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "textures.h"

namespace {

bool finite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

/* Reads one float into *value when the key is there and finite. */
bool readFloat(const aiMaterial* material, const char* key, unsigned type, unsigned index,
               float* value) {
    float read = 0.0f;
    if (aiGetMaterialFloat(material, key, type, index, &read) == aiReturn_SUCCESS &&
        std::isfinite(read)) {
        *value = read;
        return true;
    }
    return false;
}

/* Reads a colour's RGB (and its alpha when `alpha` is given) when the key is
 * there and finite. */
bool readColor(const aiMaterial* material, const char* key, unsigned type, unsigned index,
               float rgb[3], float* alpha = nullptr) {
    aiColor4D c;
    if (aiGetMaterialColor(material, key, type, index, &c) != aiReturn_SUCCESS ||
        !finite({c.r, c.g, c.b, c.a})) {
        return false;
    }
    rgb[0] = std::max(0.0f, c.r);
    rgb[1] = std::max(0.0f, c.g);
    rgb[2] = std::max(0.0f, c.b);
    if (alpha != nullptr) {
        *alpha = std::clamp(c.a, 0.0f, 1.0f);
    }
    return true;
}

/* The first of these kinds of texture the material has that decodes. */
int firstTexture(const aiMaterial* material, TextureSet* textures,
                 std::initializer_list<aiTextureType> kinds, bool colour) {
    for (const aiTextureType kind : kinds) {
        const int index = textures->indexFor(material, kind, colour);
        if (index >= 0) {
            return index;
        }
    }
    return -1;
}

}  // namespace

Material readMaterial(const aiMaterial* material, bool textured, TextureSet* textures) {
    Material m;
    if (material == nullptr) {
        return m;
    }
    if (textured) {
        m.baseTexture = firstTexture(material, textures,
                                     {aiTextureType_BASE_COLOR, aiTextureType_DIFFUSE}, true);
        m.normalTexture = firstTexture(material, textures, {aiTextureType_NORMALS}, false);
        m.emissiveTexture = firstTexture(material, textures, {aiTextureType_EMISSIVE}, true);
        m.occlusionTexture = firstTexture(
            material, textures, {aiTextureType_AMBIENT_OCCLUSION, aiTextureType_LIGHTMAP}, false);
    }
    /* Where the material names no colour, a texture gives it, or grey. */
    if (m.baseTexture >= 0) {
        std::fill_n(m.baseColor, 3, 1.0f);
    }
    float alpha = 1.0f;
    if (!readColor(material, AI_MATKEY_BASE_COLOR, m.baseColor, &alpha)) {
        readColor(material, AI_MATKEY_COLOR_DIFFUSE, m.baseColor, &alpha);
    }
    float opacity = alpha;
    readFloat(material, AI_MATKEY_OPACITY, &opacity);
    m.baseColor[3] = std::clamp(std::min(opacity, alpha), 0.0f, 1.0f);

    aiString alphaMode;
    if (material->Get(AI_MATKEY_GLTF_ALPHAMODE, alphaMode) == aiReturn_SUCCESS) {
        const char* mode = alphaMode.C_Str();
        m.alpha = std::strcmp(mode, "BLEND") == 0  ? AlphaMode::Blend
                  : std::strcmp(mode, "MASK") == 0 ? AlphaMode::Mask
                                                   : AlphaMode::Opaque;
        float cutoff = m.alphaCutoff;
        readFloat(material, AI_MATKEY_GLTF_ALPHACUTOFF, &cutoff);
        m.alphaCutoff = std::clamp(cutoff, 0.0f, 1.0f);
    } else {
        m.alpha = m.baseColor[3] < 1.0f ? AlphaMode::Blend : AlphaMode::Mask;
    }

    float metallic = 0.0f, roughness = 1.0f;
    const bool hasMetallic = readFloat(material, AI_MATKEY_METALLIC_FACTOR, &metallic);
    const bool hasRoughness = readFloat(material, AI_MATKEY_ROUGHNESS_FACTOR, &roughness);
    if (hasMetallic || hasRoughness) {
        m.shading = Shading::MetalRough;
        m.metallic = std::clamp(metallic, 0.0f, 1.0f);
        m.roughness = std::clamp(roughness, 0.0f, 1.0f);
        if (textured) {
            m.metalRoughTexture = firstTexture(material, textures, {aiTextureType_UNKNOWN}, false);
            if (m.metalRoughTexture < 0) {
                m.metalRoughPacked = false;
                m.metalRoughTexture =
                    firstTexture(material, textures, {aiTextureType_METALNESS}, false);
                m.roughnessTexture =
                    firstTexture(material, textures, {aiTextureType_DIFFUSE_ROUGHNESS}, false);
            }
        }
    } else {
        float strength = 1.0f;
        readFloat(material, AI_MATKEY_SHININESS_STRENGTH, &strength);
        if (readColor(material, AI_MATKEY_COLOR_SPECULAR, m.specular) &&
            readFloat(material, AI_MATKEY_SHININESS, &m.shininess) && m.shininess > 0.0f) {
            for (float& c : m.specular) {
                c = std::clamp(c * std::max(0.0f, strength), 0.0f, 1.0f);
            }
        } else {
            std::fill_n(m.specular, 3, 0.0f);
            m.shininess = 0.0f;
        }
    }

    if (readColor(material, AI_MATKEY_COLOR_EMISSIVE, m.emissive)) {
        float intensity = 1.0f;
        readFloat(material, AI_MATKEY_EMISSIVE_INTENSITY, &intensity);
        for (float& c : m.emissive) {
            c *= std::max(0.0f, intensity);
        }
    } else if (m.emissiveTexture >= 0) {
        std::fill_n(m.emissive, 3, 1.0f);
    }
    readFloat(material, AI_MATKEY_GLTF_TEXTURE_SCALE(aiTextureType_NORMALS, 0), &m.normalScale);
    readFloat(material, AI_MATKEY_GLTF_TEXTURE_STRENGTH(aiTextureType_LIGHTMAP, 0),
              &m.occlusionStrength);
    m.occlusionStrength = std::clamp(m.occlusionStrength, 0.0f, 1.0f);
    return m;
}

int MaterialTable::indexFor(unsigned materialIndex, bool textured) {
    const std::pair<unsigned, bool> use{materialIndex, textured};
    const auto known = byUse_.find(use);
    if (known != byUse_.end()) {
        return known->second;
    }
    const aiMaterial* material =
        materialIndex < scene_->mNumMaterials ? scene_->mMaterials[materialIndex] : nullptr;
    materials_.push_back(readMaterial(material, textured, textures_));
    const int index = int(materials_.size()) - 1;
    byUse_[use] = index;
    return index;
}
