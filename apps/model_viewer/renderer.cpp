// SPDX-License-Identifier: MIT
/*
 * renderer.cpp: the shaders, the buffers and the off-screen target.
 *
 * Lighting is the studio of studio.h, fixed to the camera so that a model
 * is readable from any side, and the file's lights (see the fragment
 * shader). Where assimp left a vertex without a usable normal, the fragment
 * shader takes the triangle's own from the screen-space derivatives of its
 * position.
 */
#include "renderer.h"

#include <stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "mipmaps.h"
#include "studio.h"

namespace {

/* VERTEX_NORMALS and VERTEX_COLORS: whether the model has normals and
 * colours of its own per vertex. Without them the fragment shader takes
 * the one value (no normal, the one colour) where it would take the
 * interpolated one: a software renderer sets up every output of this
 * shader for every triangle, whether it varies or not. */
constexpr const char* kVertexShader = R"(#version 330 core
FEATURES
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 color;
layout(location = 3) in vec2 texcoord;
uniform mat4 view;
uniform mat4 projection;
out vec3 viewPosition;
#if VERTEX_NORMALS
out vec3 viewNormal;
#endif
#if VERTEX_COLORS
out vec3 vertexColor;
#endif
out vec2 uv;
void main() {
    vec4 p = view * vec4(position, 1.0);
    viewPosition = p.xyz;
#if VERTEX_NORMALS
    viewNormal = mat3(view) * normal; /* the view matrix is a rigid motion */
#endif
#if VERTEX_COLORS
    /* Vertex colours are sRGB; lit in linear light. */
    vec3 low = color / 12.92;
    vec3 high = pow((color + 0.055) / 1.055, vec3(2.4));
    vertexColor = mix(high, low, vec3(lessThanEqual(color, vec3(0.04045))));
#endif
    uv = texcoord;
    gl_Position = projection * p;
}
)";

/* kind: 0 surfaces, 1 lines and points, 2 the edges drawn over surfaces.
 *
 * Shading is in linear light, in the eye's coordinates. The studio
 * (studio.h) lights every surface: its matte image by the normal, its
 * prefiltered images by the reflected direction and the roughness, weighed
 * by the split-sum fit of the specular reflectance to roughness and angle
 * (Karis's approximation of the lookup table); the file's lights add to it
 * as points, spots or directions, with GGX's distribution and Smith's
 * visibility for metal-rough materials and Blinn-Phong's lobe for Phong
 * ones. The result goes through a tone curve that is straight up to 0.8
 * and rolls off towards 1 above (see toneCurve), so that colours in the usual range show
 * as the file gives them and highlights do not clip, then is encoded as
 * sRGB. Vertex colours and colour textures are sRGB: the vertex shader
 * decodes the one, the texture units the other.
 *
 * Normal maps are read in a frame made from the screen-space derivatives
 * of position and texture coordinates, so no tangents are needed; the
 * texture coordinates arrive with t down the image and are turned back to
 * assimp's (up) for the frame, the green channel pointing up the image. */
constexpr const char* kFragmentShader = R"(#version 330 core
FEATURES
in vec3 viewPosition;
#if VERTEX_NORMALS
in vec3 viewNormal;
#else
const vec3 viewNormal = vec3(0.0);
#endif
#if VERTEX_COLORS
in vec3 vertexColor;
#else
uniform vec3 vertexColor; /* the model's one colour, in linear light */
#endif
in vec2 uv;
uniform bool orthographic;
uniform int kind;
uniform int shading;
uniform vec4 baseFactor;
uniform float metallicFactor;
uniform float roughnessFactor;
uniform vec3 specularColor;
uniform float shininess;
uniform vec3 emissiveFactor;
uniform float normalScale;
uniform float occlusionStrength;
uniform int alphaMode;
uniform float alphaCutoff;
uniform bool hasBase;
uniform bool hasNormal;
uniform bool hasMetalRough;
uniform bool metalRoughPacked;
uniform bool hasRoughness;
uniform bool hasEmissive;
uniform bool hasOcclusion;
uniform sampler2D baseTexture;
uniform sampler2D normalTexture;
uniform sampler2D metalRoughTexture;
uniform sampler2D roughnessTexture;
uniform sampler2D emissiveTexture;
uniform sampler2D occlusionTexture;
uniform sampler3D studio;
const int kMaxLights = 8;
uniform int lightCount;
uniform vec4 lightVector[kMaxLights];   /* w 1: a position, w 0: the way to the light */
uniform vec3 lightColor[kMaxLights];
uniform vec3 lightFalloff[kMaxLights];  /* constant, linear, quadratic */
uniform vec4 lightSpot[kMaxLights];     /* the way it shines; w: cos of the outer cone */
uniform float lightSpotInner[kMaxLights];
uniform float frameScale;               /* world units per view unit */
out vec4 fragColor;
const float kPi = 3.14159265358979;
const int kRoughnessSteps = ROUGHNESS_STEPS;
/* sRGB's curve by square roots (within a code value of the power law),
 * which a software driver takes far faster than pow. */
vec3 encodeSrgb(vec3 linear) {
    vec3 r1 = sqrt(linear), r2 = sqrt(r1), r3 = sqrt(r2);
    vec3 high = 0.662002687 * r1 + 0.684122060 * r2 - 0.323583601 * r3 - 0.0225411470 * linear;
    return mix(high, linear * 12.92, vec3(lessThanEqual(linear, vec3(0.0031308))));
}
/* Straight up to the knee, then a shoulder t / (1 + t) that meets it with
 * the same slope and approaches 1. */
