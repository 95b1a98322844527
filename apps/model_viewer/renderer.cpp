// SPDX-License-Identifier: MIT
/*
 * renderer.cpp: the shaders, the buffers and the off-screen target.
 *
 * Lighting is a headlight: diffuse light from the eye (perspective) or along
 * the line of sight (orthographic), on both sides of every surface, over an
 * ambient share, so that a model is readable from any side. Where assimp
 * left a vertex without a usable normal, the fragment shader takes the
 * triangle's own from the screen-space derivatives of its position.
 */
#include "renderer.h"

#include <stb_image_resize.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 color;
layout(location = 3) in vec2 texcoord;
uniform mat4 view;
uniform mat4 projection;
out vec3 viewPosition;
out vec3 viewNormal;
out vec3 baseColor;
out vec2 uv;
void main() {
    vec4 p = view * vec4(position, 1.0);
    viewPosition = p.xyz;
    viewNormal = mat3(view) * normal; /* the view matrix is a rigid motion */
    baseColor = color;
    uv = texcoord;
    gl_Position = projection * p;
}
)";

/* kind: 0 surfaces, 1 lines and points, 2 the edges drawn over surfaces.
 * The texture is stored as sRGB so that filtering and mipmaps average
 * light, not code values; what it gives back is encoded again here, since
 * the rest of the shading works on display values, as the materials'
 * colours are. */
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 viewPosition;
in vec3 viewNormal;
in vec3 baseColor;
in vec2 uv;
uniform bool orthographic;
uniform bool textured;
uniform sampler2D baseTexture;
uniform int kind;
out vec4 fragColor;
vec3 encodeSrgb(vec3 linear) {
    vec3 low = linear * 12.92;
    vec3 high = 1.055 * pow(linear, vec3(1.0 / 2.4)) - 0.055;
    return mix(high, low, vec3(lessThanEqual(linear, vec3(0.0031308))));
}
void main() {
    if (kind == 2) {
        fragColor = vec4(0.08, 0.08, 0.09, 1.0);
        return;
    }
    vec3 base = baseColor;
    if (textured) {
        vec4 texel = texture(baseTexture, uv);
        if (texel.a < 0.5) {
            discard;
        }
        base *= encodeSrgb(texel.rgb);
    }
    vec3 n = viewNormal;
    bool hasNormal = dot(n, n) >= 1e-12;
    if (!hasNormal && kind == 1) {
        fragColor = vec4(base, 1.0);
        return;
    }
    if (kind != 1) {
        /* The triangle's own normal, turned to the eye: a surface is lit
         * on the side it is seen from, whichever way its corners wind and
         * its normals point. A closed mesh stays right as the depth test
         * leaves only its outside to be seen. */
        vec3 facing = cross(dFdx(viewPosition), dFdy(viewPosition));
        vec3 toEye = orthographic ? vec3(0.0, 0.0, 1.0) : -viewPosition;
        if (dot(facing, toEye) < 0.0) {
            facing = -facing;
        }
        n = !hasNormal ? facing : dot(n, facing) < 0.0 ? -n : n;
    }
    n = normalize(n);
    vec3 toLight = orthographic ? vec3(0.0, 0.0, 1.0) : normalize(-viewPosition);
    float diffuse = abs(dot(n, toLight));
    float shade = 0.25 + 0.75 * diffuse;
    fragColor = vec4(base * shade, 1.0);
}
)";

constexpr int kSamples = 4;

/* Points of a point cloud, in pixels across. */
constexpr float kPointSize = 3.0f;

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

/* Uploads one image as an sRGB texture with mipmaps, scaled down first
 * where a side exceeds what the driver takes. */
