// SPDX-License-Identifier: MIT
/*
 * large_models_bench.cpp: the model viewer beside f3d on large generated
 * models (large_models.h says where they are kept):
 *
 *   1. time from start to a written 1024 x 768 PNG and peak resident memory,
 *      on a bumpy sphere of 1 M, 5 M and 20 M triangles as binary PLY and
 *      STL, a coloured point cloud of 10 M and 50 M points, and a single
 *      triangle (the start-up itself); the two programs alternate and each
 *      figure is the median of the rounds;
 *   2. a rotate drag in an 800 x 600 window on the 1 M and 5 M spheres:
 *      200 XTest motions 10 ms apart with the left button held, counting
 *      the frames that reach the screen, and the lag from the last motion to
 *      the first frame after it and to the last one (a program that draws
 *      a refined picture once the view rests shows the view at rest in the
 *      first and refines it in the last; one that queues frames behind
 *      each other is late in both). Frames are counted by the X server's DAMAGE
 *      extension on the program's window: each image the program puts on
 *      the screen is one report, whatever toolkit drew it.
 *
 * The viewer is this build's, run as `large_models_bench --viewer ARGS` as
 * versus_f3d_bench runs it. Without DISPLAY the program runs itself on a
 * virtual X server; without f3d it says so and ends. Only one program runs
 * at a time, so the peak memory of one never crowds the other.
 *
 *   large_models_bench [--rounds N] [--largest-rounds N] [--no-drag] [--only NAME]
 *
 * --largest-rounds (default: --rounds) sets the rounds of the 20 M and
 * 50 M cases, the costly ones; --only runs the cases whose name contains
 * NAME.
 */
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_run.h"
#include "large_models.h"
#include "xdriver.h"

int viewerMain(int argc, char** argv);

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSize = "1024x768";
constexpr const char* kF3dResolution = "--resolution=1024,768";
constexpr int kDragWidth = 800, kDragHeight = 600;
constexpr int kDragMotions = 200;
constexpr std::chrono::milliseconds kMotionInterval(10);
/* The drag is over once nothing reached the screen for this long. */
constexpr double kQuietSeconds = 3.0;

struct Options {
    int rounds = 5;
    int largestRounds = -1;
    bool drag = true;
    std::string only;
};

struct LoadCase {
    const char* name;
    std::size_t count; /* triangles or points */
    std::string (*make)(std::size_t);
    bool points;
};

std::string oneTriangleStl(std::size_t) {
    const std::string path = largeModelFolder() + "/one-triangle.stl";
    if (std::FILE* file = std::fopen(path.c_str(), "w")) {
        std::fputs(
            "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
            "vertex 0 1 0\nendloop\nendfacet\nendsolid t\n",
            file);
        std::fclose(file);
    }
    return path;
}

const LoadCase kLoadCases[] = {
    {"one triangle, STL", 1, oneTriangleStl, false},
    {"sphere 1 M, PLY", 1000000, bumpySpherePly, false},
    {"sphere 1 M, STL", 1000000, bumpySphereStl, false},
    {"sphere 5 M, PLY", 5000000, bumpySpherePly, false},
    {"sphere 5 M, STL", 5000000, bumpySphereStl, false},
    {"sphere 20 M, PLY", 20000000, bumpySpherePly, false},
    {"sphere 20 M, STL", 20000000, bumpySphereStl, false},
    {"cloud 10 M, PLY", 10000000, pointCloudPly, true},
    {"cloud 50 M, PLY", 50000000, pointCloudPly, true},
};

std::string selfPath() {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    return length > 0 ? std::string(self, std::size_t(length)) : "";
}

/* ---- load and memory ---------------------------------------------------- */

