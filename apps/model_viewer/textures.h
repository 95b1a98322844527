// SPDX-License-Identifier: MIT
/*
 * textures.h: the images a model's materials name (base colour, normals,
 * metalness and roughness, emissive colour, occlusion), decoded to RGBA
 * bytes, from files beside the model or embedded in it.
 *
 * Relies on assimp's scene and material types and on stb_image (Debian's
 * libstb) for PNG, JPEG, TGA, BMP and the other common formats. Nothing here
 * touches OpenGL: the renderer uploads the images.
 */
#ifndef MODEL_VIEWER_TEXTURES_H
#define MODEL_VIEWER_TEXTURES_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct aiMaterial;
struct aiScene;

/* One decoded image: RGBA, 8 bits a channel, rows from the top, as the file
 * holds them. */
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    /* Colours, stored in sRGB (base colour, emissive), or data read as it
     * is (normals, roughness and metalness, occlusion). */
    bool colour = true;
};

/* The images of one model, each decoded once however many materials name
 * it. A texture that cannot be used (missing, not a regular file, too
 * large, not an image) is left out with one warning line that names it; the
 * material then draws in its colour. */
class TextureSet {
public:
    /* modelPath is the model file: textures are looked for in its folder
     * (see texture_paths.h). The images' decoded pixels may take
     * budgetBytes in all, and kBytesPerTextureByte more for each byte of a
     * texture file read. */
    TextureSet(const aiScene* scene, const std::string& modelPath, std::size_t budgetBytes);

    /* The index in images() of the material's first texture of this kind
     * (an aiTextureType), or -1 when it has none that could be decoded.
     * colour: whether the image holds colours or data (see Image). */
    int indexFor(const aiMaterial* material, int kind, bool colour);

    std::vector<Image>& images() {
        return images_;
    }
    std::vector<std::string>& warnings() {
        return warnings_;
    }

private:
    int decodeEmbedded(const std::string& name, bool colour);
    int decodeFile(const std::string& name, bool colour);
    int keep(Image image, bool colour);

    const aiScene* scene_;
    std::string modelPath_;
    std::size_t budgetLeft_;
    std::map<std::string, int> byName_;
    std::vector<Image> images_;
    std::vector<std::string> warnings_;
};

/* The most texels an image may have here, 4096 x 4096 (64 MiB decoded):
 * a larger one is left out from its header, before any of it is decoded,
 * and its material drawn in its colour. */
constexpr long long kLargestTexels = 1LL << 24;
/* What each byte of a texture file read adds to the budget of decoded
 * pixels: a file may decode to this many times its size beyond the
 * reading's own allowance. */
constexpr std::size_t kBytesPerTextureByte = 32;

/* Decodes an image file held in memory within *budgetLeft bytes of
 * pixels, which it then lowers by what the image takes. False with *reason
 * set when the bytes are not an image stb_image reads, or its header says
 * it has more than kLargestTexels or would decode to more than the budget
 * has left: nothing is decoded then. */
bool decodeImage(const std::uint8_t* bytes, std::size_t size, Image* image, std::string* reason,
                 std::size_t* budgetLeft);

#endif
