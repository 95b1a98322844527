// SPDX-License-Identifier: MIT
/*
 * bindings.cpp: which input does what, as a table in each record. A press,
 * a wheel notch, a key, one finger or two look their input up in the
 * record's table and carry out the action it names, at its speed; under
 * the classic preset the model's own rules decide instead, as they always
 * have.
 *
 * Relies on the motions on the record (motion_by.cpp, orbit_style.cpp),
 * the window zooms of framing.cpp and the classic drag operations of
 * mouse.cpp for every change of the view, each under the limits and the
 * rollback rule, and on presets.cpp for the tables the library ships. The
 * table lives with the record (allocated by camCreate); nothing here
 * allocates.
 */
#include <cmath>
#include <cstdint>

#include "camera/internal.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kTurn = 6.283185307179586; /* radians */

/* A drag the canvas's height long turns half a turn, or doubles (or
 * halves) a distance or a window; a notch divides them by kNotchFactor,
 * the classic wheel's step. */
constexpr double kDegreesPerHeight = 180.0;
constexpr double kNotchFactor = 1.2;

/* The whole notches one camWheel call carries out under the classic preset
 * at most: a wheel never sends more, and a huge amount would otherwise be
 * as many zoom steps. What is beyond is dropped. */
constexpr double kMostNotches = 64.0;

constexpr double kCloseToWhole = 1e-9;

/* The bindingPreset of a program's own table. */
constexpr std::int32_t kOwnTable = -1;

constexpr int kAllMods = CAM_MOD_SHIFT | CAM_MOD_CTRL | CAM_MOD_ALT;

static_assert(CAM_ACTION_WALK_ADVANCE - CAM_ACTION_WINDOW_ZOOM == OP_WALK_ADVANCE - OP_ZOOM_WINDOW,
              "the classic actions are the drag operations, in their order");

bool isClassicOperation(int action) {
    return action >= CAM_ACTION_WINDOW_ZOOM && action <= CAM_ACTION_WALK_ADVANCE;
}

std::int32_t operationOf(int action) {
    return OP_ZOOM_WINDOW + (action - CAM_ACTION_WINDOW_ZOOM);
}

CamAction actionOf(std::int32_t operation) {
    return static_cast<CamAction>(CAM_ACTION_WINDOW_ZOOM + (operation - OP_ZOOM_WINDOW));
}

bool takesCode(const CamBinding& binding) {
    switch (binding.input) {
        case CAM_INPUT_BUTTON:
            return binding.code >= CAM_BUTTON_LEFT && binding.code <= CAM_BUTTON_RIGHT;
        case CAM_INPUT_KEY:
            return binding.code >= 0;
        case CAM_INPUT_WHEEL:
            return binding.code == 0;
        case CAM_INPUT_ONE_FINGER:
        case CAM_INPUT_TWO_FINGERS:
            return binding.code == 0 && binding.mods == 0;
    }
    return false;
}

bool isDrag(int input) {
    return input == CAM_INPUT_BUTTON || input == CAM_INPUT_ONE_FINGER;
}

/* What camSetBindings takes: a caller's value outside an enum is refused. */
bool isSound(const CamBinding& binding) {
    const int input = binding.input;
    const int action = binding.action;
    const int axis = binding.axis;
    return input >= CAM_INPUT_BUTTON && input <= CAM_INPUT_KEY && action >= CAM_ACTION_NONE &&
           action <= CAM_ACTION_WALK_ADVANCE && axis >= CAM_AXIS_VERTICAL &&
           axis <= CAM_AXIS_HORIZONTAL && (binding.mods & ~kAllMods) == 0 && takesCode(binding) &&
           (!isClassicOperation(action) || isDrag(binding.input)) && std::isfinite(binding.speed) &&
           binding.speed != 0.0;
}

/* The first binding of the input, code and modifiers, or none. */
const CamBinding* lookUp(const Camera& camera, CamInput input, int code, int mods) {
    const CamBindingTable& table = *camera.bindings;
    for (int i = 0; i < table.count; ++i) {
        const CamBinding& binding = table.entry[i];
        if (binding.input == input && binding.code == code && binding.mods == mods) {
            return &binding;
        }
    }
    return nullptr;
}

