// SPDX-License-Identifier: MIT
/*
 * adapters_bench.cpp: what each window-system adapter costs per event
 * beside the library call it makes: a drag's motion (camPointerMove) and a
 * wheel notch (camWheel), through the GLFW callback, SDL2's
 * camSdl2ProcessEvent and the Qt event filter (Qt's own delivery
 * included), each timed in the same run as the bare call and printed as
 * their ratio at the end.
 *
 * GLFW needs an X display; without one the program runs itself again on a
 * virtual one (scripts/with-xvfb.sh). SDL2 uses its display-less video
 * driver, Qt its offscreen platform.
 */
#include <benchmark/benchmark.h>

#include <GLFW/glfw3.h>
#include <SDL.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "camera/camera_glfw.h"
#include "camera/camera_qt.h"
#include "camera/camera_sdl2.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

/* A record framed on a box, as the adapters' windows are. */
void frame(void* canvas) {
    camSetBox(canvas, -1.0, 1.0, 0.0, 2.0, -1.5, 1.5);
    camSetViewport(canvas, kWidth, kHeight);
    camReset(canvas);
}

/* The pointer goes back and forth over 40 pixels, so a drag never runs
 * away; the wheel turns in then out, so the view stays. */
int along(int64_t i) {
    return 300 + int(i % 40);
}
double notch(int64_t i) {
    return i % 2 == 0 ? 1.0 : -1.0;
}

void BM_LibraryMove(benchmark::State& state) {
    static char canvas;
    camCreate(&canvas);
    frame(&canvas);
    camPointerDown(&canvas, CAM_BUTTON_LEFT, 300, 240, 0);
    int64_t i = 0;
    for (auto _ : state) {
        camPointerMove(&canvas, along(i++), 240, 0);
    }
    camPointerUp(&canvas, CAM_BUTTON_LEFT, 300, 240, 0);
    camDestroy(&canvas);
}

void BM_LibraryWheel(benchmark::State& state) {
    static char canvas;
    camCreate(&canvas);
    frame(&canvas);
    int64_t i = 0;
    for (auto _ : state) {
        camWheel(&canvas, 300, 240, notch(i++), 0);
    }
    camDestroy(&canvas);
}

GLFWwindow* glfwWindow() {
    static GLFWwindow* window = [] {
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        GLFWwindow* made = glfwCreateWindow(kWidth, kHeight, "adapters_bench", nullptr, nullptr);
        camCreate(made);
        camGlfwInit(made, made, 0);
        frame(made);
        return made;
    }();
    return window;
}

