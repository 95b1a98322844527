// SPDX-License-Identifier: MIT
/*
 * child_run.h: one run of another program, timed from fork to exit, with
 * its peak resident memory and its output discarded: what the model
 * viewer's benchmarks measure other programs (and the viewer itself) with.
 */
#ifndef BENCH_MODEL_VIEWER_CHILD_RUN_H
#define BENCH_MODEL_VIEWER_CHILD_RUN_H

#include <chrono>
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

#endif
