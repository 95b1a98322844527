// SPDX-License-Identifier: MIT
/*
 * minimal_gl_window.cpp: the least an FLTK OpenGL program does before its
 * first frame: one double-buffered GL window of the viewer's canvas size,
 * cleared to grey on every draw. startup_measure shows it beside the lit
 * block floor, so a reader sees what drawing the picture itself costs; it is
 * not the viewer's yardstick, as it draws less. It opens its display as the
 * viewer's toolkit does (openDisplayAsToolkit).
 */
#include "open_display.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>

#include <cstdio>

namespace {

class GreyWindow : public Fl_Gl_Window {
public:
    GreyWindow() : Fl_Gl_Window(600, 600, "Minimal GL window") {
        mode(FL_RGB | FL_DOUBLE);
    }

    void draw() override {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

}  // namespace

int main() {
    if (!openDisplayAsToolkit()) {
        std::fprintf(stderr, "minimal_gl_window: cannot open the X display\n");
        return 1;
    }
    GreyWindow window;
    window.show();
    return Fl::run();
}
