// SPDX-License-Identifier: MIT
/*
 * own_entry_points.c: a program linked with -rdynamic against the shared
 * camera library that defines nine of the library's entry points itself, the
 * ones the library calls from its other entry points. Its definitions only
 * note that they were called: the library must run its own code for each
 * command, whatever the program defines. Exits 1, saying why, when it does
 * not.
 */
#include <stdio.h>

#include "camera/camera.h"
#include "own_calls_probe.h"

static int strayCalls;

static void calledHere(const char* name) {
    fprintf(stderr, "own_entry_points: the library called the program's %s\n", name);
    ++strayCalls;
}

void camDestroy(void* canvas) {
    (void)canvas;
    calledHere("camDestroy");
}
void camSetProjection(void* canvas, char projection) {
    (void)canvas;
    (void)projection;
    calledHere("camSetProjection");
}
void camSetModel(void* canvas, char model) {
    (void)canvas;
    (void)model;
    calledHere("camSetModel");
}
void camSetControl(void* canvas, char control) {
    (void)canvas;
    (void)control;
    calledHere("camSetControl");
}
int camReset(void* canvas) {
    (void)canvas;
    calledHere("camReset");
    return 0;
}
void camFit(void* canvas) {
    (void)canvas;
    calledHere("camFit");
}
void camZoomIn(void* canvas) {
    (void)canvas;
    calledHere("camZoomIn");
}
void camZoomOut(void* canvas) {
    (void)canvas;
    calledHere("camZoomOut");
}
void camZoomStep(void* canvas, int zoomIn) {
    (void)canvas;
    (void)zoomIn;
    calledHere("camZoomStep");
}

static int canvasKey;

int main(void) {
    void* canvas = &canvasKey;
    int failures = probeOwnCalls(canvas);

    /* Creating again destroys the record first. */
    camCreate(canvas);
    return failures + strayCalls == 0 ? 0 : 1;
}
