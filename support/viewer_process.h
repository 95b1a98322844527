// SPDX-License-Identifier: MIT
/*
 * viewer_process.h: starts a program as a child process, watches it and ends
 * it; and waits for a window to show its first frame. Shared by the snapshot
 * tool, the end-to-end tests and the start-up measurement, which all run the
 * real viewer on an X display.
 *
 * Relies on POSIX process calls and on the X11 test driver (xdriver) for
 * finding windows and reading their pixels.
 */
#ifndef SUPPORT_VIEWER_PROCESS_H
#define SUPPORT_VIEWER_PROCESS_H

#include "xdriver.h"

#include <string>
#include <vector>

#include <sys/types.h>

namespace viewerprocess {

/* The TITLE of the viewer's dialog in data/quib6.led: how the tools and tests
 * find its window. */
constexpr const char* viewerTitle = "Camera viewer";
/* The title of the alarm the viewer shows when it cannot load quib6.led. */
constexpr const char* viewerAlarmTitle = "Erro no arquivo quib6.led!";

/* Runs command (the program first, found through PATH when it has no slash,
 * then its arguments) in workDir, its standard error going to errorFile when
 * one is named (a relative name is taken in workDir). Returns the child's pid,
 * or -1 when it could not be started. */
pid_t start(const std::vector<std::string>& command, const std::string& workDir,
            const std::string& errorFile = "");

/* Waits up to seconds for the child to end. True when it did; *status is then
 * its exit status, or 128 plus the signal number when a signal ended it. */
bool waitExit(pid_t pid, double seconds, int* status);

/* Ends the child if it still runs (SIGTERM, then SIGKILL after a few
 * seconds) and reaps it. */
void stop(pid_t pid);

/* An absolute form of path (relative to the current directory). */
std::string absolutePath(const std::string& path);

/* True when the screen area holds a pixel that is neither white nor black:
 * an OpenGL canvas that has drawn a frame. */
bool showsPicture(const xdriver::Image& image);

/* Waits for the window with this title to be mapped and for its largest
 * child (the OpenGL canvas) to show a picture. Returns the window, or 0. */
xdriver::WindowId waitForFirstFrame(const std::string& title, double seconds);

}  // namespace viewerprocess

#endif
