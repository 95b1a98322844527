/*
 * mouse_handlers.cpp: passes the canvas's button presses, releases and
 * pointer motions to the camera's drag interaction and redraws after every
 * drag step.
 *
 * Relies on camMouseButton and camMouseMotion; the camera picks the drag
 * operation from the button, Shift and Control and the current modes.
 */
#include "camera/camera.h"
#include "viewer.h"

int mouseButtonDown = 0;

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

void registerMouseHandlers() {
    IupSetFunction("drvMouseBt", asCallback(drvMouseBt));
    IupSetFunction("drvMouseMv", asCallback(drvMouseMv));
}
