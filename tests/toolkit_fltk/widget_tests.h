// SPDX-License-Identifier: MIT
/*
 * widget_tests.h: what the tests of single widgets on a virtual X server
 * share: pumping events until something happened, showing a dialog loaded
 * from a description and destroying it again, where a widget is and the
 * colours it draws in.
 */
#ifndef TESTS_TOOLKIT_FLTK_WIDGET_TESTS_H
#define TESTS_TOOLKIT_FLTK_WIDGET_TESTS_H

#include "fltk_backend.h"
#include "iup.h"
#include "xdriver.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

/* Last: Xlib's macros (None, Bool, ...) must not meet gtest's names. */
#include <FL/x.H>

namespace widgets {

inline bool pumpUntil(const std::function<bool()>& condition, double seconds = 5.0) {
    return xdriver::waitFor(
        [&] {
            IupFlush();
            return condition();
        },
        seconds);
}

/* Draws what is pending and waits until the server has done it, so that a
 * grab on the driver's connection sees it. */
inline void drawnOnScreen() {
    IupFlush();
    XSync(fl_display, False);
}

template <typename Fn>
void registerHandler(const char* name, Fn handler) {
    IupSetFunction(name, reinterpret_cast<Icallback>(reinterpret_cast<void (*)()>(handler)));
}

/* Loads a description and shows its dialog of this name; the window with
 * this title once it is viewable, 0 when it did not come. */
inline xdriver::WindowId showLoaded(const char* description, const char* dialog,
                                    const char* title) {
    const char* error = IupLoadBuffer(description);
    EXPECT_EQ(error, nullptr) << error;
    if (error || IupShow(IupGetHandle(dialog)) != IUP_NOERROR) {
        return 0;
    }
    xdriver::WindowId shown = 0;
    pumpUntil([&] {
        shown = xdriver::findWindow(title);
        return shown && xdriver::isViewable(shown);
    });
    return shown;
}

/* Destroys the dialog and waits until the server has let its window go. */
inline void destroyShown(const char* dialog) {
    Fl_Widget* window = iup::fltk::nativeOf(IupGetHandle(dialog))->widget;
    IupDestroy(IupGetHandle(dialog));
    EXPECT_TRUE(pumpUntil([window] {
        for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
            if (w == window) {
                return false;
            }
        }
        return true;
    }));
    XSync(fl_display, False);
}

/* A colour of FLTK's as the pixels grabbed show it, 0xRRGGBB. */
inline uint32_t rgbOf(Fl_Color colour) {
    uchar r, g, b;
    Fl::get_color(colour, r, g, b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

inline Fl_Widget* widgetOf(const char* name) {
    return iup::fltk::nativeOf(IupGetHandle(name))->widget;
}

/* An element's rectangle in its window. */
inline xdriver::Rect widgetRect(const char* name) {
    const Fl_Widget* widget = widgetOf(name);
    return {widget->x(), widget->y(), widget->w(), widget->h()};
}

/* An element's rectangle on the screen. */
inline xdriver::Rect screenRect(xdriver::WindowId window, const char* name) {
    const xdriver::Rect frame = xdriver::geometry(window);
    const xdriver::Rect inside = widgetRect(name);
    return {frame.x + inside.x, frame.y + inside.y, inside.width, inside.height};
}

}  // namespace widgets

#endif
