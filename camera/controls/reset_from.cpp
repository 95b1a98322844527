// SPDX-License-Identifier: MIT
/*
 * reset_from.cpp: a home view from any side: camReset's framing of the box,
 * looking along a given direction with a given up.
 *
 * Relies on camFrameBox (framing.cpp) for the framing and the rule it keeps,
 * and on camLookIsSoundScaled for the test that the two vectors are usable.
 */
#include "camera/internal.h"

int camResetFrom(void* canvas, const double direction[3], const double up[3]) {
    int framed = 0;
    camRun(canvas, CAM_FIELDS_NONE, [&](Camera* camera) {
        if (direction == nullptr || up == nullptr ||
            camZeroIfFinite3(direction) + camZeroIfFinite3(up) != 0.0) {
            return;
        }
        /* The look from the origin along the direction is sound exactly when
         * both vectors have a usable size and up stands resolvably off the
         * direction. */
        const double origin[3] = {0.0, 0.0, 0.0};
        double forward[3];
        double unitUp[3];
        if (!camLookIsSoundScaled(origin, direction, up) || !camScaledUnit3(direction, forward) ||
            !camScaledUnit3(up, unitUp)) {
            return;
        }
        const double backward[3] = {-forward[0], -forward[1], -forward[2]};
        framed = camFrameBox(camera, backward, unitUp) ? 1 : 0;
    });
    return framed;
}
