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

#include <algorithm>

namespace {

// Attribute locations 0, 1 and 2 must match the loop index in Renderer::init, and the uniform
// names the strings it looks up there. Positions leave in eye space with the eye at the origin,
// which the fragment shader relies on to find the light's direction.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 color;
uniform mat4 view;
uniform mat4 projection;
out vec3 viewPosition;
out vec3 viewNormal;
out vec3 baseColor;
void main() {
    vec4 p = view * vec4(position, 1.0);
    viewPosition = p.xyz;
    viewNormal = mat3(view) * normal; /* the view matrix is a rigid motion */
    baseColor = color;
    gl_Position = projection * p;
}
)";

// A squared length under 1e-12 counts as no normal. The absolute value lights both sides alike, so
// the sign of the derivative cross product does not matter. A surface facing the light gets 0.25 +
// 0.75 = 1.0 of its colour, one tilted by 60 degrees 0.25 + 0.75 * 0.5 = 0.625, one seen edge-on
// 0.25.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 viewPosition;
in vec3 viewNormal;
in vec3 baseColor;
uniform bool orthographic;
out vec4 fragColor;
void main() {
    vec3 n = viewNormal;
    if (dot(n, n) < 1e-12) {
        n = cross(dFdx(viewPosition), dFdy(viewPosition));
    }
    n = normalize(n);
    vec3 toLight = orthographic ? vec3(0.0, 0.0, 1.0) : normalize(-viewPosition);
    float diffuse = abs(dot(n, toLight));
    fragColor = vec4(baseColor * (0.25 + 0.75 * diffuse), 1.0);
}
)";

// An upper bound: OffscreenTarget::create lowers it to what the driver offers.
constexpr int kSamples = 4;

// Returns 0 with *error set on failure, which no valid shader name can be; otherwise the caller
// owns the shader and must delete it.
GLuint compile(GLenum kind, const char* source, std::string* error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // Starts empty so that the message stays well formed if the driver writes no log; a longer
        // log is cut to 1023 characters.
        char log[1024] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        *error = std::string("the driver refused a shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The context that init used must still be current here, so a Renderer has to go before its window
// does.
Renderer::~Renderer() {
    glDeleteBuffers(4, buffers_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

// Needs a current context. On failure *error is set, and whatever was already stored in the
// members is left for the destructor to release.
bool Renderer::init(const Model& model, const ModelFrame& frame, std::string* error) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (vertex == 0) {
        return false;
    }
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Deleting an attached shader only marks it; it lives on until the program is deleted, so this
    // holds whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[1024] = "";
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        *error = std::string("the driver refused the shader program: ") + log;
        return false;
    }
    viewLocation_ = glGetUniformLocation(program_, "view");
    projectionLocation_ = glGetUniformLocation(program_, "projection");
    orthographicLocation_ = glGetUniformLocation(program_, "orthographic");

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(4, buffers_);
    // The vertices are uploaded in the coordinates of frame, so the view matrix given to draw must
    // be meant for those same coordinates. This copy can die with the function because
    // glBufferData takes its own.
    const std::vector<float> positions = positionsIn(frame, model.positions);
    const struct {
        const void* data;
        GLsizeiptr bytes;
        GLenum type;
        GLboolean normalized;
    } attributes[3] = {
        {positions.data(), GLsizeiptr(positions.size() * sizeof(float)), GL_FLOAT, GL_FALSE},
        {model.normals.data(), GLsizeiptr(model.normals.size() * sizeof(float)), GL_FLOAT,
         GL_FALSE},
        {model.colors.data(), GLsizeiptr(model.colors.size()), GL_UNSIGNED_BYTE, GL_TRUE},
    };
    // The index serves as both buffer slot and shader location. The buffer must be bound before
    // glVertexAttribPointer, which records the current one. Stride 0 means tightly packed, and
    // normalizing turns a colour byte of 255 into 1.0.
    for (GLuint i = 0; i < 3; ++i) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[i]);
        glBufferData(GL_ARRAY_BUFFER, attributes[i].bytes, attributes[i].data, GL_STATIC_DRAW);
        glVertexAttribPointer(i, 3, attributes[i].type, attributes[i].normalized, 0, nullptr);
        glEnableVertexAttribArray(i);
    }
    // The vertex array remembers this binding, so it is made while that array is bound, and draw
    // needs to bind only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[3]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(model.indices.size() * sizeof(std::uint32_t)),
                 model.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    indexCount_ = GLsizei(model.indices.size());
    // GL keeps an error until it is read, so one check covers all the uploads above.
    if (glGetError() != GL_NO_ERROR) {
        *error = "the driver could not take the mesh (out of memory?)";
        return false;
    }
    // Context state set once: clear and draw count on the depth test and the background colour
    // staying as they are here.
    glEnable(GL_DEPTH_TEST);
    glClearColor(kBackground[0] / 255.0f, kBackground[1] / 255.0f, kBackground[2] / 255.0f, 1.0f);
    return true;
}

void Renderer::clear(int width, int height) const {
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws into whichever framebuffer is bound, so OffscreenTarget::bind comes first for a picture
// off screen. The matrices are column-major, as GL_FALSE asks for no transposing.
void Renderer::draw(const float view[16], const float projection[16], bool orthographic, int width,
                    int height) const {
    clear(width, height);
    glUseProgram(program_);
    glUniformMatrix4fv(viewLocation_, 1, GL_FALSE, view);
    glUniformMatrix4fv(projectionLocation_, 1, GL_FALSE, projection);
    glUniform1i(orthographicLocation_, orthographic ? 1 : 0);
    glBindVertexArray(vertexArray_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

OffscreenTarget::~OffscreenTarget() {
    glDeleteFramebuffers(2, framebuffers_);
    glDeleteRenderbuffers(3, renderbuffers_);
}

// Builds two framebuffers: a multisampled one with colour and depth to draw into, and a
// single-sampled one with colour alone, because glReadPixels cannot read multisampled pixels. The
// size is checked before anything is allocated. The second framebuffer is left bound, so bind must
// be called before drawing.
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

// Leaves the single-sampled framebuffer bound for reading and drawing; call bind again before the
// next draw.
void OffscreenTarget::read(std::vector<std::uint8_t>* rgb) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers_[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers_[1]);
    // This averages the samples into one pixel; a multisampled source requires both rectangles to
    // be the same size.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers_[1]);
    const std::size_t row = std::size_t(width_) * 3;
    std::vector<std::uint8_t> bottomUp(row * std::size_t(height_));
    // The default alignment of 4 would pad rows: at width 5 a row of 15 bytes would take 16, and
    // the pixels would overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    rgb->resize(bottomUp.size());
    // GL's first row is the bottom one, while writePng wants rows from the top. With height 3,
    // output row 0 comes from row 2 and row 2 from row 0.
    for (int y = 0; y < height_; ++y) {
        std::copy_n(&bottomUp[row * std::size_t(height_ - 1 - y)], row,
                    &(*rgb)[row * std::size_t(y)]);
    }
}
