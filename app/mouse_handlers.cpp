// SPDX-License-Identifier: MIT
/*
 * mouse_handlers.cpp: passes the canvas's button presses, releases and
 * pointer motions to the camera's drag interaction and redraws after every
 * drag step.
 *
 * The wheel zooms by the steps of the + and - keys, about the point under
 * the pointer. Relies on camMouseButton, camMouseMotion and camZoomAt; the
 * camera picks the drag operation from the button, Shift and Control and
 * the current modes.
 */
#include "camera/camera.h"
#include "viewer.h"

#include <cmath>
#include <cstdlib>

int mouseButtonDown = 0;
double wheelTurned = 0.0;

namespace {

/* More notches in one event than anyone turns at once: a wheel event beyond
 * this is a device's glitch, and so many zoom steps would hold up the loop. */
constexpr double maximumNotchesPerEvent = 100.0;

}  // namespace

/* The flag follows every button event, so the release of any button stops
 * the motions from being forwarded, even while another button is held. A
 * press only chooses the drag operation and changes nothing visible. */
int drvMouseBt(Ihandle*, int button, int pressed, int x, int y, char* status) {
    mouseButtonDown = pressed == 1 ? 1 : 0;
    camMouseButton(datascreen, button, pressed, x, y, status);
    return IUP_DEFAULT;
}

/* Redraws after every forwarded motion, also one the camera ignored (inside
 * its dead zone); motions with no button down cost nothing. */
int drvMouseMv(Ihandle*, int x, int y, char* status) {
    if (mouseButtonDown == 1) {
        camMouseMotion(datascreen, x, y, status);
        drvRedraw(datascreen, 0.0f, 0.0f);
    }
    return IUP_DEFAULT;
}

/* One zoom step per whole notch, about the point under the pointer (x, y
 * from the canvas's top-left), which therefore stays under it: away from
 * the user zooms in, toward zooms out, and a delta of 2 makes two steps. Fractions (a touchpad, a
 * high-resolution wheel) add up across events in wheelTurned, so that a
 * turn made of many small deltas zooms as far as the same turn in notches;
 * the fraction left over waits for the next event. A delta that is not a
 * number is dropped. Redraws once, after the steps, when there were any. */
int drvWheel(Ihandle*, float delta, int x, int y, char*) {
    if (!std::isfinite(delta)) {
        return IUP_DEFAULT;
    }
    const double turned =
        std::fmax(-maximumNotchesPerEvent, std::fmin(maximumNotchesPerEvent, wheelTurned + delta));
    const int steps = int(std::trunc(turned));
    wheelTurned = turned - steps;
    for (int step = 0; step < std::abs(steps); ++step) {
        camZoomAt(datascreen, x, y, steps > 0);
    }
    if (steps != 0) {
        drvRedraw(datascreen, 0.0f, 0.0f);
    }
    return IUP_DEFAULT;
}

void registerMouseHandlers() {
    IupSetFunction("drvMouseBt", drvMouseBt);
    IupSetFunction("drvMouseMv", drvMouseMv);
    IupSetFunction("drvWheel", drvWheel);
}
