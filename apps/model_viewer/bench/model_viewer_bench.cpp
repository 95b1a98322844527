// SPDX-License-Identifier: MIT
/*
 * model_viewer_bench.cpp: what the model viewer (apps/model_viewer)
 * costs, each figure beside a yardstick measured in the same run:
 *
 *   1. loading the largest models of the assimp test package, and the first
 *      frame after it, beside `assimp info` reading the same file;
 *   2. one pick (nearest ray hit through the hierarchy) on a model of more
 *      than a million triangles, beside testing every triangle;
 *   3. frames per second during a drag of 1 kHz pointer motions at
 *      1600 x 1200, beside a floor: the viewer's own renderer (same shaders,
 *      same mesh) in a window that redraws on every batch of motion with
 *      fixed matrices.
 *
 * The viewer is this build's: its sources are compiled into this program
 * with its main renamed viewerMain, and glfwSwapBuffers is wrapped at link
 * time to count the frames of the viewer and the floor alike. The pointer is
 * driven through XTest from a second thread with its own display connection.
 * Without DISPLAY the program runs itself on a virtual X server.
 *
 *   model_viewer_bench [MODEL_DIR]   (default: the assimp-testmodels folder)
 */
#include <epoxy/gl.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bvh.h"
#include "camera/camera.h"
#include "child_run.h"
#include "model.h"
#include "model_frame.h"
#include "renderer.h"
#include "xdriver.h"

int viewerMain(int argc, char** argv);

/* Frames shown by whoever draws in this process: the wrapped swap counts
 * them and notes when each ended. */
constexpr int kMaxSwaps = 1 << 16;
std::atomic<int> swaps{0};
std::chrono::steady_clock::time_point swapTimes[kMaxSwaps];
extern "C" void __real_glfwSwapBuffers(GLFWwindow* window);
extern "C" void __wrap_glfwSwapBuffers(GLFWwindow* window) {
    __real_glfwSwapBuffers(window);
    const int n = swaps;
    if (n < kMaxSwaps) {
        swapTimes[n] = std::chrono::steady_clock::now();
    }
    swaps = n + 1;
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1600, kHeight = 1200;
constexpr int kLargestModels = 3;
/* Below this, a file is motion data or a test of a format's corner, not a
 * model whose loading says anything. */
constexpr std::size_t kLeastTriangles = 1000;
constexpr int kLoadRounds = 3;
constexpr int kPickQueries = 20000;
constexpr int kBruteForceQueries = 20;
constexpr int kDragPairs = 3;
constexpr std::chrono::seconds kDragLength(4);
constexpr std::chrono::microseconds kMotionInterval(1000);
/* The pointer sweeps this far to each side of the centre, a pixel a motion:
 * the view keeps turning, as in a real drag. */
constexpr int kSweep = 150;
/* The model of the pick and drag measurements; subdivided for the pick. */
constexpr const char* kMeshModel = "glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb";

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

/* Wall time of `assimp info FILE`, its output discarded; negative when it
 * failed. */
double assimpInfoSeconds(const std::string& path) {
    return measure({"assimp", "info", path}).seconds;
}

/* A hidden 3.3 core window for work that needs a context. */
GLFWwindow* hiddenWindow() {
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(64, 64, "bench", nullptr, nullptr);
    glfwMakeContextCurrent(window);
    return window;
}

/* A camera record for the canvas, framing the model on a kWidth x kHeight
 * canvas from the reset view. */
void createResetCanvas(void* canvas, const Model& model) {
    camCreate(canvas);
    camSetBox(canvas, model.box[0], model.box[1], model.box[2], model.box[3], model.box[4],
              model.box[5]);
    camSetViewport(canvas, kWidth, kHeight);
    camReset(canvas);
}

/* The reset view's matrices of a model on a kWidth x kHeight canvas, in
 * the model's drawing frame. */
void resetMatrices(const Model& model, float view[16], float projection[16]) {
    int canvas = 0;
    createResetCanvas(&canvas, model);
    frameMatrices(&canvas, frameOf(model.box), view, projection);
    camDestroy(&canvas);
}

/* Upload and one frame at kWidth x kHeight off screen, finished. */
double firstFrameSeconds(const Model& model) {
    GLFWwindow* window = hiddenWindow();
    const Clock::time_point start = Clock::now();
    double elapsed = -1.0;
    {
        Renderer renderer;
        OffscreenTarget target;
        std::string error;
        if (renderer.init(model, frameOf(model.box), &error) &&
            target.create(kWidth, kHeight, &error)) {
            float view[16], projection[16];
            resetMatrices(model, view, projection);
            target.bind();
            renderer.draw(view, projection, false, kWidth, kHeight);
            glFinish();
            elapsed = seconds(start);
        }
    }
    glfwDestroyWindow(window);
    return elapsed;
}

void measureLoading(const std::string& dir) {
    std::printf("Loading the largest models of %s (median of %d), beside `assimp info`:\n",
                dir.c_str(), kLoadRounds);
    std::printf("  %-56s %10s %9s %12s %13s %10s\n", "model", "triangles", "load s", "1st frame s",
                "assimp info s", "load/info");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() &&
            entry.path().string().find("/invalid/") == std::string::npos) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return std::filesystem::file_size(a) > std::filesystem::file_size(b);
    });
    int shown = 0;
    for (const auto& file : files) {
        if (shown == kLargestModels) {
            break;
        }
        Model model;
        std::string error;
        if (!loadModel(file.string(), &model, &error) || model.triangleCount() < kLeastTriangles) {
            continue; /* motion data, images, scenes without a mesh of note */
        }
        std::vector<double> load, info, frame;
        for (int round = 0; round < kLoadRounds; ++round) {
            const Clock::time_point start = Clock::now();
            loadModel(file.string(), &model, &error);
            load.push_back(seconds(start));
            info.push_back(assimpInfoSeconds(file.string()));
            frame.push_back(firstFrameSeconds(model));
        }
        ++shown;
        const std::string name = file.string().substr(dir.size() + 1);
        std::printf("  %-56s %10zu %9.3f %12.3f %13.3f %10.2f\n", name.c_str(),
                    model.triangleCount(), median(load), median(frame), median(info),
                    median(load) / median(info));
    }
}

