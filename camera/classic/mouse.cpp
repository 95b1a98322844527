// SPDX-License-Identifier: MIT
/*
 * mouse.cpp: mouse drags. A press selects the drag operation from the
 * button, Shift and Control by the rules of the record's model and control
 * (models.cpp), or by the record's bindings (bindings.cpp); each motion
 * past a 4-pixel dead zone becomes one drag step in fractions of the canvas
 * size.
 *
 * Relies on the drag operations and camUpdateFrame of motions.cpp. The
 * toolkit's form (button characters, status strings) keeps one drag for the
 * whole library, as the viewer has always had it; the plain form
 * (CAM_BUTTON_ numbers, CAM_MOD_ bits) keeps the drag of each canvas in its
 * record, so that canvases are dragged at the same time. Both share one
 * path, given the drag it works on.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "camera/internal.h"

namespace camstate {

CamSharedDrag mouseDrag = {{0}, {0}, {0}};
std::atomic<int>& dragging = mouseDrag.held;
std::atomic<int>& dragLastX = mouseDrag.lastX;
std::atomic<int>& dragLastY = mouseDrag.lastY;

}  // namespace camstate

namespace {

/* Motions closer than this to the last applied position, in both x and y,
 * are not applied. */
constexpr std::int64_t kDeadZonePixels = 4;

/* What each drag operation calls, the part of the view basis it uses, and
 * the fields it may change, for the rollback rule; and the whole step
 * under the rule, with those fields a constant, so that the guard keeps
 * and checks only them, inline (the window steps' guard is then a few
 * comparisons instead of a call that tests every group). */
using DragStep = void (*)(Camera* camera, const CamDrag& drag, double dx, double dy);
struct DragOperation {
    DragStep apply;
    BasisNeed basis;
    unsigned fields;
    DragStep guarded;
};

/* The operations that need no pointer position, in the table's form. */
template <void (*operation)(Camera*, double, double)>
void withoutPosition(Camera* camera, const CamDrag& /*drag*/, double dx, double dy) {
    operation(camera, dx, dy);
}

template <DragStep step, BasisNeed basis, unsigned fields>
[[gnu::flatten]] void guardedStep(Camera* camera, const CamDrag& drag, double dx, double dy) {
    camGuard(camera, fields, [&drag, dx, dy](Camera* c) {
        camUpdateBasis(c, basis);
        step(c, drag, dx, dy);
    });
}

template <DragStep step, BasisNeed basis, unsigned fields>
constexpr DragOperation row() {
    return {step, basis, fields, guardedStep<step, basis, fields>};
}

constexpr unsigned kTurnFields = CAM_FIELDS_LOOK | CAM_FIELDS_ROTATION;
constexpr unsigned kMoveFields = CAM_FIELDS_PLACE | CAM_FIELDS_TRANSLATION;

/* Indexed by operation code. */
constexpr DragOperation kDragOperations[OP_NONE] = {
    row<withoutPosition<camZoomWindow>, BASIS_NONE, CAM_FIELDS_WINDOW>(),
    row<withoutPosition<camPanWindow>, BASIS_NONE, CAM_FIELDS_WINDOW>(),
    row<withoutPosition<camDolly>, BASIS_SIGHT, CAM_FIELDS_PLACE | CAM_FIELDS_DEPTH>(),
    row<withoutPosition<camSceneRotate>, BASIS_FULL, kTurnFields>(),
    row<camSceneTwistFrom, BASIS_SIGHT, kTurnFields>(),
    row<withoutPosition<camScenePan>, BASIS_FULL, kMoveFields>(),
    row<withoutPosition<camSceneAdvance>, BASIS_SIGHT, kMoveFields>(),
    row<withoutPosition<camWalkRotate>, BASIS_FULL, kTurnFields>(),
    row<camWalkTwistFrom, BASIS_SIGHT, kTurnFields>(),
    row<withoutPosition<camWalkPan>, BASIS_FULL, kMoveFields>(),
    row<withoutPosition<camWalkAdvance>, BASIS_SIGHT, kMoveFields>(),
};

/* The row of an operation code; none for OP_NONE or a code no row has. */
const DragOperation* dragOperationOf(std::int32_t code) {
    return code >= 0 && code < OP_NONE ? &kDragOperations[code] : nullptr;
}

const DragOperation* dragOperation(const Camera* camera) {
    return dragOperationOf(camera->operation);
}

bool flagMatches(int rule, int value) {
    return rule == CAM_RULE_ANY || rule == value;
}

/* The first rule of `rules` that the press matches, or none. */
const CamDragRule* firstMatch(const CamRows<CamDragRule>& rules, char control, int button,
                              int controlDown, int shiftDown) {
    for (int i = 0; i < rules.count; ++i) {
        const CamDragRule& rule = rules.rows[i];
        if (rule.button == button &&
            (rule.control == CAM_RULE_ANY_CONTROL || rule.control == control) &&
            flagMatches(rule.controlDown, controlDown) && flagMatches(rule.shiftDown, shiftDown)) {
            return &rule;
        }
    }
    return nullptr;
}