vec3 toneCurve(vec3 x) {
    const float knee = 0.8;
    vec3 t = max(x - knee, 0.0) / (1.0 - knee);
    return min(x, vec3(knee)) + (1.0 - knee) * t / (1.0 + t);
}
/* The studio image's coordinates of a direction: longitude and colatitude
 * by polynomial fits (within a hundredth of a texel of the 64 x 32
 * images), far cheaper than atan and acos for a driver that shades in
 * software. */
float fastAtan2(float y, float x) {
    float ax = abs(x), ay = abs(y);
    float r = min(ax, ay) / max(max(ax, ay), 1e-20);
    float s = r * r;
    float a = ((-0.0464964749 * s + 0.15931422) * s - 0.327622764) * s * r + r;
    a = ay > ax ? 1.57079637 - a : a;
    a = x < 0.0 ? 3.14159274 - a : a;
    return y < 0.0 ? -a : a;
}
float fastAcos(float x) {
    float ax = abs(x);
    float a = sqrt(1.0 - ax) * (((-0.0187293 * ax + 0.0742610) * ax - 0.2121144) * ax + 1.5707288);
    return x < 0.0 ? 3.14159274 - a : a;
}
vec2 studioUv(vec3 d) {
    float longitude = fastAtan2(d.x, -d.z);
    return vec2(longitude / (2.0 * kPi) + 0.5, fastAcos(clamp(d.y, -1.0, 1.0)) / kPi);
}
/* The images are the slices of one 3D texture, so that its filtering
 * blends two roughness steps in one fetch; a slice is read alone at its
 * centre. */
vec3 studioMatte(vec3 n) {
    return texture(studio, vec3(studioUv(n), (float(kRoughnessSteps) + 0.5) / float(kRoughnessSteps + 1))).rgb;
}
vec3 studioMirror(vec3 r, float roughness) {
    float slice = roughness * float(kRoughnessSteps - 1) + 0.5;
    return texture(studio, vec3(studioUv(r), slice / float(kRoughnessSteps + 1))).rgb;
}
vec2 specularReflectance(float roughness, float cosView) {
    const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 r = roughness * c0 + c1;
    float a004 = min(r.x * r.x, exp2(-9.28 * cosView)) * r.x + r.y;
    return vec2(-1.04, 1.04) * a004 + r.zw;
}
#if FILE_LIGHTS
/* The light i reaching the point: its colour over its falloff, and the way
 * to it. */
