// SPDX-License-Identifier: MIT
/*
 * viewer_process.cpp: child processes and first-frame detection for the
 * tools, tests and measurements that run the real viewer (see
 * viewer_process.h).
 */
#include "viewer_process.h"

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace viewerprocess {

// Runs a program as a child process, ends and reaps it, and polls the screen until a window has
// drawn something. The pid from start goes to waitExit or stop, and both timed waits rest on
// xdriver::waitFor. waitForFirstFrame finds a window by title, then grabs its largest child until
// a coloured pixel shows up.
pid_t start(const std::vector<std::string>& command, const std::string& workDir,
            const std::string& errorFile) {
    if (command.empty()) {
        return -1;
    }
    /* Built before the fork: the child only calls async-signal-safe functions. */
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    // execvp needs a null after the last argument. The pointers reach into command, so it must
    // stay unchanged until the fork.
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(workDir.c_str()) != 0) {
            _exit(127);
        }
        if (!errorFile.empty()) {
            int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) {
                _exit(127);
            }
            close(fd);
        }
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. The caller already holds a valid pid and sees this as
        // exit status 127.
        _exit(127);
    }
    return pid;
}

namespace {

int statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    if (WIFSIGNALED(waitStatus)) {
        return 128 + WTERMSIG(waitStatus);
    }
    return -1;
}

}  // namespace

bool waitExit(pid_t pid, double seconds, int* status) {
    bool ended = false;
    xdriver::waitFor(
        [&] {
            int waitStatus = 0;
            // WNOHANG gives 0 while the child runs, so polling goes on. A match reaps the child,
            // and its pid must not be waited for again.
            if (waitpid(pid, &waitStatus, WNOHANG) != pid) {
                return false;
            }
            *status = statusOf(waitStatus);
            ended = true;
            return true;
        },
        seconds);
    return ended;
}

void stop(pid_t pid) {
    // kill treats 0 and negative numbers as process groups, and start returns -1 on failure.
    if (pid <= 0) {
        return;
    }
    int status = 0;
    kill(pid, SIGTERM);
    if (waitExit(pid, 5.0, &status)) {
        return;
    }
    // SIGKILL cannot be caught, so a wait without a time limit is acceptable here.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string absolutePath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

bool showsPicture(const xdriver::Image& image) {
    for (uint32_t pixel : image.pixels) {
        if (pixel != 0xFFFFFFu && pixel != 0x000000u) {
            return true;
        }
    }
    return false;
}

xdriver::WindowId waitForFirstFrame(const std::string& title, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    xdriver::WindowId window = xdriver::waitForWindow(title, seconds);
    if (!window) {
        return 0;
    }
    // Both waits share one budget: with 10 seconds given and 3 spent finding the window, 7 remain.
    double left =
        std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    bool drawn =
        xdriver::waitFor([&] { return showsPicture(xdriver::grab(xdriver::largestChild(window))); },
                         left > 0.0 ? left : 0.0);
    return drawn ? window : 0;
}

}  // namespace viewerprocess