/* A canvas without area gives no drag steps: dividing by its size has no
 * finite result. */
bool hasArea(const Camera* camera) {
    return camera->width > 0 && camera->height > 0;
}

/* The toolkit's y (from the top) counted from the bottom row instead. Worked
 * in 64 bits so that no position overflows; a result beyond the int range
 * (positions some two billion pixels off the canvas) is held at its edge. */
int flipY(const Camera* camera, int y) {
    const std::int64_t flipped = std::int64_t{camera->height} - y - 1;
    return static_cast<int>(std::clamp<std::int64_t>(flipped, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::int64_t distance(int from, int to) {
    const std::int64_t d = std::int64_t{to} - from;
    return d < 0 ? -d : d;
}

}  // namespace

void camSelectOperation(Camera* camera, int button, int controlDown, int shiftDown) {
    const CamModel& model = camModelOf(camera->model);
    const int control = controlDown ? 1 : 0;
    const int shift = shiftDown ? 1 : 0;
    const CamDragRule* rule =
        firstMatch(model.windowRules, camera->control, button, control, shift);
    if (rule == nullptr) {
        rule = firstMatch(model.ownRules, camera->control, button, control, shift);
    }
    camera->operation = rule != nullptr ? rule->operation : OP_NONE;
}

namespace {

void applyStep(Camera* camera, const DragOperation* operation, const CamDrag& drag, double dx,
               double dy) {
    camUpdateBasis(camera, operation != nullptr ? operation->basis : BASIS_FULL);
    if (operation != nullptr) {
        operation->apply(camera, drag, dx, dy);
    }
}

}  // namespace

void camApplyDragStep(Camera* camera, const CamDrag& drag, double dx, double dy) {
    applyStep(camera, dragOperation(camera), drag, dx, dy);
}

namespace {

/* One drag step of `operation` under the rollback rule; with none, only
 * the basis is computed. */
void guardedStepOf(Camera* camera, const DragOperation* operation, const CamDrag& drag, double dx,
                   double dy) {
    if (operation != nullptr) {
        operation->guarded(camera, drag, dx, dy);
    } else {
        camUpdateBasis(camera, BASIS_FULL);
    }
}

}  // namespace

void camDragStep(Camera* camera, std::int32_t operation, double dx, double dy) {
    guardedStepOf(camera, dragOperationOf(operation), camera->pointerDrag, dx, dy);
}

/* Field by field into the caller's drag: a drag returned whole would be
 * packed through the stack into one wide load of two narrow stores, which
 * a processor cannot forward (a stall longer than a window step). */
void camMouseDragNow(CamDrag* drag) {
    drag->held = mouseDrag.held.load(std::memory_order_relaxed);
    drag->lastX = mouseDrag.lastX.load(std::memory_order_relaxed);
    drag->lastY = mouseDrag.lastY.load(std::memory_order_relaxed);
}

void camApplyOperation(Camera* camera, double dx, double dy) {
    CamDrag drag;
    camMouseDragNow(&drag);
    camApplyDragStep(camera, drag, dx, dy);
}

namespace {

/* Which drag an input works on: the library's one mouse drag (worked on
 * as a copy, each change stored back below), or the drag in the canvas's
 * own record. */
enum class DragOf { shared, record };

/* Each change to a drag is copied into the shared one too: the pointer
 * form leaves the shared drag as the mouse form would, as it always has,
 * so the two stay interchangeable on one canvas. Only the mouse form reads
 * the shared drag, so other canvases cannot disturb a pointer drag. */
void store(CamDrag& drag, int held, int lastX, int lastY) {
    drag.held = held;
    drag.lastX = lastX;
    drag.lastY = lastY;
    mouseDrag.held.store(held, std::memory_order_relaxed);
    mouseDrag.lastX.store(lastX, std::memory_order_relaxed);
    mouseDrag.lastY.store(lastY, std::memory_order_relaxed);
}

/* Runs `input` on the drag `dragOf` names. */
template <typename Input>
void onDrag(Camera* camera, DragOf dragOf, Input&& input) {
    if (dragOf == DragOf::record) {
        input(camera->pointerDrag);
        return;
    }
    CamDrag drag;
    camMouseDragNow(&drag);
    input(drag);
}

/* A release hands the drag to camUpdate to carry on; it ends a drag
 * wherever the pointer or finger is. */
void releaseOn(Camera* camera, CamDrag& drag) {
    store(drag, 0, drag.lastX, drag.lastY);
    camera->dragHeld = 0;
    camReleaseGesture(camera);
}

/* The button character of a CAM_BUTTON_ number; any other number gives a
 * character no drag rule names, so a press of it selects no drag, as an
 * unknown character does. */
int buttonCharacter(int button) {
    return button >= CAM_BUTTON_LEFT && button <= CAM_BUTTON_RIGHT ? '0' + button : 0;
}

/* The CAM_BUTTON_ number of a button character, 0 for any other. */
int buttonNumber(int character) {
    return character >= '1' && character <= '3' ? character - '0' : 0;
}

/* The one path of a press or release, whichever form the input came in
 * (`button` the character; `input` a button or one finger). A press selects
 * the drag by the record's bindings: the classic rules of model and
 * control, or the table. It stops the motion damping carries on and
 * measures the new drag. */
void buttonOn(Camera* camera, CamDrag& drag, CamInput input, int button, int pressed, int x, int y,
              int mods) {
    if (pressed != 1) {
        releaseOn(camera, drag);
        return;
    }
    if (camUsesClassicBindings(*camera)) {
        camSelectOperation(camera, button, (mods & CAM_MOD_CTRL) != 0, (mods & CAM_MOD_SHIFT) != 0);
    } else {
        camBindPress(camera, input, buttonNumber(button), mods, x, y);
    }
    store(drag, 1, x, flipY(camera, y));
    camera->dragHeld = 1;
    camStopMotion(camera);
    if (camera->operation == OP_BOUND) {
        camBeginBoundDrag(camera);
    } else {
        camBeginDrag(camera, camera->operation);
    }
}

void pointerButton(void* canvas, DragOf dragOf, int button, int pressed, int x, int y, int mods) {
    camRun(canvas, CAM_FIELDS_NONE, [&](Camera* camera) {
        onDrag(camera, dragOf, [&](CamDrag& drag) {
            buttonOn(camera, drag, CAM_INPUT_BUTTON, button, pressed, x, y, mods);
        });
    });
}

/* The one path of a drag step. */
void motionOn(Camera* camera, CamDrag& drag, int x, int y) {
    if (drag.held == 0 || !hasArea(camera)) {
        return;
    }
    const int flippedY = flipY(camera, y);
    /* A binding's own action steps by itself; a classic drag operation a
     * binding chose steps as the classic rules' own do, times its speed. */
    std::int32_t code = camera->operation;
    double speed = 1.0;
    if (code == OP_BOUND) {
        code = camBoundOperation(*camera);
        if (code == OP_BOUND) {
            camBoundDragStep(camera, drag, x, flippedY);
            store(drag, drag.held, x, flippedY);
            return;
        }
        speed = camBoundSpeed(*camera);
    }
    if (distance(drag.lastX, x) < kDeadZonePixels &&
        distance(drag.lastY, flippedY) < kDeadZonePixels) {
        return;
    }
    const double dx = static_cast<double>(std::int64_t{x} - drag.lastX) / camera->width * speed;
    const double dy =
        static_cast<double>(std::int64_t{flippedY} - drag.lastY) / camera->height * speed;
    const DragOperation* operation = dragOperationOf(code);
    /* The view before the step only when damping measures it: zeroing a
     * view that is not needed costs a window step half as much again. */
    if (camDampingOn(*camera)) {
        const CamView before = camCurrentView(*camera);
        guardedStepOf(camera, operation, drag, dx, dy);
        camMeasureDragStep(camera, before, dx, dy);
    } else {
        guardedStepOf(camera, operation, drag, dx, dy);
    }
    /* The drag position moves on even when the rollback drops the step. */
    store(drag, drag.held, x, flippedY);
}

void pointerMotion(void* canvas, DragOf dragOf, int x, int y) {
    camRun(canvas, CAM_FIELDS_NONE, [&](Camera* camera) {
        onDrag(camera, dragOf, [&](CamDrag& drag) { motionOn(camera, drag, x, y); });
    });
}

void pointerButtonWithMods(void* canvas, int button, int pressed, int x, int y, int mods) {
    pointerButton(canvas, DragOf::record, buttonCharacter(button), pressed, x, y, mods);
}

}  // namespace

void camFingerPress(Camera* camera, int x, int y) {
    buttonOn(camera, camera->pointerDrag, CAM_INPUT_ONE_FINGER, '1', 1, x, y, 0);
}

void camFingerDrag(Camera* camera, int x, int y) {
    motionOn(camera, camera->pointerDrag, x, y);
}

void camFingerLift(Camera* camera) {
    releaseOn(camera, camera->pointerDrag);
}

void camMouseButton(void* canvas, int button, int pressed, int x, int y, const char* status) {
    /* Only the first two characters are read; a shorter string means the
     * keys it does not reach are up, and no string at all that none is. */
    const char* keys = status != nullptr ? status : "";
    const int shiftDown = keys[0] == 'S';
    const int controlDown = keys[0] != '\0' && keys[1] == 'C';
    pointerButton(canvas, DragOf::shared, button, pressed, x, y,
                  (shiftDown ? CAM_MOD_SHIFT : 0) | (controlDown ? CAM_MOD_CTRL : 0));
}

void camMouseMotion(void* canvas, int x, int y, const char* /*status*/) {
    pointerMotion(canvas, DragOf::shared, x, y);
}

void camPointerDown(void* canvas, int button, int x, int y, int mods) {
    pointerButtonWithMods(canvas, button, 1, x, y, mods);
}

void camPointerMove(void* canvas, int x, int y, int /*mods*/) {
    pointerMotion(canvas, DragOf::record, x, y);
}

void camPointerUp(void* canvas, int button, int x, int y, int mods) {
    pointerButtonWithMods(canvas, button, 0, x, y, mods);
}
