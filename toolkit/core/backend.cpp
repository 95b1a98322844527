// SPDX-License-Identifier: MIT
/*
 * backend.cpp: the backend in use and the null backend.
 *
 * The null backend stands in before IupOpen installs a native backend and
 * after IupClose. It has no display: a call that needs one ends the process
 * with a one-line message on standard error and exit status 1, since the
 * application cannot go on without its window. The message names the
 * display DISPLAY gave when IupOpen could not open it. Everything else does nothing.
 */
#include "internal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace iup {
namespace {

/* The display a failed IupOpen tried, when DISPLAY named one. */
std::string unavailableDisplay;

/* Names the display when DISPLAY named one that could not be opened: the
 * cause is then a server that is not there, not a missing variable. */
[[noreturn]] void noDisplay(const char* what) {
    if (unavailableDisplay.empty()) {
        std::fprintf(stderr, "toolkit: no display: cannot %s (is DISPLAY set?)\n", what);
    } else {
        std::fprintf(stderr,
                     "toolkit: cannot %s: the display \"%s\" named in DISPLAY cannot be opened "
                     "(is an X server running there?)\n",
                     what, unavailableDisplay.c_str());
    }
    std::exit(1);
}

class NullBackend final : public Backend {
public:
    int show(Ihandle*) override {
        noDisplay("show a dialog");
    }
    int hide(Ihandle*) override {
        return IUP_NOERROR;
    }
    int mainLoop() override {
        noDisplay("run the main loop");
    }
    void flush() override {
        noDisplay("process events");
    }
    /* The alarm usually tells why the program cannot go on: its title and
     * message go to standard error before the process ends, so the reason is
     * not lost with the window that cannot be shown. */
    int alarm(const char* title, const char* message, const char*, const char*,
              const char*) override {
        std::fprintf(stderr, "%s: %s\n", title ? title : "", message ? message : "");
        noDisplay("show a message window");
    }
    Ihandle* focus() override {
        return nullptr;
    }
    void attributeChanged(Ihandle*, const std::string&) override {}
    void unmap(Ihandle*) override {}
    void glMakeCurrent(Ihandle*) override {
        noDisplay("make an OpenGL context current");
    }
    void glSwapBuffers(Ihandle*) override {
        noDisplay("swap OpenGL buffers");
    }
    void close() override {}
};

NullBackend nullBackend;
Backend* current = &nullBackend;

}  // namespace

Backend& backend() {
    return *current;
}

void installBackend(Backend* native) {
    current = native ? native : &nullBackend;
}

void noteDisplayUnavailable(const char* displayName) {
    unavailableDisplay = displayName ? displayName : "";
}

}  // namespace iup