void measureLoads(const Options& options, const std::string& self, const std::string& folder) {
    const std::string viewerPng = folder + "/viewer.png";
    const std::string f3dPng = folder + "/f3d.png";
    std::printf(
        "Start to written PNG at %s and peak resident memory, median of the rounds, the two "
        "programs alternating.\nA ratio is the viewer's figure over f3d's (goal: at most "
        "0.70).\n\n",
        kSize);
    std::printf("%-20s %6s %8s %8s %6s   %9s %9s %6s   %9s %9s\n", "file", "rounds", "viewer s",
                "f3d s", "ratio", "viewer MiB", "f3d MiB", "ratio", "MiB/M", "file MiB");
    for (const LoadCase& c : kLoadCases) {
        if (!options.only.empty() && std::string(c.name).find(options.only) == std::string::npos) {
            continue;
        }
        const std::string path = c.make(c.count);
        if (path.empty()) {
            std::printf("%-20s could not be generated\n", c.name);
            continue;
        }
        const bool largest = c.count >= 20000000;
        const int rounds =
            largest && options.largestRounds > 0 ? options.largestRounds : options.rounds;
        std::vector<double> vs, fs, vm, fm;
        bool opened = true;
        for (int round = 0; round < rounds && opened; ++round) {
            const std::vector<std::string> viewer = {self,         "--viewer", "--size", kSize,
                                                     "--snapshot", viewerPng,  path};
            const std::vector<std::string> f3d = {"f3d", "--output=" + f3dPng, kF3dResolution,
                                                  path};
            const bool viewerFirst = round % 2 == 0;
            const Run first = measure(viewerFirst ? viewer : f3d);
            const Run second = measure(viewerFirst ? f3d : viewer);
            const Run& v = viewerFirst ? first : second;
            const Run& f = viewerFirst ? second : first;
            opened = v.seconds >= 0.0 && f.seconds >= 0.0;
            vs.push_back(v.seconds);
            fs.push_back(f.seconds);
            vm.push_back(v.peakMiB);
            fm.push_back(f.peakMiB);
        }
        if (!opened) {
            std::printf("%-20s %s could not open it\n", c.name,
                        vs.back() < 0.0 ? "the viewer" : "f3d");
            continue;
        }
        const double fileMiB = double(std::filesystem::file_size(path)) / (1 << 20);
        const double millions = double(c.count) / 1e6;
        const double v = median(vs), f = median(fs), m = median(vm), n = median(fm);
        std::printf("%-20s %6d %8.2f %8.2f %6.2f   %9.0f %9.0f %6.2f   %9.0f %9.0f\n", c.name,
                    rounds, v, f, v / f, m, n, m / n, c.count > 1 ? m / millions : 0.0, fileMiB);
        std::fflush(stdout);
    }
    std::printf("(MiB/M: the viewer's peak per million %s.)\n\n", "triangles or points");
}

/* ---- frames during a drag ----------------------------------------------- */

/* The few entry points of libXdamage, taken at run time: only the shared
 * library is installed, not its headers. */
struct Damage {
    using QueryExtension = Bool (*)(Display*, int*, int*);
    using Create = unsigned long (*)(Display*, Drawable, int);
    using Subtract = void (*)(Display*, unsigned long, unsigned long, unsigned long);
    QueryExtension queryExtension = nullptr;
    Create create = nullptr;
    Subtract subtract = nullptr;
    int eventBase = 0;

    bool open(Display* display) {
        void* library = dlopen("libXdamage.so.1", RTLD_NOW);
        if (library == nullptr) {
            return false;
        }
        queryExtension = reinterpret_cast<QueryExtension>(dlsym(library, "XDamageQueryExtension"));
        create = reinterpret_cast<Create>(dlsym(library, "XDamageCreate"));
        subtract = reinterpret_cast<Subtract>(dlsym(library, "XDamageSubtract"));
        int errorBase = 0;
        return queryExtension != nullptr && create != nullptr && subtract != nullptr &&
               queryExtension(display, &eventBase, &errorBase);
    }
};
constexpr int kReportNonEmpty = 3; /* XDamageReportNonEmpty */