/* Each triangle cut into four at its edges' midpoints. */
void subdivide(Model* model) {
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
    positions.reserve(model->indices.size() * 6 * 3);
    for (std::size_t t = 0; t < model->triangleCount(); ++t) {
        float c[6][3];
        for (int k = 0; k < 3; ++k) {
            for (int r = 0; r < 3; ++r) {
                c[k][r] = model->positions[3 * model->indices[3 * t + k] + r];
            }
        }
        for (int k = 0; k < 3; ++k) {
            for (int r = 0; r < 3; ++r) {
                c[3 + k][r] = (c[k][r] + c[(k + 1) % 3][r]) * 0.5f;
            }
        }
        const std::uint32_t base = std::uint32_t(positions.size() / 3);
        for (const auto& corner : c) {
            positions.insert(positions.end(), corner, corner + 3);
        }
        const std::uint32_t cut[12] = {0, 3, 5, 3, 1, 4, 5, 4, 2, 3, 4, 5};
        for (std::uint32_t i : cut) {
            indices.push_back(base + i);
        }
    }
    model->positions.swap(positions);
    model->indices.swap(indices);
}

void measurePicking(const std::string& dir) {
    Model model;
    std::string error;
    if (!loadModel(dir + "/" + kMeshModel, &model, &error)) {
        std::printf("Picking: %s\n", error.c_str());
        return;
    }
    while (model.triangleCount() < 1000000) {
        subdivide(&model);
    }
    Clock::time_point start = Clock::now();
    Bvh bvh;
    bvh.build(model.positions.data(), model.indices.data(), model.triangleCount());
    const double build = seconds(start);

    int canvas = 0;
    createResetCanvas(&canvas, model);
    std::mt19937 random(1);
    std::vector<std::array<double, 6>> rays(kPickQueries);
    for (auto& ray : rays) {
        camGetRay(&canvas, int(random() % kWidth), int(random() % kHeight), &ray[0], &ray[3]);
    }
    camDestroy(&canvas);

    int hits = 0;
    RayHit hit;
    start = Clock::now();
    for (const auto& ray : rays) {
        hits += bvh.nearestHit(&ray[0], &ray[3], &hit) ? 1 : 0;
    }
    const double perPick = seconds(start) / kPickQueries;

    /* Every triangle, for the first of the same rays; how many of them hit
     * is compared with the hierarchy's answer. */
    int bruteHits = 0, firstHits = 0;
    for (int q = 0; q < kBruteForceQueries; ++q) {
        firstHits += bvh.nearestHit(&rays[q][0], &rays[q][3], &hit) ? 1 : 0;
    }
    start = Clock::now();
    for (int q = 0; q < kBruteForceQueries; ++q) {
        const double* o = &rays[q][0];
        const double* d = &rays[q][3];
        double best = 1e300;
        for (std::size_t t = 0; t < model.triangleCount(); ++t) {
            float c[9];
            for (int k = 0; k < 3; ++k) {
                for (int r = 0; r < 3; ++r) {
                    c[3 * k + r] = model.positions[3 * model.indices[3 * t + k] + r];
                }
            }
            double e1[3], e2[3], s[3];
            for (int r = 0; r < 3; ++r) {
                e1[r] = double(c[3 + r]) - c[r];
                e2[r] = double(c[6 + r]) - c[r];
                s[r] = o[r] - c[r];
            }
            const double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2],
                                 d[0] * e2[1] - d[1] * e2[0]};
            const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
            const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
            const double qv[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                                  s[0] * e1[1] - s[1] * e1[0]};
            const double v = (d[0] * qv[0] + d[1] * qv[1] + d[2] * qv[2]) / det;
            const double dist = (e2[0] * qv[0] + e2[1] * qv[1] + e2[2] * qv[2]) / det;
            if (u >= 0 && v >= 0 && u + v <= 1 && dist > 0 && dist < best) {
                best = dist;
            }
        }
        bruteHits += best < 1e300 ? 1 : 0;
    }
    const double perBrute = seconds(start) / kBruteForceQueries;
    std::printf(
        "\nPicking on %s subdivided to %zu triangles: hierarchy built in %.2f s;\n"
        "  %.2f us a pick (%d rays through random pixels of the reset view, %d hit)\n"
        "  beside %.1f ms testing every triangle: %.0f times faster (of the first %d rays,\n"
        "  %d hit by either way, %d by the hierarchy)\n",
        kMeshModel, model.triangleCount(), build, perPick * 1e6, kPickQueries, hits, perBrute * 1e3,
        perBrute / perPick, kBruteForceQueries, bruteHits, firstHits);
}

