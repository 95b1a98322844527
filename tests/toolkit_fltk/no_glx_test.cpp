// SPDX-License-Identifier: MIT
/*
 * no_glx_test.cpp: showing a dialog with an OpenGL canvas on an X server
 * that offers no OpenGL visual. CTest runs it on a virtual X server started
 * without the GLX extension (XVFB_NO_GLX=1 scripts/with-xvfb.sh).
 */
#include "iup.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(NoGlx, ShowingACanvasEndsTheProcessWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (IupOpen(nullptr, nullptr) == IUP_ERROR) {
                std::exit(2); /* no display at all: not the case tested */
            }
            IupLoadBuffer(R"(
                flat = dialog[TITLE="Flat"](
                    vbox(label("above"), glcanvas[BUFFER=DOUBLE, DEPTH_SIZE=16](onRepaint))))");
            IupShow(IupGetHandle("flat"));
            std::exit(0);
        },
        ::testing::ExitedWithCode(1),
        "cannot show the dialog \"Flat\": the display offers no OpenGL visual for its canvas "
        "\\(double buffer, 16-bit depth buffer\\)");
}

}  // namespace
