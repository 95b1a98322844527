/*
 * steps.cpp: the dial and key commands and the eighteen step operations they
 * share. A rotation step turns by 1 degree; a translation step moves by 0.02
 * of the view window's smaller side, so steps follow the zoom.
 *
 * Relies on camUpdateFrame and the two motion primitives of motions.cpp and
 * on the setters and framing commands for the mode keys. Which step a dial or
 * key gives lives in the constexpr tables below, read by one routine each.
 */
#include <cstdint>

#include "camera/internal.h"

namespace {

// Selects which rows of the two step tables apply. Both table readers get it from camModelGroup
// and compare it for equality, so the order of the names carries no meaning.
enum ModelGroup { SCENE, WALK, OBJECT };

// Every model other than 'o' and 'w' falls through to SCENE, so a new model letter would navigate
// as a scene until it gets a test here and rows of its own in both tables.
ModelGroup camModelGroup(const Camera* camera) {
    if (camera->model == 'o') {
        return OBJECT;
    }
    if (camera->model == 'w') {
        return WALK;
    }
    return SCENE;
}

using StepOperation = void (*)(Camera*, double);

constexpr double kDegree = 1.0;
constexpr double kShift = 0.02;

// One dial position. A row is found by group, control and axis together, and step then receives
// amount, negated for a '-' turn.
struct DialRow {
    ModelGroup group;
    char control;
    char axis;
    StepOperation step;
    double amount; /* for a positive step */
};

// The rows cover each group with controls 'r' and 't' and axes 'x', 'y' and 'z', once each, so
// their order does not matter. The signs here combine with those inside the operations: scene 'r'
// 'x' passes +1 to camSceneRotateV, which negates it, while walk 'r' 'x' passes -1 to
// camWalkRotateV, which does not. Both end as -1 degree about basisV, about different pivots.
// Changing a sign in only one of the two places reverses the dial.
constexpr DialRow kDialRows[] = {
    {SCENE, 'r', 'x', camSceneRotateV, +kDegree},
    {SCENE, 'r', 'y', camSceneRotateU, -kDegree},
    {SCENE, 'r', 'z', camSceneRotateW, -kDegree},
    {SCENE, 't', 'x', camSceneTranslateU, +kShift},
    {SCENE, 't', 'y', camSceneTranslateV, +kShift},
    {SCENE, 't', 'z', camSceneTranslateW, +kShift},
    {WALK, 'r', 'x', camWalkRotateV, -kDegree},
    {WALK, 'r', 'y', camWalkRotateU, +kDegree},
    {WALK, 'r', 'z', camWalkRotateW, -kDegree},
    {WALK, 't', 'x', camWalkTranslateU, +kShift},
    {WALK, 't', 'y', camWalkTranslateV, +kShift},
    {WALK, 't', 'z', camWalkTranslateW, +kShift},
    {OBJECT, 'r', 'x', camObjectRotateX, +kDegree},
    {OBJECT, 'r', 'y', camObjectRotateY, +kDegree},
    {OBJECT, 'r', 'z', camObjectRotateZ, +kDegree},
    {OBJECT, 't', 'x', camObjectTranslateX, +kShift},
    {OBJECT, 't', 'y', camObjectTranslateY, +kShift},
    {OBJECT, 't', 'z', camObjectTranslateZ, +kShift},
};

/* Mode keys: the same in every model and control. */
struct ModeKey {
    int code;
    void (*command)(void* canvas);
};

// camKey searches this table before the navigation keys, so a code listed here never reaches a
// step. The lambdas capture nothing, which lets them convert to the plain function pointer that
// command holds, and each fixes the second argument of a setter.
constexpr ModeKey kModeKeys[] = {
    {CAM_K_cO,
     [](void* canvas) {
         camSetProjection(canvas, 'o');
     }},
    {CAM_K_cP,
     [](void* canvas) {
         camSetProjection(canvas, 'p');
     }},
    {CAM_K_plus, camZoomIn},
    {CAM_K_minus, camZoomOut},
    {CAM_K_D, camReset},
    {CAM_K_F, camFit},
    {CAM_K_O,
     [](void* canvas) {
         camSetModel(canvas, 'o');
     }},
    {CAM_K_S,
     [](void* canvas) {
         camSetModel(canvas, 's');
     }},
    {CAM_K_W,
     [](void* canvas) {
         camSetModel(canvas, 'w');
     }},
    {CAM_K_R,
     [](void* canvas) {
         camSetControl(canvas, 'r');
     }},
    {CAM_K_T,
     [](void* canvas) {
         camSetControl(canvas, 't');
     }},
};

// Only a row may carry this wildcard; it is compared with the row's control, not with the
// camera's.
constexpr char kAnyControl = '\0';

/* Navigation keys per model group; the walk rows serve every control. */
struct NavigationKey {
    ModelGroup group;
    char control;
    int code;
    StepOperation step;
    double amount;
};

// Unlike the dial rows, each amount already includes its direction, so opposite keys need separate
// rows. A combination without a row, such as CAM_K_sUP for SCENE with control 'r', makes no step.
// In the walk rows several codes share one step, as CAM_K_UP and CAM_K_w do.
constexpr NavigationKey kNavigationKeys[] = {
    {SCENE, 'r', CAM_K_UP, camSceneRotateU, -kDegree},
    {SCENE, 'r', CAM_K_DOWN, camSceneRotateU, +kDegree},
    {SCENE, 'r', CAM_K_LEFT, camSceneRotateV, -kDegree},
    {SCENE, 'r', CAM_K_RIGHT, camSceneRotateV, +kDegree},
    {SCENE, 'r', CAM_K_sLEFT, camSceneRotateW, +kDegree},
    {SCENE, 'r', CAM_K_sRIGHT, camSceneRotateW, -kDegree},

    {SCENE, 't', CAM_K_UP, camSceneTranslateV, +kShift},
    {SCENE, 't', CAM_K_DOWN, camSceneTranslateV, -kShift},
    {SCENE, 't', CAM_K_LEFT, camSceneTranslateU, -kShift},
    {SCENE, 't', CAM_K_RIGHT, camSceneTranslateU, +kShift},
    {SCENE, 't', CAM_K_sUP, camSceneTranslateW, +kShift},
    {SCENE, 't', CAM_K_sDOWN, camSceneTranslateW, -kShift},

    {WALK, kAnyControl, CAM_K_UP, camWalkTranslateW, +kShift},
    {WALK, kAnyControl, CAM_K_w, camWalkTranslateW, +kShift},
    {WALK, kAnyControl, CAM_K_DOWN, camWalkTranslateW, -kShift},
    {WALK, kAnyControl, CAM_K_s, camWalkTranslateW, -kShift},
    {WALK, kAnyControl, CAM_K_LEFT, camWalkRotateV, +kDegree},
    {WALK, kAnyControl, CAM_K_RIGHT, camWalkRotateV, -kDegree},
    {WALK, kAnyControl, CAM_K_a, camWalkTranslateU, -kShift},
    {WALK, kAnyControl, CAM_K_sLEFT, camWalkTranslateU, -kShift},
    {WALK, kAnyControl, CAM_K_d, camWalkTranslateU, +kShift},
    {WALK, kAnyControl, CAM_K_sRIGHT, camWalkTranslateU, +kShift},
    {WALK, kAnyControl, CAM_K_sUP, camWalkTranslateV, +kShift},
    {WALK, kAnyControl, CAM_K_sDOWN, camWalkTranslateV, -kShift},
    {WALK, kAnyControl, CAM_K_cUP, camWalkRotateU, +kDegree},
    {WALK, kAnyControl, CAM_K_cDOWN, camWalkRotateU, -kDegree},

    {OBJECT, 'r', CAM_K_UP, camObjectRotateY, +kDegree},
    {OBJECT, 'r', CAM_K_DOWN, camObjectRotateY, -kDegree},
    {OBJECT, 'r', CAM_K_LEFT, camObjectRotateX, -kDegree},
    {OBJECT, 'r', CAM_K_RIGHT, camObjectRotateX, +kDegree},
    {OBJECT, 'r', CAM_K_sLEFT, camObjectRotateZ, -kDegree},
    {OBJECT, 'r', CAM_K_sRIGHT, camObjectRotateZ, +kDegree},

    {OBJECT, 't', CAM_K_UP, camObjectTranslateY, +kShift},
    {OBJECT, 't', CAM_K_DOWN, camObjectTranslateY, -kShift},
    {OBJECT, 't', CAM_K_LEFT, camObjectTranslateX, -kShift},
    {OBJECT, 't', CAM_K_RIGHT, camObjectTranslateX, +kShift},
    {OBJECT, 't', CAM_K_sUP, camObjectTranslateZ, +kShift},
    {OBJECT, 't', CAM_K_sDOWN, camObjectTranslateZ, -kShift},
};

/* The smaller side of the view window, the unit of translation steps. */
double windowUnit(const Camera* camera) {
    // The differences are signed, so the unit is positive only while right exceeds left and top
    // exceeds bottom; a reversed side would turn the translation steps around. A window 4 wide and
    // 3 high gives 3, and a step of 0.02 then moves by 0.06.
    const double ww = camera->winRight - camera->winLeft;
    const double wh = camera->winTop - camera->winBottom;
    return ww < wh ? ww : wh;
}

// camRotateView takes nothing but the camera, so axis, pivot and angle travel through the record's
// rot fields. All of them must be set before the call, or it would turn with values left from an
// earlier rotation.
void rotateStep(Camera* camera, const double axis[3], const double pivot[3], double angle) {
    for (int i = 0; i < 3; ++i) {
        camera->rotAxis[i] = axis[i];
        camera->rotPivot[i] = pivot[i];
    }
    camera->rotAngle = angle;
    camRotateView(camera);
}

// A point on the rotation axis does not move, so the center stays in place while the eye swings
// around it.
void rotateAboutCenter(Camera* camera, const double axis[3], double angle) {
    const double pivot[3] = {camera->center[0], camera->center[1], camera->center[2]};
    rotateStep(camera, axis, pivot, angle);
}

// The mirror case of rotateAboutCenter: the eye keeps its place and the center swings, as when
// looking around from one spot.
void rotateAboutEye(Camera* camera, const double axis[3], double angle) {
    const double pivot[3] = {camera->eye[0], camera->eye[1], camera->eye[2]};
    rotateStep(camera, axis, pivot, angle);
}

// The pivot is the midpoint of the box, not the view's center, so it stays with the box after the
// view has been translated. Bounds of -1 and 3 on one axis give 1.
void rotateAboutBoxCentre(Camera* camera, const double axis[3], double angle) {
    const double pivot[3] = {(camera->boxXmin + camera->boxXmax) * 0.5,
                             (camera->boxYmin + camera->boxYmax) * 0.5,
                             (camera->boxZmin + camera->boxZmax) * 0.5};
    rotateStep(camera, axis, pivot, angle);
}

/* Moves eye and center by scale times the direction. */
void translateStep(Camera* camera, const double direction[3], double scale) {
    for (int i = 0; i < 3; ++i) {
        // The direction is not normalized here, so the distance moved equals scale only for a
        // direction of length 1.
        camera->translation[i] = scale * direction[i];
    }
    camTranslateView(camera);
}

// Fixed axes for the object steps, which therefore do not depend on how the view is turned, unlike
// steps along basisU, basisV and basisW.
constexpr double kWorldX[3] = {1.0, 0.0, 0.0};
constexpr double kWorldY[3] = {0.0, 1.0, 0.0};
constexpr double kWorldZ[3] = {0.0, 0.0, 1.0};

}  // namespace

