// SPDX-License-Identifier: MIT
/*
 * snapshot.cpp: a picture of the viewer's window, for machines without a
 * screen (make run there runs it on a virtual X server).
 *
 *   snapshot VIEWER_EXE DATA_DIR OUT.png [DPI]
 *
 * Starts the viewer in DATA_DIR (where it finds quib6.led) on the display
 * named by DISPLAY, waits for its dialog to show the first frame and to hold
 * still, writes the dialog's pixels to OUT.png and ends the viewer. With
 * DPI the viewer alone is given that Xft.dpi, through its own environment
 * (VIEWER_RESOURCES, which the toolkit reads over the display's resources):
 * the display's resource database, which every other client reads, is never
 * touched. A window larger than the screen is saved as far as it shows, and
 * the tool says so. Exits with status 1, saying why, as soon as it knows
 * the picture cannot be had: no viewer program, an OUT.png it must not
 * replace, a viewer that ends or cannot load its dialog before its window
 * shows, a window that does not come in time. The viewer's standard error
 * is the tool's. The viewer never outlives the tool: every way out ends it,
 * an X error or a signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) too.
 *
 * OUT.png is never opened as it stands: the picture goes to a new file in
 * the same folder, renamed over OUT.png once complete, so a failed write
 * leaves OUT.png as it was and removes only the tool's own file. An OUT.png
 * that exists and is not a regular file (a device, a FIFO, a folder) is
 * refused before the viewer starts: renaming over it would destroy it.
 * Relies on viewer_process and xdriver.
 */
#include "viewer_process.h"
#include "xdriver.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

/* Generous: the first start on a loaded machine loads the GL libraries. */
constexpr double firstFrameSeconds = 30.0;
constexpr double stillSeconds = 10.0;
/* The viewer run without a display only loads its dialog file. */
constexpr double loadCheckSeconds = 20.0;

/* The viewer this tool started and has not yet ended; 0 when none. */
volatile std::sig_atomic_t runningViewer = 0;

void stopViewer() {
    const pid_t pid = runningViewer;
    runningViewer = 0;
    if (pid > 0) {
        viewerprocess::stop(pid);
    }
}

/* A signal that ends the tool ends its viewer first, then the tool as the
 * signal would have. Only async-signal-safe calls. */
void endWithViewer(int number) {
    if (runningViewer > 0) {
        kill(pid_t(runningViewer), SIGTERM);
    }
    std::signal(number, SIG_DFL);
    std::raise(number);
}

/* Every exit (fail, the end of main, Xlib's own exit on an X error or a
 * lost display) and the usual terminating signals end the viewer. */
void neverLeaveTheViewer() {
    std::atexit(stopViewer);
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        std::signal(number, endWithViewer);
    }
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "snapshot: %s\n", why.c_str());
    std::exit(1);
}

std::string folderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

/* The viewer program must be a file this process may run. */
void checkViewer(const std::string& viewer) {
    struct stat file;
    if (stat(viewer.c_str(), &file) != 0) {
        fail("cannot run the viewer " + viewer + ": " + std::strerror(errno));
    }
    if (!S_ISREG(file.st_mode) || access(viewer.c_str(), X_OK) != 0) {
        fail("cannot run the viewer " + viewer + ": not an executable file");
    }
}

/* Where the picture goes: the path itself, or the file a symbolic link
 * names (the link stays). Refuses, at once, a target that exists and is not
 * a regular file, and one whose folder the tool cannot write in. */
