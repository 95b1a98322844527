/*
 * snapshot.cpp: a picture of the viewer's window, for machines without a
 * screen (make run there runs it on a virtual X server).
 *
 *   snapshot VIEWER_EXE DATA_DIR OUT.png [DPI]
 *
 * Starts the viewer in DATA_DIR (where it finds quib6.led) on the display
 * named by DISPLAY (with DPI, after setting the display's Xft.dpi to it, as a
 * desktop does for a dense screen), waits for its dialog to show the first frame and to hold
 * still, writes the dialog's pixels to OUT.png and ends the viewer. Exits
 * non-zero, saying why, when the window does not come. Relies on viewer_process and xdriver.
 */
#include "viewer_process.h"
#include "xdriver.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace {

/* Generous: the first start on a loaded machine loads the GL libraries. */
constexpr double firstFrameSeconds = 30.0;
constexpr double stillSeconds = 10.0;

/* The controls beside the canvas can be painted a moment after its first
 * frame: the picture is the first one that two reads in a row agree on. */
xdriver::Image stillPicture(xdriver::WindowId window) {
    xdriver::Image previous = xdriver::grab(xdriver::geometry(window));
    xdriver::Image now;
    xdriver::waitFor(
        [&] {
            now = xdriver::grab(xdriver::geometry(window));
            const bool still = now.pixels == previous.pixels;
            previous = now;
            return still;
        },
        stillSeconds);
    return now;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: snapshot VIEWER_EXE DATA_DIR OUT.png [DPI]\n");
        return 2;
    }
    const int dpi = argc == 5 ? std::atoi(argv[4]) : 0;
    if (argc == 5 && (dpi <= 0 || dpi > 960)) {
        std::fprintf(stderr, "snapshot: DPI must be a number from 1 to 960, not %s\n", argv[4]);
        return 2;
    }
    const std::string viewer = viewerprocess::absolutePath(argv[1]);
    const std::string dataDir = argv[2];
    const std::string output = argv[3];
    struct stat folder;
    if (stat(dataDir.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        std::fprintf(stderr, "snapshot: no folder %s to run the viewer in\n", dataDir.c_str());
        return 1;
    }
    if (!xdriver::connect()) {
        std::fprintf(stderr, "snapshot: cannot open the X display (is DISPLAY set?)\n");
        return 1;
    }
    if (dpi > 0) {
        xdriver::setResources("Xft.dpi:\t" + std::to_string(dpi) + "\n");
    }
    pid_t pid = viewerprocess::start({viewer}, dataDir);
    if (pid < 0) {
        std::fprintf(stderr, "snapshot: cannot start %s\n", viewer.c_str());
        return 1;
    }
    xdriver::WindowId window =
        viewerprocess::waitForFirstFrame(viewerprocess::viewerTitle, firstFrameSeconds);
    if (!window) {
        int status = 0;
        if (viewerprocess::waitExit(pid, 0.0, &status)) {
            std::fprintf(stderr,
                         "snapshot: the viewer ended with status %d before its window showed "
                         "a picture\n",
                         status);
        } else {
            std::fprintf(stderr,
                         "snapshot: no window titled \"%s\" showed a picture within %.0f s\n",
                         viewerprocess::viewerTitle, firstFrameSeconds);
        }
        viewerprocess::stop(pid);
        return 1;
    }
    xdriver::Image picture = stillPicture(window);
    viewerprocess::stop(pid);
    if (!xdriver::writePng(picture, output)) {
        std::fprintf(stderr, "snapshot: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("viewer: picture of the window saved to %s\n", output.c_str());
    return 0;
}
