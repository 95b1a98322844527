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

enum ModelGroup { SCENE, WALK, OBJECT };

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

struct DialRow {
    ModelGroup group;
    char control;
    char axis;
    StepOperation step;
    double amount; /* for a positive step */
};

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

/* Key codes of the toolkit. */
constexpr int K_cO = 15;
constexpr int K_cP = 16;
constexpr int K_plus = 43;
constexpr int K_minus = 45;
constexpr int K_D = 68;
constexpr int K_F = 70;
constexpr int K_O = 79;
constexpr int K_R = 82;
constexpr int K_S = 83;
constexpr int K_T = 84;
constexpr int K_W = 87;
constexpr int K_a = 97;
constexpr int K_d = 100;
constexpr int K_s = 115;
constexpr int K_w = 119;
constexpr int K_UP = 328;
constexpr int K_LEFT = 331;
constexpr int K_RIGHT = 333;
constexpr int K_DOWN = 336;
constexpr int K_cUP = 397;
constexpr int K_cDOWN = 401;
constexpr int K_sUP = 457;
constexpr int K_sLEFT = 459;
constexpr int K_sRIGHT = 460;
constexpr int K_sDOWN = 462;

/* Mode keys: the same in every model and control. */
struct ModeKey {
    int code;
    void (*command)(void* canvas);
};

constexpr ModeKey kModeKeys[] = {
    {K_cO,
     [](void* canvas) {
         camSetProjection(canvas, 'o');
     }},
    {K_cP,
     [](void* canvas) {
         camSetProjection(canvas, 'p');
     }},
    {K_plus, camZoomIn},
    {K_minus, camZoomOut},
    {K_D, camReset},
    {K_F, camFit},
    {K_O,
     [](void* canvas) {
         camSetModel(canvas, 'o');
     }},
    {K_S,
     [](void* canvas) {
         camSetModel(canvas, 's');
     }},
    {K_W,
     [](void* canvas) {
         camSetModel(canvas, 'w');
     }},
    {K_R,
     [](void* canvas) {
         camSetControl(canvas, 'r');
     }},
    {K_T,
     [](void* canvas) {
         camSetControl(canvas, 't');
     }},
};

constexpr char kAnyControl = '\0';

/* Navigation keys per model group; the walk rows serve every control. */
struct NavigationKey {
    ModelGroup group;
    char control;
    int code;
    StepOperation step;
    double amount;
};

constexpr NavigationKey kNavigationKeys[] = {
    {SCENE, 'r', K_UP, camSceneRotateU, -kDegree},
    {SCENE, 'r', K_DOWN, camSceneRotateU, +kDegree},
    {SCENE, 'r', K_LEFT, camSceneRotateV, -kDegree},
    {SCENE, 'r', K_RIGHT, camSceneRotateV, +kDegree},
    {SCENE, 'r', K_sLEFT, camSceneRotateW, +kDegree},
    {SCENE, 'r', K_sRIGHT, camSceneRotateW, -kDegree},

    {SCENE, 't', K_UP, camSceneTranslateV, +kShift},
    {SCENE, 't', K_DOWN, camSceneTranslateV, -kShift},
    {SCENE, 't', K_LEFT, camSceneTranslateU, -kShift},
    {SCENE, 't', K_RIGHT, camSceneTranslateU, +kShift},
    {SCENE, 't', K_sUP, camSceneTranslateW, +kShift},
    {SCENE, 't', K_sDOWN, camSceneTranslateW, -kShift},

    {WALK, kAnyControl, K_UP, camWalkTranslateW, +kShift},
    {WALK, kAnyControl, K_w, camWalkTranslateW, +kShift},
    {WALK, kAnyControl, K_DOWN, camWalkTranslateW, -kShift},
    {WALK, kAnyControl, K_s, camWalkTranslateW, -kShift},
    {WALK, kAnyControl, K_LEFT, camWalkRotateV, +kDegree},
    {WALK, kAnyControl, K_RIGHT, camWalkRotateV, -kDegree},
    {WALK, kAnyControl, K_a, camWalkTranslateU, -kShift},
    {WALK, kAnyControl, K_sLEFT, camWalkTranslateU, -kShift},
    {WALK, kAnyControl, K_d, camWalkTranslateU, +kShift},
    {WALK, kAnyControl, K_sRIGHT, camWalkTranslateU, +kShift},
    {WALK, kAnyControl, K_sUP, camWalkTranslateV, +kShift},
    {WALK, kAnyControl, K_sDOWN, camWalkTranslateV, -kShift},
    {WALK, kAnyControl, K_cUP, camWalkRotateU, +kDegree},
    {WALK, kAnyControl, K_cDOWN, camWalkRotateU, -kDegree},

    {OBJECT, 'r', K_UP, camObjectRotateY, +kDegree},
    {OBJECT, 'r', K_DOWN, camObjectRotateY, -kDegree},
    {OBJECT, 'r', K_LEFT, camObjectRotateX, -kDegree},
    {OBJECT, 'r', K_RIGHT, camObjectRotateX, +kDegree},
    {OBJECT, 'r', K_sLEFT, camObjectRotateZ, -kDegree},
    {OBJECT, 'r', K_sRIGHT, camObjectRotateZ, +kDegree},

    {OBJECT, 't', K_UP, camObjectTranslateY, +kShift},
    {OBJECT, 't', K_DOWN, camObjectTranslateY, -kShift},
    {OBJECT, 't', K_LEFT, camObjectTranslateX, -kShift},
    {OBJECT, 't', K_RIGHT, camObjectTranslateX, +kShift},
    {OBJECT, 't', K_sUP, camObjectTranslateZ, +kShift},
    {OBJECT, 't', K_sDOWN, camObjectTranslateZ, -kShift},
};

