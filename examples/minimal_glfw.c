// SPDX-License-Identifier: MIT
/*
 * minimal_glfw.c: the camera library in a GLFW window, in few lines: a lit
 * box drawn with OpenGL 3.3 core (libepoxy), the GLFW adapter handing the
 * window's input to the camera. Left drag turns, right drag twists, the
 * wheel zooms at the pointer, the camera's keys work (Shift+D resets); Esc
 * closes. It draws a frame only when something changed.
 */
#include <epoxy/gl.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <stdio.h>

#include "camera/camera.h"
#include "camera/camera_glfw.h"

static const char* kVertexShader =
    "#version 330 core\n"
    "layout(location = 0) in vec3 position;\n"
    "layout(location = 1) in vec3 normal;\n"
    "uniform mat4 view, projection;\n"
    "out vec3 viewNormal, tint;\n"
    "void main() {\n"
    "    viewNormal = mat3(view) * normal;\n"
    "    tint = 0.35 + 0.65 * abs(normal);\n"
    "    gl_Position = projection * view * vec4(position, 1.0);\n"
    "}\n";
static const char* kFragmentShader =
    "#version 330 core\n"
    "in vec3 viewNormal, tint;\n"
    "out vec4 color;\n"
    "void main() {\n"
    "    color = vec4(tint * (0.3 + 0.7 * abs(normalize(viewNormal).z)), 1.0);\n"
    "}\n";

/* The box's half sizes: 1 by 2 by 3 units about the origin. */
static const float kHalf[3] = {0.5f, 1.0f, 1.5f};

/* 36 vertices, position then normal: two triangles a face. */
static void buildBox(float vertices[36][6]) {
    static const int corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    int n = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (int c = 0; c < 6; ++c, ++n) {
                float* p = vertices[n];
                p[axis] = (float)sign * kHalf[axis];
                p[u] = (float)corners[c][0] * kHalf[u];
                p[v] = (float)(corners[c][1] * sign) * kHalf[v]; /* outward winding */
                p[3 + axis] = (float)sign;
                p[3 + u] = p[3 + v] = 0.0f;
            }
        }
    }
}

static GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, NULL);
    glCompileShader(shader);
    return shader;
}

/* The program's own key callback: the adapter calls it before its own. */
static void closeOnEscape(GLFWwindow* window, int key, int scancode, int action, int mods) {
    (void)scancode;
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS && mods == 0) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
}

int main(void) {
    if (!glfwInit()) {
        fprintf(stderr, "minimal_glfw: no display\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(640, 480, "minimal_glfw", NULL, NULL);
    if (window == NULL || !camCreate(window)) {
        fprintf(stderr, "minimal_glfw: no OpenGL 3.3 core window\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSetKeyCallback(window, closeOnEscape);

    camSetBox(window, -kHalf[0], kHalf[0], -kHalf[1], kHalf[1], -kHalf[2], kHalf[2]);
    camGlfwInit(window, window, 1); /* also the viewport: the framebuffer's size */
    camReset(window);

    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
    glLinkProgram(program);
    float vertices[36][6];
    buildBox(vertices);
    GLuint array = 0, buffer = 0;
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), (void*)0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), (void*)(3 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glUseProgram(program);
    glEnable(GL_DEPTH_TEST);

    while (!glfwWindowShouldClose(window)) {
        int width = 0, height = 0;
        float view[16], projection[16];
        glfwGetFramebufferSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.16f, 0.17f, 0.20f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camGetViewMatrixf(window, view);
        camGetProjectionMatrixf(window, CAM_CLIP_MINUS_ONE_TO_ONE, projection);
        glUniformMatrix4fv(glGetUniformLocation(program, "view"), 1, GL_FALSE, view);
        glUniformMatrix4fv(glGetUniformLocation(program, "projection"), 1, GL_FALSE, projection);
        glDrawArrays(GL_TRIANGLES, 0, 36);
        glfwSwapBuffers(window);
        /* Smooth motion, when damping is on, needs frames until it rests. */
        if (camGlfwNewFrame(window)) {
            glfwPollEvents();
        } else {
            glfwWaitEvents();
        }
    }
    camGlfwShutdown(window);
    camDestroy(window);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
