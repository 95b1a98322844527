// SPDX-License-Identifier: MIT
/*
 * lit_block.cpp: the floor's window (see lit_block.h). The scene is written
 * here again on purpose, so that the floor stays a program of its own:
 * frame_measure checks that its picture equals the viewer's, pixel for pixel.
 */
#include "lit_block.h"

#include <FL/Fl.H>
#include <FL/gl.h>

#include <GL/glu.h>

namespace {

/* The block's corners, faces (colour, normal, corners counter-clockwise seen
 * from outside) and colours, drawn in this order. */
constexpr GLdouble corners[8][3] = {
    {0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {1.0, 2.0, 0.0}, {0.0, 2.0, 0.0},
    {0.0, 0.0, 3.0}, {1.0, 0.0, 3.0}, {1.0, 2.0, 3.0}, {0.0, 2.0, 3.0},
};
constexpr GLdouble colors[3][3] = {{0.0, 1.0, 1.0}, {0.0, 1.0, 0.0}, {1.0, 1.0, 0.0}};
struct Face {
    int color;
    GLdouble normal[3];
    int corners[4];
};
constexpr Face faces[6] = {
    {1, {-1.0, 0.0, 0.0}, {0, 4, 7, 3}}, {0, {0.0, -1.0, 0.0}, {0, 1, 5, 4}},
    {2, {0.0, 0.0, -1.0}, {3, 2, 1, 0}}, {1, {1.0, 0.0, 0.0}, {1, 2, 6, 5}},
    {0, {0.0, 1.0, 0.0}, {2, 3, 7, 6}},  {2, {0.0, 0.0, 1.0}, {4, 5, 6, 7}},
};

/* The camera's reset view of the block: the eye on the block's centre line
 * along z, a square window in the near plane (half size), near and far. */
constexpr GLdouble eye[3] = {0.5, 1.0, 9.2942286};
constexpr GLdouble center[3] = {0.5, 1.0, 1.5};
constexpr GLdouble resetHalfWindow = 0.94937372627362138;
constexpr GLdouble zNear = 5.1961524;
constexpr GLdouble zFar = 10.3923048;

/* A directional light along the line of sight, fixed to the viewer. */
constexpr GLfloat lightPosition[4] = {0.0f, 0.0f, 1.0f, 0.0f};

}  // namespace

LitBlockWindow::LitBlockWindow(int width, int height) : Fl_Gl_Window(width, height, litBlockTitle) {
    mode(FL_RGB | FL_DOUBLE);
}

void LitBlockWindow::drawFrame() {
    make_current();
    draw();
    swap_buffers();
}

void LitBlockWindow::draw() {
    if (!valid()) {
        glViewport(0, 0, pixel_w(), pixel_h());
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        valid(1);
    }
    /* The square window widened to the canvas's proportions, as the camera
     * widens it when told the canvas size. */
    const GLdouble heightPerWidth = GLdouble(pixel_h()) / pixel_w();
    const GLdouble halfWidth =
        heightPerWidth > 1.0 ? resetHalfWindow : resetHalfWindow / heightPerWidth;
    const GLdouble halfHeight =
        heightPerWidth > 1.0 ? resetHalfWindow * heightPerWidth : resetHalfWindow;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-halfWidth, halfWidth, -halfHeight, halfHeight, zNear, zFar);

    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    gluLookAt(eye[0], eye[1], eye[2], center[0], center[1], center[2], 0.0, 1.0, 0.0);
    glBegin(GL_QUADS);
    for (const Face& face : faces) {
        glColor3dv(colors[face.color]);
        glNormal3d(face.normal[0], face.normal[1], face.normal[2]);
        for (int corner : face.corners) {
            glVertex3d(corners[corner][0], corners[corner][1], corners[corner][2]);
        }
    }
    glEnd();
}

int LitBlockWindow::handle(int event) {
    switch (event) {
        case FL_PUSH:
            released = false;
            return 1;
        case FL_DRAG:
            drawFrame();
            ++dragFrames;
            return 1;
        case FL_RELEASE:
            released = true;
            return 1;
        default:
            return Fl_Gl_Window::handle(event);
    }
}
