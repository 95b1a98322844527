// SPDX-License-Identifier: MIT
/*
 * render.cpp: draws the scene, a block 1 by 2 by 3 whose opposite faces share
 * a colour, lit by one directional light that shines from the viewer.
 *
 * drvResize sets the viewport and the fixed OpenGL state and tells the camera
 * the canvas size; drvRedraw reads the projection and the look-at back from
 * the camera and draws a whole frame. The depth test stays off: back-face
 * culling alone hides the far faces of a single convex block. Relies on the
 * fixed-function OpenGL pipeline, GLU's look-at, the toolkit's OpenGL canvas
 * and the camera's getters.
 */
#include "camera/camera.h"
#include "viewer.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

/* The eight corners of the block; it fills sceneBox exactly. */
constexpr GLdouble cubeVertices[8][3] = {
    {0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {1.0, 2.0, 0.0}, {0.0, 2.0, 0.0},
    {0.0, 0.0, 3.0}, {1.0, 0.0, 3.0}, {1.0, 2.0, 3.0}, {0.0, 2.0, 3.0},
};

constexpr GLdouble cubeColors[3][3] = {
    {0.0, 1.0, 1.0}, /* cyan */
    {0.0, 1.0, 0.0}, /* green */
    {1.0, 1.0, 0.0}, /* yellow */
};

struct CubeFace {
    int color; /* index into cubeColors */
    GLdouble normal[3];
    int vertices[4]; /* counter-clockwise seen from outside: OpenGL's front face */
};

/* Drawn in this order. */
constexpr CubeFace cubeFaces[6] = {
    {1, {-1.0, 0.0, 0.0}, {0, 4, 7, 3}}, /* x = 0 */
    {0, {0.0, -1.0, 0.0}, {0, 1, 5, 4}}, /* y = 0 */
    {2, {0.0, 0.0, -1.0}, {3, 2, 1, 0}}, /* z = 0 */
    {1, {1.0, 0.0, 0.0}, {1, 2, 6, 5}},  /* x = 1 */
    {0, {0.0, 1.0, 0.0}, {2, 3, 7, 6}},  /* y = 2 */
    {2, {0.0, 0.0, 1.0}, {4, 5, 6, 7}},  /* z = 3 */
};

/* A directional light along the line of sight. Given while the modelview
 * matrix is the identity, it stays fixed to the viewer as the camera moves. */
constexpr GLfloat lightPosition[4] = {0.0f, 0.0f, 1.0f, 0.0f};

}  // namespace

void drawCube() {
    glBegin(GL_QUADS);
    for (const CubeFace& face : cubeFaces) {
        glColor3dv(cubeColors[face.color]);
        glNormal3d(face.normal[0], face.normal[1], face.normal[2]);
        for (int vertex : face.vertices) {
            const GLdouble* corner = cubeVertices[vertex];
            glVertex3d(corner[0], corner[1], corner[2]);
        }
    }
    glEnd();
}

/* The context made current here stays current for the whole run: there is
 * one canvas and one thread, and the toolkit reports the size before the
 * first repaint. */
int drvResize(Ihandle* element, int width, int height) {
    IupGLMakeCurrent(element);
    glViewport(0, 0, width, height);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    camSetViewport(datascreen, width, height);
    return IUP_DEFAULT;
}

int drvRedraw(Ihandle* element, float, float) {
    /* The getters write nothing when the canvas has no camera record; the
     * zero projection then stands for "no view": the frame is only cleared. */
    char projection = '\0';
    GLdouble left = 0.0, right = 0.0, bottom = 0.0, top = 0.0, zNear = 0.0, zFar = 0.0;
    camGetProjection(datascreen, &projection);
    camGetFrustum(datascreen, &left, &right, &bottom, &top, &zNear, &zFar);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (projection == 'p') {
        glFrustum(left, right, bottom, top, zNear, zFar);
    } else if (projection != '\0') {
        glOrtho(left, right, bottom, top, zNear, zFar);
    }

    GLdouble eye[3] = {0.0, 0.0, 0.0}, center[3] = {0.0, 0.0, 0.0}, up[3] = {0.0, 0.0, 0.0};
    camGetLookAt(datascreen, &eye[0], &eye[1], &eye[2], &center[0], &center[1], &center[2], &up[0],
                 &up[1], &up[2]);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    if (projection != '\0') {
        gluLookAt(eye[0], eye[1], eye[2], center[0], center[1], center[2], up[0], up[1], up[2]);
        drawCube();
    }
    IupGLSwapBuffers(element);
    return IUP_DEFAULT;
}

void registerRenderHandlers() {
    IupSetFunction("drvRedraw", drvRedraw);
    IupSetFunction("drvResize", drvResize);
}
