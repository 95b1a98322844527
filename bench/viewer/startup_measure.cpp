// SPDX-License-Identifier: MIT
/*
 * startup_measure.cpp: how long the viewer takes from exec to its first
 * frame on screen, and its peak memory then, beside two programs measured
 * the same way in the same run: the floor (lit_block_window, a plain FLTK
 * OpenGL program drawing the viewer's start-up picture) and a bare GL window
 * that only clears (minimal_gl_window). Against the floor the ratios are the
 * viewer's own overhead; the floor against the bare window is what the lit
 * picture itself costs.
 *
 *   startup_measure VIEWER_EXE FLOOR_EXE BARE_EXE DATA_DIR [RUNS]   (on an X display)
 *
 * A frame counts as on screen when the window's canvas shows a pixel that is
 * neither white nor black (polled every few milliseconds). Peak memory is
 * VmHWM of the child, read once the frame is there.
 *
 * Each run starts the three programs one after another, in an order that
 * rotates from run to run, and a ratio is the median of the runs' ratios:
 * the programs of one run meet nearly the same load of a shared machine.
 * The range of the viewer's time ratio to the floor is printed too.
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

struct Program {
    const char* label;
    std::string path;
    std::string title;
    std::vector<Sample> samples;
};

template <typename Field>
double medianOf(const Program& program, Field field) {
    std::vector<double> values;
    for (const Sample& s : program.samples) {
        values.push_back(double(field(s)));
    }
    return median(values);
}

double milliseconds(const Sample& s) {
    return s.milliseconds;
}

double peakKiB(const Sample& s) {
    return double(s.peakKiB);
}

/* Each run's ratio of a's field to b's. */
template <typename Field>
std::vector<double> runRatios(const Program& a, const Program& b, Field field) {
    std::vector<double> ratios;
    for (size_t run = 0; run < a.samples.size(); ++run) {
        ratios.push_back(field(a.samples[run]) / field(b.samples[run]));
    }
    return ratios;
}

void printRatio(const char* label, const Program& a, const Program& b, const char* goals) {
    std::printf("  %-26s %8.2f      %8.2f%s\n", label, median(runRatios(a, b, milliseconds)),
                median(runRatios(a, b, peakKiB)), goals);
}

/* The range of the runs' time ratios of a to b. */
void printTimeRange(const char* label, const Program& a, const Program& b) {
    const std::vector<double> time = runRatios(a, b, milliseconds);
    const auto [lowest, highest] = std::minmax_element(time.begin(), time.end());
    std::printf("  %-26s %.2f to %.2f (time, one run's ratio)\n", label, *lowest, *highest);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: startup_measure VIEWER_EXE FLOOR_EXE BARE_EXE DATA_DIR [RUNS]\n");
        return 2;
    }
    const std::string dataDir = argv[4];
    const int runs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 7;
    if (!xdriver::connect()) {
        std::fprintf(stderr, "startup_measure: cannot open the X display\n");
        return 1;
    }
    Program viewer{"viewer", viewerprocess::absolutePath(argv[1]), viewerprocess::viewerTitle, {}};
    Program floor{
        "floor (lit block window)", viewerprocess::absolutePath(argv[2]), "Lit block", {}};
    Program bare{"bare GL window", viewerprocess::absolutePath(argv[3]), "Minimal GL window", {}};

    Program* const programs[] = {&viewer, &floor, &bare};
    for (int run = 0; run < runs; ++run) {
        for (int turn = 0; turn < 3; ++turn) {
            Program* program = programs[(run + turn) % 3];
            Sample sample;
            if (!measure(program->path, program->title, dataDir, &sample)) {
                std::fprintf(stderr, "startup_measure: %s never showed its first frame\n",
                             program->label);
                return 1;
            }
            program->samples.push_back(sample);
        }
    }
    std::printf("exec to first frame and peak resident memory, medians of %d runs:\n", runs);
    for (const Program* program : {&viewer, &floor, &bare}) {
        std::printf("  %-26s %8.1f ms   %8.0f KiB\n", program->label,
                    medianOf(*program, milliseconds), medianOf(*program, peakKiB));
    }
    std::printf("  %-26s %8s      %8s\n", "ratios", "time", "memory");
    printRatio("viewer / floor", viewer, floor, "   (goals <= 1.10, <= 1.05)");
    printRatio("viewer / bare GL window", viewer, bare, "");
    printRatio("floor / bare GL window", floor, bare, "   (what the lit picture costs)");
    printTimeRange("viewer / floor, range", viewer, floor);
    return 0;
}
