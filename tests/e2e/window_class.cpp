// SPDX-License-Identifier: MIT
/*
 * window_class.cpp: see window_class.h. Opens a display connection of its
 * own for each read, so it shares no state with the test driver's.
 */
#include "window_class.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

WindowClass windowClassOf(unsigned long window) {
    WindowClass result;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return result;
    }
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint)) {
        result.present = true;
        result.name = hint.res_name ? hint.res_name : "";
        result.className = hint.res_class ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XCloseDisplay(display);
    return result;
}
