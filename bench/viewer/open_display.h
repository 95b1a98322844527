// SPDX-License-Identifier: MIT
/*
 * open_display.h: how the floors open their X display, the way the viewer's
 * toolkit does: XOpenDisplay, then FLTK is handed the connection.
 *
 * Left to itself, FLTK opens the display with fl_open_display(), which first
 * sets the character locale from the environment; with a UTF-8 locale, X's
 * input method then reads that locale's whole compose table (about 45 million
 * instructions, a fifth of the floor's start-up). The toolkit hands FLTK a
 * connection of its own and so runs in the C locale and reads the short one.
 * A floor that paid for the long table would make the viewer's start-up look
 * cheaper beside it than it is.
 */
#ifndef BENCH_VIEWER_OPEN_DISPLAY_H
#define BENCH_VIEWER_OPEN_DISPLAY_H

#include <FL/x.H>

/* False when there is no display. */
inline bool openDisplayAsToolkit() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    fl_open_display(display);
    return true;
}

#endif
