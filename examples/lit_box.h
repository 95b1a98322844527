// SPDX-License-Identifier: MIT
/*
 * lit_box.h: the box the examples draw, lit from the eye: its vertices,
 * shaders and one draw call, in C99 for the C and C++ examples alike. OpenGL
 * 3.3 core through libepoxy on the desktop; in the browser (emscripten)
 * WebGL 2, whose shaders say "#version 300 es", chosen when it is built.
 * Nothing here knows the camera: a program hands in its matrices.
 */
#ifndef EXAMPLES_LIT_BOX_H
#define EXAMPLES_LIT_BOX_H

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define LIT_BOX_GLSL "#version 300 es\nprecision mediump float;\n"
#else
#include <epoxy/gl.h>
#define LIT_BOX_GLSL "#version 330 core\n"
#endif

typedef struct LitBox {
    GLuint program, array, buffer;
    GLint view, projection;
} LitBox;

/* The box's half sizes: 1 by 2 by 3 units about the origin. */
static const float kLitBoxHalf[3] = {0.5f, 1.0f, 1.5f};

/* 36 vertices, position then normal: two triangles a face. */
static void litBoxVertices(float vertices[36][6]) {
    static const int corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    int n = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (int c = 0; c < 6; ++c, ++n) {
                float* p = vertices[n];
                p[axis] = (float)sign * kLitBoxHalf[axis];
                p[u] = (float)corners[c][0] * kLitBoxHalf[u];
                p[v] = (float)(corners[c][1] * sign) * kLitBoxHalf[v]; /* outward winding */
                p[3 + axis] = (float)sign;
                p[3 + u] = p[3 + v] = 0.0f;
            }
        }
    }
}

static GLuint litBoxShader(GLenum kind, const char* body) {
    const char* sources[2] = {LIT_BOX_GLSL, body};
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 2, sources, NULL);
    glCompileShader(shader);
    return shader;
}

/* Builds the box's program and buffers in the current context; 0 when
 * the shaders do not link. */
static int litBoxCreate(LitBox* box) {
    static const char* vertexShader =
        "layout(location = 0) in vec3 position;\n"
        "layout(location = 1) in vec3 normal;\n"
        "uniform mat4 view, projection;\n"
        "out vec3 viewNormal, tint;\n"
        "void main() {\n"
        "    viewNormal = mat3(view) * normal;\n"
        "    tint = 0.35 + 0.65 * abs(normal);\n"
        "    gl_Position = projection * view * vec4(position, 1.0);\n"
        "}\n";
    static const char* fragmentShader =
        "in vec3 viewNormal, tint;\n"
        "out vec4 color;\n"
        "void main() {\n"
        "    color = vec4(tint * (0.3 + 0.7 * abs(normalize(viewNormal).z)), 1.0);\n"
        "}\n";
    box->program = glCreateProgram();
    glAttachShader(box->program, litBoxShader(GL_VERTEX_SHADER, vertexShader));
    glAttachShader(box->program, litBoxShader(GL_FRAGMENT_SHADER, fragmentShader));
    glLinkProgram(box->program);
    GLint linked = GL_FALSE;
    glGetProgramiv(box->program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        return 0;
    }
    box->view = glGetUniformLocation(box->program, "view");
    box->projection = glGetUniformLocation(box->program, "projection");
    float vertices[36][6];
    litBoxVertices(vertices);
    glGenVertexArrays(1, &box->array);
    glBindVertexArray(box->array);
    glGenBuffers(1, &box->buffer);
    glBindBuffer(GL_ARRAY_BUFFER, box->buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), (void*)0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), (void*)(3 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    return 1;
}

/* Draws the box with the camera's matrices (column-major, OpenGL's clip
 * convention) into the viewport set. */
static void litBoxDraw(const LitBox* box, const float view[16], const float projection[16]) {
    glUseProgram(box->program);
    glBindVertexArray(box->array);
    glEnable(GL_DEPTH_TEST);
    glUniformMatrix4fv(box->view, 1, GL_FALSE, view);
    glUniformMatrix4fv(box->projection, 1, GL_FALSE, projection);
    glDrawArrays(GL_TRIANGLES, 0, 36);
}

#endif
