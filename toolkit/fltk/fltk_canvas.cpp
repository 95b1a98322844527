// SPDX-License-Identifier: MIT
/*
 * fltk_canvas.cpp: the OpenGL canvas, an Fl_Gl_Window child of the dialog.
 *
 * Fl_Gl_Window::flush() swaps the buffers itself after draw(). Here the
 * application swaps (IupGLSwapBuffers) at the end of its ACTION, and a second
 * swap would put the older back buffer on screen. So flush() is replaced: it
 * makes the context current, reports a new size with RESIZE_CB, calls ACTION
 * and swaps nothing. The context is a plain glXCreateContext one, which gives
 * the fixed-function pipeline. The pixel format is asked for as a GLX
 * attribute list with exactly the buffers BUFFER and DEPTH_SIZE name, so a
 * canvas that needs no depth buffer does not pay for clearing one. Relies on
 * the core for the handlers.
 */
#include "fltk_backend.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>
#include <GL/glxtokens.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

namespace iup::fltk {
namespace {

/* The GLX attribute list of a pixel format. FLTK keeps the pointer and
 * caches its choice of visual by that pointer, so each distinct format has
 * one list that lives as long as the process. */
const int* pixelFormat(bool doubleBuffered, int depthBits) {
    static std::map<std::pair<bool, int>, std::array<int, 12>> formats;
    auto [found, added] = formats.try_emplace({doubleBuffered, depthBits});
    std::array<int, 12>& list = found->second;
    if (added) {
        size_t n = 0;
        for (int token : {GLX_RGBA, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1}) {
            list[n++] = token;
        }
        if (doubleBuffered) {
            list[n++] = GLX_DOUBLEBUFFER;
        }
        /* a size of 0 asks for a visual without a depth buffer */
        list[n++] = GLX_DEPTH_SIZE;
        list[n++] = depthBits;
        list[n] = 0; /* the list's end (X's None) */
    }
    return list.data();
}

class GlCanvas final : public Fl_Gl_Window {
public:
    explicit GlCanvas(Ihandle* element) : Fl_Gl_Window(0, 0, 1, 1), element_(element) {
        doubleBuffered_ = sameText(attribute(element, "BUFFER"), "DOUBLE");
        depthBits_ = depthSizeOf(element);
        mode(pixelFormat(doubleBuffered_, depthBits_));
        end();
    }

    bool doubleBuffered() const {
        return doubleBuffered_;
    }
    int depthBits() const {
        return depthBits_;
    }

    void flush() override {
        draw();
    }

    /* RESIZE_CB comes here rather than in resize(): the handler sets up its
     * viewport, which needs the context current and the window shown, and
     * this way it always precedes the ACTION that draws at the new size. A
     * new context (the window shown again after a hide) gets it too, as the
     * state the handler set up went with the old one. */
    void draw() override {
        make_current();
        const std::pair<int, int> size{w(), h()};
        if (!context_valid() || reported_ != size) {
            reported_ = size;
            noteResult(callHandler<IFnii>(element_, "RESIZE_CB", size.first, size.second));
        }
        noteResult(callHandler<IFnff>(element_, "ACTION", 0.0f, 0.0f));
        if (!doubleBuffered_) {
            glFlush();
        }
        valid(1);
        context_valid(1);
    }

    void makeCurrent() {
        if (shown()) {
            make_current();
        }
    }

    void swap() {
        if (!shown()) {
            return;
        }
        if (doubleBuffered_) {
            swap_buffers();
        } else {
            glFlush();
        }
    }

