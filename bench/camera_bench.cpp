/*
 * camera_bench: time per camera command. Drag steps for each of the eleven
 * operations (one press, then motions alternating back and forth), dial and
 * key steps (each followed by its opposite), reset, fit and zoom.
 * Every so often the view is framed afresh outside the timed region, so that
 * long runs measure a sane camera and not one drifted to extreme values.
 */
#include <benchmark/benchmark.h>

#include "camera/camera.h"
#include "camera/internal.h"

namespace {

int canvasKey = 0;
void* const kCanvas = &canvasKey;

constexpr int kRefreshEvery = 4096;

void frameAfresh(char model, char control) {
    camCreate(kCanvas);
    camSetBox(kCanvas, 0, 1, 0, 2, 0, 3);
    camSetViewport(kCanvas, 1280, 960);
    camReset(kCanvas);
    camSetModel(kCanvas, model);
    camSetControl(kCanvas, control);
}

struct DragSetting {
    const char* name;
    char model;
    char control;
    int button;
    const char* status;
};

/* One row per operation code, in code order. */
constexpr DragSetting kDrags[] = {
    {"zoom_window", 's', 'r', '1', " C"},   {"pan_window", 's', 'r', '1', "S "},
    {"dolly", 's', 'r', '3', " C"},         {"scene_rotate", 's', 'r', '1', "  "},
    {"scene_twist", 's', 'r', '3', "  "},   {"scene_pan", 's', 't', '1', "  "},
    {"scene_advance", 's', 't', '3', "  "}, {"walk_rotate", 'w', 'r', '1', "  "},
    {"walk_twist", 'w', 'r', '3', "  "},    {"walk_pan", 'w', 't', '1', "  "},
    {"walk_advance", 'w', 't', '3', "  "},
};

void pressAt(const DragSetting& drag) {
    frameAfresh(drag.model, drag.control);
    camMouseButton(kCanvas, drag.button, 1, 600, 500, drag.status);
}

void BM_DragStep(benchmark::State& state) {
    const DragSetting& drag = kDrags[state.range(0)];
    state.SetLabel(drag.name);
    pressAt(drag);
    int step = 0;
    for (auto _ : state) {
        const bool away = (step & 1) == 0;
        camMouseMotion(kCanvas, away ? 640 : 600, away ? 470 : 500, "");
        if (++step == kRefreshEvery) {
            state.PauseTiming();
            pressAt(drag);
            step = 0;
            state.ResumeTiming();
        }
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_DragStep)->DenseRange(0, 10);

/* The same steps without the entry point (record lookup, dead zone and the
 * guard that rolls back non-finite results): BM_DragStep over this, per
 * operation, is what camMouseMotion adds. */
void BM_DragOperationOnly(benchmark::State& state) {
    const DragSetting& drag = kDrags[state.range(0)];
    state.SetLabel(drag.name);
    pressAt(drag);
    Camera* camera = camFind(kCanvas);
    int step = 0;
    for (auto _ : state) {
        const bool away = (step & 1) == 0;
        camApplyOperation(camera, away ? 40.0 / 1280 : -40.0 / 1280,
                          away ? 30.0 / 960 : -30.0 / 960);
        if (away) {
            dragLastX += 40;
            dragLastY += 30;
        } else {
            dragLastX -= 40;
            dragLastY -= 30;
        }
        if (++step == kRefreshEvery) {
            state.PauseTiming();
            pressAt(drag);
            camera = camFind(kCanvas);
            step = 0;
            state.ResumeTiming();
        }
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_DragOperationOnly)->DenseRange(0, 10);

struct KeyPair {
    const char* name;
    char model;
    char control;
    int key;
    int opposite;
};

constexpr KeyPair kKeyPairs[] = {
    {"scene_rotate_up_down", 's', 'r', CAM_K_UP, CAM_K_DOWN},
    {"scene_translate_left_right", 's', 't', CAM_K_LEFT, CAM_K_RIGHT},
    {"walk_forward_back", 'w', 'r', CAM_K_w, CAM_K_s},
    {"walk_turn_left_right", 'w', 't', CAM_K_LEFT, CAM_K_RIGHT},
    {"object_rotate_up_down", 'o', 'r', CAM_K_UP, CAM_K_DOWN},
    {"object_translate_sup_sdown", 'o', 't', CAM_K_sUP, CAM_K_sDOWN},
};

void BM_KeyStep(benchmark::State& state) {
    const KeyPair& pair = kKeyPairs[state.range(0)];
    state.SetLabel(pair.name);
    frameAfresh(pair.model, pair.control);
    int step = 0;
    for (auto _ : state) {
        camKey(kCanvas, (step & 1) ? pair.opposite : pair.key);
        if (++step == kRefreshEvery) {
            state.PauseTiming();
            frameAfresh(pair.model, pair.control);
            step = 0;
            state.ResumeTiming();
        }
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_KeyStep)->DenseRange(0, 5);

void BM_ModeKey(benchmark::State& state) {
    frameAfresh('s', 'r');
    int step = 0;
    for (auto _ : state) {
        camKey(kCanvas, (step++ & 1) ? CAM_K_S : CAM_K_W);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_ModeKey);

constexpr struct {
    const char* name;
    char model;
    char control;
} kDialModes[] = {{"scene_rotate", 's', 'r'},  {"scene_translate", 's', 't'},
                  {"walk_rotate", 'w', 'r'},   {"walk_translate", 'w', 't'},
                  {"object_rotate", 'o', 'r'}, {"object_translate", 'o', 't'}};

void BM_DialStep(benchmark::State& state) {
    const auto& mode = kDialModes[state.range(0)];
    state.SetLabel(mode.name);
    frameAfresh(mode.model, mode.control);
    int step = 0;
    for (auto _ : state) {
        camIncrement(kCanvas, "xyz"[(step >> 1) % 3], (step & 1) ? '-' : '+');
        if (++step == kRefreshEvery * 3) {
            state.PauseTiming();
            frameAfresh(mode.model, mode.control);
            step = 0;
            state.ResumeTiming();
        }
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_DialStep)->DenseRange(0, 5);

void BM_Reset(benchmark::State& state) {
    frameAfresh('s', 'r');
    camSetProjection(kCanvas, state.range(0) ? 'p' : 'o');
    state.SetLabel(state.range(0) ? "perspective" : "orthographic");
    for (auto _ : state) {
        camReset(kCanvas);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_Reset)->Arg(0)->Arg(1);

void BM_Fit(benchmark::State& state) {
    frameAfresh('s', 'r');
    camSetProjection(kCanvas, state.range(0) ? 'p' : 'o');
    state.SetLabel(state.range(0) ? "perspective" : "orthographic");
    camIncrement(kCanvas, 'x', '+');
    for (auto _ : state) {
        camFit(kCanvas);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_Fit)->Arg(0)->Arg(1);

void BM_ZoomStep(benchmark::State& state) {
    frameAfresh('s', 'r');
    int step = 0;
    for (auto _ : state) {
        camZoomStep(kCanvas, step++ & 1);
    }
    camDestroy(kCanvas);
}
BENCHMARK(BM_ZoomStep);

}  // namespace
