// SPDX-License-Identifier: MIT
/*
 * dialog_handlers.cpp: the exit button and the three selection lists that
 * choose the camera's manipulation model, control and projection, and the
 * routine that brings the lists back in line with the camera.
 *
 * A list shows a mode character as an item number; the tables below give the
 * character of each item, item 1 first, in the order of the items in
 * quib6.led. Relies on the toolkit for the lists' VALUE and on the camera's
 * mode setters and getters.
 */
#include "camera/camera.h"
#include "viewer.h"

#include <cstddef>

namespace {

constexpr char modelItems[] = {'s', 'w', 'o'};
constexpr char controlItems[] = {'r', 't'};
constexpr char projectionItems[] = {'p', 'o'};

/* VALUE texts by item index; IupSetAttribute keeps a copy, so constants do. */
constexpr const char* itemValues[] = {"1", "2", "3"};

/* The mode character of a list item, or 0 for an item the list has not. */
template <std::size_t N>
char modeOfItem(const char (&items)[N], int item) {
    return item >= 1 && std::size_t(item) <= N ? items[item - 1] : '\0';
}

/* Selects the item of the mode in the list; leaves the list alone for a
 * character that no item stands for. */
template <std::size_t N>
void showMode(Ihandle* list, const char (&items)[N], char mode) {
    for (std::size_t i = 0; i < N; ++i) {
        if (items[i] == mode) {
            IupSetAttribute(list, "VALUE", itemValues[i]);
            return;
        }
    }
}

}  // namespace

int drvExit(Ihandle*) {
    return IUP_CLOSE;
}

/* A user's change of selection calls a list's handler twice: state 0 for the
 * item that lost the selection, then state 1 for the new one. Acting on the
 * second call only changes the camera once per selection. */
int drvSelVisModel(Ihandle*, char*, int item, int state) {
    char model = modeOfItem(modelItems, item);
    if (state != 0 && model) {
        camSetModel(datascreen, model);
    }
    return IUP_DEFAULT;
}

int drvSelVisControl(Ihandle*, char*, int item, int state) {
    char control = modeOfItem(controlItems, item);
    if (state != 0 && control) {
        camSetControl(datascreen, control);
    }
    return IUP_DEFAULT;
}

/* Unlike model and control, the projection changes the picture. */
int drvSelVisType(Ihandle*, char*, int item, int state) {
    char projection = modeOfItem(projectionItems, item);
    if (state != 0 && projection) {
        camSetProjection(datascreen, projection);
        drvRedraw(datascreen, 0.0f, 0.0f);
    }
    return IUP_DEFAULT;
}

void syncSelectionLists() {
    /* The getters write nothing when the canvas has no camera record; the
     * zero start then matches no item and every list stays as it is. */
    char model = '\0';
    char control = '\0';
    char projection = '\0';
    camGetModel(datascreen, &model);
    showMode(vismodellist, modelItems, model);
    camGetControl(datascreen, &control);
    showMode(viscontrollist, controlItems, control);
    camGetProjection(datascreen, &projection);
    showMode(vistypelist, projectionItems, projection);
}

void registerDialogHandlers() {
    IupSetFunction("drvExit", drvExit);
    IupSetFunction("drvSelVisModel", drvSelVisModel);
    IupSetFunction("drvSelVisControl", drvSelVisControl);
    IupSetFunction("drvSelVisType", drvSelVisType);
}