/* The smaller side of the view window, the unit of translation steps. */
double windowUnit(const Camera* camera) {
    const double ww = camera->winRight - camera->winLeft;
    const double wh = camera->winTop - camera->winBottom;
    return ww < wh ? ww : wh;
}

void rotateStep(Camera* camera, const double axis[3], const double pivot[3], double angle) {
    for (int i = 0; i < 3; ++i) {
        camera->rotAxis[i] = axis[i];
        camera->rotPivot[i] = pivot[i];
    }
    camera->rotAngle = angle;
    camRotateView(camera);
}

void rotateAboutCenter(Camera* camera, const double axis[3], double angle) {
    const double pivot[3] = {camera->center[0], camera->center[1], camera->center[2]};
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

/* Moves eye and center by scale times the direction. */
void translateStep(Camera* camera, const double direction[3], double scale) {
    for (int i = 0; i < 3; ++i) {
        camera->translation[i] = scale * direction[i];
    }
    camTranslateView(camera);
}

constexpr double kWorldX[3] = {1.0, 0.0, 0.0};
constexpr double kWorldY[3] = {0.0, 1.0, 0.0};
constexpr double kWorldZ[3] = {0.0, 0.0, 1.0};

}  // namespace

void camSceneRotateU(Camera* camera, double amount) {
    rotateAboutCenter(camera, basisU, -amount);
}

void camSceneRotateV(Camera* camera, double amount) {
    rotateAboutCenter(camera, basisV, -amount);
}

void camSceneRotateW(Camera* camera, double amount) {
    rotateAboutCenter(camera, basisW, -amount);
}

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

void camSceneTranslateU(Camera* camera, double amount) {
    translateStep(camera, basisU, -(windowUnit(camera) * amount));
}

void camSceneTranslateV(Camera* camera, double amount) {
    translateStep(camera, basisV, -(windowUnit(camera) * amount));
}

void camSceneTranslateW(Camera* camera, double amount) {
    translateStep(camera, basisW, +(windowUnit(camera) * amount));
}

void camWalkTranslateU(Camera* camera, double amount) {
    translateStep(camera, basisU, +(windowUnit(camera) * amount));
}

void camWalkTranslateV(Camera* camera, double amount) {
    translateStep(camera, basisV, +(windowUnit(camera) * amount));
}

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

void camIncrement(void* canvas, char axis, char sign) {
    Camera* camera = camFind(canvas);
    if (camera == nullptr) {
        return;
    }
    const Camera before = *camera;
    camera->operation = OP_NONE;
    camUpdateFrame(camera);
    const ModelGroup group = camModelGroup(camera);
    for (const DialRow& row : kDialRows) {
        if (row.group == group && row.control == camera->control && row.axis == axis) {
            row.step(camera, sign == '-' ? -row.amount : row.amount);
            break;
        }
    }
    camKeepFinite(camera, before);
}

void camKey(void* canvas, int code) {
    Camera* camera = camFind(canvas);
    if (camera == nullptr) {
        return;
    }
    camera->operation = OP_NONE;
    for (const ModeKey& key : kModeKeys) {
        if (key.code == code) {
            key.command(canvas);
            return;
        }
    }
    const Camera before = *camera;
    camUpdateFrame(camera);
    const ModelGroup group = camModelGroup(camera);
    for (const NavigationKey& key : kNavigationKeys) {
        if (key.group == group && key.code == code &&
            (key.control == kAnyControl || key.control == camera->control)) {
            key.step(camera, key.amount);
            break;
        }
    }
    camKeepFinite(camera, before);
}
