// SPDX-License-Identifier: MIT
/*
 * lit_block_window.cpp: the floor as a program of its own, for the start-up
 * measurement: shows the lit block window and runs until it is closed.
 *
 *   lit_block_window [WIDTHxHEIGHT]     (default 600x600, the viewer's canvas)
 *
 * It opens its display as the viewer's toolkit does (openDisplayAsToolkit).
 */
#include "lit_block.h"
#include "open_display.h"

#include <FL/Fl.H>

#include <cstdio>

int main(int argc, char** argv) {
    int width = 600, height = 600;
    if (argc > 1 &&
        (std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)) {
        std::fprintf(stderr, "usage: lit_block_window [WIDTHxHEIGHT]\n");
        return 2;
    }
    if (!openDisplayAsToolkit()) {
        std::fprintf(stderr, "lit_block_window: cannot open the X display\n");
        return 1;
    }
    LitBlockWindow window(width, height);
    window.show();
    return Fl::run();
}