bool isFactor(double factor) {
    return std::isfinite(factor) && factor > 0.0;
}

/* The window zooms under the rollback rule, as the zoom commands run them. */
void scaleWindow(Camera* camera, double factor) {
    if (isFactor(factor)) {
        camGuard(camera, CAM_FIELDS_WINDOW, [factor](Camera* c) { camScaleWindow(c, factor); });
    }
}

void scaleWindowAt(Camera* camera, int x, int y, double factor) {
    if (isFactor(factor)) {
        camGuard(camera, CAM_FIELDS_WINDOW,
                 [x, y, factor](Camera* c) { camZoomWindowAt(c, x, y, factor); });
    }
}

/* What an input asks of its binding's action, in the action's own terms:
 * each input works out the part its action reads. */
struct Request {
    double azimuth = 0.0; /* ORBIT, degrees */
    double elevation = 0.0;
    double panX = 0.0; /* PAN, pixels, y down */
    double panY = 0.0;
    double factor = 1.0; /* the dollies and zooms */
    double x = 0.0;      /* where the _AT actions aim, as camProject gives positions */
    double y = 0.0;
    double twist = 0.0;  /* TWIST, degrees counter-clockwise */
    bool smooth = false; /* damping may spread the dollies and the zoom: a notch's */
};

/* The orbit of a drag by (dx, dy) pixels, y down: the scene follows the
 * pointer, so right turns the eye clockwise seen from above and down
 * raises it. */
void orbitByPixels(const Camera& camera, double speed, double dx, double dy, Request* r) {
    const double perPixel = kDegreesPerHeight * speed / camPixelsAcross(camera.height);
    r->azimuth = -perPixel * dx;
    r->elevation = perPixel * dy;
}

void act(Camera* camera, int action, const Request& r) {
    const bool smooth = r.smooth && camDampingOn(*camera);
    switch (action) {
        case CAM_ACTION_ORBIT:
            camOrbitRecord(camera, r.azimuth, r.elevation);
            break;
        case CAM_ACTION_PAN:
            camPanRecord(camera, r.panX, r.panY);
            break;
        case CAM_ACTION_DOLLY:
            if (smooth) {
                camSmoothDolly(camera, r.factor, 0, 0.0, 0.0);
            } else {
                camDollyRecord(camera, r.factor);
            }
            break;
        case CAM_ACTION_DOLLY_AT:
            if (smooth) {
                camSmoothDolly(camera, r.factor, 1, r.x, r.y);
            } else {
                camDollyAtRecord(camera, r.x, r.y, r.factor);
            }
            break;
        case CAM_ACTION_ZOOM:
            scaleWindow(camera, r.factor);
            break;
        case CAM_ACTION_ZOOM_AT:
            if (smooth && isFactor(r.factor)) {
                camSmoothZoom(camera, r.factor, camWholePixel(r.x), camWholePixel(r.y));
            } else {
                scaleWindowAt(camera, camWholePixel(r.x), camWholePixel(r.y), r.factor);
            }
            break;
        case CAM_ACTION_TWIST:
            camTwistRecord(camera, r.twist);
            break;
        default:
            break;
    }
}

/* The angle in degrees the pointer swept about the canvas's centre from
 * (x0, y0) to (x1, y1), y up, counter-clockwise positive, within half a
 * turn either way. */
double sweptDegrees(const Camera& camera, double x0, double y0, double x1, double y1) {
    const double cx = camera.width * 0.5;
    const double cy = camera.height * 0.5;
    const double turn = std::atan2(y1 - cy, x1 - cx) - std::atan2(y0 - cy, x0 - cx);
    return std::remainder(turn, kTurn) * kDegreesPerRadian;
}

/* A notch (or key press) of `notches` notches times the speed, at canvas
 * position (x, y). */
