// SPDX-License-Identifier: MIT
/*
 * renderer.h: the model drawn with OpenGL 3.3 core: one vertex and one
 * fragment shader, a depth buffer, the studio's light and the file's,
 * each part in its material (metal-rough or Phong, with its textures),
 * blended parts over the rest from back to front; its lines and points;
 * the edges on request; and an off-screen target for pictures without a
 * window.
 *
 * Relies on libepoxy for the GL entry points and on a current 3.3 core
 * context. Knows nothing of the camera: the caller hands it the matrices.
 * The mesh is uploaded once by init; a frame allocates nothing.
 */
#ifndef MODEL_VIEWER_RENDERER_H
#define MODEL_VIEWER_RENDERER_H

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model.h"
#include "model_frame.h"

/* Compiles and links a program of a vertex and a fragment shader. 0 with
 * *error set when the driver refuses either. */
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string* error);

class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /* Compiles the shaders and uploads the mesh, its positions in `frame`.
     * False with *error set when the driver refuses either. */
    bool init(const Model& model, const ModelFrame& frame, std::string* error);
    /* The same, freeing each of the model's buffers as soon as the GPU
     * holds it, so that the model's copy and the driver's are never both
     * whole: everything but the box, the materials and the parts, and with
     * `keepPicking` the positions and triangles that picking reads, where
     * there are triangles. */
    bool initReleasing(Model& model, const ModelFrame& frame, bool keepPicking, std::string* error);

    /* Uploads other positions and normals for the model's vertices (a pose
     * of its animation): x, y, z per vertex in world units, as many as
     * init's model has; the normals are left out where it had none. */
    void updateVertices(const std::vector<float>& positions, const std::vector<float>& normals);

    /* Clears the bound framebuffer, width x height pixels, to the
     * background. */
    void clear(int width, int height) const;

    /* One frame into the bound framebuffer, width x height pixels. view and
     * projection are column-major, for positions in the frame given to init;
     * orthographic tells where the light comes from (the eye point, or the
     * viewing direction). */
    void draw(const float view[16], const float projection[16], bool orthographic, int width,
              int height) const;

    /* Trades the model's GL objects with another renderer of the same
     * context, how a newly opened model replaces the one shown; whether the
     * edges are shown and the point size stay. */
    void swap(Renderer& other) noexcept;

    /* A coarse version of the triangles (indices into the same vertices,
     * see coarse_mesh.h), drawn in their place while `coarse` is on: the
     * frames of a moving view on a mesh too large to draw whole at the
     * pace of the pointer. */
    void setCoarseTriangles(const std::vector<std::uint32_t>& indices);
    void drawCoarse(bool on) {
        coarse_ = on && coarseCount_ > 0;
    }

    /* The colour where nothing is drawn, as a picture's bytes. */
    void setBackground(const std::uint8_t rgb[3]);

    /* Points of point clouds, in pixels across. */
    void setPointSize(float pixels) {
        pointSize_ = pixels;
    }
    float pointSize() const {
        return pointSize_;
    }

    /* Draws the triangles' edges over the shaded surfaces, or not. */
    void showEdges(bool on) {
        edges_ = on;
    }
    bool edgesShown() const {
        return edges_;
    }

private:
    static constexpr int kMaxLights = 8; /* as the fragment shader has it */

    /* A light in the frame's coordinates. */
    struct PlacedLight {
        Light::Kind kind;
        float position[3];
        float direction[3];
        float color[3];
        float falloff[3];
        float cosOuter; /* -2 for no cone */
        float cosInner;
    };
    struct BlendItem {
        std::size_t part; /* into parts_ */
        float depth;      /* of its centre in the eye's coordinates: larger is nearer */
    };
    struct Locations {
        GLint view, projection, orthographic, kind, shading, baseFactor, metallic, roughness,
            specular, shininess, emissive, normalScale, occlusionStrength, alphaMode, alphaCutoff;
        GLint has[6]; /* base, normal, metal-rough, emissive, occlusion, roughness */
        GLint metalRoughPacked;
        GLint lightCount, lightVector, lightColor, lightFalloff, lightSpot, lightSpotInner,
            frameScale;
    };

    void placeLights(const std::vector<Light>& lights, const ModelFrame& frame);
    void useLights(const float view[16]) const;
    void useMaterial(const Material& material) const;
    GLuint textureOf(int index) const;
    bool upload(const Model& model, const ModelFrame& frame, Model* spent, bool keepGeometry,
                std::string* error);
    void uploadPositions(const Model& model, const ModelFrame& frame);
    void drawInBatches(std::uint32_t firstIndex, std::uint32_t indexCount) const;
    void drawCoarseTriangles() const;
    void drawPart(const SurfacePart& part) const;
    void drawSurfaces(const float view[16]) const;

    GLuint program_ = 0;
    GLuint vertexArray_ = 0;
    /* positions, normals, colours, texture coordinates, elements */
    GLuint buffers_[5] = {0, 0, 0, 0, 0};
    GLuint studio_ = 0;
    std::vector<GLuint> textures_;
    std::vector<SurfacePart> parts_; /* centres in the frame's coordinates */
    std::vector<Material> materials_;
    /* The blended parts, sorted again each frame in place. */
    mutable std::vector<BlendItem> blendOrder_;
    std::vector<std::size_t> opaqueOrder_; /* the other parts, by material */
    PlacedLight lights_[kMaxLights] = {};
    int lightCount_ = 0;
    float frameScale_ = 1.0f;
    ModelFrame frame_;
    bool hasNormals_ = false; /* the model has a normal per vertex */
    GLsizei indexCount_ = 0;
    GLsizei lineIndexCount_ = 0;
    GLsizei pointIndexCount_ = 0;
    GLsizei cloudPointCount_ = 0; /* all the vertices, drawn as points in order */
    GLuint coarseBuffer_ = 0;
    GLsizei coarseCount_ = 0;
    bool coarse_ = false;
    bool edges_ = false;
    float pointSize_ = 3.0f;
    Locations locations_ = {};
};

/* A multisampled framebuffer of a fixed size, resolved into a plain one to
 * be read back: pictures without a visible window. */
class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /* False with *error set when the driver cannot make one of this size. */
    bool create(int width, int height, std::string* error);
    int width() const {
        return width_;
    }
    int height() const {
        return height_;
    }
    void bind() const;
    /* Resolves the samples and copies the picture into the window's
     * framebuffer, which is then bound. */
    void show() const;
    /* Resolves the samples and reads the picture: RGB bytes, rows from the
     * top. */
    void read(std::vector<std::uint8_t>* rgb) const;

private:
    void resolve() const;

    int width_ = 0;
    int height_ = 0;
    GLuint framebuffers_[2] = {0, 0};  /* multisampled, resolved */
    GLuint samples_ = 0;               /* the samples' colour, a multisampled texture */
    GLuint renderbuffers_[2] = {0, 0}; /* samples' depth, resolved colour */
    GLuint resolveProgram_ = 0;
    GLuint resolveArray_ = 0; /* the resolve draws without attributes, but core GL wants one */
};

#endif
