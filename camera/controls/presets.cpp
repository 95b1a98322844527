// SPDX-License-Identifier: MIT
/*
 * presets.cpp: the binding tables the library ships, one per preset, each
 * following the documented defaults of the tool its users' hands were
 * trained on. docs/camera-library.md gives each beside its source.
 *
 * The units are bindings.cpp's (camera.h gives them): a drag of the canvas
 * height turns half a turn or doubles a distance, a notch turns a degree,
 * moves a pixel or divides by 1.2. Where a peer counts its rate in pixels
 * rather than in canvas sizes, its speed here is taken on a canvas 800
 * pixels high. A new preset is one more table here and one more row in
 * kPresets (and its name in camera.h).
 */
#include "camera/internal.h"

namespace {

constexpr CamInput kButton = CAM_INPUT_BUTTON;
constexpr CamInput kWheel = CAM_INPUT_WHEEL;
constexpr CamInput kKey = CAM_INPUT_KEY;
constexpr CamAxis kDown = CAM_AXIS_VERTICAL;
constexpr CamAxis kAcross = CAM_AXIS_HORIZONTAL;

/* three.js OrbitControls: a drag of the canvas height orbits a full turn
 * (rotateSpeed 1), the dolly drag scales by 0.95 per 100 pixels (zoomSpeed
 * 1): 8 log2(1 / 0.95) on 800 pixels; a notch (deltaY 100) by 0.95:
 * ln(1 / 0.95) / ln(1.2) of a 1.2 notch; the arrows pan by keyPanSpeed, 7
 * pixels; two fingers dolly and pan (touches.TWO, DOLLY_PAN). */
constexpr CamBinding kOrbitControls[] = {
    {kButton, CAM_BUTTON_LEFT, 0, CAM_ACTION_ORBIT, kDown, 2.0},
    {kButton, CAM_BUTTON_MIDDLE, 0, CAM_ACTION_DOLLY, kDown, 0.5920046515502142},
    {kButton, CAM_BUTTON_RIGHT, 0, CAM_ACTION_PAN, kDown, 1.0},
    {kButton, CAM_BUTTON_LEFT, CAM_MOD_SHIFT, CAM_ACTION_PAN, kDown, 1.0},
    {kButton, CAM_BUTTON_LEFT, CAM_MOD_CTRL, CAM_ACTION_PAN, kDown, 1.0},
    {kWheel, 0, 0, CAM_ACTION_DOLLY_AT, kDown, 0.2813342277760282},
    {kKey, CAM_K_UP, 0, CAM_ACTION_PAN, kDown, 7.0},
    {kKey, CAM_K_DOWN, 0, CAM_ACTION_PAN, kDown, -7.0},
    {kKey, CAM_K_LEFT, 0, CAM_ACTION_PAN, kAcross, 7.0},
    {kKey, CAM_K_RIGHT, 0, CAM_ACTION_PAN, kAcross, -7.0},
    {CAM_INPUT_ONE_FINGER, 0, 0, CAM_ACTION_ORBIT, kDown, 2.0},
    {CAM_INPUT_TWO_FINGERS, 0, 0, CAM_ACTION_DOLLY, kDown, 1.0},
    {CAM_INPUT_TWO_FINGERS, 0, 0, CAM_ACTION_PAN, kDown, 1.0},
};

/* Blender: the orbit turns 0.4 degree a pixel (Orbit Sensitivity): 320
 * degrees on 800 pixels; Blender gives no rate for the dolly drag or the
 * wheel pans, which take this library's (the wheel's notch is 1.2, as
 * Blender's zoom step). */
constexpr CamBinding kBlender[] = {
    {kButton, CAM_BUTTON_MIDDLE, 0, CAM_ACTION_ORBIT, kDown, 1.7777777777777777},
    {kButton, CAM_BUTTON_MIDDLE, CAM_MOD_SHIFT, CAM_ACTION_PAN, kDown, 1.0},
    {kButton, CAM_BUTTON_MIDDLE, CAM_MOD_CTRL, CAM_ACTION_DOLLY, kDown, 1.0},
    {kWheel, 0, 0, CAM_ACTION_DOLLY, kDown, 1.0},
    {kWheel, 0, CAM_MOD_CTRL, CAM_ACTION_PAN, kAcross, 20.0},
    {kWheel, 0, CAM_MOD_SHIFT, CAM_ACTION_PAN, kDown, 20.0},
};

/* Maya: tumble, track and dolly with Alt held; the dolly drag brings the
 * scene nearer to the right. Tumble scale 1 (no unit given) is taken as
 * this library's half turn a canvas height. */
constexpr CamBinding kMaya[] = {
    {kButton, CAM_BUTTON_LEFT, CAM_MOD_ALT, CAM_ACTION_ORBIT, kDown, 1.0},
    {kButton, CAM_BUTTON_MIDDLE, CAM_MOD_ALT, CAM_ACTION_PAN, kDown, 1.0},
    {kButton, CAM_BUTTON_RIGHT, CAM_MOD_ALT, CAM_ACTION_DOLLY, kAcross, 1.0},
    {kWheel, 0, 0, CAM_ACTION_DOLLY, kDown, 1.0},
};

/* CAD programs: the middle button orbits, with Ctrl pans, with Shift
 * zooms; the wheel zooms about the pointer. */
constexpr CamBinding kCad[] = {
    {kButton, CAM_BUTTON_MIDDLE, 0, CAM_ACTION_ORBIT, kDown, 1.0},
    {kButton, CAM_BUTTON_MIDDLE, CAM_MOD_CTRL, CAM_ACTION_PAN, kDown, 1.0},
    {kButton, CAM_BUTTON_MIDDLE, CAM_MOD_SHIFT, CAM_ACTION_ZOOM, kDown, 1.0},
    {kWheel, 0, 0, CAM_ACTION_ZOOM_AT, kDown, 1.0},
};

/* VTK's vtkInteractorStyleTrackballCamera: the orbit turns 20 degrees
 * times MotionFactor 10 a canvas side (200 / 180 of a half turn); the
 * dolly drag scales by 1.1 to the power 10 dy / (H / 2), up nearer: 20
 * log2(1.1) doublings a canvas height; a notch by 1.1 to the power 10 x 0.2
 * (MouseWheelMotionFactor 1), 1.21: ln(1.21) / ln(1.2) of a 1.2 notch.
 * Shift+Ctrl+left dollies, as it does there. */
constexpr CamBinding kVtk[] = {
    {kButton, CAM_BUTTON_LEFT, 0, CAM_ACTION_ORBIT, kDown, 1.1111111111111112},
    {kButton, CAM_BUTTON_MIDDLE, 0, CAM_ACTION_PAN, kDown, 1.0},
    {kButton, CAM_BUTTON_RIGHT, 0, CAM_ACTION_DOLLY, kDown, 2.7500704749987004},
    {kButton, CAM_BUTTON_LEFT, CAM_MOD_SHIFT, CAM_ACTION_PAN, kDown, 1.0},
    {kButton, CAM_BUTTON_LEFT, CAM_MOD_CTRL, CAM_ACTION_TWIST, kDown, 1.0},
    {kButton, CAM_BUTTON_LEFT, CAM_MOD_SHIFT | CAM_MOD_CTRL, CAM_ACTION_DOLLY, kDown,
     2.7500704749987004},
    {kWheel, 0, 0, CAM_ACTION_DOLLY, kDown, 1.0455173977264454},
};

struct Preset {
    CamBindingPreset preset;
    const CamBinding* rows;
    int count;
};

template <int N>
constexpr Preset preset(CamBindingPreset id, const CamBinding (&rows)[N]) {
    static_assert(N <= CAM_BINDINGS_CAPACITY, "a preset fits in a record's table");
    return {id, rows, N};
}

constexpr Preset kPresets[] = {
    {CAM_BINDINGS_CLASSIC, nullptr, 0},     preset(CAM_BINDINGS_ORBIT, kOrbitControls),
    preset(CAM_BINDINGS_BLENDER, kBlender), preset(CAM_BINDINGS_MAYA, kMaya),
    preset(CAM_BINDINGS_CAD, kCad),         preset(CAM_BINDINGS_VTK, kVtk),
};

}  // namespace

bool camPresetTable(int preset, const CamBinding** rows, int* count) {
    for (const Preset& entry : kPresets) {
        if (entry.preset == preset) {
            *rows = entry.rows;
            *count = entry.count;
            return true;
        }
    }
    return false;
}
