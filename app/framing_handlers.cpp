// SPDX-License-Identifier: MIT
/*
 * framing_handlers.cpp: the Reset, Fit, Zoom in and Zoom out buttons. Each
 * frames the view anew through the camera and redraws at once.
 *
 * None of them changes projection, model or control, so the selection lists
 * are left alone. Relies on the camera's framing operations.
 */
#include "camera/camera.h"
#include "viewer.h"

int drvReset(Ihandle*) {
    camReset(datascreen);
    drvRedraw(datascreen, 0.0f, 0.0f);
    return IUP_DEFAULT;
}

int drvFit(Ihandle*) {
    camFit(datascreen);
    drvRedraw(datascreen, 0.0f, 0.0f);
    return IUP_DEFAULT;
}

int drvZoomIn(Ihandle*) {
    camZoomIn(datascreen);
    drvRedraw(datascreen, 0.0f, 0.0f);
    return IUP_DEFAULT;
}

int drvZoomOut(Ihandle*) {
    camZoomOut(datascreen);
    drvRedraw(datascreen, 0.0f, 0.0f);
    return IUP_DEFAULT;
}

void registerFramingHandlers() {
    IupSetFunction("drvReset", drvReset);
    IupSetFunction("drvFit", drvFit);
    IupSetFunction("drvZoomIn", drvZoomIn);
    IupSetFunction("drvZoomOut", drvZoomOut);
}
