// SPDX-License-Identifier: MIT
/*
 * steps.cpp: the dial and key commands and the eighteen step operations they
 * share. A rotation step turns by 1 degree; a translation step moves by 0.02
 * of the view window's smaller side, so steps follow the zoom.
 *
 * Relies on camUpdateBasis, camTranslateView and camTurnAbout (the
 * arithmetic of camRotateView, with xform's rotation) of motions.cpp, and
 * on the setters and framing commands for the mode keys. Which step a dial or
 * key gives is the record's model's (models.cpp), read by one routine each.
 */
#include <cstdint>

#include "camera/internal.h"
#include "xform/xform.h"

namespace {

/* Mode keys: the same in every model and control. A key that sets a mode
 * stores it in the record the key has looked up, as camSetModel and its
 * kind would after a lookup of their own; the framing and zoom keys run
 * their entry points, each with the guard of the fields it changes. */
struct ModeKey {
    int code;
    char Camera::*mode; /* the mode set to `value`; null for a command */
    char value;
    void (*command)(void* canvas);
};

constexpr ModeKey modeKey(int code, char Camera::*mode, char value) {
    return {code, mode, value, nullptr};
}

constexpr ModeKey commandKey(int code, void (*command)(void* canvas)) {
    return {code, nullptr, '\0', command};
}

constexpr ModeKey kModeKeys[] = {
    modeKey(CAM_K_cO, &Camera::projection, 'o'),
    modeKey(CAM_K_cP, &Camera::projection, 'p'),
    commandKey(CAM_K_plus, camZoomIn),
    commandKey(CAM_K_minus, camZoomOut),
    commandKey(CAM_K_D, [](void* canvas) { camReset(canvas); }),
    commandKey(CAM_K_F, camFit),
    modeKey(CAM_K_O, &Camera::model, 'o'),
    modeKey(CAM_K_S, &Camera::model, 's'),
    modeKey(CAM_K_W, &Camera::model, 'w'),
    modeKey(CAM_K_R, &Camera::control, 'r'),
    modeKey(CAM_K_T, &Camera::control, 't'),
};

/* No mode key has a larger code: the keys above it, the arrows among them,
 * skip the search of the mode keys. */
constexpr int kLargestModeCode = [] {
    int largest = 0;
    for (const ModeKey& key : kModeKeys) {
        largest = key.code > largest ? key.code : largest;
    }
    return largest;
}();

/* The smaller side of the view window, the unit of translation steps. */
double windowUnit(const Camera* camera) {
    const double ww = camera->winRight - camera->winLeft;
    const double wh = camera->winTop - camera->winBottom;
    return ww < wh ? ww : wh;
}

/* Each step keeps itself sound, so that the dial and key commands need no
 * guard of their own: a turn or a move is checked before it is made. A
 * record's look is always sound (it is made so, setters refuse anything
 * else and the rollback rule keeps it so), and a look with a value that is
 * not finite is unsound, so one soundness check of the new look refuses
 * every step that would spoil it. */

/* Turns eye, center and up by `angle` about the axis through the pivot, as
 * camRotateView does with the same pending rotation, unless that leaves the
 * look unsound: a pivot that overflowed (the box's centre may) makes the
 * turned eye not finite, and a turn far from the pivot can round eye and
 * center together. The turned triples are computed aside and checked, and
 * the step stores them and its pending rotation only when they are sound,
 * so nothing needs keeping for a rollback. */
void rotateStep(Camera* camera, const double axis[3], const double pivot[3], double angle) {
    double r[9];
    mtxRotationMatrix(angle, axis[0], axis[1], axis[2], r);
    const double origin[3] = {0.0, 0.0, 0.0};
    double eye[3];
    double center[3];
    double up[3];
    camTurnAbout(r, camera->eye, pivot, eye);
    camTurnAbout(r, camera->center, pivot, center);
    camTurnAbout(r, camera->up, origin, up);
    if (!camLookIsSound(eye, center, up) ||
        !camElevationHolds(*camera, eye, center, camera->eye, camera->center)) {
        return;
    }
    camCopy3(camera->rotAxis, axis);
    camera->rotAngle = angle;
    camCopy3(camera->rotPivot, pivot);
    camCopy3(camera->eye, eye);
    camCopy3(camera->center, center);
    camCopy3(camera->up, up);
}

void rotateAboutCenter(Camera* camera, const double axis[3], double angle) {
    const double pivot[3] = {camera->center[0], camera->center[1], camera->center[2]};
    rotateStep(camera, axis, pivot, angle);
}

/* The scene's orbits: about the pivot when there is one. */
void rotateAboutOrbitCentre(Camera* camera, const double axis[3], double angle) {
    const double* centre = camOrbitCentre(*camera);
    const double pivot[3] = {centre[0], centre[1], centre[2]};
    rotateStep(camera, axis, pivot, angle);
}

void rotateAboutEye(Camera* camera, const double axis[3], double angle) {
    const double pivot[3] = {camera->eye[0], camera->eye[1], camera->eye[2]};
    rotateStep(camera, axis, pivot, angle);
}

void rotateAboutBoxCentre(Camera* camera, const double axis[3], double angle) {
    const double pivot[3] = {(camera->boxXmin + camera->boxXmax) * 0.5,
                             (camera->boxYmin + camera->boxYmax) * 0.5,
                             (camera->boxZmin + camera->boxZmax) * 0.5};
    rotateStep(camera, axis, pivot, angle);
}

/* Moves eye and center by scale times the direction, unless that leaves
 * the look unsound (far enough out, the distance between them drowns in the
 * rounding of their positions, or they overflow): camTranslateView stores
 * eye + t and center + t, so they are checked first and a move that fails
 * is not made at all (a t that is not finite fails too, as x + inf and
 * x + NaN are not finite). Nothing needs keeping for a rollback. In
 * turntable style (`keepElevation`) the move keeps the elevation limits
 * too. */
template <bool keepElevation>
[[gnu::always_inline]] inline void moveBy(Camera* camera, const double direction[3], double scale) {
    const double t[3] = {scale * direction[0], scale * direction[1], scale * direction[2]};
    double eye[3];
    double center[3];
    for (int i = 0; i < 3; ++i) {
        eye[i] = camera->eye[i] + t[i];
        center[i] = camera->center[i] + t[i];
    }
    if (!camLookIsSound(eye, center, camera->up) ||
        (keepElevation && !camElevationHolds(*camera, eye, center, camera->eye, camera->center))) {
        return;
    }
    camCopy3(camera->translation, t);
    camTranslateView(camera);
}

/* Out of line: the elevation check takes the moved eye and center by
 * address, and a call it may make would keep the trackball's move from
 * holding its triples in registers (an object model's translation step a
 * twentieth slower). */
[[gnu::noinline]] void turntableMoveBy(Camera* camera, const double direction[3], double scale) {
    moveBy<true>(camera, direction, scale);
}

void translateStep(Camera* camera, const double direction[3], double scale) {
    if (camera->orbitStyle == CAM_ORBIT_TURNTABLE) {
        turntableMoveBy(camera, direction, scale);
        return;
    }
    moveBy<false>(camera, direction, scale);
}

constexpr double kWorldX[3] = {1.0, 0.0, 0.0};
constexpr double kWorldY[3] = {0.0, 1.0, 0.0};
constexpr double kWorldZ[3] = {0.0, 0.0, 1.0};

}  // namespace

