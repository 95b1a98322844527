// SPDX-License-Identifier: MIT
/*
 * saved_view_handlers.cpp: the Save and Restore buttons, which keep one view
 * of the camera in memory and bring it back.
 *
 * A restored view carries its own projection, so Restore redraws and then
 * brings the selection lists in line. Relies on camSave and camRestore.
 */
#include "camera/camera.h"
#include "viewer.h"

/* Saving changes nothing on screen, so nothing is redrawn. */
int drvSave(Ihandle*) {
    camSave(datascreen);
    return IUP_DEFAULT;
}

int drvRestore(Ihandle*) {
    camRestore(datascreen);
    drvRedraw(datascreen, 0.0f, 0.0f);
    syncSelectionLists();
    return IUP_DEFAULT;
}

void registerSavedViewHandlers() {
    IupSetFunction("drvSave", drvSave);
    IupSetFunction("drvRestore", drvRestore);
}