/* ---- frames during a drag ---------------------------------------------- */

/* Holds the left button over the window's centre and sweeps the pointer to
 * and fro, one pixel a motion and a motion a millisecond, then closes the
 * window. Returns the frame rate meanwhile: frames between the first and
 * the last swap of the drag over the time between them (a rate from a count
 * in a fixed time would be off by up to a frame, much at a few frames a
 * second). */
double dragAndClose(const std::string& title) {
    const xdriver::WindowId window = xdriver::waitForWindow(title, 60.0);
    if (window == 0) {
        std::fprintf(stderr, "model_viewer_bench: no window titled %s\n", title.c_str());
        std::exit(1);
    }
    const xdriver::Rect area = xdriver::geometry(window);
    const int cx = area.x + area.width / 2, cy = area.y + area.height / 2;
    xdriver::movePointer(cx, cy);
    /* The first frame is drawn before the drag starts. */
    xdriver::waitFor([] { return swaps > 0; }, 30.0);
    xdriver::pressButton(1);
    const Clock::time_point pressed = Clock::now();
    Clock::time_point next = pressed;
    const Clock::time_point end = next + kDragLength;
    int offset = 0, direction = 1;
    while (next < end) {
        offset += direction;
        if (offset >= kSweep || offset <= -kSweep) {
            direction = -direction;
        }
        xdriver::movePointer(cx + offset, cy);
        next += kMotionInterval;
        std::this_thread::sleep_until(next);
    }
    const Clock::time_point released = Clock::now();
    xdriver::releaseButton(1);
    xdriver::requestClose(window);
    const int count = std::min(int(swaps), kMaxSwaps);
    int first = -1, last = -1;
    for (int i = 0; i < count; ++i) {
        if (swapTimes[i] > pressed && swapTimes[i] <= released) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first < 0 || last == first) {
        return last == first && first >= 0
                   ? 1.0 / std::chrono::duration<double>(kDragLength).count()
                   : 0.0;
    }
    return (last - first) /
           std::chrono::duration<double>(swapTimes[last] - swapTimes[first]).count();
}

