// SPDX-License-Identifier: MIT
/*
 * frame_measure.cpp: what the viewer's frames cost beside a floor that draws
 * the same picture, in one run on one X display:
 *
 *   - redraw + swap: drvRedraw on the viewer's canvas against the lit block
 *     window's draw + swap, both at the same size;
 *   - frames during a sustained drag: XTest pointer motions at 1 kHz for two
 *     seconds with the left button held, over the viewer's canvas and over
 *     the floor's window, each program drawing one frame of the same picture
 *     per motion event it handles;
 *   - the two pictures, read back with XGetImage, compared pixel for pixel.
 *
 * Each figure comes from pairs of rounds, the viewer's and the floor's back
 * to back, and the ratio reported is the median of the pairs' ratios: the
 * load of a shared machine changes over seconds, and a pair meets nearly the
 * same load on both sides, where a ratio of two medians mixes rounds met at
 * different times. Which program goes first alternates from pair to pair, so
 * neither always starts right after the other has warmed the machine up.
 * The range of the pairs' ratios is printed too, so a reader sees how far a
 * single run can be trusted.
 *
 *   frame_measure [WIDTHxHEIGHT] [PICTURE_DIR]   (default 1600x1200)
 *
 * PICTURE_DIR, when given, receives both pictures as viewer.png and
 * floor.png. The viewer's dialog is started in this process as start-up does
 * (data/quib6.led from the source tree), so the real toolkit, canvas and
 * handlers are measured; the floor window sits beside it, so neither hides
 * the other (the X screen must hold both side by side). Events are handled by
 * FLTK's wait loop, the one the toolkit's main loop runs.
 */
#include "camera/camera.h"
#include "lit_block.h"
#include "median.h"
#include "viewer.h"
#include "viewer_process.h"
#include "xdriver.h"

#include <FL/Fl.H>

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int framesPerRound = 200;
constexpr int frameRounds = 9;
constexpr int dragRounds = 9;
constexpr std::chrono::microseconds motionInterval(1000);
constexpr std::chrono::seconds dragLength(2);
/* The pointer goes to and fro within the camera's dead zone (it acts once
 * the pointer is 4 pixels from where it last acted), so the viewer redraws
 * its start-up picture on every motion, as the floor does: both draw the
 * same picture every frame. */
constexpr int dragAmplitude = 2;

/* Microseconds per frame over one round; glFinish makes the last frame count
 * in full. */
template <typename Frame>
double microsecondsPerFrame(Frame frame) {
    glFinish();
    Clock::time_point start = Clock::now();
    for (int i = 0; i < framesPerRound; ++i) {
        frame();
    }
    glFinish();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / framesPerRound;
}

double viewerRound() {
    IupGLMakeCurrent(datascreen);
    return microsecondsPerFrame([] { drvRedraw(datascreen, 0.0f, 0.0f); });
}

double floorRound(LitBlockWindow& floor) {
    floor.make_current();
    return microsecondsPerFrame([&] { floor.drawFrame(); });
}

/* The viewer's drag frames: drvMouseMv draws one frame for each motion it
 * gets while a button is down. The handlers are looked up by name at each
 * event, so these wrappers count what the viewer's own handlers do. */
std::atomic<int> viewerDragFrames{0};
std::atomic<bool> viewerReleased{false};

int countingMouseMove(Ihandle* element, int x, int y, char* status) {
    const bool drawing = mouseButtonDown == 1;
    const int result = drvMouseMv(element, x, y, status);
    viewerDragFrames += drawing ? 1 : 0;
    return result;
}

int countingMouseButton(Ihandle* element, int button, int pressed, int x, int y, char* status) {
    const int result = drvMouseBt(element, button, pressed, x, y, status);
    viewerReleased = pressed == 0;
    return result;
}

/* Holds the left button over area's centre and moves the pointer to and fro
 * along its middle row, one pixel per motion and one motion per interval,
 * for dragLength. Returns the
 * frames counted during that time. Runs on its own thread with the X
 * driver's own display connection while the main thread handles events. */