void notchAction(Camera* camera, const CamBinding& binding, double notches, double x, double y) {
    const double amount = notches * binding.speed;
    const bool across = binding.axis == CAM_AXIS_HORIZONTAL;
    Request r;
    r.azimuth = across ? amount : 0.0;
    r.elevation = across ? 0.0 : amount;
    r.panX = r.azimuth;
    r.panY = r.elevation;
    r.factor = std::pow(kNotchFactor, -amount);
    r.x = x;
    r.y = y;
    r.twist = amount;
    r.smooth = true;
    act(camera, binding.action, r);
}

/* The camKey codes with the key each is pressed with and its modifiers,
 * from camera.h's one list. */
struct ListedKey {
    int code;
    int key;
    int mods;
};

#define CAM_LISTED_KEY(name, code, key, mods, meaning) {code, key, mods},
constexpr ListedKey kListedKeys[] = {CAM_KEYS(CAM_LISTED_KEY)};
#undef CAM_LISTED_KEY

/* A code as a key binding names it: the code of the same key pressed
 * without modifiers, and the modifiers the code names (CAM_K_sUP is
 * CAM_K_UP with Shift, CAM_K_D is CAM_K_d with Shift). A code whose key has
 * no code of its own without modifiers (CAM_K_cO), and a code not listed,
 * stand for themselves, without modifiers. */
struct BoundKey {
    int base;
    int mods;
};

BoundKey keyOf(int code) {
    for (const ListedKey& listed : kListedKeys) {
        if (listed.code != code || listed.mods == 0) {
            continue;
        }
        for (const ListedKey& plain : kListedKeys) {
            if (plain.key == listed.key && plain.mods == 0) {
                return {plain.code, listed.mods};
            }
        }
    }
    return {code, 0};
}

/* The table under the classic preset: what the rules of the record's model
 * and control select for each button and set of Shift and Ctrl (read from
 * the rules themselves, on a copy of the record), the wheel as camZoomAt,
 * one finger as the left button, and the two-finger gesture's parts. */
int classicTable(const Camera& camera, CamBinding* out, int capacity) {
    int count = 0;
    const auto put = [&](const CamBinding& binding) {
        if (out != nullptr && count < capacity) {
            out[count] = binding;
        }
        ++count;
    };
    Camera probe = camera;
    constexpr int kModSets[] = {0, CAM_MOD_SHIFT, CAM_MOD_CTRL, CAM_MOD_SHIFT | CAM_MOD_CTRL};
    for (int button = CAM_BUTTON_LEFT; button <= CAM_BUTTON_RIGHT; ++button) {
        for (const int mods : kModSets) {
            camSelectOperation(&probe, '0' + button, (mods & CAM_MOD_CTRL) != 0,
                               (mods & CAM_MOD_SHIFT) != 0);
            if (probe.operation != OP_NONE) {
                put({CAM_INPUT_BUTTON, button, mods, actionOf(probe.operation), CAM_AXIS_VERTICAL,
                     1.0});
            }
        }
    }
    put({CAM_INPUT_WHEEL, 0, 0, CAM_ACTION_ZOOM_AT, CAM_AXIS_VERTICAL, 1.0});
    camSelectOperation(&probe, '1', 0, 0);
    if (probe.operation != OP_NONE) {
        put({CAM_INPUT_ONE_FINGER, 0, 0, actionOf(probe.operation), CAM_AXIS_VERTICAL, 1.0});
    }
    put({CAM_INPUT_TWO_FINGERS, 0, 0, CAM_ACTION_PAN, CAM_AXIS_VERTICAL, 1.0});
    put({CAM_INPUT_TWO_FINGERS, 0, 0, CAM_ACTION_DOLLY_AT, CAM_AXIS_VERTICAL, 1.0});
    put({CAM_INPUT_TWO_FINGERS, 0, 0, CAM_ACTION_TWIST, CAM_AXIS_VERTICAL, 1.0});
    return count;
}

