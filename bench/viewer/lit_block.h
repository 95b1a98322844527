// SPDX-License-Identifier: MIT
/*
 * lit_block.h: the floor the viewer's frames and start-up are measured
 * against. A plain FLTK OpenGL window of our own that draws the picture the
 * viewer shows at start-up (the lit 1 x 2 x 3 block seen from the camera's
 * reset view) with the viewer's frame loop: double-buffered, a whole frame
 * drawn and swapped for every repaint and for every pointer motion of a drag.
 * Its pixel format has no depth buffer, like the viewer's canvas once the
 * description asks for none.
 *
 * Relies on FLTK's Fl_Gl_Window and the fixed-function OpenGL pipeline.
 */
#ifndef BENCH_VIEWER_LIT_BLOCK_H
#define BENCH_VIEWER_LIT_BLOCK_H

#include <FL/Fl_Gl_Window.H>

#include <atomic>

/* The window's title, by which the measurements find it. */
constexpr const char* litBlockTitle = "Lit block";

class LitBlockWindow : public Fl_Gl_Window {
public:
    LitBlockWindow(int width, int height);

    /* One whole frame now: draw and swap, as the viewer's redraw does. */
    void drawFrame();

    /* Frames drawn for drag motions, and whether the last button event was
     * a release; read by a measuring thread while the drag goes on. */
    std::atomic<int> dragFrames{0};
    std::atomic<bool> released{false};

protected:
    void draw() override;
    int handle(int event) override;
};

#endif