std::string pictureTarget(const std::string& output) {
    std::string target = output;
    struct stat link;
    if (lstat(output.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (!realpath(output.c_str(), resolved)) {
            fail(output + " is a symbolic link to nothing it can write: " + std::strerror(errno));
        }
        target = resolved;
    }
    struct stat file;
    if (stat(target.c_str(), &file) == 0) {
        if (!S_ISREG(file.st_mode)) {
            fail(output + " exists and is not a regular file; name a new or a regular file");
        }
    } else if (errno != ENOENT) {
        fail("cannot write " + output + ": " + std::strerror(errno));
    }
    const std::string folder = folderOf(target);
    struct stat place;
    if (stat(folder.c_str(), &place) != 0 || !S_ISDIR(place.st_mode)) {
        fail("cannot write " + output + ": no folder " + folder + " to write in");
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        fail("cannot write " + output + " in " + folder + ": " + std::strerror(errno));
    }
    return target;
}

/* The permissions a file made by open(0666) would get, or those of the
 * regular file being replaced. */
mode_t pictureMode(const std::string& target) {
    struct stat file;
    if (stat(target.c_str(), &file) == 0) {
        return file.st_mode & 07777;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

/* Writes the picture to the open new file and closes it; false, with why,
 * when a step fails. */
bool writeNewFile(int fd, const xdriver::Image& picture, mode_t mode, std::string* why) {
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        *why = std::strerror(errno);
        close(fd);
        return false;
    }
    errno = 0;
    bool written = fchmod(fd, mode) == 0 && xdriver::writePng(picture, file) &&
                   std::fflush(file) == 0 && fsync(fd) == 0;
    if (!written) {
        *why = errno ? std::strerror(errno) : "the PNG encoder failed";
    }
    if (std::fclose(file) != 0 && written) {
        *why = std::strerror(errno);
        written = false;
    }
    return written;
}

/* Writes the picture beside the target and renames it over the target once
 * it is complete; on any failure removes that new file and says why. */
void savePicture(const xdriver::Image& picture, const std::string& target,
                 const std::string& output) {
    const std::string::size_type slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = folderOf(target) + "/." + name + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) {
        fail("cannot write " + output + ": " + std::strerror(errno));
    }
    std::string why;
    if (!writeNewFile(fd, picture, pictureMode(target), &why)) {
        unlink(temporary.c_str());
        fail("cannot write " + output + ": " + why);
    }
    /* The target may have become something else while the viewer ran. */
    struct stat now;
    if (stat(target.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
        unlink(temporary.c_str());
        fail(output + " exists and is not a regular file; name a new or a regular file");
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        why = std::strerror(errno);
        unlink(temporary.c_str());
        fail("cannot write " + output + ": " + why);
    }
}

/* What came of the viewer's start. */
enum class Start { Shown, Ended, CannotLoad, Late };

/* Waits for the viewer's window to show a picture, for the viewer to end,
 * or for the alarm it shows when it cannot load its dialog; whichever comes
 * first. */
Start awaitWindow(pid_t viewer, xdriver::WindowId* window, int* status) {
    Start outcome = Start::Late;
    xdriver::waitFor(
        [&] {
            if (viewerprocess::waitExit(viewer, 0.0, status)) {
                outcome = Start::Ended;
                return true;
            }
            if (xdriver::findWindow(viewerprocess::viewerAlarmTitle)) {
                outcome = Start::CannotLoad;
                return true;
            }
            const xdriver::WindowId found = xdriver::findWindow(viewerprocess::viewerTitle);
            if (found && xdriver::isViewable(found) &&
                viewerprocess::showsPicture(
                    xdriver::grab(xdriver::visiblePart(xdriver::largestChild(found))))) {
                *window = found;
                outcome = Start::Shown;
                return true;
            }
            return false;
        },
        firstFrameSeconds);
    return outcome;
}

/* The alarm's window holds its reason only as pixels. Without a display the
 * viewer writes the alarm to standard error instead and ends: it runs so
 * once more, and what it writes is passed on, all but the toolkit's own
 * line about the missing display. */
std::string loadError(const std::string& viewer, const std::string& dataDir) {
    const char* folder = std::getenv("TMPDIR");
    std::string errors = std::string(folder && *folder ? folder : "/tmp") + "/snapshot-XXXXXX";
    const int fd = mkstemp(&errors[0]);
    if (fd < 0) {
        return {};
    }
    close(fd);
    unsetenv("DISPLAY");
    const pid_t pid = viewerprocess::start({viewer}, dataDir, errors);
    int status = 0;
    if (pid > 0 && !viewerprocess::waitExit(pid, loadCheckSeconds, &status)) {
        viewerprocess::stop(pid);
    }
    std::ifstream in(errors);
    unlink(errors.c_str());
    std::ostringstream text;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.rfind("toolkit: no display:", 0) != 0) {
            text << "\n  " << line;
        }
    }
    return text.str();
}

/* The controls beside the canvas can be painted a moment after its first
 * frame: the picture is the first one that two reads in a row agree on.
 * Only what lies on the screen can be read: a window larger than the
 * screen (a dense DPI on a small one) gives its visible part, and the tool
 * says so. */
xdriver::Image stillPicture(xdriver::WindowId window) {
    const xdriver::Rect whole = xdriver::geometry(window);
    const xdriver::Rect shown = xdriver::visiblePart(whole);
    if (shown.width == 0) {
        fail("the viewer's window (" + std::to_string(whole.width) + "x" +
             std::to_string(whole.height) + ") lies off the screen: no picture to take");
    }
    if (shown.width != whole.width || shown.height != whole.height) {
        std::fprintf(stderr,
                     "snapshot: the viewer's window (%dx%d) does not fit on the screen; the "
                     "picture holds the part that shows (%dx%d)\n",
                     whole.width, whole.height, shown.width, shown.height);
    }
    xdriver::Image previous = xdriver::grab(shown);
    xdriver::Image now;
    xdriver::waitFor(
        [&] {
            now = xdriver::grab(shown);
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
    checkViewer(viewer);
    struct stat folder;
    if (stat(dataDir.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        fail("no folder " + dataDir + " to run the viewer in");
    }
    const std::string target = pictureTarget(output);
    if (!xdriver::connect()) {
        fail("cannot open the X display (is DISPLAY set?)");
    }
    if (dpi > 0) {
        const char* own = std::getenv("VIEWER_RESOURCES");
        const std::string resources =
            std::string(own ? own : "") + "\nXft.dpi:\t" + std::to_string(dpi) + "\n";
        setenv("VIEWER_RESOURCES", resources.c_str(), 1);
    }
    neverLeaveTheViewer();
    const pid_t pid = viewerprocess::start({viewer}, dataDir);
    if (pid < 0) {
        fail("cannot start " + viewer);
    }
    runningViewer = pid;
    xdriver::WindowId window = 0;
    int status = 0;
    switch (awaitWindow(pid, &window, &status)) {
        case Start::Shown:
            break;
        case Start::Ended:
            runningViewer = 0;
            fail("the viewer ended with status " + std::to_string(status) +
                 " before its window showed a picture");
        case Start::CannotLoad:
            stopViewer();
            fail("the viewer cannot load its dialog from " + dataDir +
                 "/quib6.led:" + loadError(viewer, dataDir));
        case Start::Late:
            fail(std::string("no window titled \"") + viewerprocess::viewerTitle +
                 "\" showed a picture within " + std::to_string(int(firstFrameSeconds)) + " s");
    }
    xdriver::Image picture = stillPicture(window);
    stopViewer();
    savePicture(picture, target, output);
    std::printf("viewer: picture of the window saved to %s\n", output.c_str());
    return 0;
}