    int handle(int event) override {
        switch (event) {
            case FL_PUSH:
                if (focusOnClick(element_)) {
                    Fl::focus(this);
                }
                reportButton(true);
                return 1;
            case FL_RELEASE:
                /* the motion of a quick drag is reported with the button held */
                if (reportMotionBeforeRelease(this, lastX_, lastY_, [this] {
                        reportMotion(Fl::event_state() | FL_BUTTON(Fl::event_button()));
                    })) {
                    reportButton(false);
                }
                return 1;
            case FL_DRAG:
            case FL_MOVE:
                reportMotion(Fl::event_state());
                return 1;
            case FL_MOUSEWHEEL:
                if (Fl::event_dy() == 0) {
                    return 0; /* a sideways wheel: no callback for it */
                }
                reportWheel();
                return 1;
            case FL_ENTER: /* asks FLTK for FL_MOVE events */
            case FL_LEAVE:
            case FL_FOCUS:
            case FL_UNFOCUS:
                return 1;
            case FL_KEYBOARD: /* the canvas has no keys of its own */
                return 0;
            default:
                return Fl_Gl_Window::handle(event);
        }
    }

private:
    static void fillStatus(char* status, int state, bool doubleClick) {
        statusString(status, state & FL_SHIFT, state & FL_CTRL, state & FL_BUTTON1,
                     state & FL_BUTTON2, state & FL_BUTTON3, doubleClick);
    }

    void reportMotion(int state) {
        lastX_ = Fl::event_x();
        lastY_ = Fl::event_y();
        char status[8];
        fillStatus(status, state, false);
        noteResult(callHandler<IFniis>(element_, "MOTION_CB", lastX_, lastY_, status));
    }

    /* FLTK gives dy -1 per notch turned away from the user (up); the
     * callback's delta is +1 for it. */
    void reportWheel() {
        char status[8];
        fillStatus(status, Fl::event_state(), false);
        noteResult(callHandler<IFnfiis>(element_, "WHEEL_CB", -static_cast<float>(Fl::event_dy()),
                                        Fl::event_x(), Fl::event_y(), status));
    }

    void reportButton(bool pressed) {
        lastX_ = Fl::event_x();
        lastY_ = Fl::event_y();
        const int button = Fl::event_button();
        if (button < FL_LEFT_MOUSE || button > FL_RIGHT_MOUSE) {
            return;
        }
        /* FLTK drops a released button from the state; the status string
         * keeps it. */
        char status[8];
        fillStatus(status, Fl::event_state() | FL_BUTTON(button),
                   pressed && Fl::event_clicks() > 0);
        noteResult(callHandler<IFniiiis>(element_, "BUTTON_CB", '0' + button, pressed ? 1 : 0,
                                         Fl::event_x(), Fl::event_y(), status));
    }

    /* DEPTH_SIZE in bits; 0 (no depth buffer) when unset, negative or not a
     * number, and at most 1024, past any depth a display offers. A size no
     * display offers is kept, and showing the dialog then fails with a
     * message (requireGlVisuals). */
    static int depthSizeOf(const Ihandle* element) {
        const char* text = attribute(element, "DEPTH_SIZE");
        const long bits = text ? std::strtol(text, nullptr, 10) : 0;
        return static_cast<int>(std::clamp<long>(bits, 0, 1024));
    }

    Ihandle* element_;
    bool doubleBuffered_ = false;
    int depthBits_ = 0;
    std::optional<std::pair<int, int>> reported_; /* the size RESIZE_CB was last given */
    int lastX_ = 0, lastY_ = 0;                   /* where the pointer was last reported */
};

}  // namespace

void requireGlVisuals(Ihandle* dialog, Ihandle* element) {
    for (Ihandle* child : element->children) {
        requireGlVisuals(dialog, child);
    }
    const NativeElement* native = nativeOf(element);
    if (!native || native->kind != ElementType::GlCanvas) {
        return;
    }
    auto* canvas = static_cast<GlCanvas*>(native->widget);
    if (canvas->can_do()) {
        return;
    }
    const char* title = attribute(dialog, "TITLE");
    std::fprintf(stderr,
                 "toolkit: cannot show the dialog \"%s\": the display offers no OpenGL visual "
                 "for its canvas (%s buffer, %d-bit depth buffer); does the X server have GLX?\n",
                 title ? title : "", canvas->doubleBuffered() ? "double" : "single",
                 canvas->depthBits());
    std::exit(1);
}

Fl_Widget* createGlCanvas(Ihandle* element) {
    return new GlCanvas(element);
}

void glCanvasMakeCurrent(Fl_Widget* canvas) {
    static_cast<GlCanvas*>(canvas)->makeCurrent();
}

void glCanvasSwapBuffers(Fl_Widget* canvas) {
    static_cast<GlCanvas*>(canvas)->swap();
}

}  // namespace iup::fltk