vec3 lightAt(int i, vec3 p, out vec3 toLight) {
    vec4 v = lightVector[i];
    if (v.w == 0.0) {
        toLight = v.xyz;
        return lightColor[i];
    }
    vec3 offset = v.xyz - p;
    float d = length(offset) * frameScale;
    toLight = offset / max(length(offset), 1e-30);
    vec3 f = lightFalloff[i];
    float falloff = max(f.x + f.y * d + f.z * d * d, 1e-6);
    vec3 c = lightColor[i] / falloff;
    vec4 spot = lightSpot[i];
    if (spot.w > -1.0) {
        float cosine = dot(-toLight, spot.xyz);
        c *= smoothstep(spot.w, max(lightSpotInner[i], spot.w + 1e-4), cosine);
    }
    return c;
}
#endif
void main() {
    if (kind == 2) {
        fragColor = vec4(0.08, 0.08, 0.09, 1.0);
        return;
    }
    vec4 base = vec4(vertexColor, 1.0) * baseFactor;
#if BASE_TEXTURES
    if (hasBase) {
        base *= texture(baseTexture, uv); /* stored as sRGB, read linear */
    }
#endif
#if ALPHA_MASKS
    if (alphaMode == 1 && base.a < alphaCutoff) {
        discard;
    }
#endif
#if !LIT
    fragColor = vec4(encodeSrgb(toneCurve(base.rgb)), 1.0);
    return;
#endif
    vec3 n = viewNormal;
    bool hasVertexNormal = dot(n, n) >= 1e-12;
    if (!hasVertexNormal && kind == 1) {
        fragColor = vec4(encodeSrgb(toneCurve(base.rgb)), 1.0);
        return;
    }
    vec3 toEye = orthographic ? vec3(0.0, 0.0, 1.0) : normalize(-viewPosition);
    if (kind == 0) {
        /* The triangle's own normal, turned to the eye: a surface is lit
         * on the side it is seen from, whichever way its corners wind and
         * its normals point. A closed mesh stays right as the depth test
         * leaves only its outside to be seen. */
        vec3 facing = cross(dFdx(viewPosition), dFdy(viewPosition));
        if (dot(facing, toEye) < 0.0) {
            facing = -facing;
        }
        n = !hasVertexNormal ? facing : dot(n, facing) < 0.0 ? -n : n;
    } else if (dot(n, toEye) < 0.0) {
        n = -n;
    }
    n = normalize(n);
#if NORMAL_MAPS
    if (hasNormal && kind == 0) {
        vec2 st = vec2(uv.x, 1.0 - uv.y);
        vec3 dp1 = dFdx(viewPosition), dp2 = dFdy(viewPosition);
        vec2 dst1 = dFdx(st), dst2 = dFdy(st);
        vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
        vec3 t = dp2perp * dst1.x + dp1perp * dst2.x;
        vec3 b = dp2perp * dst1.y + dp1perp * dst2.y;
        float size = max(dot(t, t), dot(b, b));
        if (size > 0.0) {
            vec3 m = texture(normalTexture, uv).xyz * 2.0 - 1.0;
            m.xy *= normalScale;
            vec3 bent = mat3(t * inversesqrt(size), b * inversesqrt(size), n) * m;
            n = dot(bent, bent) > 0.0 ? normalize(bent) : n;
        }
    }
#endif
    float cosView = max(dot(n, toEye), 1e-4);
    vec3 mirror = reflect(-toEye, n);
    float occlusion = 1.0;
#if OCCLUSION_TEXTURES
    if (hasOcclusion) {
        occlusion = mix(1.0, texture(occlusionTexture, uv).r, occlusionStrength);
    }
#endif
    vec3 diffuseColor, reflectance;
    float roughness;
    if (shading == 0) {
        float metal = metallicFactor, rough = roughnessFactor;
#if METAL_ROUGH_TEXTURES
        if (hasMetalRough) {
            vec4 mr = texture(metalRoughTexture, uv);
            rough *= metalRoughPacked ? mr.g : 1.0;
            metal *= metalRoughPacked ? mr.b : mr.r;
        }
#endif
#if ROUGHNESS_TEXTURES
        if (hasRoughness) {
            rough *= texture(roughnessTexture, uv).r;
        }
#endif
        roughness = clamp(rough, 0.03, 1.0);
        diffuseColor = base.rgb * (1.0 - metal);
        reflectance = mix(vec3(0.04), base.rgb, metal);
    } else {
        roughness = shininess > 0.0 ? clamp(pow(2.0 / (shininess + 2.0), 0.25), 0.03, 1.0) : 1.0;
        diffuseColor = base.rgb;
        reflectance = specularColor;
    }
    vec2 ab = specularReflectance(roughness, cosView);
    vec3 specularWeight = shading == 0 ? reflectance * ab.x + ab.y : reflectance;
    vec3 color = (diffuseColor * studioMatte(n) + studioMirror(mirror, roughness) * specularWeight) *
                 occlusion;
#if FILE_LIGHTS
    float a2 = roughness * roughness * roughness * roughness;
    for (int i = 0; i < lightCount; ++i) {
        vec3 toLight;
        vec3 light = lightAt(i, viewPosition, toLight);
        float cosLight = dot(n, toLight);
        if (cosLight <= 0.0) {
            continue;
        }
        vec3 halfway = normalize(toLight + toEye);
        float cosHalf = max(dot(n, halfway), 0.0);
        vec3 specular;
        if (shading == 0) {
            float d = a2 / (kPi * pow(cosHalf * cosHalf * (a2 - 1.0) + 1.0, 2.0));
            float visibility = 0.5 / (cosLight * sqrt(cosView * cosView * (1.0 - a2) + a2) +
                                      cosView * sqrt(cosLight * cosLight * (1.0 - a2) + a2));
            vec3 fresnel = reflectance + (1.0 - reflectance) *
                                             pow(1.0 - max(dot(toEye, halfway), 0.0), 5.0);
            specular = d * visibility * fresnel;
        } else {
            specular = reflectance * (shininess + 8.0) / (8.0 * kPi) * pow(cosHalf, shininess);
        }
        color += (diffuseColor / kPi + specular) * light * cosLight;
    }
#endif
    vec3 emissive = emissiveFactor;
#if EMISSIVE_TEXTURES
    if (hasEmissive) {
        emissive *= texture(emissiveTexture, uv).rgb;
    }
#endif
    color += emissive;
    vec3 shown = encodeSrgb(toneCurve(max(color, vec3(0.0))));
    float alpha = alphaMode == 2 ? clamp(base.a, 0.0, 1.0) : 1.0;
    fragColor = vec4(shown * alpha, alpha);
}
)";

constexpr int kSamples = 4;

