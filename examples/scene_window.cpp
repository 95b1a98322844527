// SPDX-License-Identifier: MIT
/*
 * scene_window.cpp: the camera library in a plain FLTK OpenGL window.
 *
 * The scene is a floor grid and four boxes. The window hands the library its
 * size, every mouse press, drag and release (as button numbers and modifier
 * bits), every wheel notch with the pointer's position, and every key it has
 * a code for, and loads the projection and view matrices the library gives
 * back. The camera record is keyed by the window's address.
 *
 * Mouse: left drag turns the view about its centre, right drag twists it;
 * Ctrl+left zooms, Ctrl+right dollies, Shift+left pans. Keys: the arrows (with
 * Shift or Ctrl), + and -, Shift+D reset, Shift+F fit, Ctrl+O / Ctrl+P
 * orthographic / perspective, Shift+S / Shift+W / Shift+O scene, walk and
 * object models, Shift+R / Shift+T rotate and translate, w a s d in the walk
 * model. The wheel zooms about the point under the pointer; Esc closes the
 * window.
 */
#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>

#include <cstdio>

#include "camera/camera.h"

namespace {

struct Box {
    double xmin, xmax, ymin, ymax, zmin, zmax;
    float red, green, blue;
};

/* The boxes stand on the floor, y up. */
constexpr Box kBoxes[] = {
    {-4.0, -2.0, 0.0, 3.0, -3.0, -1.0, 0.85f, 0.30f, 0.25f},
    {1.25, 2.75, 0.0, 1.5, 0.25, 1.75, 0.30f, 0.70f, 0.35f},
    {-0.4, 0.4, 0.0, 0.8, 3.1, 3.9, 0.30f, 0.45f, 0.85f},
    {3.2, 3.8, 0.0, 4.0, -3.3, -2.7, 0.90f, 0.80f, 0.30f},
};
/* The floor grid spans -kFloorHalf..kFloorHalf in x and z, one line a unit. */
constexpr int kFloorHalf = 6;
constexpr double kSceneTop = 4.0;

/* The library's keys as FLTK names them: a letter key by its lower-case
 * character, the arrows by FLTK's codes. */
constexpr int flKeyOf(int key) {
    return key == CAM_KEY_UP      ? FL_Up
           : key == CAM_KEY_LEFT  ? FL_Left
           : key == CAM_KEY_RIGHT ? FL_Right
           : key == CAM_KEY_DOWN  ? FL_Down
                                  : key - 'A' + 'a';
}

constexpr int flModsOf(int mods) {
    return ((mods & CAM_MOD_SHIFT) ? FL_SHIFT : 0) | ((mods & CAM_MOD_CTRL) ? FL_CTRL : 0);
}

struct KeyCode {
    int key;
    int modifier;
    int code;
};
#define KEY_ROW(name, code, key, mods, meaning) {flKeyOf(key), flModsOf(mods), code},
constexpr KeyCode kKeyCodes[] = {CAM_KEYS_PRESSED(KEY_ROW)};
#undef KEY_ROW
#define TYPED_ROW(name, code, key, mods, meaning) {key, 0, code},
constexpr KeyCode kTypedCodes[] = {CAM_KEYS_TYPED(TYPED_ROW)};
#undef TYPED_ROW
constexpr int kNoCode = -1;

/* The library's code for the key just pressed: the key with exactly its
 * modifiers, or the character it types. */
int libraryKeyCode() {
    const int key = Fl::event_key();
    const int modifier = Fl::event_state() & (FL_SHIFT | FL_CTRL);
    for (const KeyCode& row : kKeyCodes) {
        if (row.key == key && row.modifier == modifier) {
            return row.code;
        }
    }
    const char* text = Fl::event_text();
    for (const KeyCode& row : kTypedCodes) {
        if (Fl::event_length() == 1 && text[0] == row.key) {
            return row.code;
        }
    }
    return kNoCode;
}

/* The modifier keys held, as the library's bits. */
int pointerMods() {
    const int state = Fl::event_state();
    return ((state & FL_SHIFT) ? CAM_MOD_SHIFT : 0) | ((state & FL_CTRL) ? CAM_MOD_CTRL : 0);
}

void drawFloor() {
    glDisable(GL_LIGHTING);
    glColor3f(0.55f, 0.55f, 0.6f);
    glBegin(GL_LINES);
    for (int i = -kFloorHalf; i <= kFloorHalf; ++i) {
        glVertex3d(i, 0.0, -kFloorHalf);
        glVertex3d(i, 0.0, kFloorHalf);
        glVertex3d(-kFloorHalf, 0.0, i);
        glVertex3d(kFloorHalf, 0.0, i);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

void drawBox(const Box& b) {
    glColor3f(b.red, b.green, b.blue);
    glBegin(GL_QUADS);
    glNormal3d(1, 0, 0);
    glVertex3d(b.xmax, b.ymin, b.zmin);
    glVertex3d(b.xmax, b.ymax, b.zmin);
    glVertex3d(b.xmax, b.ymax, b.zmax);
    glVertex3d(b.xmax, b.ymin, b.zmax);
    glNormal3d(-1, 0, 0);
    glVertex3d(b.xmin, b.ymin, b.zmin);
    glVertex3d(b.xmin, b.ymin, b.zmax);
    glVertex3d(b.xmin, b.ymax, b.zmax);
    glVertex3d(b.xmin, b.ymax, b.zmin);
    glNormal3d(0, 1, 0);
    glVertex3d(b.xmin, b.ymax, b.zmin);
    glVertex3d(b.xmin, b.ymax, b.zmax);
    glVertex3d(b.xmax, b.ymax, b.zmax);
    glVertex3d(b.xmax, b.ymax, b.zmin);
    glNormal3d(0, -1, 0);
    glVertex3d(b.xmin, b.ymin, b.zmin);
    glVertex3d(b.xmax, b.ymin, b.zmin);
    glVertex3d(b.xmax, b.ymin, b.zmax);
    glVertex3d(b.xmin, b.ymin, b.zmax);
    glNormal3d(0, 0, 1);
    glVertex3d(b.xmin, b.ymin, b.zmax);
    glVertex3d(b.xmax, b.ymin, b.zmax);
    glVertex3d(b.xmax, b.ymax, b.zmax);
    glVertex3d(b.xmin, b.ymax, b.zmax);
    glNormal3d(0, 0, -1);
    glVertex3d(b.xmin, b.ymin, b.zmin);
    glVertex3d(b.xmin, b.ymax, b.zmin);
    glVertex3d(b.xmax, b.ymax, b.zmin);
    glVertex3d(b.xmax, b.ymin, b.zmin);
    glEnd();
}

class SceneWindow : public Fl_Gl_Window {
public:
    SceneWindow(int w, int h, const char* title) : Fl_Gl_Window(w, h, title) {
        mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
        resizable(this);
    }

    void* canvas() {
        return this;
    }

private:
    void setUpGl() {
        glViewport(0, 0, pixel_w(), pixel_h());
        camSetViewport(canvas(), w(), h());
        glClearColor(0.12f, 0.13f, 0.16f, 1.0f);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_NORMALIZE);
        const GLfloat ambient[] = {0.35f, 0.35f, 0.35f, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    }

    void draw() override {
        if (!valid()) {
            setUpGl();
        }
        double projection[16];
        double view[16];
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (!camGetProjectionMatrix(canvas(), CAM_CLIP_MINUS_ONE_TO_ONE, projection)) {
            return;
        }
        camGetViewMatrix(canvas(), view);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(projection);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        /* The light moves with the eye, from above its right shoulder: set
         * before the view matrix. */
        const GLfloat headlight[] = {0.4f, 0.7f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, headlight);
        glLoadMatrixd(view);

        drawFloor();
        for (const Box& box : kBoxes) {
            drawBox(box);
        }
    }

    int handle(int event) override {
        switch (event) {
            /* FLTK numbers its buttons as the library does: 1 left, 2 middle,
             * 3 right. */
            case FL_PUSH:
                take_focus();
                camPointerDown(canvas(), Fl::event_button(), Fl::event_x(), Fl::event_y(),
                               pointerMods());
                return 1;
            case FL_DRAG:
                camPointerMove(canvas(), Fl::event_x(), Fl::event_y(), pointerMods());
                redraw();
                return 1;
            case FL_RELEASE:
                camPointerUp(canvas(), Fl::event_button(), Fl::event_x(), Fl::event_y(),
                             pointerMods());
                return 1;
            case FL_MOUSEWHEEL:
                if (Fl::event_dy() != 0) {
                    camZoomAt(canvas(), Fl::event_x(), Fl::event_y(), Fl::event_dy() < 0);
                    redraw();
                }
                return 1;
            case FL_FOCUS:
            case FL_UNFOCUS:
                return 1;
            case FL_KEYBOARD: {
                const int code = libraryKeyCode();
                if (code == kNoCode) {
                    break;
                }
                camKey(canvas(), code);
                redraw();
                return 1;
            }
            default:
                break;
        }
        return Fl_Gl_Window::handle(event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    SceneWindow window(800, 600, "Camera library example");
    if (!camCreate(window.canvas())) {
        std::fprintf(stderr, "scene_window: no memory for the camera record\n");
        return 1;
    }
    camSetBox(window.canvas(), -kFloorHalf, kFloorHalf, 0.0, kSceneTop, -kFloorHalf, kFloorHalf);
    /* The home view looks down on the floor from above and to the side,
     * and drags turn the scene as a turntable about the floor's up. */
    const double direction[3] = {-0.45, -0.57, -0.69};
    const double up[3] = {0.0, 1.0, 0.0};
    camSetWorldUp(window.canvas(), up);
    camSetOrbitStyle(window.canvas(), CAM_ORBIT_TURNTABLE);
    camResetFrom(window.canvas(), direction, up);
    window.show(argc, argv);
    const int status = Fl::run();
    camDestroy(window.canvas());
    return status;
}
