/*
 * frame_measure.cpp: what one frame of the viewer costs. Times drvRedraw
 * (matrices, the block, the buffer swap) on a large canvas beside a floor
 * measured in the same run: a clear and a swap only, the least any frame
 * costs. Prints both and their ratio.
 *
 *   frame_measure [WIDTHxHEIGHT]     (default 1600x1200; run on an X display)
 *
 * Starts the viewer's dialog in-process as start-up does (data/quib6.led from
 * the source tree), so the real toolkit, canvas and handlers are measured.
 */
#include "camera/camera.h"
#include "median.h"
#include "viewer.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int framesPerRound = 200;
constexpr int rounds = 7;

/* The floor: what every frame pays whatever it draws. */
void clearAndSwap() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    IupGLSwapBuffers(datascreen);
}

void viewerFrame() {
    drvRedraw(datascreen, 0.0f, 0.0f);
}

/* Microseconds per frame over one round; glFinish makes the last frame count
 * in full. */
double microsecondsPerFrame(void (*frame)()) {
    glFinish();
    Clock::time_point start = Clock::now();
    for (int i = 0; i < framesPerRound; ++i) {
        frame();
    }
    glFinish();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / framesPerRound;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string size = argc > 1 ? argv[1] : "1600x1200";
    if (chdir(VIEWER_SOURCE_DIR "/data") != 0) {
        std::fprintf(stderr, "frame_measure: cannot enter %s/data\n", VIEWER_SOURCE_DIR);
        return 1;
    }
    Ihandle* dialog = openViewer();
    if (!dialog) {
        return 1;
    }
    IupSetAttribute(datascreen, "RASTERSIZE", size.c_str());
    IupShow(dialog);
    IupFlush();

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    /* Warm-up: the first frames pay for lazy allocations in the driver. */
    microsecondsPerFrame(viewerFrame);
    microsecondsPerFrame(clearAndSwap);

    /* Rounds alternate so that a slow moment of the machine hits both. */
    std::vector<double> redraw, floor;
    for (int round = 0; round < rounds; ++round) {
        redraw.push_back(microsecondsPerFrame(viewerFrame));
        floor.push_back(microsecondsPerFrame(clearAndSwap));
    }
    const double redrawUs = median(redraw), floorUs = median(floor);
    std::printf("canvas %dx%d, %d rounds of %d frames, medians:\n", viewport[2], viewport[3],
                rounds, framesPerRound);
    std::printf("  drvRedraw (with swap)  %9.1f us/frame\n", redrawUs);
    std::printf("  clear + swap (floor)   %9.1f us/frame\n", floorUs);
    std::printf("  ratio                  %9.2f\n", redrawUs / floorUs);

    camDestroy(datascreen);
    IupClose();
    return 0;
}
