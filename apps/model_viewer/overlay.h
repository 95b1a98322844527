// SPDX-License-Identifier: MIT
/*
 * overlay.h: what the viewer draws beside the model: a grid on the ground
 * plane, an axes marker in a corner that turns with the view, and a panel of
 * text (the keys, the model's figures, a message).
 *
 * Relies on libepoxy and a current 3.3 core context, and on stb_easy_font
 * (Debian's libstb) for the text. Lines and text are built when they change,
 * never while a frame is drawn.
 */
#ifndef MODEL_VIEWER_OVERLAY_H
#define MODEL_VIEWER_OVERLAY_H

#include <epoxy/gl.h>

#include <string>
#include <vector>

class Overlay {
public:
    Overlay() = default;
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    /* Compiles the shaders. False with *error set when the driver refuses. */
    bool init(std::string* error);

    /* The grid: square cells on the plane under the box (xmin, xmax, ymin,
     * ymax, zmin, zmax) across the up axis (0 x, 1 y, 2 z; sign -1 when up
     * points down that axis), a little wider than the box. */
    void setGrid(const double box[6], int upAxis, int upSign);
    void drawGrid(const float view[16], const float projection[16]) const;

    /* The axes marker in the lower left corner of a canvas of width x
     * height pixels: x red, y green, z blue, turned as the view turns. */
    void drawAxes(const float view[16], int width, int height, float scale) const;

    /* A panel of lines of text at the top left; an empty text hides it.
     * scale multiplies the font's 7-pixel letters. */
    void setText(const std::string& text, float scale);
    void drawText(int width, int height) const;

private:
    struct Buffer {
        GLuint array = 0;
        GLuint vertices = 0;
        GLsizei count = 0;
    };
    /* x, y, z, then r, g, b, a as bytes: stb_easy_font's vertex, and ours. */
    struct Vertex {
        float position[3];
        unsigned char color[4];
    };
    static void fill(Buffer* buffer, const std::vector<Vertex>& vertices);
    void drawBuffer(const Buffer& buffer, GLenum mode, const float transform[16]) const;

    GLuint program_ = 0;
    GLint transformLocation_ = -1;
    Buffer grid_;
    Buffer axes_;
    Buffer text_;
    Buffer panel_;
    std::string shownText_;
    float textScale_ = 1.0f;
    int textWidth_ = 0;
    int textHeight_ = 0;
};

#endif