int drag(const xdriver::Rect& area, const std::atomic<int>& frames) {
    const int cx = area.x + area.width / 2, cy = area.y + area.height / 2;
    xdriver::movePointer(cx, cy);
    xdriver::pressButton(1);
    const int before = frames;
    Clock::time_point next = Clock::now();
    const Clock::time_point end = next + dragLength;
    int offset = 0, direction = 1;
    while (next < end) {
        offset += direction;
        if (offset >= dragAmplitude || offset <= -dragAmplitude) {
            direction = -direction;
        }
        xdriver::movePointer(cx + offset, cy);
        next += motionInterval;
        std::this_thread::sleep_until(next);
    }
    const int drawn = frames - before;
    xdriver::releaseButton(1);
    return drawn;
}

/* One drag round: events are handled here until the program has seen the
 * release, so no motion of this round is left for the next. */
int dragRound(const xdriver::Rect& area, const std::atomic<int>& frames,
              const std::atomic<bool>& released) {
    std::atomic<bool> driven{false};
    int drawn = 0;
    std::thread driver([&] {
        drawn = drag(area, frames);
        driven = true;
    });
    while (!driven || !released) {
        Fl::wait(0.01);
    }
    driver.join();
    return drawn;
}

/* Handles this process's events until a window of its own with this title
 * shows a picture; the window, or 0 after 30 s. */
xdriver::WindowId waitForFirstFrame(const char* title) {
    xdriver::WindowId window = 0;
    const bool shown = xdriver::waitFor(
        [&] {
            Fl::check();
            window = xdriver::findWindow(title);
            return window &&
                   viewerprocess::showsPicture(xdriver::grab(xdriver::largestChild(window)));
        },
        30.0);
    return shown ? window : 0;
}

/* Reads back a window's pixels once two reads agree. */
xdriver::Image stillPicture(const xdriver::Rect& area) {
    xdriver::Image previous = xdriver::grab(area), now;
    xdriver::waitFor(
        [&] {
            Fl::check();
            now = xdriver::grab(area);
            const bool still = now.pixels == previous.pixels;
            previous = now;
            return still;
        },
        10.0);
    return now;
}

/* A figure measured in pairs of rounds, and each pair's ratio. */
struct Pairs {
    std::vector<double> viewer, floor, ratios;
};

template <typename ViewerRound, typename FloorRound>
Pairs measurePairs(int pairs, ViewerRound viewerRound, FloorRound floorRound) {
    Pairs measured;
    for (int pair = 0; pair < pairs; ++pair) {
        double viewer = 0.0, floor = 0.0;
        if (pair % 2 == 0) {
            viewer = viewerRound();
            floor = floorRound();
        } else {
            floor = floorRound();
            viewer = viewerRound();
        }
        measured.viewer.push_back(viewer);
        measured.floor.push_back(floor);
        measured.ratios.push_back(viewer / floor);
    }
    return measured;
}

void printRatio(const Pairs& pairs, const char* goal) {
    const auto [lowest, highest] = std::minmax_element(pairs.ratios.begin(), pairs.ratios.end());
    std::printf("    ratio viewer / floor         %9.2f   %s, pairs %.2f to %.2f\n",
                median(pairs.ratios), goal, *lowest, *highest);
}

