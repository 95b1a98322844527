// SPDX-License-Identifier: MIT
/*
 * viewer.h: the inside of the viewer application, shared by its handler
 * files, main.cpp and the in-process tests.
 *
 * The viewer is a dialog read from "quib6.led" with an OpenGL canvas, three
 * selection lists, three dials and seven push buttons. Every handler turns one
 * toolkit event into one camera operation on the canvas's record, then
 * usually redraws at once. Relies on toolkit/iup.h and camera/camera.h.
 */
#ifndef APP_VIEWER_H
#define APP_VIEWER_H

#include "iup.h"

/* Element handles of the loaded dialog, named after their LED names. The
 * canvas handle is also the key of its camera record: every camera call in
 * the viewer passes datascreen, never the element a handler receives. */
extern Ihandle* datascreen;
extern Ihandle* vismodellist;
extern Ihandle* viscontrollist;
extern Ihandle* vistypelist;

/* 1 after the last button event on the canvas was a press, 0 after a
 * release of any button; 0 before the first. */
extern int mouseButtonDown;
/* The wheel's turn, in notches, not yet made into zoom steps: always less
 * than one notch either way. */
extern double wheelTurned;

/* The extent of the block drawCube draws, handed to the camera as its box. */
struct SceneBox {
    double xmin, xmax, ymin, ymax, zmin, zmax;
};
constexpr SceneBox sceneBox = {0.0, 1.0, 0.0, 2.0, 0.0, 3.0};

/* The description file, read from the working directory. */
constexpr const char* dialogFileName = "quib6.led";
constexpr const char* loadErrorTitle = "Erro no arquivo quib6.led!";

/* Exit button and selection lists (dialog_handlers.cpp). */
int drvExit(Ihandle* element);
int drvSelVisModel(Ihandle* element, char* text, int item, int state);
int drvSelVisControl(Ihandle* element, char* text, int item, int state);
int drvSelVisType(Ihandle* element, char* text, int item, int state);
/* Sets the three lists' VALUE from the camera's model, control, projection. */
void syncSelectionLists();

/* Save and Restore buttons (saved_view_handlers.cpp). */
int drvSave(Ihandle* element);
int drvRestore(Ihandle* element);

/* Drawing (render.cpp). */
int drvRedraw(Ihandle* element, float scrollX, float scrollY);
int drvResize(Ihandle* element, int width, int height);
void drawCube();

/* Canvas mouse and wheel (mouse_handlers.cpp). */
int drvMouseBt(Ihandle* element, int button, int pressed, int x, int y, char* status);
int drvMouseMv(Ihandle* element, int x, int y, char* status);
int drvWheel(Ihandle* element, float delta, int x, int y, char* status);

/* Keyboard and dials (step_handlers.cpp). */
int drvKeyCrtl(Ihandle* element, int code);
int drvIncrX(Ihandle* element, double angle);
int drvIncrY(Ihandle* element, double angle);
int drvIncrZ(Ihandle* element, double angle);

/* Framing buttons (framing_handlers.cpp). */
int drvReset(Ihandle* element);
int drvFit(Ihandle* element);
int drvZoomIn(Ihandle* element);
int drvZoomOut(Ihandle* element);

/* Each handler file registers its own handlers under their names, typed, so
 * the toolkit never calls one bound to an event of another kind; the
 * function is named after its file. */
void registerDialogHandlers();
void registerRenderHandlers();
void registerMouseHandlers();
void registerStepHandlers();
void registerFramingHandlers();
void registerSavedViewHandlers();

/* Start-up (startup.cpp). */

/* Loads the description file and looks up the dialog and the four named
 * elements. Returns the dialog, or null after telling the user in the start-up
 * alarm why the file could not be used. */
Ihandle* loadDialog();
/* Every handler, in the order of the handler table, the wheel after the
 * other mouse handlers. */
void registerHandlers();
/* Creates the canvas's camera record, gives it the scene box and frames the
 * first view. */
void createCamera();
/* Everything start-up does before showing the dialog: opens the toolkit and
 * its controls, loads the description, binds the handlers and creates the
 * camera. Returns the dialog, or null after the start-up alarm (the toolkit
 * is then still open). The viewer, its in-process tests and the frame
 * measurement all start this way. */
Ihandle* openViewer();
/* The whole run, from opening the toolkit to closing it; the exit status. */
int runViewer();

#endif
