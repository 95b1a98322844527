// SPDX-License-Identifier: MIT
/*
 * startup.cpp: the viewer's run from start to end. Opens the toolkit, loads
 * the dialog from quib6.led in the working directory, binds the handlers,
 * creates and frames the canvas's camera, shows the dialog and runs the main
 * loop; then destroys the camera and closes the toolkit.
 *
 * The description file is the program's one outside input. When it cannot be
 * loaded, or lacks an element the viewer needs (of the right kind, inside the
 * dialog), one alarm says why and the run ends with status 1. Relies on the
 * toolkit and the camera library.
 */
#include "camera/camera.h"
#include "viewer.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

Ihandle* datascreen = nullptr;
Ihandle* vismodellist = nullptr;
Ihandle* viscontrollist = nullptr;
Ihandle* vistypelist = nullptr;

namespace {

/* The text of the start-up alarm, room for a message naming a folder as
 * long as a path may be. snprintf cuts a longer message to fit. */
char messageBuffer[8192];

void showLoadError(const char* text) {
    std::snprintf(messageBuffer, sizeof messageBuffer, "\n%s\n", text);
    IupAlarm(loadErrorTitle, messageBuffer, " OK ", nullptr, nullptr);
}

/* One element the viewer looks up by name, and the kind it must be. */
struct Required {
    const char* name;
    Ihandle* element;
    const char* kind;
};

/* Whether element lies somewhere inside dialog. */
bool isInside(Ihandle* element, Ihandle* dialog) {
    for (Ihandle* parent = IupGetParent(element); parent; parent = IupGetParent(parent)) {
        if (parent == dialog) {
            return true;
        }
    }
    return false;
}

/* Writes into text why the named elements cannot run the viewer, checking
 * them in order ("main" first, so the others are checked against a dialog);
 * false when they can. */
bool findUnusable(const Required (&required)[5], Ihandle* dialog, char* text, std::size_t size) {
    for (const Required& element : required) {
        if (!element.element) {
            std::snprintf(text, size, "%s: no element named \"%s\"", dialogFileName, element.name);
            return true;
        }
        const char* kind = IupGetClassName(element.element);
        if (std::strcmp(kind, element.kind) != 0) {
            std::snprintf(text, size, "%s: \"%s\" must be of type %s, not %s", dialogFileName,
                          element.name, element.kind, kind);
            return true;
        }
        if (element.element != dialog && !isInside(element.element, dialog)) {
            std::snprintf(text, size, "%s: \"%s\" is not inside \"main\"", dialogFileName,
                          element.name);
            return true;
        }
    }
    return false;
}

}  // namespace

Ihandle* loadDialog() {
    if (const char* error = IupLoad(dialogFileName)) {
        showLoadError(error);
        return nullptr;
    }
    Ihandle* dialog = IupGetHandle("main");
    datascreen = IupGetHandle("datascreen");
    vismodellist = IupGetHandle("vismodellist");
    viscontrollist = IupGetHandle("viscontrollist");
    vistypelist = IupGetHandle("vistypelist");

    /* A file that loads but lacks one of these, gives it another kind or puts
     * it outside the dialog would show no window, or a window whose handlers
     * act on nothing; it is reported like a broken file. */
    const Required required[] = {{"main", dialog, "dialog"},
                                 {"datascreen", datascreen, "glcanvas"},
                                 {"vismodellist", vismodellist, "list"},
                                 {"viscontrollist", viscontrollist, "list"},
                                 {"vistypelist", vistypelist, "list"}};
    char text[256];
    if (findUnusable(required, dialog, text, sizeof text)) {
        showLoadError(text);
        return nullptr;
    }
    return dialog;
}

/* In the order of the handler table; the toolkit looks handlers up by name
 * when an event comes, so the order changes nothing but reading. */
void registerHandlers() {
    registerDialogHandlers();
    registerRenderHandlers();
    registerMouseHandlers();
    registerStepHandlers();
    registerFramingHandlers();
    registerSavedViewHandlers();
}

/* The first view is framed before the dialog is shown, for the camera's
 * creation size of 100 x 100; the resize that showing reports re-proportions
 * the window before the first frame is drawn. */
void createCamera() {
    camCreate(datascreen);
    camSetBox(datascreen, sceneBox.xmin, sceneBox.xmax, sceneBox.ymin, sceneBox.ymax, sceneBox.zmin,
              sceneBox.zmax);
    camReset(datascreen);
}

Ihandle* openViewer() {
    IupOpen(nullptr, nullptr);
    IupControlsOpen();
    IupGLCanvasOpen();

    Ihandle* dialog = loadDialog();
    if (!dialog) {
        return nullptr;
    }
    registerHandlers();
    createCamera();
    return dialog;
}

/* Without a display the toolkit ends the process, with a message, at the
 * first call that needs one (the alarm or the showing of the dialog). */
int runViewer() {
    Ihandle* dialog = openViewer();
    if (!dialog) {
        IupClose();
        return 1;
    }

    /* Showing reports the canvas size first, then paints it. */
    IupShow(dialog);
    IupMainLoop();

    camDestroy(datascreen);
    IupClose();
    return 0;
}
