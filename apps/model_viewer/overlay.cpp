// SPDX-License-Identifier: MIT
/*
 * overlay.cpp: the grid, the axes marker and the text panel.
 *
 * One small shader draws all three: positions through one matrix, a colour
 * per vertex with its alpha blended. The grid is drawn in the model's view
 * and depth; the marker in a corner viewport of its own, turned by the
 * view's rotation alone; the text in pixels, over everything.
 */
#include "overlay.h"

#include <stb_easy_font.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "renderer.h"

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
uniform mat4 transform;
out vec4 vertexColor;
void main() {
    vertexColor = color;
    gl_Position = transform * vec4(position, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vertexColor;
out vec4 fragColor;
void main() {
    fragColor = vertexColor;
}
)";

/* Cells across the grid's side, and how far it reaches past the box. */
constexpr int kGridCells = 20;
constexpr double kGridMargin = 1.5;
/* The axes marker's side and its margin from the corner, in pixels before
 * the screen's scale. */
constexpr int kAxesSide = 90;
constexpr int kAxesMargin = 8;
/* The text panel's padding around the text, and the distance between its
 * lines, in the font's pixels. */
constexpr int kPanelPadding = 6;
constexpr int kLineHeight = 12;

/* The column-major matrix from pixels (y down) to clip space. */
void pixelSpace(int width, int height, float m[16]) {
    std::fill(m, m + 16, 0.0f);
    m[0] = 2.0f / float(std::max(width, 1));
    m[5] = -2.0f / float(std::max(height, 1));
    m[10] = 1.0f;
    m[12] = -1.0f;
    m[13] = 1.0f;
    m[15] = 1.0f;
}

}  // namespace

Overlay::~Overlay() {
    for (Buffer* b : {&grid_, &axes_, &text_, &panel_}) {
        glDeleteBuffers(1, &b->vertices);
        glDeleteVertexArrays(1, &b->array);
    }
    glDeleteProgram(program_);
}

bool Overlay::init(std::string* error) {
    program_ = linkProgram(kVertexShader, kFragmentShader, error);
    if (program_ == 0) {
        return false;
    }
    transformLocation_ = glGetUniformLocation(program_, "transform");
    for (Buffer* b : {&grid_, &axes_, &text_, &panel_}) {
        glGenVertexArrays(1, &b->array);
        glGenBuffers(1, &b->vertices);
        glBindVertexArray(b->array);
        glBindBuffer(GL_ARRAY_BUFFER, b->vertices);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
    }
    glBindVertexArray(0);
    /* The marker's three axes, unit long from the origin. */
    std::vector<Vertex> axes;
    const unsigned char colors[3][4] = {
        {230, 70, 60, 255}, {90, 200, 80, 255}, {80, 130, 240, 255}};
    for (int axis = 0; axis < 3; ++axis) {
        Vertex from{{0.0f, 0.0f, 0.0f}, {colors[axis][0], colors[axis][1], colors[axis][2], 255}};
        Vertex to = from;
        to.position[axis] = 1.0f;
        axes.push_back(from);
        axes.push_back(to);
    }
    fill(&axes_, axes);
    return true;
}

void Overlay::fill(Buffer* buffer, const std::vector<Vertex>& vertices) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer->vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    buffer->count = GLsizei(vertices.size());
}

void Overlay::drawBuffer(const Buffer& buffer, GLenum mode, const float transform[16]) const {
    if (buffer.count == 0) {
        return;
    }
    glUseProgram(program_);
    glUniformMatrix4fv(transformLocation_, 1, GL_FALSE, transform);
    glBindVertexArray(buffer.array);
    glDrawArrays(mode, 0, buffer.count);
    glBindVertexArray(0);
}

void Overlay::setGrid(const double box[6], int upAxis, int upSign) {
    const int a = (upAxis + 1) % 3, b = (upAxis + 2) % 3;
    const double centre[3] = {(box[0] + box[1]) / 2, (box[2] + box[3]) / 2, (box[4] + box[5]) / 2};
    const double reach =
        kGridMargin * std::max(box[2 * a + 1] - box[2 * a], box[2 * b + 1] - box[2 * b]) / 2;
    const double half = reach > 0.0 ? reach : 1.0;
    const double ground = upSign < 0 ? box[2 * upAxis + 1] : box[2 * upAxis];
    std::vector<Vertex> lines;
    for (int i = 0; i <= kGridCells; ++i) {
        const double offset = -half + 2.0 * half * i / kGridCells;
        const unsigned char shade = i == kGridCells / 2 ? 150 : 95;
        for (int along = 0; along < 2; ++along) {
            const int fixed = along == 0 ? a : b, running = along == 0 ? b : a;
            for (int end = 0; end < 2; ++end) {
                Vertex v{{0, 0, 0}, {shade, shade, shade, 255}};
                v.position[upAxis] = float(ground);
                v.position[fixed] = float(centre[fixed] + offset);
                v.position[running] = float(centre[running] + (end == 0 ? -half : half));
                lines.push_back(v);
            }
        }
    }
    fill(&grid_, lines);
}