void putTable(Camera* camera, std::int32_t preset, const CamBinding* rows, int count) {
    CamBindingTable& table = *camera->bindings;
    for (int i = 0; i < count; ++i) {
        table.entry[i] = rows[i];
    }
    table.count = count;
    camera->bindingPreset = preset;
}

}  // namespace

void camInitBindings(Camera* camera, CamBindingTable* table) {
    camera->bindings = table;
    table->count = 0;
    camera->bindingPreset = CAM_BINDINGS_CLASSIC;
    table->drag = CamBinding{};
    table->pressX = 0;
    table->pressY = 0;
    table->wheelGathered = 0.0;
    camera->hasPivot = 0;
    camCopy3(camera->pivot, camera->center);
}

void camBindPress(Camera* camera, CamInput input, int button, int mods, int x, int y) {
    camera->operation = OP_NONE;
    const CamBinding* binding = input == CAM_INPUT_BUTTON
                                    ? lookUp(*camera, input, button, mods & kAllMods)
                                    : lookUp(*camera, input, 0, 0);
    if (binding == nullptr || binding->action == CAM_ACTION_NONE) {
        return;
    }
    camera->bindings->pressX = x;
    camera->bindings->pressY = y;
    camera->operation = OP_BOUND;
    camera->bindings->drag = *binding;
}

std::int32_t camBoundOperation(const Camera& camera) {
    const int action = camera.bindings->drag.action;
    return isClassicOperation(action) ? operationOf(action) : OP_BOUND;
}

double camBoundSpeed(const Camera& camera) {
    return camera.bindings->drag.speed;
}

void camBeginBoundDrag(Camera* camera) {
    switch (camera->bindings->drag.action) {
        case CAM_ACTION_ORBIT:
            camBeginDrag(camera, OP_SCENE_ROTATE);
            break;
        case CAM_ACTION_PAN:
        case CAM_ACTION_TWIST:
            camBeginTwoFingers(camera);
            break;
        default:
            camBeginDrag(camera, camBoundOperation(*camera));
            break;
    }
}

void camBoundDragStep(Camera* camera, const CamDrag& drag, int x, int flippedY) {
    const CamBindingTable& table = *camera->bindings;
    const CamBinding& binding = table.drag;
    const double dx = static_cast<double>(std::int64_t{x} - drag.lastX);
    const double dy = static_cast<double>(std::int64_t{drag.lastY} - flippedY); /* y down */
    const double speed = binding.speed;
    Request r;
    const bool measured = camDampingOn(*camera);
    switch (binding.action) {
        case CAM_ACTION_ORBIT:
            orbitByPixels(*camera, speed, dx, dy, &r);
            /* Measured as the scene's rotate drag measures itself: its
             * steps in degrees over -180, y up, which that drag coasts in
             * either style. */
            if (measured) {
                camMeasureDragStep(camera, camCurrentView(*camera), r.azimuth / -kDegreesPerDrag,
                                   r.elevation / -kDegreesPerDrag);
            }
            break;
        case CAM_ACTION_PAN:
            r.panX = speed * dx;
            r.panY = speed * dy;
            if (measured) {
                camMeasureTwoFingers(camera, r.panX, r.panY, 0.0);
            }
            break;
        case CAM_ACTION_TWIST:
            r.twist = speed * sweptDegrees(*camera, drag.lastX + 0.5, drag.lastY + 0.5, x + 0.5,
                                           flippedY + 0.5);
            if (measured) {
                camMeasureTwoFingers(camera, 0.0, 0.0, r.twist);
            }
            break;
        default: {
            const double along = binding.axis == CAM_AXIS_HORIZONTAL ? -dx : dy;
            r.factor = std::exp2(speed * along / camPixelsAcross(camera->height));
            r.x = table.pressX + 0.5;
            r.y = table.pressY + 0.5;
            break;
        }
    }
    act(camera, binding.action, r);
}