std::set<Window> topLevelWindows(Display* display) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::set<Window> windows;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        windows.insert(children, children + count);
        XFree(children);
    }
    return windows;
}

bool viewable(Display* display, Window window, int* width, int* height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return false;
    }
    *width = attributes.width;
    *height = attributes.height;
    return attributes.map_state == IsViewable;
}

struct DragResult {
    int frames = -1;
    double firstLag = 0.0; /* to the first frame after the last motion */
    double lag = 0.0;      /* to the last frame */
};

/* Counts the damage reports of the window until it stays quiet for
 * `quiet` seconds (or `limit` passes); the times of the first and the last
 * one. */
int countFrames(Display* display, const Damage& damage, unsigned long handle, double quiet,
                double limit, Clock::time_point* first, Clock::time_point* last) {
    int frames = 0;
    const Clock::time_point start = Clock::now();
    Clock::time_point lastSeen = start;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damage.eventBase) {
                damage.subtract(display, handle, 0, 0);
                XFlush(display);
                lastSeen = Clock::now();
                if (frames++ == 0) {
                    *first = lastSeen;
                }
            }
        }
        const double sinceLast = std::chrono::duration<double>(Clock::now() - lastSeen).count();
        const double total = std::chrono::duration<double>(Clock::now() - start).count();
        if (sinceLast >= quiet || total >= limit) {
            break;
        }
        pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 5);
    }
    *last = lastSeen;
    return frames;
}

DragResult dragOnce(Display* display, const Damage& damage,
                    const std::vector<std::string>& command) {
    DragResult result;
    const std::set<Window> before = topLevelWindows(display);
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const std::string& arg : command) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    Window window = 0;
    int width = 0, height = 0;
    xdriver::waitFor(
        [&] {
            for (const Window w : topLevelWindows(display)) {
                if (before.count(w) == 0 && viewable(display, w, &width, &height) &&
                    width >= kDragWidth && height >= kDragHeight) {
                    window = w;
                    return true;
                }
            }
            return false;
        },
        120.0);
    if (window != 0) {
        const unsigned long handle = damage.create(display, window, kReportNonEmpty);
        XSync(display, False);
        Clock::time_point first, last;
        /* The model is shown once the first frames are in and the window
         * has been quiet for a while. */
        countFrames(display, damage, handle, 1.5, 120.0, &first, &last);
        Window child = 0;
        int x = 0, y = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), width / 2, height / 2,
                              &x, &y, &child);
        xdriver::movePointer(x, y);
        xdriver::pressButton(1);
        xdriver::sync();
        int frames = 0;
        Clock::time_point next = Clock::now();
        for (int i = 1; i <= kDragMotions; ++i) {
            next += kMotionInterval;
            std::this_thread::sleep_until(next);
            const double phase = 3.14159265358979 * double(i) / kDragMotions;
            xdriver::movePointer(x + int(200.0 * std::sin(phase)),
                                 y + int(30.0 * std::sin(2 * phase)));
            xdriver::sync();
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == damage.eventBase) {
                    damage.subtract(display, handle, 0, 0);
                    ++frames;
                }
            }
        }
        const Clock::time_point released = Clock::now();
        xdriver::releaseButton(1);
        xdriver::sync();
        Clock::time_point firstFrame = released, lastFrame = released;
        frames +=
            countFrames(display, damage, handle, kQuietSeconds, 60.0, &firstFrame, &lastFrame);
        result.frames = frames;
        result.firstLag =
            std::max(0.0, std::chrono::duration<double>(firstFrame - released).count());
        result.lag = std::max(0.0, std::chrono::duration<double>(lastFrame - released).count());
        xdriver::requestClose(window);
    }
    int status = 0;
    const bool ended =
        xdriver::waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10.0);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return result;
}

