// SPDX-License-Identifier: MIT
/*
 * The library's matrices in a real OpenGL context, on a virtual X server: a
 * block drawn with glLoadMatrixd of camGetProjectionMatrix and
 * camGetViewMatrix gives the same pixels as the same block drawn with
 * glFrustum or glOrtho of camGetFrustum and gluLookAt of camGetLookAt, in
 * views reached by resets, dials, keys, drags and zooms in both projections.
 *
 * Relies on Xlib and GLX only (no toolkit): one double-buffered window with
 * a depth buffer, read back with glReadPixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

/* After GoogleTest: Xlib defines None as a macro. */
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "camera/camera.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 180;

/* The display stays open for the life of the process, as a toolkit keeps
 * it: closing it unloads the GL driver, whose own blocks LeakSanitizer then
 * reports without a module to name in a suppression. */
Display* sharedDisplay() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

/* A window of its own with a current GL context, destroyed at the end. */
class GlWindow {
public:
    GlWindow() {
        display_ = sharedDisplay();
        if (display_ == nullptr) {
            return;
        }
        int attributes[] = {
            GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE,
            8,        GLX_DEPTH_SIZE,   16,           None};
        XVisualInfo* visual = glXChooseVisual(display_, DefaultScreen(display_), attributes);
        if (visual == nullptr) {
            return;
        }
        const Window root = RootWindow(display_, visual->screen);
        XSetWindowAttributes set = {};
        set.colormap = XCreateColormap(display_, root, visual->visual, AllocNone);
        set.event_mask = StructureNotifyMask;
        window_ = XCreateWindow(display_, root, 0, 0, kWidth, kHeight, 0, visual->depth,
                                InputOutput, visual->visual, CWColormap | CWEventMask, &set);
        context_ = glXCreateContext(display_, visual, nullptr, True);
        XFree(visual);
        XMapWindow(display_, window_);
        XEvent event;
        do {
            XNextEvent(display_, &event);
        } while (event.type != MapNotify);
        glXMakeCurrent(display_, window_, context_);
    }

    ~GlWindow() {
        if (display_ == nullptr) {
            return;
        }
        if (context_ != nullptr) {
            glXMakeCurrent(display_, None, nullptr);
            glXDestroyContext(display_, context_);
        }
        if (window_ != 0) {
            XDestroyWindow(display_, window_);
        }
        XSync(display_, False);
    }

    bool ready() const {
        return context_ != nullptr;
    }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
    GLXContext context_ = nullptr;
};

/* The block, each face its own colour, and a grid of lines across it
 * whose edges show any shift of a fraction of a pixel. Flat colours that
 * bytes hold exactly, without dithering: what differs is where things
 * are, not how a colour rounds. */
void drawScene() {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0},
                                 {0, 0, 3}, {1, 0, 3}, {0, 2, 3}, {1, 2, 3}};
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const GLubyte colours[6][3] = {{230, 50, 50},  {50, 200, 50},  {50, 80, 230},
                                   {230, 230, 25}, {200, 50, 200}, {25, 200, 200}};
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
        glColor3ubv(colours[f]);
        for (int k : faces[f]) {
            glVertex3fv(corners[k]);
        }
    }
    glEnd();
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    for (int i = -4; i <= 4; ++i) {
        glVertex3f(float(i), -4.0f, -0.5f);
        glVertex3f(float(i), 4.0f, -0.5f);
        glVertex3f(-4.0f, float(i), -0.5f);
        glVertex3f(4.0f, float(i), -0.5f);
    }
    glEnd();
}

