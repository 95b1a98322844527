// SPDX-License-Identifier: MIT
/*
 * Allocation test: the global operator new is replaced in this executable so
 * that it counts calls and can be told to fail. Only camCreate may allocate;
 * every other command, run here in all its variants, must not. A failing
 * allocation makes camCreate report 0 and leaves the canvas without record.
 */
#include <cfloat>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "camera_fixture.h"

namespace {

// Gates the counter so that only the calls under test are counted: the test framework and the
// fixture allocate through the same operators. These four are constant-initialized, so they
// already hold their values if something allocates before main.
bool counting = false;
long allocations = 0;
// One-shot: allocate clears it on the request it refuses, whichever form of new made it and
// whether or not counting is on.
bool failNextAllocation = false;
int heardEvents = 0;

/* An allocation of `size` bytes at a multiple of `alignment` (a power of
 * two, at least a pointer's), counted and failed as told. */
void* allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
    if (counting) {
        // Counted before the failure check, so a refused request counts as well.
        ++allocations;
    }
    if (failNextAllocation) {
        failNextAllocation = false;
        return nullptr;
    }
    void* p = nullptr;
    // A request for 0 bytes becomes 1, since operator new may not answer it with null and
    // posix_memalign may. The pointer is passed on only when the call returns 0, its sign of
    // success.
    return posix_memalign(&p, alignment, size == 0 ? 1 : size) == 0 ? p : nullptr;
}

}  // namespace