void camBoundTwoFingers(Camera* camera, double x, double y, double dx, double dy, double spread,
                        double turn) {
    const CamBindingTable& table = *camera->bindings;
    for (int i = 0; i < table.count; ++i) {
        const CamBinding& binding = table.entry[i];
        if (binding.input != CAM_INPUT_TWO_FINGERS) {
            continue;
        }
        Request r;
        orbitByPixels(*camera, binding.speed, dx, dy, &r);
        r.panX = binding.speed * dx;
        r.panY = binding.speed * dy;
        /* Fingers spread apart bring the scene nearer. */
        r.factor = std::pow(spread, -binding.speed);
        r.x = x;
        r.y = y;
        /* The picture follows the fingers: their turn on the canvas, y
         * down, is the other way round from the twist's, y up. */
        r.twist = -binding.speed * turn;
        act(camera, binding.action, r);
    }
}

int camBoundKey(Camera* camera, int code) {
    const BoundKey key = keyOf(code);
    const CamBinding* binding = lookUp(*camera, CAM_INPUT_KEY, key.base, key.mods);
    if (binding == nullptr) {
        return 0;
    }
    if (binding->action != CAM_ACTION_NONE) {
        camera->operation = OP_NONE;
        notchAction(camera, *binding, 1.0, camPixelsAcross(camera->width) * 0.5,
                    camPixelsAcross(camera->height) * 0.5);
    }
    return 1;
}

int camSetBindings(void* canvas, const CamBinding* bindings, int count) {
    Camera* camera = camFind(canvas);
    if (camera == nullptr || count < 0 || count > CAM_BINDINGS_CAPACITY ||
        (bindings == nullptr && count > 0)) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        if (!isSound(bindings[i])) {
            return 0;
        }
    }
    putTable(camera, kOwnTable, bindings, count);
    return 1;
}

int camGetBindings(void* canvas, CamBinding* out, int capacity) {
    const Camera* camera = camFind(canvas);
    if (camera == nullptr) {
        return 0;
    }
    const int room = capacity > 0 ? capacity : 0;
    if (camUsesClassicBindings(*camera)) {
        return classicTable(*camera, out, room);
    }
    const CamBindingTable& table = *camera->bindings;
    for (int i = 0; out != nullptr && i < table.count && i < room; ++i) {
        out[i] = table.entry[i];
    }
    return table.count;
}

int camUseBindings(void* canvas, int preset) {
    Camera* camera = camFind(canvas);
    const CamBinding* rows = nullptr;
    int count = 0;
    if (camera == nullptr || !camPresetTable(preset, &rows, &count)) {
        return 0;
    }
    putTable(camera, preset, rows, count);
    return 1;
}

int camWheel(void* canvas, double x, double y, double notches, int mods) {
    Camera* camera = camFind(canvas);
    if (camera == nullptr || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(notches)) {
        return 0;
    }
    const CamCall call(camera);
    if (!camUsesClassicBindings(*camera)) {
        const CamBinding* binding = lookUp(*camera, CAM_INPUT_WHEEL, 0, mods & kAllMods);
        if (binding != nullptr && binding->action != CAM_ACTION_NONE) {
            camera->operation = OP_NONE;
            notchAction(camera, *binding, notches, x, y);
        }
        return 1;
    }
    /* A turn the other way drops what was gathered: a wheel reversed in the
     * middle of a notch zooms back at once, as the notch it feels. */
    double gathered = camera->bindings->wheelGathered;
    if ((gathered > 0.0 && notches < 0.0) || (gathered < 0.0 && notches > 0.0)) {
        gathered = 0.0;
    }
    gathered += notches;
    /* Tenths of a notch add up to 0.9999999999999999: a sum that close to
     * a whole notch counts as one. */
    const double whole = std::trunc(gathered + std::copysign(kCloseToWhole, gathered));
    camera->bindings->wheelGathered = gathered - whole;
    const int steps = static_cast<int>(std::fmin(std::fabs(whole), kMostNotches));
    for (int i = 0; i < steps; ++i) {
        camZoomAt(canvas, camWholePixel(x), camWholePixel(y), whole > 0.0 ? 1 : 0);
    }
    return 1;
}
