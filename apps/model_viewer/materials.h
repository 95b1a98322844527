// SPDX-License-Identifier: MIT
/*
 * materials.h: what a model's materials say about how its surfaces look,
 * read from assimp's material keys into the few numbers and textures the
 * shaders take.
 *
 * Two kinds of material: metal-rough (glTF's model, and assimp's PBR keys
 * of other formats), and Phong (a diffuse and a specular colour and a
 * shininess), for files that carry only those. Colours are linear, as the
 * shaders light them. Relies on assimp's material type and on textures.h
 * for the images the materials name.
 */
#ifndef MODEL_VIEWER_MATERIALS_H
#define MODEL_VIEWER_MATERIALS_H

#include <map>
#include <utility>
#include <vector>

struct aiMaterial;
struct aiScene;
class TextureSet;

enum class Shading { MetalRough, Phong };

/* Opaque: alpha ignored. Mask: texels under the cutoff are cut out. Blend:
 * drawn over what lies behind, as much as its alpha says. */
enum class AlphaMode { Opaque, Mask, Blend };

struct Material {
    Shading shading = Shading::Phong;
    float baseColor[4] = {0.45f, 0.45f, 0.45f, 1.0f}; /* linear RGB and opacity */
    float metallic = 0.0f;
    float roughness = 1.0f;
    float specular[3] = {0.0f, 0.0f, 0.0f}; /* Phong's specular colour */
    float shininess = 0.0f;                 /* Phong's exponent */
    float emissive[3] = {0.0f, 0.0f, 0.0f};
    float normalScale = 1.0f;
    float occlusionStrength = 1.0f;
    AlphaMode alpha = AlphaMode::Opaque;
    float alphaCutoff = 0.5f;
    /* Indices into the model's textures, -1 for none. */
    int baseTexture = -1;
    int normalTexture = -1;
    /* glTF's packed map (roughness in green, metalness in blue), or where
     * a file has the two apart, its metalness map (in red) with
     * roughnessTexture (in red) */
    int metalRoughTexture = -1;
    bool metalRoughPacked = true;
    int roughnessTexture = -1;
    int emissiveTexture = -1;
    int occlusionTexture = -1; /* in red */
};

/* The material's looks. Textures are asked of `textures` only when the mesh
 * has texture coordinates (textured). A value that is missing or not
 * finite keeps its default. */
Material readMaterial(const aiMaterial* material, bool textured, TextureSet* textures);

/* The materials of one model's meshes, each read once for meshes with
 * texture coordinates and once for those without. */
class MaterialTable {
public:
    MaterialTable(const aiScene* scene, TextureSet* textures)
        : scene_(scene), textures_(textures) {}

    /* The index in materials() of the scene's material materialIndex (one
     * out of range reads as a material of no keys). */
    int indexFor(unsigned materialIndex, bool textured);

    std::vector<Material>& materials() {
        return materials_;
    }

private:
    const aiScene* scene_;
    TextureSet* textures_;
    std::map<std::pair<unsigned, bool>, int> byUse_;
    std::vector<Material> materials_;
};

#endif