// The throwing forms must not return null, because a new expression does not check their result;
// null from allocate therefore becomes std::bad_alloc.
void* operator new(std::size_t size) {
    void* p = allocate(size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

void* operator new[](std::size_t size) {
    // Forwards to the scalar form, so an array is one counted request and fails the same way.
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Goes straight to allocate instead of through the throwing form, as an exception leaving a
    // noexcept function would end the program. The caller sees null.
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

/* The record's block is aligned to a cache line, beyond what plain new
 * gives. */
void* operator new(std::size_t size, std::align_val_t alignment) {
    void* p = allocate(size, static_cast<std::size_t>(alignment));
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(alignment));
}

// Blocks from posix_memalign are released with free, whatever their alignment, so each delete here
// ignores its size and alignment arguments. These have to stay matched with the forms of new
// above.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace camtest {
namespace {

using AllocationTest = CameraTest;

/* Every command of the library, in every mode, on a live record. */
void everyCommand(void* canvas) {
    // Scratch for the getters, on the stack like the rest of this function's data: a vector or
    // string here would itself be counted. Nine doubles are what camGetLookAt fills.
    char c;
    double d[9];
    camSetBox(canvas, 0, 1, 0, 2, 0, 3);
    camSetViewport(canvas, 640, 480);
    camGetProjection(canvas, &c);
    camGetModel(canvas, &c);
    camGetControl(canvas, &c);
    camGetFrustum(canvas, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
    camGetLookAt(canvas, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6], &d[7], &d[8]);
    for (char projection : {'p', 'o'}) {
        camSetProjection(canvas, projection);
        camReset(canvas);
        camFit(canvas);
        camZoomIn(canvas);
        camZoomOut(canvas);
        // Saved just before camRestore, so that the restore has a view to go back to.
        camSave(canvas);
        camRestore(canvas);
        double m[16];
        float f[16];
        camGetViewMatrix(canvas, m);
        camGetViewMatrixf(canvas, f);
        for (int clip : {CAM_CLIP_MINUS_ONE_TO_ONE, CAM_CLIP_ZERO_TO_ONE, CAM_CLIP_REVERSED_Z,
                         CAM_CLIP_REVERSED_Z_INFINITE}) {
            camGetProjectionMatrix(canvas, clip, m);
            camGetProjectionMatrixf(canvas, clip, f);
        }
        double origin[3];
        double direction[3];
        camGetRay(canvas, 10, 20, origin, direction);
        camProject(canvas, origin, &d[0], &d[1], &d[2]);
        camZoomAt(canvas, 10, 20, 1);
        camZoomAt(canvas, 10, 20, 0);
    }
    // The first character stands for shift and the second for control: none, shift alone, control
    // alone.
    const char* statuses[] = {"  ", "S ", " C"};
    for (char model : {'s', 'w', 'o'}) {
        camSetModel(canvas, model);
        for (char control : {'r', 't'}) {
            camSetControl(canvas, control);
            for (int button : {'1', '2', '3'}) {
                for (const char* status : statuses) {
                    // A press, a move away, a move back to the start and a release. With 3 models,
                    // 2 controls, 3 buttons and 3 statuses this makes 54 drags; the pointer form
                    // below makes as many.
                    camMouseButton(canvas, button, 1, 300, 200, status);
                    camMouseMotion(canvas, 320, 190, "");
                    camMouseMotion(canvas, 300, 200, "");
                    camMouseButton(canvas, button, 0, 300, 200, status);
                }
            }
            for (int button : {CAM_BUTTON_LEFT, CAM_BUTTON_MIDDLE, CAM_BUTTON_RIGHT}) {
                // The int{} conversions give the list one element type, which a braced list in a
                // range for needs beside the plain 0.
                for (int mods : {0, int{CAM_MOD_SHIFT}, int{CAM_MOD_CTRL}}) {
                    camPointerDown(canvas, button, 300, 200, mods);
                    camPointerMove(canvas, 320, 190, mods);
                    camPointerMove(canvas, 300, 200, mods);
                    camPointerUp(canvas, button, 300, 200, mods);
                }
            }
            for (char axis : {'x', 'y', 'z'}) {
                camIncrement(canvas, axis, '+');
                camIncrement(canvas, axis, '-');
            }
            for (int code :
                 {CAM_K_UP, CAM_K_LEFT, CAM_K_RIGHT, CAM_K_DOWN, CAM_K_cUP, CAM_K_cDOWN, CAM_K_sUP,
                  CAM_K_sLEFT, CAM_K_sRIGHT, CAM_K_sDOWN, CAM_K_a, CAM_K_d, CAM_K_s, CAM_K_w}) {
                camKey(canvas, code);
            }
        }
    }
    for (int code : {CAM_K_cO, CAM_K_cP, CAM_K_plus, CAM_K_minus, CAM_K_D, CAM_K_F, CAM_K_O,
                     CAM_K_S, CAM_K_W, CAM_K_R, CAM_K_T}) {
        camKey(canvas, code);
    }
    /* Views: taken, refused, interpolated, written and read back, and text
     * that is refused. */
    CamView a = {};
    // Zeroed because this function also runs on a canvas without record, where a getter may leave
    // its output unwritten, and both views are read later.
    CamView b = {};
    CamView between;
    char line[CAM_VIEW_TEXT_SIZE];
    camReset(canvas);
    camGetView(canvas, &a);
    // Moves the view between the two reads, so that the interpolation below has two different
    // ends.
    camKey(canvas, CAM_K_UP);
    camZoomIn(canvas);
    camGetView(canvas, &b);
    camSetView(canvas, &a);
    b.zNear = -1;
    camSetView(canvas, &b);
    // Undoes the refused value, so that b can serve as an end of the interpolation.
    b.zNear = a.zNear;
    camInterpolateView(&a, &b, 0.5, &between);
    camSetView(canvas, &between);
    camFormatView(&between, line, sizeof line);
    camParseView(line, &a);
    // Claims only 8 bytes of the buffer to run the case of text that does not fit. It comes after
    // the parse above because it may overwrite the line.
    camFormatView(&between, line, 8);
    camParseView("camview1 p 1 2 x", &a);
    /* Motion by an amount, orbit styles, world up and limits. */
    CamLimits defaults;
    camGetLimits(canvas, &defaults);
    // A const copy, so that both addresses in the loop's list have the type const CamLimits*;
    // mixed pointer types would not compile there.
    const CamLimits limits = defaults;
    const CamLimits tight = {5.0, 50.0, -30.0, 30.0, 20.0, 60.0};
    const double up[3] = {0.0, 0.0, 1.0};
    camSetWorldUp(canvas, up);
    camGetWorldUp(canvas, d);
    // The tight limits come last and are not replaced, so the commands after this loop run with
    // them set.
    for (const CamLimits* l : {&limits, &tight}) {
        camSetLimits(canvas, l);
        for (int style : {CAM_ORBIT_TRACKBALL, CAM_ORBIT_TURNTABLE}) {
            int stored;
            camSetOrbitStyle(canvas, style);
            camGetOrbitStyle(canvas, &stored);
            camOrbitBy(canvas, 30.0, 100.0);
            camPanBy(canvas, 12.5, -3.0);
            camDollyBy(canvas, 0.01);
            camDollyBy(canvas, 100.0);
            camDollyAt(canvas, 20.5, 30.5, 0.5);
            camTwistBy(canvas, 15.0);
            camZoomAt(canvas, 10, 20, 1);
            camKey(canvas, CAM_K_UP);
        }
    }
    /* The lens, framing from any side and the resize policy, acting and
     * refusing. */
    for (char projection : {'p', 'o'}) {
        camSwitchProjection(canvas, projection);
        camGetFieldOfView(canvas, &d[0]);
        camSetFieldOfView(canvas, 35.0);
        // The second call of each pair is the refused one: half of 180 degrees has no finite
        // tangent, and below, a near distance of 2 lies beyond a far one of 1.
        camSetFieldOfView(canvas, 180.0);
        camSetClipRange(canvas, 0.5, 40.0);
        camSetClipRange(canvas, 2.0, 1.0);
        camFitClipRange(canvas);
    }
    const double direction[3] = {1.0, -2.0, 0.5};
    const double zUp[3] = {0.0, 0.0, 1.0};
    camResetFrom(canvas, direction, zUp);
    // The direction given as its own up vector leaves no sideways axis, as the cross product of
    // parallel vectors is zero.
    camResetFrom(canvas, direction, direction);
    int policy;
    // Set before the viewport changes from 640 by 480 to 300 by 700, so that this resize goes by
    // it.
    camSetResizePolicy(canvas, CAM_RESIZE_KEEP_HEIGHT);
    camSetViewport(canvas, 300, 700);
    camSetResizePolicy(canvas, 5);
    camGetResizePolicy(canvas, &policy);
    camSetResizePolicy(canvas, CAM_RESIZE_WIDEN);
    /* Damping and fingers: a coast of each gesture, the smoothed wheel and
     * dollies, refusals. */
    double halfLife;
    camSetDamping(canvas, 0.25);
    camSetDamping(canvas, -1);
    camGetDamping(canvas, &halfLife);
    camPointerDown(canvas, CAM_BUTTON_LEFT, 300, 200, 0);
    camPointerMove(canvas, 330, 180, 0);
    camUpdate(canvas, 1.0 / 60);
    camPointerUp(canvas, CAM_BUTTON_LEFT, 330, 180, 0);
    camTouchDown(canvas, 1, 300.5, 200.5);
    camTouchMove(canvas, 1, 340.5, 220.5);
    camTouchDown(canvas, 2, 500.5, 200.5);
    // A third finger while two are already down.
    camTouchDown(canvas, 3, 10, 10);
    camTouchMove(canvas, 2, 520.5, 260.5);
    camUpdate(canvas, 1.0 / 60);
    camTouchUp(canvas, 1, 0, 0);
    camTouchUp(canvas, 2, 0, 0);
    camZoomAt(canvas, 10, 20, 1);
    camDollyBy(canvas, 2.0);
    camDollyAt(canvas, 10.5, 20.5, 0.5);
    // The call does the work, so the body is empty. The loop ends only when camUpdate returns 0,
    // which must hold for a canvas without record too.
    while (camUpdate(canvas, 1.0 / 60)) {
    }
    // Damping off again, so that the commands below act at once instead of gliding.
    camSetDamping(canvas, 0.0);
    /* Bindings: every preset's drags, wheel, keys and fingers, a table of
     * the program's own and one refused, the table read back; the pivot. */
    CamBinding table[CAM_BINDINGS_CAPACITY];
    for (int preset : {CAM_BINDINGS_ORBIT, CAM_BINDINGS_BLENDER, CAM_BINDINGS_MAYA,
                       CAM_BINDINGS_CAD, CAM_BINDINGS_VTK, CAM_BINDINGS_CLASSIC}) {
        camUseBindings(canvas, preset);
        for (int button : {CAM_BUTTON_LEFT, CAM_BUTTON_MIDDLE, CAM_BUTTON_RIGHT}) {
            for (int mods : {0, int{CAM_MOD_SHIFT}, int{CAM_MOD_CTRL}, int{CAM_MOD_ALT}}) {
                camPointerDown(canvas, button, 300, 200, mods);
                camPointerMove(canvas, 320, 190, mods);
                camPointerUp(canvas, button, 320, 190, mods);
                // Half a notch a call, so that actions going by whole notches meet both a call
                // that only gathers and one that completes a notch.
                camWheel(canvas, 100.5, 80.25, 0.5, mods);
            }
        }
        camKey(canvas, CAM_K_UP);
        camKey(canvas, CAM_K_sLEFT);
        camTouchDown(canvas, 1, 300.5, 200.5);
        camTouchMove(canvas, 1, 340.5, 220.5);
        camTouchDown(canvas, 2, 500.5, 200.5);
        camTouchMove(canvas, 2, 520.5, 260.5);
        camTouchUp(canvas, 1, 0, 0);
        camTouchUp(canvas, 2, 0, 0);
        camGetBindings(canvas, table, CAM_BINDINGS_CAPACITY);
    }
    // The classic preset was the loop's last, so this is its table, set back next as the program's
    // own.
    const int count = camGetBindings(canvas, table, CAM_BINDINGS_CAPACITY);
    camSetBindings(canvas, table, count);
    // One binding with speed 0 is enough to refuse the whole table.
    table[0].speed = 0.0;
    camSetBindings(canvas, table, count);
    camUseBindings(canvas, CAM_BINDINGS_CLASSIC);
    const double pivot[3] = {0.5, 1.0, 1.5};
    camSetPivot(canvas, pivot);
    camOrbitBy(canvas, 10.0, 5.0);
    // Projects the pivot to window position and depth, which camSetPivotAt then takes back as a
    // point on the screen.
    camProject(canvas, pivot, &d[0], &d[1], &d[2]);
    camSetPivotAt(canvas, d[0], d[1], d[2]);
    camGetPivot(canvas, d);
    camClearPivot(canvas);
    /* Height limits, taken and refused, and read back. */
    double heights[2];
    camSetHeightLimits(canvas, 0.5, 20.0);
    camSetHeightLimits(canvas, 3.0, 2.0);
    camGetHeightLimits(canvas, &heights[0], &heights[1]);
    camSetHeightLimits(canvas, 0.0, DBL_MAX);
    /* Events: a listener hearing a drag, its changes and its end. */
    camGetMotion(canvas);
    // The lambda captures nothing, so it converts to a plain function pointer; the counter reaches
    // it through the user pointer.
    camSetListener(
        canvas, [](void*, int, void* user) { ++*static_cast<int*>(user); }, &heardEvents);
    camPointerDown(canvas, CAM_BUTTON_LEFT, 300, 200, 0);
    camPointerMove(canvas, 340, 220, 0);
    camPointerUp(canvas, CAM_BUTTON_LEFT, 340, 220, 0);
    camSetListener(canvas, nullptr, nullptr);
}

TEST_F(AllocationTest, OnlyCreatingARecordAllocates) {
    allocations = 0;
    counting = true;
    everyCommand(canvas());
    // Off before the assertion, which may allocate for its own messages.
    counting = false;
    EXPECT_EQ(allocations, 0);

    counting = true;
    const int created = camCreate(otherCanvas());
    counting = false;
    EXPECT_EQ(created, 1);
    // The counter was not reset, so it is still 0 from the first half when that passed; the one
    // allocation is this creation's.
    EXPECT_EQ(allocations, 1);
}

TEST_F(AllocationTest, FailedCreationLeavesTheCanvasWithoutRecord) {
    // Differs from the 's' a new record starts with, so the last check can tell a fresh record
    // from the old one.
    camSetModel(canvas(), 'w');
    failNextAllocation = true;
    EXPECT_EQ(camCreate(canvas()), 0);
    EXPECT_EQ(camFind(canvas()), nullptr) << "the old record is gone as well";
    // A mark no model uses: it must survive the getter, which may not write without a record.
    char model = '?';
    camGetModel(canvas(), &model);
    EXPECT_EQ(model, '?');
    // Without a record the commands must neither crash nor create one.
    everyCommand(canvas());
    EXPECT_EQ(camFind(canvas()), nullptr);

    EXPECT_EQ(camCreate(canvas()), 1);
    camGetModel(canvas(), &model);
    EXPECT_EQ(model, 's');
}

/* Memory running out as the table of records must grow, or as a record is
 * made, refuses that one canvas and keeps every other record; the next
 * creation, with memory again, succeeds. */
TEST_F(AllocationTest, MemoryRunningOutAsTheTableGrowsRefusesOnlyTheNewCanvas) {
    // Each char's address serves as one canvas. The vector is never resized, so the addresses stay
    // valid, and it is filled before any failure is armed.
    std::vector<char> canvases(40);
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        // Armed for every canvas, so the failure falls on whichever request comes first, the
        // table's growth or the record.
        failNextAllocation = true;
        EXPECT_EQ(camCreate(&canvases[i]), 0) << i;
        // Disarmed in case camCreate made no request, or the next allocation elsewhere would fail
        // instead.
        failNextAllocation = false;
        EXPECT_EQ(camFind(&canvases[i]), nullptr) << i;
        ASSERT_EQ(camCreate(&canvases[i]), 1) << i;
        // Looks up every earlier canvas after each creation, 820 lookups in all, so a record lost
        // as the table grows shows at the step that lost it.
        for (std::size_t j = 0; j <= i; ++j) {
            ASSERT_NE(camFind(&canvases[j]), nullptr) << j << " after " << i;
        }
    }
    // Records are found by address, so they go before the vector frees the memory behind those
    // addresses.
    for (char& c : canvases) {
        camDestroy(&c);
    }
}

}  // namespace
}  // namespace camtest