size_t differingPixels(const xdriver::Image& a, const xdriver::Image& b) {
    if (a.width != b.width || a.height != b.height) {
        return a.pixels.size() > b.pixels.size() ? a.pixels.size() : b.pixels.size();
    }
    size_t count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        count += a.pixels[i] != b.pixels[i];
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string size = argc > 1 ? argv[1] : "1600x1200";
    const std::string pictureDir = argc > 2 ? argv[2] : "";
    int width = 0, height = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: frame_measure [WIDTHxHEIGHT] [PICTURE_DIR]\n");
        return 2;
    }
    if (chdir(VIEWER_SOURCE_DIR "/data") != 0) {
        std::fprintf(stderr, "frame_measure: cannot enter %s/data\n", VIEWER_SOURCE_DIR);
        return 1;
    }
    if (!xdriver::connect()) {
        std::fprintf(stderr, "frame_measure: cannot open the X display\n");
        return 1;
    }
    Ihandle* dialog = openViewer();
    if (!dialog) {
        return 1;
    }
    IupSetFunction("drvMouseMv", countingMouseMove);
    IupSetFunction("drvMouseBt", countingMouseButton);
    IupSetAttribute(datascreen, "RASTERSIZE", size.c_str());
    IupShow(dialog);
    const xdriver::WindowId dialogWindow = waitForFirstFrame(viewerprocess::viewerTitle);
    if (!dialogWindow) {
        std::fprintf(stderr, "frame_measure: the viewer's canvas showed no picture\n");
        return 1;
    }
    const xdriver::Rect dialogRect = xdriver::geometry(dialogWindow);
    const xdriver::Rect canvasRect = xdriver::largestChild(dialogWindow);

    LitBlockWindow floor(width, height);
    floor.position(dialogRect.x + dialogRect.width + 8, dialogRect.y);
    floor.show();
    const xdriver::WindowId floorWindow = waitForFirstFrame(litBlockTitle);
    if (!floorWindow) {
        std::fprintf(stderr, "frame_measure: the floor's window showed no picture\n");
        return 1;
    }
    const xdriver::Rect floorRect = xdriver::geometry(floorWindow);

    const xdriver::Image viewerPicture = stillPicture(canvasRect);
    const xdriver::Image floorPicture = stillPicture(floorRect);
    if (!pictureDir.empty()) {
        xdriver::writePng(viewerPicture, pictureDir + "/viewer.png");
        xdriver::writePng(floorPicture, pictureDir + "/floor.png");
    }

    /* Warm-up: the first frames pay for lazy allocations in the driver. */
    viewerRound();
    floorRound(floor);
    const Pairs frames = measurePairs(
        frameRounds, [] { return viewerRound(); }, [&] { return floorRound(floor); });
    const Pairs drags = measurePairs(
        dragRounds,
        [&] {
            /* The viewer keeps its context current for its whole run. */
            IupGLMakeCurrent(datascreen);
            return double(dragRound(canvasRect, viewerDragFrames, viewerReleased));
        },
        [&] { return double(dragRound(floorRect, floor.dragFrames, floor.released)); });

    std::printf("frames at %dx%d: the viewer's canvas beside the lit block floor\n",
                canvasRect.width, canvasRect.height);
    std::printf("  redraw + swap, %d pairs of rounds of %d frames (medians):\n", frameRounds,
                framesPerRound);
    std::printf("    viewer (drvRedraw)           %9.1f us/frame\n", median(frames.viewer));
    std::printf("    floor (draw + swap)          %9.1f us/frame\n", median(frames.floor));
    printRatio(frames, "(goal <= 1.05)");
    std::printf("  frames drawn during a %lld s drag at 1 kHz, %d pairs of rounds (medians):\n",
                static_cast<long long>(dragLength.count()), dragRounds);
    std::printf("    viewer                       %9.0f frames\n", median(drags.viewer));
    std::printf("    floor                        %9.0f frames\n", median(drags.floor));
    printRatio(drags, "(goal >= 0.95)");
    const size_t differing = differingPixels(viewerPicture, floorPicture);
    if (differing == 0) {
        std::printf("  pictures: the floor's equals the viewer's canvas, pixel for pixel\n");
    } else {
        std::printf("  pictures: %zu of %zu pixels differ (viewer %dx%d, floor %dx%d)\n", differing,
                    viewerPicture.pixels.size(), viewerPicture.width, viewerPicture.height,
                    floorPicture.width, floorPicture.height);
    }

    floor.hide();
    camDestroy(datascreen);
    IupClose();
    return differing == 0 ? 0 : 1;
}
