// SPDX-License-Identifier: MIT
/*
 * step_handlers.cpp: the keyboard and the three dials. A key typed while the
 * canvas has the focus becomes one camera key command; each dial event makes
 * one camera step along or about its axis. Both redraw at once.
 *
 * Several keys switch projection, model or control, so after a key command
 * the selection lists are brought in line with the camera. Relies on camKey
 * and camIncrement.
 */
#include "camera/camera.h"
#include "viewer.h"

namespace {

/* Only the sign of the dial's angle counts: one step per event, whatever its
 * size; an angle of exactly zero steps forwards. */
int stepDial(char axis, double angle) {
    camIncrement(datascreen, axis, angle < 0.0 ? '-' : '+');
    drvRedraw(datascreen, 0.0f, 0.0f);
    return IUP_DEFAULT;
}

}  // namespace

/* Keys typed in a list, a dial or a button are left to that element. A key
 * with no command in the current mode still redraws and synchronises, and is
 * still consumed, so the canvas keeps the focus (Tab does not move it on). */
int drvKeyCrtl(Ihandle*, int code) {
    if (IupGetFocus() != datascreen) {
        return IUP_DEFAULT;
    }
    camKey(datascreen, code);
    drvRedraw(datascreen, 0.0f, 0.0f);
    syncSelectionLists();
    return IUP_IGNORE;
}

int drvIncrX(Ihandle*, double angle) {
    return stepDial('x', angle);
}
int drvIncrY(Ihandle*, double angle) {
    return stepDial('y', angle);
}
int drvIncrZ(Ihandle*, double angle) {
    return stepDial('z', angle);
}

void registerStepHandlers() {
    IupSetFunction("drvKeyCrtl", drvKeyCrtl);
    IupSetFunction("drvIncrX", drvIncrX);
    IupSetFunction("drvIncrY", drvIncrY);
    IupSetFunction("drvIncrZ", drvIncrZ);
}