void camTrackballTurnU(Camera* camera, double amount) {
    rotateAboutOrbitCentre(camera, camera->basisU, -amount);
}

void camTrackballTurnV(Camera* camera, double amount) {
    rotateAboutOrbitCentre(camera, camera->basisV, -amount);
}

void camTrackballTurnW(Camera* camera, double amount) {
    rotateAboutCenter(camera, camera->basisW, -amount);
}

/* The scene's turns are the orbit style's (orbit_style.cpp). */
void camSceneRotateU(Camera* camera, double amount) {
    camOrbitStyleOf(*camera).sceneTurns[0](camera, amount);
}

void camSceneRotateV(Camera* camera, double amount) {
    camOrbitStyleOf(*camera).sceneTurns[1](camera, amount);
}

void camSceneRotateW(Camera* camera, double amount) {
    camOrbitStyleOf(*camera).sceneTurns[2](camera, amount);
}

void camWalkRotateU(Camera* camera, double amount) {
    rotateAboutEye(camera, camera->basisU, amount);
}

void camWalkRotateV(Camera* camera, double amount) {
    rotateAboutEye(camera, camera->basisV, amount);
}

void camWalkRotateW(Camera* camera, double amount) {
    rotateAboutEye(camera, camera->basisW, amount);
}

void camObjectRotateX(Camera* camera, double amount) {
    rotateAboutBoxCentre(camera, kWorldX, amount);
}