void measureDrags(const Options& options, const std::string& self) {
    Display* display = XOpenDisplay(nullptr);
    Damage damage;
    if (display == nullptr || !xdriver::connect() || !damage.open(display)) {
        std::printf("Drag: no X display with the DAMAGE extension (libXdamage.so.1)\n");
        return;
    }
    std::printf(
        "A rotate drag in an %d x %d window: %d motions %lld ms apart, left button held; "
        "frames that reached the screen and the lag from the last motion to the first and "
        "to the last frame after it, median of %d rounds, the programs alternating.\n\n",
        kDragWidth, kDragHeight, kDragMotions, (long long)kMotionInterval.count(), options.rounds);
    std::printf("%-20s %13s %10s %6s   %19s %19s\n", "file", "viewer frames", "f3d frames", "ratio",
                "viewer lag first/last", "f3d lag first/last");
    const std::string size = std::to_string(kDragWidth) + "x" + std::to_string(kDragHeight);
    const std::string resolution =
        "--resolution=" + std::to_string(kDragWidth) + "," + std::to_string(kDragHeight);
    for (const std::size_t triangles : {std::size_t(1000000), std::size_t(5000000)}) {
        const std::string name = "sphere " + std::to_string(triangles / 1000000) + " M, PLY";
        if (!options.only.empty() && name.find(options.only) == std::string::npos) {
            continue;
        }
        const std::string path = bumpySpherePly(triangles);
        std::vector<double> vf, ff, vl, fl, vfl, ffl;
        for (int round = 0; round < options.rounds; ++round) {
            const std::vector<std::string> viewer = {self, "--viewer", "--size", size, path};
            const std::vector<std::string> f3d = {"f3d", resolution, path};
            const bool viewerFirst = round % 2 == 0;
            const DragResult first = dragOnce(display, damage, viewerFirst ? viewer : f3d);
            const DragResult second = dragOnce(display, damage, viewerFirst ? f3d : viewer);
            const DragResult& v = viewerFirst ? first : second;
            const DragResult& f = viewerFirst ? second : first;
            vf.push_back(v.frames);
            ff.push_back(f.frames);
            vl.push_back(v.lag);
            fl.push_back(f.lag);
            vfl.push_back(v.firstLag);
            ffl.push_back(f.firstLag);
        }
        const double v = median(vf), f = median(ff);
        std::printf("%-20s %13.0f %10.0f %6.2f   %9.2fs / %5.2fs %9.2fs / %5.2fs\n", name.c_str(),
                    v, f, f > 0 ? v / f : 0.0, median(vfl), median(vl), median(ffl), median(fl));
        std::fflush(stdout);
    }
    XCloseDisplay(display);
}

bool parseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--rounds" || arg == "--largest-rounds") && i + 1 < argc) {
            const int n = std::atoi(argv[++i]);
            if (n < 1) {
                return false;
            }
            (arg == "--rounds" ? options->rounds : options->largestRounds) = n;
        } else if (arg == "--no-drag") {
            options->drag = false;
        } else if (arg == "--only" && i + 1 < argc) {
            options->only = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--viewer") == 0) {
        argv[1] = argv[0];
        return viewerMain(argc - 1, argv + 1);
    }
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: large_models_bench [--rounds N] [--largest-rounds N] [--no-drag] "
                     "[--only NAME]\n");
        return 2;
    }
    if (onVirtualDisplayWhenNone(argc, argv, "large_models_bench") != 0) {
        return 1;
    }
    std::printf("large_models_bench\n\nGenerated models in %s\n\n", largeModelFolder().c_str());
    if (measure({"f3d", "--version"}).seconds < 0.0) {
        std::printf(
            "No f3d on this machine (scripts/install-deps.sh --bench installs it): "
            "nothing to compare.\n");
        return 0;
    }
    const std::string self = selfPath();
    char folder[] = "/tmp/large_models_bench.XXXXXX";
    if (self.empty() || mkdtemp(folder) == nullptr) {
        std::perror("large_models_bench");
        return 1;
    }
    measureLoads(options, self, folder);
    if (options.drag) {
        measureDrags(options, self);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
