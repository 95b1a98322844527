/*
 * startup_measure.cpp: how long the viewer takes from exec to its first
 * frame on screen, and its peak memory then, beside a minimal FLTK OpenGL
 * window measured the same way in the same run. Prints both and the ratios.
 *
 *   startup_measure VIEWER_EXE MINIMAL_EXE DATA_DIR [RUNS]   (on an X display)
 *
 * A frame counts as on screen when the window's canvas shows a pixel that is
 * neither white nor black (polled every few milliseconds). Peak memory is
 * VmHWM of the child, read once the frame is there.
 */
#include "median.h"
#include "viewer_process.h"
#include "xdriver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double milliseconds = 0.0;
    long peakKiB = 0;
};

/* VmHWM of a running process, in KiB; 0 when it cannot be read. */
long peakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

bool measure(const std::string& program, const std::string& title, const std::string& dir,
             Sample* sample) {
    Clock::time_point start = Clock::now();
    pid_t pid = viewerprocess::start({program}, dir);
    if (pid < 0) {
        return false;
    }
    xdriver::WindowId window = viewerprocess::waitForFirstFrame(title, 30.0);
    sample->milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    sample->peakKiB = peakResidentKiB(pid);
    viewerprocess::stop(pid);
    /* The window goes with the process; wait so the next run finds its own. */
    xdriver::waitFor([&] { return xdriver::findWindow(title) == 0; }, 10.0);
    return window != 0;
}

template <typename Field>
double medianOf(const std::vector<Sample>& samples, Field field) {
    std::vector<double> values;
    for (const Sample& s : samples) {
        values.push_back(double(field(s)));
    }
    return median(values);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup_measure VIEWER_EXE MINIMAL_EXE DATA_DIR [RUNS]\n");
        return 2;
    }
    const std::string viewer = viewerprocess::absolutePath(argv[1]);
    const std::string minimal = viewerprocess::absolutePath(argv[2]);
    const std::string dataDir = argv[3];
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 7;
    if (!xdriver::connect()) {
        std::fprintf(stderr, "startup_measure: cannot open the X display\n");
        return 1;
    }

    /* Runs alternate so that a slow moment of the machine hits both. */
    std::vector<Sample> viewerSamples, minimalSamples;
    for (int run = 0; run < runs; ++run) {
        Sample v, m;
        if (!measure(viewer, viewerprocess::viewerTitle, dataDir, &v) ||
            !measure(minimal, "Minimal GL window", dataDir, &m)) {
            std::fprintf(stderr, "startup_measure: a window never showed its first frame\n");
            return 1;
        }
        viewerSamples.push_back(v);
        minimalSamples.push_back(m);
    }
    auto time = [](const Sample& s) {
        return s.milliseconds;
    };
    auto peak = [](const Sample& s) {
        return s.peakKiB;
    };
    const double viewerMs = medianOf(viewerSamples, time),
                 minimalMs = medianOf(minimalSamples, time);
    const double viewerKiB = medianOf(viewerSamples, peak),
                 minimalKiB = medianOf(minimalSamples, peak);
    std::printf("exec to first frame, median of %d runs each:\n", runs);
    std::printf("  viewer             %8.1f ms   peak resident %8.0f KiB\n", viewerMs, viewerKiB);
    std::printf("  minimal GL window  %8.1f ms   peak resident %8.0f KiB\n", minimalMs, minimalKiB);
    std::printf("  ratio              %8.2f      %8.2f\n", viewerMs / minimalMs,
                viewerKiB / minimalKiB);
    return 0;
}
