// SPDX-License-Identifier: MIT
/*
 * child_run.h: one run of another program, timed from fork to exit, with
 * its peak resident memory and its output discarded: what the model
 * viewer's benchmarks measure other programs (and the viewer itself) with;
 * the median of such figures, and a benchmark's start on a virtual X server
 * of its own where there is no display.
 */
#ifndef BENCH_MODEL_VIEWER_CHILD_RUN_H
#define BENCH_MODEL_VIEWER_CHILD_RUN_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct Run {
    double seconds = -1.0; /* negative: the program failed */
    double peakMiB = 0.0;
};

/* Runs the command with its output discarded; its wall time from fork to
 * exit and its peak resident memory. */
inline Run measure(const std::vector<std::string>& command) {
    std::vector<char*> args;
    for (const std::string& arg : command) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    Run run;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peakMiB = double(usage.ru_maxrss) / 1024.0; /* ru_maxrss is in KiB */
    }
    return run;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/* Without DISPLAY, runs this program again on a virtual X server
 * (scripts/with-xvfb.sh) and does not return; returns at once with a
 * display, or with 1 and a message when the script cannot run. */
inline int onVirtualDisplayWhenNone(int argc, char** argv, const char* name) {
    if (std::getenv("DISPLAY") != nullptr) {
        return 0;
    }
    std::vector<char*> args = {const_cast<char*>(VIEWER_SOURCE_DIR "/scripts/with-xvfb.sh")};
    args.insert(args.end(), argv, argv + argc);
    args.push_back(nullptr);
    execv(args[0], args.data());
    std::perror((std::string(name) + ": scripts/with-xvfb.sh").c_str());
    return 1;
}

#endif