/* The floor: the viewer's renderer in a window of the same size and kind,
 * drawing the reset view's matrices, redrawn after every batch of pointer
 * motion as the viewer is. */
void runFloor(const Model& model) {
    glfwInit();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, 4);
    GLFWwindow* window = glfwCreateWindow(kWidth, kHeight, "floor", nullptr, nullptr);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    {
        Renderer renderer;
        std::string error;
        renderer.init(model, frameOf(model.box), &error);
        float view[16], projection[16];
        resetMatrices(model, view, projection);
        static bool dirty = true;
        glfwSetCursorPosCallback(window, [](GLFWwindow*, double, double) { dirty = true; });
        while (!glfwWindowShouldClose(window)) {
            if (dirty) {
                glfwPollEvents();
            } else {
                glfwWaitEvents();
            }
            if (dirty) {
                dirty = false;
                int w = 0, h = 0;
                glfwGetFramebufferSize(window, &w, &h);
                renderer.draw(view, projection, false, w, h);
                glfwSwapBuffers(window);
            }
        }
    }
    glfwDestroyWindow(window);
    glfwTerminate();
}

double viewerDragFps(const std::string& path, const std::string& title) {
    swaps = 0;
    double fps = 0.0;
    std::thread driver([&] { fps = dragAndClose(title); });
    std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    std::string program = "model_viewer", sizeOption = "--size";
    std::string file = path;
    char* argv[] = {program.data(), sizeOption.data(), size.data(), file.data(), nullptr};
    viewerMain(4, argv);
    driver.join();
    return fps;
}

double floorDragFps(const Model& model) {
    swaps = 0;
    double fps = 0.0;
    std::thread driver([&] { fps = dragAndClose("floor"); });
    runFloor(model);
    driver.join();
    return fps;
}

void measureDrag(const std::string& dir) {
    const std::string path = dir + "/" + kMeshModel;
    Model model;
    std::string error;
    if (!loadModel(path, &model, &error) || !xdriver::connect()) {
        std::printf("Drag: %s\n", error.empty() ? "no X display" : error.c_str());
        return;
    }
    const std::string title = path.substr(path.find_last_of('/') + 1) + " - " +
                              std::to_string(model.triangleCount()) + " triangles - perspective";
    std::vector<double> ratios, viewerFps, floorFps;
    for (int pair = 0; pair < kDragPairs; ++pair) {
        double v = 0, f = 0;
        if (pair % 2 == 0) {
            v = viewerDragFps(path, title);
            f = floorDragFps(model);
        } else {
            f = floorDragFps(model);
            v = viewerDragFps(path, title);
        }
        viewerFps.push_back(v);
        floorFps.push_back(f);
        ratios.push_back(v / f);
    }
    std::printf(
        "\nDrag at %dx%d, pointer motions at 1 kHz for %.0f s, %s (%zu triangles), %d pairs:\n"
        "  viewer %.1f frames/s, floor (same renderer, fixed matrices) %.1f frames/s\n"
        "  viewer/floor %.2f (median of the pairs' ratios; range %.2f to %.2f)\n",
        kWidth, kHeight, std::chrono::duration<double>(kDragLength).count(), kMeshModel,
        model.triangleCount(), kDragPairs, median(viewerFps), median(floorFps), median(ratios),
        *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        /* A virtual X server wide enough for the 1600 x 1200 window. */
        setenv("XVFB_SCREEN", "1920x1200x24", 1);
    }
    if (onVirtualDisplayWhenNone(argc, argv, "model_viewer_bench") != 0) {
        return 1;
    }
    const std::string dir = argc > 1 ? argv[1] : "/usr/share/assimp/models";
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr,
                     "model_viewer_bench: no models in %s (Debian package assimp-testmodels)\n",
                     dir.c_str());
        return 1;
    }
    std::printf("model_viewer_bench\n\n");
    glfwInit();
    measureLoading(dir);
    glfwTerminate();
    measurePicking(dir);
    measureDrag(dir);
    return 0;
}
