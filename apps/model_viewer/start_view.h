// SPDX-License-Identifier: MIT
/*
 * start_view.h: the side a model is first seen from, a three-quarter view
 * about its up axis, the way a turntable shows an object: from its front, a
 * little to its right and above, so that a cube shows three faces and an
 * animal its side. Header-only, for the viewer and its tests alike.
 */
#ifndef MODEL_VIEWER_START_VIEW_H
#define MODEL_VIEWER_START_VIEW_H

#include "model.h"

/* The up axis the model is seen with: the one given (--up), else the file's
 * own, else +y. */
inline UpAxis chosenUp(const UpAxis& given, const UpAxis& fileUp) {
    if (given.axis >= 0) {
        return given;
    }
    return fileUp.axis >= 0 ? fileUp : UpAxis{1, 1};
}

/* The world up of that axis, and the direction the start view looks along
 * (camResetFrom's arguments). Right is +x, or +y where x is the up axis;
 * front completes the right-handed frame (+z when y is up, -y when z is
 * up); the eye lies 1 right, 0.8 up and 1.6 in front of the model, about
 * 32 degrees round from the front and 24 degrees up. */
inline void startDirection(const UpAxis& up, double direction[3], double upward[3]) {
    double right[3] = {0.0, 0.0, 0.0};
    for (int r = 0; r < 3; ++r) {
        upward[r] = r == up.axis ? up.sign : 0.0;
    }
    right[up.axis == 0 ? 1 : 0] = 1.0;
    const double front[3] = {right[1] * upward[2] - right[2] * upward[1],
                             right[2] * upward[0] - right[0] * upward[2],
                             right[0] * upward[1] - right[1] * upward[0]};
    for (int r = 0; r < 3; ++r) {
        direction[r] = -(1.0 * right[r] + 0.8 * upward[r] + 1.6 * front[r]);
    }
}

#endif
