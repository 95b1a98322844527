// SPDX-License-Identifier: MIT
/*
 * models.cpp: the manipulation models as data. Each model is one CamModel:
 * the drag operations its buttons select, the dial rows and the key rows
 * of each control. The press, the dial and the key commands (mouse.cpp,
 * steps.cpp) read the record's model here and carry out what its rows
 * name; nothing else knows one model from another.
 *
 * A new model is a new set of tables here, a CamModel that gathers them and
 * its character in camModelOf; its steps, if it needs steps of its own, go
 * beside the others in steps.cpp.
 *
 * Relies on the step operations of steps.cpp. A rotation step turns by 1
 * degree; a translation step moves by 0.02 of the view window's smaller
 * side.
 */
#include "camera/internal.h"

namespace {

constexpr double kDegree = 1.0;
constexpr double kShift = 0.02;

constexpr int kAnyFlag = CAM_RULE_ANY;
constexpr char kAnyControl = CAM_RULE_ANY_CONTROL;

/* The drags every model with drags shares, read before its own: Ctrl+left
 * zooms the window and Ctrl+right dollies, Shift or not (Control takes
 * precedence over Shift), Shift+left pans the window. */
constexpr CamDragRule kWindowRules[] = {
    {kAnyControl, '1', 1, kAnyFlag, OP_ZOOM_WINDOW},
    {kAnyControl, '3', 1, kAnyFlag, OP_DOLLY},
    {kAnyControl, '1', 0, 1, OP_PAN_WINDOW},
};

constexpr CamDragRule kSceneRules[] = {
    {'r', '1', 0, 0, OP_SCENE_ROTATE},
    {'r', '3', 0, 0, OP_SCENE_TWIST},
    {'t', '1', 0, 0, OP_SCENE_PAN},
    {'t', '3', 0, 0, OP_SCENE_ADVANCE},
};

constexpr CamDragRule kWalkRules[] = {
    {'r', '1', 0, 0, OP_WALK_ROTATE},
    {'r', '3', 0, 0, OP_WALK_TWIST},
    {'t', '1', 0, 0, OP_WALK_PAN},
    {'t', '3', 0, 0, OP_WALK_ADVANCE},
};

/* Dial rows by control ('r' then 't') and axis (x, y, z): the step and its
 * amount for a positive step. */
constexpr CamDialRow kSceneDials[] = {
    {camSceneRotateV, +kDegree, BASIS_FULL},   {camSceneRotateU, -kDegree, BASIS_FULL},
    {camSceneRotateW, -kDegree, BASIS_SIGHT},  {camSceneTranslateU, +kShift, BASIS_FULL},
    {camSceneTranslateV, +kShift, BASIS_FULL}, {camSceneTranslateW, +kShift, BASIS_SIGHT},
};

constexpr CamDialRow kWalkDials[] = {
    {camWalkRotateV, -kDegree, BASIS_FULL},   {camWalkRotateU, +kDegree, BASIS_FULL},
    {camWalkRotateW, -kDegree, BASIS_SIGHT},  {camWalkTranslateU, +kShift, BASIS_FULL},
    {camWalkTranslateV, +kShift, BASIS_FULL}, {camWalkTranslateW, +kShift, BASIS_SIGHT},
};

constexpr CamDialRow kObjectDials[] = {
    {camObjectRotateX, +kDegree, BASIS_NONE},   {camObjectRotateY, +kDegree, BASIS_NONE},
    {camObjectRotateZ, +kDegree, BASIS_NONE},   {camObjectTranslateX, +kShift, BASIS_NONE},
    {camObjectTranslateY, +kShift, BASIS_NONE}, {camObjectTranslateZ, +kShift, BASIS_NONE},
};

constexpr CamKeyRow kSceneRotateKeys[] = {
    {CAM_K_UP, camSceneRotateU, -kDegree, BASIS_FULL},
    {CAM_K_DOWN, camSceneRotateU, +kDegree, BASIS_FULL},
    {CAM_K_LEFT, camSceneRotateV, -kDegree, BASIS_FULL},
    {CAM_K_RIGHT, camSceneRotateV, +kDegree, BASIS_FULL},
    {CAM_K_sLEFT, camSceneRotateW, +kDegree, BASIS_SIGHT},
    {CAM_K_sRIGHT, camSceneRotateW, -kDegree, BASIS_SIGHT},
};

constexpr CamKeyRow kSceneTranslateKeys[] = {
    {CAM_K_UP, camSceneTranslateV, +kShift, BASIS_FULL},
    {CAM_K_DOWN, camSceneTranslateV, -kShift, BASIS_FULL},
    {CAM_K_LEFT, camSceneTranslateU, -kShift, BASIS_FULL},
    {CAM_K_RIGHT, camSceneTranslateU, +kShift, BASIS_FULL},
    {CAM_K_sUP, camSceneTranslateW, +kShift, BASIS_SIGHT},
    {CAM_K_sDOWN, camSceneTranslateW, -kShift, BASIS_SIGHT},
};

/* The walk's keys serve every control, unknown ones too. */
constexpr CamKeyRow kWalkKeys[] = {
    {CAM_K_UP, camWalkTranslateW, +kShift, BASIS_SIGHT},
    {CAM_K_w, camWalkTranslateW, +kShift, BASIS_SIGHT},
    {CAM_K_DOWN, camWalkTranslateW, -kShift, BASIS_SIGHT},
    {CAM_K_s, camWalkTranslateW, -kShift, BASIS_SIGHT},
    {CAM_K_LEFT, camWalkRotateV, +kDegree, BASIS_FULL},
    {CAM_K_RIGHT, camWalkRotateV, -kDegree, BASIS_FULL},
    {CAM_K_a, camWalkTranslateU, -kShift, BASIS_FULL},
    {CAM_K_sLEFT, camWalkTranslateU, -kShift, BASIS_FULL},
    {CAM_K_d, camWalkTranslateU, +kShift, BASIS_FULL},
    {CAM_K_sRIGHT, camWalkTranslateU, +kShift, BASIS_FULL},
    {CAM_K_sUP, camWalkTranslateV, +kShift, BASIS_FULL},
    {CAM_K_sDOWN, camWalkTranslateV, -kShift, BASIS_FULL},
    {CAM_K_cUP, camWalkRotateU, +kDegree, BASIS_FULL},
    {CAM_K_cDOWN, camWalkRotateU, -kDegree, BASIS_FULL},
};

constexpr CamKeyRow kObjectRotateKeys[] = {
    {CAM_K_UP, camObjectRotateY, +kDegree, BASIS_NONE},
    {CAM_K_DOWN, camObjectRotateY, -kDegree, BASIS_NONE},
    {CAM_K_LEFT, camObjectRotateX, -kDegree, BASIS_NONE},
    {CAM_K_RIGHT, camObjectRotateX, +kDegree, BASIS_NONE},
    {CAM_K_sLEFT, camObjectRotateZ, -kDegree, BASIS_NONE},
    {CAM_K_sRIGHT, camObjectRotateZ, +kDegree, BASIS_NONE},
};

constexpr CamKeyRow kObjectTranslateKeys[] = {
    {CAM_K_UP, camObjectTranslateY, +kShift, BASIS_NONE},
    {CAM_K_DOWN, camObjectTranslateY, -kShift, BASIS_NONE},
    {CAM_K_LEFT, camObjectTranslateX, -kShift, BASIS_NONE},
    {CAM_K_RIGHT, camObjectTranslateX, +kShift, BASIS_NONE},
    {CAM_K_sUP, camObjectTranslateZ, +kShift, BASIS_NONE},
    {CAM_K_sDOWN, camObjectTranslateZ, -kShift, BASIS_NONE},
};

template <typename Row, int N>
constexpr CamRows<Row> rows(const Row (&table)[N]) {
    return {table, N};
}

constexpr CamRows<CamKeyRow> kNoKeys = {nullptr, 0};

/* The scene model: the view turns about the center and moves in the view's
 * own axes. */
constexpr CamModel kScene = {
    rows(kWindowRules),
    rows(kSceneRules),
    kSceneDials,
    {rows(kSceneRotateKeys), rows(kSceneTranslateKeys), kNoKeys},
};

/* The walk model: the view turns about the eye and walks along its line
 * of sight. */
constexpr CamModel kWalk = {
    rows(kWindowRules),
    rows(kWalkRules),
    kWalkDials,
    {rows(kWalkKeys), rows(kWalkKeys), rows(kWalkKeys)},
};

/* The object model: the scene turns about the box's centre and moves along
 * the world axes, by dials and keys only. */
constexpr CamModel kObject = {
    {nullptr, 0},
    {nullptr, 0},
    kObjectDials,
    {rows(kObjectRotateKeys), rows(kObjectTranslateKeys), kNoKeys},
};

/* A model character the library does not know: the window drags, and the
 * scene's dials and keys. */
constexpr CamModel kUnknown = {
    rows(kWindowRules),
    {nullptr, 0},
    kSceneDials,
    {rows(kSceneRotateKeys), rows(kSceneTranslateKeys), kNoKeys},
};

}  // namespace

const CamModel& camModelOf(char model) {
    switch (model) {
        case 's':
            return kScene;
        case 'w':
            return kWalk;
        case 'o':
            return kObject;
        default:
            return kUnknown;
    }
}