GLuint uploadTexture(const Image& image, GLint largestSide) {
    const Image* source = &image;
    Image scaled;
    if (image.width > largestSide || image.height > largestSide) {
        const double scale = double(largestSide) / double(std::max(image.width, image.height));
        scaled.width = std::max(1, int(image.width * scale));
        scaled.height = std::max(1, int(image.height * scale));
        scaled.rgba.resize(std::size_t(scaled.width) * std::size_t(scaled.height) * 4);
        stbir_resize_uint8_srgb(image.rgba.data(), image.width, image.height, 0, scaled.rgba.data(),
                                scaled.width, scaled.height, 0, 4, 3, 0);
        source = &scaled;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, source->width, source->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, source->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

}  // namespace

Renderer::~Renderer() {
    glDeleteTextures(GLsizei(textures_.size()), textures_.data());
    glDeleteBuffers(5, buffers_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

bool Renderer::init(const Model& model, const ModelFrame& frame, std::string* error) {
    program_ = linkProgram(kVertexShader, kFragmentShader, error);
    if (program_ == 0) {
        return false;
    }
    viewLocation_ = glGetUniformLocation(program_, "view");
    projectionLocation_ = glGetUniformLocation(program_, "projection");
    orthographicLocation_ = glGetUniformLocation(program_, "orthographic");
    texturedLocation_ = glGetUniformLocation(program_, "textured");
    kindLocation_ = glGetUniformLocation(program_, "kind");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "baseTexture"), 0);
    glUseProgram(0);

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(5, buffers_);
    const std::vector<float> positions = positionsIn(frame, model.positions);
    const struct {
        const void* data;
        GLsizeiptr bytes;
        GLint size;
        GLenum type;
        GLboolean normalized;
    } attributes[4] = {
        {positions.data(), GLsizeiptr(positions.size() * sizeof(float)), 3, GL_FLOAT, GL_FALSE},
        {model.normals.data(), GLsizeiptr(model.normals.size() * sizeof(float)), 3, GL_FLOAT,
         GL_FALSE},
        {model.colors.data(), GLsizeiptr(model.colors.size()), 3, GL_UNSIGNED_BYTE, GL_TRUE},
        {model.texcoords.data(), GLsizeiptr(model.texcoords.size() * sizeof(float)), 2, GL_FLOAT,
         GL_FALSE},
    };
    for (GLuint i = 0; i < 4; ++i) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[i]);
        glBufferData(GL_ARRAY_BUFFER, attributes[i].bytes, attributes[i].data, GL_STATIC_DRAW);
        glVertexAttribPointer(i, attributes[i].size, attributes[i].type, attributes[i].normalized,
                              0, nullptr);
        glEnableVertexAttribArray(i);
    }
    /* One element buffer: the triangles, then the lines, then the points. */
    std::vector<std::uint32_t> elements;
    elements.reserve(model.indices.size() + model.lineIndices.size() + model.pointIndices.size());
    elements.insert(elements.end(), model.indices.begin(), model.indices.end());
    elements.insert(elements.end(), model.lineIndices.begin(), model.lineIndices.end());
    elements.insert(elements.end(), model.pointIndices.begin(), model.pointIndices.end());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[4]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(elements.size() * sizeof(std::uint32_t)),
                 elements.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    parts_ = model.parts;
    indexCount_ = GLsizei(model.indices.size());
    lineIndexCount_ = GLsizei(model.lineIndices.size());
    pointIndexCount_ = GLsizei(model.pointIndices.size());

    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    for (const Image& image : model.textures) {
        textures_.push_back(uploadTexture(image, largestSide));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR) {
        *error = "the driver could not take the mesh or its textures (out of memory?)";
        return false;
    }
    glEnable(GL_DEPTH_TEST);
    glClearColor(kBackground[0] / 255.0f, kBackground[1] / 255.0f, kBackground[2] / 255.0f, 1.0f);
    return true;
}

void Renderer::swap(Renderer& other) noexcept {
    std::swap(program_, other.program_);
    std::swap(vertexArray_, other.vertexArray_);
    std::swap(buffers_, other.buffers_);
    textures_.swap(other.textures_);
    parts_.swap(other.parts_);
    std::swap(indexCount_, other.indexCount_);
    std::swap(lineIndexCount_, other.lineIndexCount_);
    std::swap(pointIndexCount_, other.pointIndexCount_);
    std::swap(viewLocation_, other.viewLocation_);
    std::swap(projectionLocation_, other.projectionLocation_);
    std::swap(orthographicLocation_, other.orthographicLocation_);
    std::swap(texturedLocation_, other.texturedLocation_);
    std::swap(kindLocation_, other.kindLocation_);
}

void Renderer::drawSurfaces() const {
    glUniform1i(kindLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const SurfacePart& part : parts_) {
        const bool textured = part.texture >= 0 && std::size_t(part.texture) < textures_.size();
        glUniform1i(texturedLocation_, textured ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, textured ? textures_[std::size_t(part.texture)] : 0);
        glDrawElements(
            GL_TRIANGLES, GLsizei(part.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(std::uintptr_t(part.firstIndex) * sizeof(std::uint32_t)));
    }
    glUniform1i(texturedLocation_, 0);
}

void Renderer::clear(int width, int height) const {
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::draw(const float view[16], const float projection[16], bool orthographic, int width,
                    int height) const {
    clear(width, height);
    glUseProgram(program_);
    glUniformMatrix4fv(viewLocation_, 1, GL_FALSE, view);
    glUniformMatrix4fv(projectionLocation_, 1, GL_FALSE, projection);
    glUniform1i(orthographicLocation_, orthographic ? 1 : 0);
    glBindVertexArray(vertexArray_);
    if (edges_) {
        /* The surfaces a little behind their own edges, so that the lines
         * win the depth test along the whole of each edge. */
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
    }
    drawSurfaces();
    if (edges_) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glUniform1i(kindLocation_, 2);
        glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    glUniform1i(kindLocation_, 1);
    const std::uintptr_t lineStart = std::uintptr_t(indexCount_) * sizeof(std::uint32_t);
    glDrawElements(GL_LINES, lineIndexCount_, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(lineStart));
    glPointSize(kPointSize);
    glDrawElements(GL_POINTS, pointIndexCount_, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(lineStart + std::uintptr_t(lineIndexCount_) *
                                                                 sizeof(std::uint32_t)));
    glBindVertexArray(0);
}

OffscreenTarget::~OffscreenTarget() {
    glDeleteFramebuffers(2, framebuffers_);
    glDeleteRenderbuffers(3, renderbuffers_);
}

bool OffscreenTarget::create(int width, int height, std::string* error) {
    GLint largest = 0, samples = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    if (width > largest || height > largest) {
        *error = "the driver draws at most " + std::to_string(largest) + " pixels a side";
        return false;
    }
    samples = std::min(samples, kSamples);
    width_ = width;
    height_ = height;
    glGenFramebuffers(2, framebuffers_);
    glGenRenderbuffers(3, renderbuffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[2]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderbuffers_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers_[1]);
    const bool sampled = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[1]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderbuffers_[2]);
    const bool resolved = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!sampled || !resolved) {
        *error = "the driver cannot draw off screen at this size";
        return false;
    }
    return true;
}

void OffscreenTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[0]);
}

void OffscreenTarget::read(std::vector<std::uint8_t>* rgb) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers_[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers_[1]);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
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