void camObjectRotateY(Camera* camera, double amount) {
    rotateAboutBoxCentre(camera, kWorldY, amount);
}

void camObjectRotateZ(Camera* camera, double amount) {
    rotateAboutBoxCentre(camera, kWorldZ, amount);
}

void camSceneTranslateU(Camera* camera, double amount) {
    translateStep(camera, camera->basisU, -(windowUnit(camera) * amount));
}

void camSceneTranslateV(Camera* camera, double amount) {
    translateStep(camera, camera->basisV, -(windowUnit(camera) * amount));
}

void camSceneTranslateW(Camera* camera, double amount) {
    translateStep(camera, camera->basisW, +(windowUnit(camera) * amount));
}

void camWalkTranslateU(Camera* camera, double amount) {
    translateStep(camera, camera->basisU, +(windowUnit(camera) * amount));
}

void camWalkTranslateV(Camera* camera, double amount) {
    translateStep(camera, camera->basisV, +(windowUnit(camera) * amount));
}

void camWalkTranslateW(Camera* camera, double amount) {
    translateStep(camera, camera->basisW, -(windowUnit(camera) * amount));
}

void camObjectTranslateX(Camera* camera, double amount) {
    translateStep(camera, kWorldX, windowUnit(camera) * amount);
}

void camObjectTranslateY(Camera* camera, double amount) {
    translateStep(camera, kWorldY, windowUnit(camera) * amount);
}

void camObjectTranslateZ(Camera* camera, double amount) {
    translateStep(camera, kWorldZ, windowUnit(camera) * amount);
}

void camIncrement(void* canvas, char axis, char sign) {
    camRun(canvas, CAM_FIELDS_NONE, [axis, sign](Camera* camera) {
        camera->operation = OP_NONE;
        const int slot = camControlSlot(camera->control);
        if (slot > 1 || axis < 'x' || axis > 'z') {
            camUpdateFrame(camera);
            return;
        }
        const CamDialRow& row = camModelOf(camera->model).dials[slot * 3 + (axis - 'x')];
        camUpdateBasis(camera, row.basis);
        row.step(camera, sign == '-' ? -row.amount : row.amount);
    });
}

void camKey(void* canvas, int code) {
    if (code <= kLargestModeCode) {
        for (const ModeKey& key : kModeKeys) {
            if (key.code == code) {
                /* The mode command is an entry point itself, with its own guard. */
                camRun(canvas, CAM_FIELDS_NONE, [canvas, code, &key](Camera* camera) {
                    if (!camUsesClassicBindings(*camera) && camBoundKey(camera, code)) {
                        return;
                    }
                    camera->operation = OP_NONE;
                    if (key.mode != nullptr) {
                        camera->*key.mode = key.value;
                    } else {
                        key.command(canvas);
                    }
                });
                return;
            }
        }
    }
    camRun(canvas, CAM_FIELDS_NONE, [code](Camera* camera) {
        /* A key the bindings name does what they say; any other does what
         * it always did. */
        if (!camUsesClassicBindings(*camera) && camBoundKey(camera, code)) {
            return;
        }
        camera->operation = OP_NONE;
        const CamRows<CamKeyRow>& keys =
            camModelOf(camera->model).keys[camControlSlot(camera->control)];
        for (int i = 0; i < keys.count; ++i) {
            const CamKeyRow& key = keys.rows[i];
            if (key.code == code) {
                camUpdateBasis(camera, key.basis);
                key.step(camera, key.amount);
                return;
            }
        }
        camUpdateFrame(camera);
    });
}