GLuint compile(GLenum kind, const char* source, std::string* error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        *error = std::string("the driver refused a shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string* error) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vertex == 0) {
        return 0;
    }
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[1024] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        *error = std::string("the driver refused the shader program: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

namespace {

/* Uploads one image with its mipmaps (mipmaps.h), scaled down first where
 * a side exceeds what the driver takes. Colours are stored as sRGB so that filtering and
 * mipmaps average light, not code values; data as it is. */
GLuint uploadTexture(const Image& image, GLint largestSide) {
    const Image* source = &image;
    Image scaled;
    if (image.width > largestSide || image.height > largestSide) {
        const double scale = double(largestSide) / double(std::max(image.width, image.height));
        scaled.width = std::max(1, int(image.width * scale));
        scaled.height = std::max(1, int(image.height * scale));
        scaled.rgba.resize(std::size_t(scaled.width) * std::size_t(scaled.height) * 4);
        if (image.colour) {
            stbir_resize_uint8_srgb(image.rgba.data(), image.width, image.height, 0,
                                    scaled.rgba.data(), scaled.width, scaled.height, 0, 4, 3, 0);
        } else {
            stbir_resize_uint8(image.rgba.data(), image.width, image.height, 0, scaled.rgba.data(),
                               scaled.width, scaled.height, 0, 4);
        }
        source = &scaled;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint format = image.colour ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, format, source->width, source->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, source->rgba.data());
    const std::vector<MipLevel> levels =
        mipmapsBelow(source->rgba.data(), source->width, source->height, image.colour);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        glTexImage2D(GL_TEXTURE_2D, GLint(i + 1), format, levels[i].width, levels[i].height, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, levels[i].rgba.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

/* The studio's prefiltered images as the slices of one 3D texture. */
GLuint uploadStudio() {
    const std::vector<float> layers = prefilteredStudio();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_3D, texture);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGB16F, kStudioWidth, kStudioHeight, kStudioLayers, 0, GL_RGB,
                 GL_FLOAT, layers.data());
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_3D, 0);
    return texture;
}

/* The texture units of the material's images, and the studio's. */
enum Unit : GLint {
    kBaseUnit,
    kNormalUnit,
    kMetalRoughUnit,
    kEmissiveUnit,
    kOcclusionUnit,
    kRoughnessUnit,
    kStudioUnit
};

/* A column-major 4 x 4 applied to (x, y, z, w). */
void transform(const float m[16], const float in[3], float w, float out[3]) {
    for (int r = 0; r < 3; ++r) {
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * w;
    }
}

}  // namespace

Renderer::~Renderer() {
    glDeleteTextures(GLsizei(textures_.size()), textures_.data());
    glDeleteTextures(1, &studio_);
    glDeleteBuffers(5, buffers_);
    glDeleteBuffers(1, &coarseBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

/* The positions in the drawing frame, written straight into the buffer
 * the driver gives, a block at a time: no copy of them is made here. */
void Renderer::uploadPositions(const Model& model, const ModelFrame& frame) {
    const std::size_t floats = model.positions.size();
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(floats * sizeof(float)), nullptr, GL_STATIC_DRAW);
    constexpr std::size_t kBlockFloats = std::size_t(3) << 20;
    for (std::size_t first = 0; first < floats; first += kBlockFloats) {
        const std::size_t count = std::min(kBlockFloats, floats - first);
        void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(first * sizeof(float)),
                                        GLsizeiptr(count * sizeof(float)),
                                        GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
        if (mapped == nullptr) {
            break; /* the driver's error, reported with the others after the upload */
        }
        positionsIn(frame, &model.positions[first], count, int(first % 3),
                    static_cast<float*>(mapped));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
}

namespace {

/* Frees a vector's storage: assigning it {} would keep its capacity. */
template <typename T>
void freeStorage(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

/* The model's buffer of attribute i + 1 (0 normals, 1 colours, 2 texture
 * coordinates). */
void freeAttribute(Model* model, GLuint i) {
    if (i == 0) {
        freeStorage(model->normals);
    } else if (i == 1) {
        freeStorage(model->colors);
    } else {
        freeStorage(model->texcoords);
    }
}

}  // namespace

bool Renderer::init(const Model& model, const ModelFrame& frame, std::string* error) {
    return upload(model, frame, nullptr, false, error);
}

bool Renderer::initReleasing(Model& model, const ModelFrame& frame, bool keepPicking,
                             std::string* error) {
    return upload(model, frame, &model, keepPicking && !model.indices.empty(), error);
}

/* `spent` is the model itself, or null: what it frees, `model` no longer
 * reads. */
bool Renderer::upload(const Model& model, const ModelFrame& frame, Model* spent, bool keepGeometry,
                      std::string* error) {
    /* The file's lights, cut-outs and each kind of texture map are
     * compiled in only for a model that has them: the driver compiles (and
     * a software one runs) the smaller program faster. */
    const auto anyMaterialHas = [&model](int Material::*texture) {
        return std::any_of(model.materials.begin(), model.materials.end(),
                           [texture](const Material& m) { return m.*texture >= 0; });
    };
    const struct {
        const char* name;
        int Material::*texture;
    } maps[] = {{"BASE_TEXTURES", &Material::baseTexture},
                {"NORMAL_MAPS", &Material::normalTexture},
                {"METAL_ROUGH_TEXTURES", &Material::metalRoughTexture},
                {"ROUGHNESS_TEXTURES", &Material::roughnessTexture},
                {"EMISSIVE_TEXTURES", &Material::emissiveTexture},
                {"OCCLUSION_TEXTURES", &Material::occlusionTexture}};
    /* A program that may discard loses the early depth test, so it is
     * compiled only for a model with a cut-out to make: glTF's MASK, or a
     * texture whose alpha may cut. */
    const bool alphaMasks =
        std::any_of(model.materials.begin(), model.materials.end(), [](const Material& m) {
            return m.alpha == AlphaMode::Mask && (m.baseTexture >= 0 || m.baseColor[3] < 1.0f);
        });
    /* A model of lines and points alone, none with a normal, is drawn in
     * its colours without the studio's lighting, which it would never
     * reach. */
    const bool lit = !model.indices.empty() || !model.normals.empty();
    std::string fragment = kFragmentShader;
    const std::string steps = "ROUGHNESS_STEPS", features = "FEATURES";
    fragment.replace(fragment.find(steps), steps.size(), std::to_string(kRoughnessSteps));
    std::string defines = std::string("#define FILE_LIGHTS ") + (model.lights.empty() ? "0" : "1") +
                          "\n#define ALPHA_MASKS " + (alphaMasks ? "1" : "0") + "\n#define LIT " +
                          (lit ? "1" : "0");
    for (const auto& map : maps) {
        defines +=
            std::string("\n#define ") + map.name + (anyMaterialHas(map.texture) ? " 1" : " 0");
    }
    const bool vertexColors = !model.colors.empty();
    const std::string perVertex = std::string("#define VERTEX_NORMALS ") +
                                  (model.normals.empty() ? "0" : "1") + "\n#define VERTEX_COLORS " +
                                  (vertexColors ? "1" : "0");
    defines += "\n" + perVertex;
    fragment.replace(fragment.find(features), features.size(), defines);
    std::string vertex = kVertexShader;
    vertex.replace(vertex.find(features), features.size(), perVertex);
    program_ = linkProgram(vertex.c_str(), fragment.c_str(), error);
    if (program_ == 0) {
        return false;
    }
    const auto at = [this](const char* name) {
        return glGetUniformLocation(program_, name);
    };
    locations_ = {at("view"),
                  at("projection"),
                  at("orthographic"),
                  at("kind"),
                  at("shading"),
                  at("baseFactor"),
                  at("metallicFactor"),
                  at("roughnessFactor"),
                  at("specularColor"),
                  at("shininess"),
                  at("emissiveFactor"),
                  at("normalScale"),
                  at("occlusionStrength"),
                  at("alphaMode"),
                  at("alphaCutoff"),
                  {at("hasBase"), at("hasNormal"), at("hasMetalRough"), at("hasEmissive"),
                   at("hasOcclusion"), at("hasRoughness")},
                  at("metalRoughPacked"),
                  at("lightCount"),
                  at("lightVector"),
                  at("lightColor"),
                  at("lightFalloff"),
                  at("lightSpot"),
                  at("lightSpotInner"),
                  at("frameScale")};
    glUseProgram(program_);
    const char* samplers[] = {"baseTexture",     "normalTexture",    "metalRoughTexture",
                              "emissiveTexture", "occlusionTexture", "roughnessTexture",
                              "studio"};
    for (GLint unit = kBaseUnit; unit <= kStudioUnit; ++unit) {
        glUniform1i(at(samplers[unit]), unit);
    }
    if (!vertexColors) {
        /* Decoded as the vertex shader decodes a colour of a vertex's own. */
        float linear[3];
        for (int r = 0; r < 3; ++r) {
            const float c = model.color[r] / 255.0f;
            linear[r] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        glUniform3fv(at("vertexColor"), 1, linear);
    }
    glUseProgram(0);
    studio_ = uploadStudio();
    placeLights(model.lights, frame);
    frameScale_ = float(frame.scale);
    frame_ = frame;

    indexCount_ = GLsizei(model.indices.size());
    lineIndexCount_ = GLsizei(model.lineIndices.size());
    pointIndexCount_ = GLsizei(model.pointIndices.size());
    cloudPointCount_ = model.pointCloud ? GLsizei(model.vertexCount()) : 0;
    hasNormals_ = !model.normals.empty();
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(5, buffers_);
    uploadPositions(model, frame);
    if (spent != nullptr && !keepGeometry) {
        freeStorage(spent->positions);
    }
    /* An attribute the model does not hold per vertex is one value for
     * all: no normal (each triangle is lit by its own), the one colour, no
     * texture coordinates. */
    const struct {
        const void* data;
        GLsizeiptr bytes;
        GLint size;
        GLenum type;
        GLboolean normalized;
        float constant[3];
    } attributes[3] = {
        {model.normals.data(),
         GLsizeiptr(model.normals.size() * sizeof(float)),
         3,
         GL_FLOAT,
         GL_FALSE,
         {0.0f, 0.0f, 0.0f}},
        {model.colors.data(),
         GLsizeiptr(model.colors.size()),
         3,
         GL_UNSIGNED_BYTE,
         GL_TRUE,
         {model.color[0] / 255.0f, model.color[1] / 255.0f, model.color[2] / 255.0f}},
        {model.texcoords.data(),
         GLsizeiptr(model.texcoords.size() * sizeof(float)),
         2,
         GL_FLOAT,
         GL_FALSE,
         {0.0f, 0.0f, 0.0f}},
    };
    for (GLuint i = 0; i < 3; ++i) {
        const GLuint location = i + 1;
        if (attributes[i].bytes == 0) {
            glDisableVertexAttribArray(location);
            glVertexAttrib3fv(location, attributes[i].constant);
            continue;
        }
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[location]);
        glBufferData(GL_ARRAY_BUFFER, attributes[i].bytes, attributes[i].data, GL_STATIC_DRAW);
        glVertexAttribPointer(location, attributes[i].size, attributes[i].type,
                              attributes[i].normalized, 0, nullptr);
        glEnableVertexAttribArray(location);
        if (spent != nullptr) {
            freeAttribute(spent, i);
        }
    }
    /* One element buffer: the triangles, then the lines, then the points,
     * each copied from its own list. */
    const std::vector<std::uint32_t>* lists[3] = {&model.indices, &model.lineIndices,
                                                  &model.pointIndices};
    std::vector<std::uint32_t>* spentLists[3] = {nullptr, nullptr, nullptr};
    if (spent != nullptr) {
        spentLists[0] = keepGeometry ? nullptr : &spent->indices;
        spentLists[1] = &spent->lineIndices;
        spentLists[2] = &spent->pointIndices;
    }
    std::size_t elementCount = 0;
    for (const std::vector<std::uint32_t>* list : lists) {
        elementCount += list->size();
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[4]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(elementCount * sizeof(std::uint32_t)), nullptr,
                 GL_STATIC_DRAW);
    std::size_t offset = 0;
    for (int k = 0; k < 3; ++k) {
        const std::size_t count = lists[k]->size();
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(offset * sizeof(std::uint32_t)),
                        GLsizeiptr(count * sizeof(std::uint32_t)), lists[k]->data());
        offset += count;
        if (spentLists[k] != nullptr) {
            freeStorage(*spentLists[k]);
        }
    }
    glBindVertexArray(0);
    parts_ = model.parts;
    materials_ = model.materials;
    for (SurfacePart& part : parts_) {
        for (int r = 0; r < 3; ++r) {
            part.centre[r] = float((double(part.centre[r]) - frame.centre[r]) / frame.scale);
        }
        if (part.material < 0 || std::size_t(part.material) >= materials_.size()) {
            part.material = int(materials_.size());
            materials_.emplace_back();
        }
    }
    blendOrder_.clear();
    opaqueOrder_.clear();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (materials_[std::size_t(parts_[i].material)].alpha == AlphaMode::Blend) {
            blendOrder_.push_back({i, 0.0f});
        } else {
            opaqueOrder_.push_back(i);
        }
    }
    std::stable_sort(
        opaqueOrder_.begin(), opaqueOrder_.end(),
        [this](std::size_t a, std::size_t b) { return parts_[a].material < parts_[b].material; });
    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    glActiveTexture(GL_TEXTURE0);
    for (const Image& image : model.textures) {
        textures_.push_back(uploadTexture(image, largestSide));
    }
    if (spent != nullptr) {
        freeStorage(spent->textures);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR) {
        *error = "the driver could not take the mesh or its textures (out of memory?)";
        return false;
    }
    glEnable(GL_DEPTH_TEST);
    return true;
}

void Renderer::updateVertices(const std::vector<float>& positions,
                              const std::vector<float>& normals) {
    std::vector<float> placed(positions.size());
    positionsIn(frame_, positions.data(), positions.size(), 0, placed.data());
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(placed.size() * sizeof(float)), placed.data());
    if (hasNormals_) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[1]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(normals.size() * sizeof(float)),
                        normals.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Renderer::setBackground(const std::uint8_t rgb[3]) {
    glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
}

void Renderer::placeLights(const std::vector<Light>& lights, const ModelFrame& frame) {
    lightCount_ = 0;
    for (const Light& light : lights) {
        if (lightCount_ == kMaxLights) {
            break; /* the shader takes so many; the rest are left out */
        }
        PlacedLight& placed = lights_[lightCount_];
        bool finite = true;
        for (int r = 0; r < 3; ++r) {
            placed.position[r] = float((light.position[r] - frame.centre[r]) / frame.scale);
            placed.direction[r] = float(light.direction[r]);
            finite = finite && std::isfinite(placed.position[r]);
        }
        if (!finite && light.kind != Light::Directional) {
            continue;
        }
        placed.kind = light.kind;
        std::copy_n(light.color, 3, placed.color);
        std::copy_n(light.attenuation, 3, placed.falloff);
        const bool spot = light.kind == Light::Spot && light.outerCone > 0.0f;
        placed.cosOuter = spot ? std::cos(std::min(light.outerCone, 3.14159f)) : -2.0f;
        placed.cosInner = spot ? std::cos(std::min(light.innerCone, light.outerCone)) : -2.0f;
        ++lightCount_;
    }
}

void Renderer::setCoarseTriangles(const std::vector<std::uint32_t>& indices) {
    if (indices.empty()) {
        return;
    }
    if (coarseBuffer_ == 0) {
        glGenBuffers(1, &coarseBuffer_);
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, coarseBuffer_);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    coarseCount_ = glGetError() == GL_NO_ERROR ? GLsizei(indices.size()) : 0;
}

void Renderer::swap(Renderer& other) noexcept {
    std::swap(program_, other.program_);
    std::swap(vertexArray_, other.vertexArray_);
    std::swap(buffers_, other.buffers_);
    std::swap(studio_, other.studio_);
    textures_.swap(other.textures_);
    parts_.swap(other.parts_);
    materials_.swap(other.materials_);
    blendOrder_.swap(other.blendOrder_);
    opaqueOrder_.swap(other.opaqueOrder_);
    std::swap(lights_, other.lights_);
    std::swap(lightCount_, other.lightCount_);
    std::swap(frameScale_, other.frameScale_);
    std::swap(frame_, other.frame_);
    std::swap(hasNormals_, other.hasNormals_);
    std::swap(indexCount_, other.indexCount_);
    std::swap(lineIndexCount_, other.lineIndexCount_);
    std::swap(pointIndexCount_, other.pointIndexCount_);
    std::swap(cloudPointCount_, other.cloudPointCount_);
    std::swap(coarseBuffer_, other.coarseBuffer_);
    std::swap(coarseCount_, other.coarseCount_);
    std::swap(coarse_, other.coarse_);
    std::swap(locations_, other.locations_);
}

GLuint Renderer::textureOf(int index) const {
    return index >= 0 && std::size_t(index) < textures_.size() ? textures_[std::size_t(index)] : 0;
}

void Renderer::useMaterial(const Material& m) const {
    const Locations& at = locations_;
    glUniform1i(at.shading, m.shading == Shading::MetalRough ? 0 : 1);
    glUniform4fv(at.baseFactor, 1, m.baseColor);
    glUniform1f(at.metallic, m.metallic);
    glUniform1f(at.roughness, m.roughness);
    glUniform3fv(at.specular, 1, m.specular);
    glUniform1f(at.shininess, m.shininess);
    glUniform3fv(at.emissive, 1, m.emissive);
    glUniform1f(at.normalScale, m.normalScale);
    glUniform1f(at.occlusionStrength, m.occlusionStrength);
    glUniform1i(at.alphaMode, int(m.alpha));
    glUniform1f(at.alphaCutoff, m.alphaCutoff);
    glUniform1i(at.metalRoughPacked, m.metalRoughPacked ? 1 : 0);
    const int images[] = {m.baseTexture,     m.normalTexture,    m.metalRoughTexture,
                          m.emissiveTexture, m.occlusionTexture, m.roughnessTexture};
    for (GLint unit = kBaseUnit; unit <= kRoughnessUnit; ++unit) {
        const GLuint texture = textureOf(images[unit]);
        glUniform1i(at.has[unit], texture != 0 ? 1 : 0);
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

namespace {

/* Triangles (or points) handed to the driver at a time. */
constexpr std::uint32_t kBatchElements = 3 * 32768;
/* Batches the driver may hold at once before the next waits. */
constexpr int kBatchesInFlight = 2;

/* A large draw goes to the driver a batch at a time, and each batch waits
 * until the one kBatchesInFlight before it is done: a renderer that bins a
 * frame's triangles before it rasterizes them (as software ones do) then
 * holds a few batches, not the whole mesh, however far its rasterizing
 * falls behind, and still shades one batch while it rasterizes another.
 * draw(first, count) issues one batch. */
template <typename Draw>
void drawBatched(std::uint32_t first, std::uint32_t count, Draw draw) {
    if (count <= kBatchElements) {
        draw(first, count);
        return;
    }
    GLsync fences[kBatchesInFlight] = {};
    int next = 0;
    for (std::uint32_t done = 0; done < count; done += kBatchElements) {
        if (fences[next] != nullptr) {
            glClientWaitSync(fences[next], GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(10) * 1000000000);
            glDeleteSync(fences[next]);
        }
        draw(first + done, std::min(kBatchElements, count - done));
        fences[next] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        next = (next + 1) % kBatchesInFlight;
    }
    for (GLsync fence : fences) {
        if (fence != nullptr) {
            glDeleteSync(fence);
        }
    }
}

}  // namespace

void Renderer::drawInBatches(std::uint32_t firstIndex, std::uint32_t indexCount) const {
    drawBatched(firstIndex, indexCount, [](std::uint32_t first, std::uint32_t count) {
        glDrawElements(
            GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
    });
}

/* The coarse list in place of the element buffer's triangles. */
void Renderer::drawCoarseTriangles() const {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, coarseBuffer_);
    drawInBatches(0, std::uint32_t(coarseCount_));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[4]);
}

void Renderer::drawPart(const SurfacePart& part) const {
    useMaterial(materials_[std::size_t(part.material)]);
    drawInBatches(part.firstIndex, part.indexCount);
}

void Renderer::drawSurfaces(const float view[16]) const {
    glUniform1i(locations_.kind, 0);
    if (coarse_) {
        /* The coarse list stands for every part: a moving view shows the
         * shape in the first part's material. */
        useMaterial(parts_.empty() ? Material{} : materials_[std::size_t(parts_[0].material)]);
        drawCoarseTriangles();
        useMaterial(Material{});
        return;
    }
    /* The opaque parts by material, so that each material's uniforms and
     * textures are set once a frame. */
    int current = -1;
    for (const std::size_t index : opaqueOrder_) {
        const SurfacePart& part = parts_[index];
        if (part.material != current) {
            useMaterial(materials_[std::size_t(part.material)]);
            current = part.material;
        }
        drawInBatches(part.firstIndex, part.indexCount);
    }
    if (!blendOrder_.empty()) {
        /* Blended parts after the opaque ones, the farthest first, each
         * over what is behind it; they test depth but do not write it, so
         * that one does not hide another drawn after it. */
        for (BlendItem& item : blendOrder_) {
            float eye[3];
            transform(view, parts_[item.part].centre, 1.0f, eye);
            item.depth = eye[2];
        }
        std::sort(blendOrder_.begin(), blendOrder_.end(),
                  [](const BlendItem& a, const BlendItem& b) { return a.depth < b.depth; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const BlendItem& item : blendOrder_) {
            drawPart(parts_[item.part]);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    useMaterial(Material{});
}

void Renderer::useLights(const float view[16]) const {
    float vectors[kMaxLights][4], colors[kMaxLights][3], falloffs[kMaxLights][3],
        spots[kMaxLights][4], inner[kMaxLights];
    for (int i = 0; i < lightCount_; ++i) {
        const PlacedLight& light = lights_[i];
        const bool directional = light.kind == Light::Directional;
        if (directional) {
            const float toLight[3] = {-light.direction[0], -light.direction[1],
                                      -light.direction[2]};
            transform(view, toLight, 0.0f, vectors[i]);
        } else {
            transform(view, light.position, 1.0f, vectors[i]);
        }
        vectors[i][3] = directional ? 0.0f : 1.0f;
        transform(view, light.direction, 0.0f, spots[i]);
        spots[i][3] = light.cosOuter;
        inner[i] = light.cosInner;
        std::copy_n(light.color, 3, colors[i]);
        std::copy_n(light.falloff, 3, falloffs[i]);
    }
    const Locations& at = locations_;
    glUniform1i(at.lightCount, lightCount_);
    if (lightCount_ > 0) {
        glUniform4fv(at.lightVector, lightCount_, &vectors[0][0]);
        glUniform3fv(at.lightColor, lightCount_, &colors[0][0]);
        glUniform3fv(at.lightFalloff, lightCount_, &falloffs[0][0]);
        glUniform4fv(at.lightSpot, lightCount_, &spots[0][0]);
        glUniform1fv(at.lightSpotInner, lightCount_, inner);
    }
    glUniform1f(at.frameScale, frameScale_);
}

void Renderer::clear(int width, int height) const {
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::draw(const float view[16], const float projection[16], bool orthographic, int width,
                    int height) const {
    clear(width, height);
    glUseProgram(program_);
    glUniformMatrix4fv(locations_.view, 1, GL_FALSE, view);
    glUniformMatrix4fv(locations_.projection, 1, GL_FALSE, projection);
    glUniform1i(locations_.orthographic, orthographic ? 1 : 0);
    useLights(view);
    glActiveTexture(GL_TEXTURE0 + kStudioUnit);
    glBindTexture(GL_TEXTURE_3D, studio_);
    glBindVertexArray(vertexArray_);
    if (edges_) {
        /* The surfaces a little behind their own edges, so that the lines
         * win the depth test along the whole of each edge. */
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
    }
    drawSurfaces(view);
    if (edges_) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glUniform1i(locations_.kind, 2);
        if (coarse_) {
            drawCoarseTriangles();
        } else {
            drawInBatches(0, std::uint32_t(indexCount_));
        }
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    glUniform1i(locations_.kind, 1);
    const std::uintptr_t lineStart = std::uintptr_t(indexCount_) * sizeof(std::uint32_t);
    glDrawElements(GL_LINES, lineIndexCount_, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(lineStart));
    glPointSize(pointSize_);
    glDrawElements(GL_POINTS, pointIndexCount_, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(lineStart + std::uintptr_t(lineIndexCount_) *
                                                                 sizeof(std::uint32_t)));
    drawBatched(0, std::uint32_t(cloudPointCount_), [](std::uint32_t first, std::uint32_t count) {
        glDrawArrays(GL_POINTS, GLint(first), GLsizei(count));
    });
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}

namespace {

/* The resolve: each pixel the mean of its samples, drawn over the whole
 * target by one triangle that covers it. */
constexpr const char* kResolveVertexShader = R"(#version 330 core
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";
constexpr const char* kResolveFragmentShader = R"(#version 330 core
uniform sampler2DMS samples;
uniform int sampleCount;
out vec4 fragColor;
void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < sampleCount; ++i) {
        sum += texelFetch(samples, pixel, i);
    }
    fragColor = sum / float(sampleCount);
}
)";

}  // namespace

OffscreenTarget::~OffscreenTarget() {
    glDeleteFramebuffers(2, framebuffers_);
    glDeleteRenderbuffers(2, renderbuffers_);
    glDeleteTextures(1, &samples_);
    glDeleteVertexArrays(1, &resolveArray_);
    glDeleteProgram(resolveProgram_);
}

bool OffscreenTarget::create(int width, int height, std::string* error) {
    GLint largest = 0, colorSamples = 0, depthSamples = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &colorSamples);
    glGetIntegerv(GL_MAX_SAMPLES, &depthSamples);
    if (width > largest || height > largest) {
        *error = "the driver draws at most " + std::to_string(largest) + " pixels a side";
        return false;
    }
    resolveProgram_ = linkProgram(kResolveVertexShader, kResolveFragmentShader, error);
    if (resolveProgram_ == 0) {
        return false;
    }
    const GLint samples = std::max(1, std::min({colorSamples, depthSamples, kSamples}));
    glUseProgram(resolveProgram_);
    glUniform1i(glGetUniformLocation(resolveProgram_, "samples"), 0);
    glUniform1i(glGetUniformLocation(resolveProgram_, "sampleCount"), samples);
    glUseProgram(0);
    glGenVertexArrays(1, &resolveArray_);
    width_ = width;
    height_ = height;
    glGenFramebuffers(2, framebuffers_);
    glGenRenderbuffers(2, renderbuffers_);
    glGenTextures(1, &samples_);
    /* Fixed sample locations, as a renderbuffer's are, so that the two
     * make one complete framebuffer. */
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, samples_);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[0]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                           samples_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers_[0]);
    const bool sampled = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[1]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderbuffers_[1]);
    const bool resolved = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!sampled || !resolved) {
        *error = "the driver cannot draw off screen at this size";
        return false;
    }
    return true;
}

void OffscreenTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[0]);
}

/* By a shader of its own rather than by glBlitFramebuffer: a software
 * driver builds the blit's resolve program anew in every process, where
 * this one comes from its shader cache. Leaves the resolved buffer bound
 * for drawing and the rest of the state as it found it. */
void OffscreenTarget::resolve() const {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers_[1]);
    glViewport(0, 0, width_, height_);
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(resolveProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, samples_);
    glBindVertexArray(resolveArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glUseProgram(0);
    if (depthTest == GL_TRUE) {
        glEnable(GL_DEPTH_TEST);
    }
}

/* Through the resolved buffer: a multisampled buffer may be resolved only
 * into one of its own format, which the window's need not be. */
void OffscreenTarget::show() const {
    resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers_[1]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void OffscreenTarget::read(std::vector<std::uint8_t>* rgb) const {
    resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers_[1]);
    const std::size_t row = std::size_t(width_) * 3;
    std::vector<std::uint8_t> bottomUp(row * std::size_t(height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    rgb->resize(bottomUp.size());
    for (int y = 0; y < height_; ++y) {
        std::copy_n(&bottomUp[row * std::size_t(height_ - 1 - y)], row,
                    &(*rgb)[row * std::size_t(y)]);
    }
}