std::vector<std::uint8_t> readPixels() {
    glFinish();
    std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

/* The picture drawn with the fixed-function calls of the record's numbers. */
std::vector<std::uint8_t> drawWithGlu(void* canvas) {
    char projection = 'p';
    double l, r, b, t, n, f;
    double eye[3], center[3], up[3];
    camGetProjection(canvas, &projection);
    camGetFrustum(canvas, &l, &r, &b, &t, &n, &f);
    camGetLookAt(canvas, &eye[0], &eye[1], &eye[2], &center[0], &center[1], &center[2], &up[0],
                 &up[1], &up[2]);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (projection == 'o') {
        glOrtho(l, r, b, t, n, f);
    } else {
        glFrustum(l, r, b, t, n, f);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye[0], eye[1], eye[2], center[0], center[1], center[2], up[0], up[1], up[2]);
    drawScene();
    return readPixels();
}

/* The same picture drawn with the library's matrices. */
std::vector<std::uint8_t> drawWithMatrices(void* canvas) {
    double projection[16];
    double view[16];
    if (!camGetProjectionMatrix(canvas, CAM_CLIP_MINUS_ONE_TO_ONE, projection)) {
        ADD_FAILURE() << "the projection matrix was refused";
        return {};
    }
    camGetViewMatrix(canvas, view);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(view);
    drawScene();
    return readPixels();
}

TEST(GlMatrices, LoadedMatricesDrawWhatFrustumAndLookAtDraw) {
    GlWindow window;
    ASSERT_TRUE(window.ready()) << "no OpenGL window on this display";
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    glShadeModel(GL_FLAT);

    int canvasKey = 0;
    void* canvas = &canvasKey;
    ASSERT_EQ(camCreate(canvas), 1);
    camSetBox(canvas, 0, 1, 0, 2, 0, 3);
    camSetViewport(canvas, kWidth, kHeight);

    /* Each step leads to the next view; the picture is compared after each. */
    struct Step {
        const char* what;
        void (*apply)(void* canvas);
    };
    const Step steps[] = {
        {"reset",
         [](void* c) {
             camReset(c);
         }},
        {"dials",
         [](void* c) {
             for (int i = 0; i < 25; ++i) {
                 camIncrement(c, 'x', '+');
                 camIncrement(c, 'y', '-');
             }
         }},
        {"keys",
         [](void* c) {
             for (int i = 0; i < 10; ++i) {
                 camKey(c, CAM_K_sLEFT);
                 camKey(c, CAM_K_UP);
             }
         }},
        {"drag",
         [](void* c) {
             camPointerDown(c, CAM_BUTTON_LEFT, 100, 100, 0);
             camPointerMove(c, 131, 84, 0);
             camPointerUp(c, CAM_BUTTON_LEFT, 131, 84, 0);
         }},
        {"zoom at a corner",
         [](void* c) {
             camZoomAt(c, 30, 20, 1);
             camZoomAt(c, 30, 20, 1);
         }},
        {"pan the window",
         [](void* c) {
             camPointerDown(c, CAM_BUTTON_LEFT, 100, 100, CAM_MOD_SHIFT);
             camPointerMove(c, 90, 115, CAM_MOD_SHIFT);
             camPointerUp(c, CAM_BUTTON_LEFT, 90, 115, CAM_MOD_SHIFT);
         }},
        {"walk",
         [](void* c) {
             camSetModel(c, 'w');
             camKey(c, CAM_K_w);
             camKey(c, CAM_K_LEFT);
             camSetModel(c, 's');
         }},
    };
    for (char projection : {'p', 'o'}) {
        camSetProjection(canvas, projection);
        for (const Step& step : steps) {
            step.apply(canvas);
            SCOPED_TRACE(::testing::Message()
                         << "after " << step.what << ", projection " << projection);
            const std::vector<std::uint8_t> expected = drawWithGlu(canvas);
            const std::vector<std::uint8_t> actual = drawWithMatrices(canvas);
            ASSERT_EQ(actual.size(), expected.size());
            std::size_t differing = 0;
            std::size_t drawn = 0;
            for (std::size_t i = 0; i < expected.size(); i += 4) {
                differing += expected[i] != actual[i] || expected[i + 1] != actual[i + 1] ||
                             expected[i + 2] != actual[i + 2];
                drawn += expected[i] != 255 || expected[i + 1] != 255 || expected[i + 2] != 255;
            }
            EXPECT_EQ(differing, 0u);
            EXPECT_GT(drawn, std::size_t{kWidth} * kHeight / 50) << "too little drawn to judge";
        }
    }
    camDestroy(canvas);
}

}  // namespace