void BM_GlfwMove(benchmark::State& state) {
    GLFWwindow* window = glfwWindow();
    camGlfwCursorPosCallback(window, 300, 240);
    camGlfwMouseButtonCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    int64_t i = 0;
    for (auto _ : state) {
        camGlfwCursorPosCallback(window, along(i++), 240);
    }
    camGlfwMouseButtonCallback(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
}

void BM_GlfwWheel(benchmark::State& state) {
    GLFWwindow* window = glfwWindow();
    camGlfwCursorPosCallback(window, 300, 240);
    int64_t i = 0;
    for (auto _ : state) {
        camGlfwScrollCallback(window, 0.0, notch(i++));
    }
}

SDL_Window* sdlWindow() {
    static SDL_Window* window = [] {
        SDL_Window* made = SDL_CreateWindow("adapters_bench", 0, 0, kWidth, kHeight, 0);
        camCreate(made);
        camSdl2Init(made, made);
        frame(made);
        return made;
    }();
    return window;
}

void BM_Sdl2Move(benchmark::State& state) {
    SDL_Window* window = sdlWindow();
    SDL_Event event{};
    event.button = {SDL_MOUSEBUTTONDOWN,
                    0,
                    SDL_GetWindowID(window),
                    0,
                    SDL_BUTTON_LEFT,
                    SDL_PRESSED,
                    1,
                    0,
                    300,
                    240};
    camSdl2ProcessEvent(&event);
    SDL_Event motion{};
    motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(window);
    motion.motion.y = 240;
    int64_t i = 0;
    for (auto _ : state) {
        motion.motion.x = along(i++);
        camSdl2ProcessEvent(&motion);
    }
    event.button.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    camSdl2ProcessEvent(&event);
}

void BM_Sdl2Wheel(benchmark::State& state) {
    SDL_Window* window = sdlWindow();
    SDL_Event wheel{};
    wheel.wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = SDL_GetWindowID(window);
    wheel.wheel.mouseX = 300;
    wheel.wheel.mouseY = 240;
    int64_t i = 0;
    for (auto _ : state) {
        wheel.wheel.preciseY = float(notch(i++));
        camSdl2ProcessEvent(&wheel);
    }
}

/* A widget with the adapter; with `bare`, one without, whose events cost
 * only Qt's delivery. */
QWidget* qtWidget(bool bare = false) {
    static std::unique_ptr<QWidget> widgets[2];
    std::unique_ptr<QWidget>& widget = widgets[bare];
    if (widget == nullptr) {
        widget = std::make_unique<QWidget>();
        widget->resize(kWidth, kHeight);
        camCreate(widget.get());
        frame(widget.get());
        if (!bare) {
            new CamQtAdapter(widget.get(), widget.get());
        }
    }
    return widget.get();
}

/* Qt's delivery to the widget's filter, the way Qt hands it each event. */
void send(QWidget* widget, QEvent& event) {
    QApplication::sendEvent(widget, &event);
}

void BM_QtMove(benchmark::State& state) {
    QWidget* widget = qtWidget(state.range(0) == 1);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 240), QPointF(300, 240),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    send(widget, press);
    int64_t i = 0;
    for (auto _ : state) {
        QMouseEvent move(QEvent::MouseMove, QPointF(along(i++), 240), QPointF(300, 240),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        send(widget, move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(300, 240), QPointF(300, 240),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    send(widget, release);
}

void BM_QtWheel(benchmark::State& state) {
    QWidget* widget = qtWidget(state.range(0) == 1);
    int64_t i = 0;
    for (auto _ : state) {
        QWheelEvent wheel(QPointF(300, 240), QPointF(300, 240), QPoint(),
                          QPoint(0, int(120 * notch(i++))), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        send(widget, wheel);
    }
}

BENCHMARK(BM_LibraryMove);
BENCHMARK(BM_GlfwMove);
BENCHMARK(BM_Sdl2Move);
BENCHMARK(BM_QtMove)->Arg(0)->Arg(1);
BENCHMARK(BM_LibraryWheel);
BENCHMARK(BM_GlfwWheel);
BENCHMARK(BM_Sdl2Wheel);
BENCHMARK(BM_QtWheel)->Arg(0)->Arg(1);

/* Prints, after the runs, each adapter's time per event over the library
 * call's. */
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                times_[run.run_name.str()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        /* Each row: the adapter's event and the library call it makes. Qt's
         * second row is the same event delivered to a widget without the
         * adapter: the floor Qt's own delivery sets. */
        const char* const rows[][3] = {
            {"GLFW, motion", "BM_GlfwMove", "BM_LibraryMove"},
            {"SDL2, motion", "BM_Sdl2Move", "BM_LibraryMove"},
            {"Qt, motion", "BM_QtMove/0", "BM_LibraryMove"},
            {"Qt delivery, motion", "BM_QtMove/1", "BM_LibraryMove"},
            {"GLFW, wheel", "BM_GlfwWheel", "BM_LibraryWheel"},
            {"SDL2, wheel", "BM_Sdl2Wheel", "BM_LibraryWheel"},
            {"Qt, wheel", "BM_QtWheel/0", "BM_LibraryWheel"},
            {"Qt delivery, wheel", "BM_QtWheel/1", "BM_LibraryWheel"},
        };
        std::printf("\n%-22s %12s %12s %8s\n", "adapter, event", "adapter ns", "library ns",
                    "ratio");
        for (const auto& row : rows) {
            const double adapter = times_[row[1]], library = times_[row[2]];
            if (adapter > 0.0 && library > 0.0) {
                std::printf("%-22s %12.1f %12.1f %8.2f\n", row[0], adapter, library,
                            adapter / library);
            }
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        /* GLFW's windows need X: the same run on a virtual server. */
        std::vector<char*> again = {const_cast<char*>(VIEWER_SOURCE_DIR "/scripts/with-xvfb.sh")};
        for (int i = 0; i < argc; ++i) {
            again.push_back(argv[i]);
        }
        again.push_back(nullptr);
        execv(again[0], again.data());
        std::perror("adapters_bench: scripts/with-xvfb.sh");
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!glfwInit() || SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "adapters_bench: GLFW or SDL2 did not start\n");
        return 1;
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