// The angle is negated because turning the view one way makes the scene appear to turn the other
// way; amount is thus the scene's apparent turn.
void camSceneRotateU(Camera* camera, double amount) {
    rotateAboutCenter(camera, basisU, -amount);
}

void camSceneRotateV(Camera* camera, double amount) {
    rotateAboutCenter(camera, basisV, -amount);
}

void camSceneRotateW(Camera* camera, double amount) {
    rotateAboutCenter(camera, basisW, -amount);
}

// The walk rotations pass amount on unchanged, since here the viewer turns and not the scene.
void camWalkRotateU(Camera* camera, double amount) {
    rotateAboutEye(camera, basisU, amount);
}

void camWalkRotateV(Camera* camera, double amount) {
    rotateAboutEye(camera, basisV, amount);
}

void camWalkRotateW(Camera* camera, double amount) {
    rotateAboutEye(camera, basisW, amount);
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

// Moving the view left makes the scene appear to move right, hence the minus. With a window unit
// of 3 and an amount of 0.02 the view moves by -0.06 along basisU.
void camSceneTranslateU(Camera* camera, double amount) {
    translateStep(camera, basisU, -(windowUnit(camera) * amount));
}

void camSceneTranslateV(Camera* camera, double amount) {
    translateStep(camera, basisV, -(windowUnit(camera) * amount));
}

// The sign is opposite to that of the U and V steps: a positive amount moves the view along
// +basisW.
void camSceneTranslateW(Camera* camera, double amount) {
    translateStep(camera, basisW, +(windowUnit(camera) * amount));
}

void camWalkTranslateU(Camera* camera, double amount) {
    translateStep(camera, basisU, +(windowUnit(camera) * amount));
}

void camWalkTranslateV(Camera* camera, double amount) {
    translateStep(camera, basisV, +(windowUnit(camera) * amount));
}

// A positive amount moves against basisW, so CAM_K_UP, whose row holds +kShift, gives a negative
// scale.
void camWalkTranslateW(Camera* camera, double amount) {
    translateStep(camera, basisW, -(windowUnit(camera) * amount));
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

// Only '-' reverses the step; any other sign character counts as positive. An axis without a row
// makes no step, though the operation is still reset and the frame updated.
void camIncrement(void* canvas, char axis, char sign) {
    camRun(canvas, CAM_FIELDS_ALL, [axis, sign](Camera* camera) {
        camera->operation = OP_NONE;
        // Must come before the step, because the scene and walk operations read the basis vectors
        // without refreshing them.
        camUpdateFrame(camera);
        const ModelGroup group = camModelGroup(camera);
        for (const DialRow& row : kDialRows) {
            if (row.group == group && row.control == camera->control && row.axis == axis) {
                // For the scene with control 'r', axis 'y' and sign '-', the row's -1 becomes +1,
                // and camSceneRotateU turns that into -1 degree about basisU.
                row.step(camera, sign == '-' ? -row.amount : row.amount);
                return;
            }
        }
    });
}

// Tries the mode keys first and the navigation keys second; a code in neither table changes no
// mode and makes no step.
void camKey(void* canvas, int code) {
    for (const ModeKey& key : kModeKeys) {
        if (key.code == code) {
            /* The mode command is an entry point itself, with its own guard. */
            camRun(canvas, CAM_FIELDS_NONE, [canvas, &key](Camera* camera) {
                camera->operation = OP_NONE;
                key.command(canvas);
            });
            return;
        }
    }
    camRun(canvas, CAM_FIELDS_ALL, [code](Camera* camera) {
        camera->operation = OP_NONE;
        camUpdateFrame(camera);
        const ModelGroup group = camModelGroup(camera);
        for (const NavigationKey& key : kNavigationKeys) {
            // In a walk model CAM_K_UP matches whatever the control is. In a scene the control
            // decides: 'r' turns about basisU, 't' translates along basisV.
            if (key.group == group && key.code == code &&
                (key.control == kAnyControl || key.control == camera->control)) {
                key.step(camera, key.amount);
                // Leaves the lambda after the first match, so one key press makes at most one
                // step.
                return;
            }
        }
    });
}