void Overlay::drawGrid(const float view[16], const float projection[16]) const {
    float transform[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += projection[k * 4 + r] * view[c * 4 + k];
            }
            transform[c * 4 + r] = sum;
        }
    }
    drawBuffer(grid_, GL_LINES, transform);
}

void Overlay::drawAxes(const float view[16], int width, int height, float scale) const {
    const int side = int(kAxesSide * scale), margin = int(kAxesMargin * scale);
    if (width < side + margin || height < side + margin) {
        return;
    }
    /* The view's rotation, shrunk to fit the viewport's depth range too. */
    float transform[16] = {0};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            transform[c * 4 + r] = 0.8f * view[c * 4 + r];
        }
    }
    transform[10] = -transform[10];
    transform[6] = -transform[6];
    transform[2] = -transform[2];
    transform[15] = 1.0f;
    glViewport(margin, margin, side, side);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawBuffer(axes_, GL_LINES, transform);
    glViewport(0, 0, width, height);
}

namespace {

/* A line of the panel: what stands left of its first gap of two or more
 * spaces (after the indent) makes the first column, the rest the second;
 * the font's letters differ in width, so spaces cannot line them up. */
struct PanelLine {
    std::string left;
    std::string right;
};

std::vector<PanelLine> panelLines(const std::string& text) {
    std::vector<PanelLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        const std::size_t indent = line.find_first_not_of(' ');
        const std::size_t gap =
            indent == std::string::npos ? std::string::npos : line.find("  ", indent);
        const std::size_t second =
            gap == std::string::npos ? std::string::npos : line.find_first_not_of(' ', gap);
        if (second == std::string::npos) {
            lines.push_back({line, ""});
        } else {
            lines.push_back({line.substr(0, gap), line.substr(second)});
        }
        start = end + 1;
    }
    return lines;
}

int textWidth(const std::string& text) {
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    return stb_easy_font_width(line.data());
}

}  // namespace

void Overlay::setText(const std::string& text, float scale) {
    if (text == shownText_ && scale == textScale_) {
        return;
    }
    shownText_ = text;
    textScale_ = scale;
    const std::vector<PanelLine> lines = panelLines(text);
    int leftWidth = 0;
    for (const PanelLine& line : lines) {
        if (!line.right.empty()) {
            leftWidth = std::max(leftWidth, textWidth(line.left));
        }
    }
    const int column = leftWidth + 2 * kPanelPadding;
    int widest = 0;
    std::vector<Vertex> triangles;
    std::vector<Vertex> quads;
    unsigned char white[4] = {235, 235, 240, 255};
    auto print = [&](const std::string& piece, int x, int y) {
        std::vector<char> chars(piece.begin(), piece.end());
        chars.push_back('\0');
        /* stb_easy_font writes quads of four 16-byte vertices; a letter
         * takes at most a few dozen. */
        quads.resize(chars.size() * 64 + 64);
        const int count = stb_easy_font_print(float(x), float(y), chars.data(), white, quads.data(),
                                              int(quads.size() * sizeof(Vertex)));
        for (int q = 0; q < count; ++q) {
            const Vertex* v = &quads[std::size_t(q) * 4];
            for (int corner : {0, 1, 2, 0, 2, 3}) {
                Vertex scaled = v[corner];
                scaled.position[0] *= scale;
                scaled.position[1] *= scale;
                triangles.push_back(scaled);
            }
        }
        widest = std::max(widest, x + textWidth(piece));
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = kPanelPadding + int(i) * kLineHeight;
        print(lines[i].left, kPanelPadding, y);
        if (!lines[i].right.empty()) {
            print(lines[i].right, kPanelPadding + column, y);
        }
    }
    fill(&text_, triangles);
    textWidth_ = int((widest + kPanelPadding) * scale);
    textHeight_ = int((int(lines.size()) * kLineHeight + 2 * kPanelPadding) * scale);
    const float w = float(textWidth_), h = float(textHeight_);
    const unsigned char shade[4] = {12, 13, 18, 200};
    const float corners[6][2] = {{0, 0}, {w, 0}, {w, h}, {0, 0}, {w, h}, {0, h}};
    std::vector<Vertex> panel;
    for (const auto& corner : corners) {
        panel.push_back({{corner[0], corner[1], 0.0f}, {shade[0], shade[1], shade[2], shade[3]}});
    }
    fill(&panel_, text.empty() ? std::vector<Vertex>{} : panel);
}

void Overlay::drawText(int width, int height) const {
    if (shownText_.empty()) {
        return;
    }
    float transform[16];
    pixelSpace(width, height, transform);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawBuffer(panel_, GL_TRIANGLES, transform);
    drawBuffer(text_, GL_TRIANGLES, transform);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}
