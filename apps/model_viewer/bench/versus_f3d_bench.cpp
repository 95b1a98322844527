// SPDX-License-Identifier: MIT
/*
 * versus_f3d_bench.cpp: the model viewer beside f3d, a model viewer users
 * already have, on the same files at the same size: time from start to a
 * written PNG, and peak memory (resident set), as ratios measured in one
 * run. Runs alternate between the two programs, and each figure is the
 * median of its runs, so that a noisy moment of the machine falls on both.
 *
 * The viewer is this build's: its sources are compiled into this program
 * with its main renamed viewerMain, and the program runs it when started as
 * `versus_f3d_bench --viewer ARGS...`, so each of its runs is a fresh
 * process started by exec, as f3d's are. Without DISPLAY the program runs
 * itself on a virtual X server. Without f3d (Debian package f3d, installed
 * by `scripts/install-deps.sh --bench`) it says so and ends.
 *
 *   versus_f3d_bench [MODEL_DIR]   (default: the assimp-testmodels folder)
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "child_run.h"

int viewerMain(int argc, char** argv);

namespace {

constexpr int kRounds = 5;
constexpr const char* kSize = "1024x768";
constexpr const char* kF3dResolution = "--resolution=1024,768";

/* Files of the assimp test models: plain meshes, textured ones (from files
 * and embedded), vertex colours, and several formats. */
constexpr const char* kFiles[] = {
    "OFF/Wuson.off",
    "STL/Spider_binary.stl",
    "OBJ/spider.obj",
    "OBJ/cube_with_vertexcolors.obj",
    "PLY/cube.ply",
    "Collada/duck.dae",
    "3DS/fels.3ds",
    "glTF2/BoxTextured-glTF/BoxTextured.gltf",
    "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb",
    "glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb",
};

bool haveF3d() {
    return measure({"f3d", "--version"}).seconds >= 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--viewer") == 0) {
        argv[1] = argv[0];
        return viewerMain(argc - 1, argv + 1);
    }
    if (onVirtualDisplayWhenNone(argc, argv, "versus_f3d_bench") != 0) {
        return 1;
    }
    std::printf("versus_f3d_bench\n\n");
    if (!haveF3d()) {
        std::printf(
            "No f3d on this machine (scripts/install-deps.sh --bench installs it): "
            "nothing to compare.\n");
        return 0;
    }
    const std::string dir = argc > 1 ? argv[1] : "/usr/share/assimp/models";
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::perror("versus_f3d_bench: /proc/self/exe");
        return 1;
    }
    self[length] = '\0';
    char folder[] = "/tmp/versus_f3d.XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("versus_f3d_bench: a temporary folder");
        return 1;
    }
    const std::string viewerPng = std::string(folder) + "/viewer.png";
    const std::string f3dPng = std::string(folder) + "/f3d.png";
    std::printf(
        "Start to written PNG at %s, and peak memory; median of %d runs each, the two "
        "programs alternating.\n"
        "A ratio is the viewer's figure over f3d's: below 1.0, the viewer is faster or "
        "lighter.\n\n",
        kSize, kRounds);
    std::printf("%-52s %9s %9s %6s   %9s %9s %6s\n", "file", "viewer s", "f3d s", "ratio",
                "viewer MiB", "f3d MiB", "ratio");
    double worstTime = 0.0, worstMemory = 0.0;
    for (const char* file : kFiles) {
        const std::string path = dir + "/" + file;
        if (!std::filesystem::is_regular_file(path)) {
            std::printf("%-52s not on this machine\n", file);
            continue;
        }
        std::vector<double> viewerSeconds, f3dSeconds, viewerMiB, f3dMiB;
        bool viewerOpens = true, f3dOpens = true;
        for (int round = 0; round < kRounds && viewerOpens && f3dOpens; ++round) {
            const std::vector<std::string> viewer = {self,         "--viewer", "--size", kSize,
                                                     "--snapshot", viewerPng,  path};
            const std::vector<std::string> f3d = {"f3d", "--output=" + f3dPng, kF3dResolution,
                                                  path};
            const Run a = round % 2 == 0 ? measure(viewer) : measure(f3d);
            const Run b = round % 2 == 0 ? measure(f3d) : measure(viewer);
            const Run& v = round % 2 == 0 ? a : b;
            const Run& f = round % 2 == 0 ? b : a;
            viewerOpens = v.seconds >= 0.0;
            f3dOpens = f.seconds >= 0.0;
            viewerSeconds.push_back(v.seconds);
            f3dSeconds.push_back(f.seconds);
            viewerMiB.push_back(v.peakMiB);
            f3dMiB.push_back(f.peakMiB);
        }
        if (!viewerOpens || !f3dOpens) {
            std::printf("%-52s %s could not open it\n", file,
                        !viewerOpens && !f3dOpens ? "neither"
                        : !viewerOpens            ? "the viewer"
                                                  : "f3d");
            continue;
        }
        const double vs = median(viewerSeconds), fs = median(f3dSeconds);
        const double vm = median(viewerMiB), fm = median(f3dMiB);
        worstTime = std::max(worstTime, vs / fs);
        worstMemory = std::max(worstMemory, vm / fm);
        std::printf("%-52s %9.3f %9.3f %6.2f   %9.1f %9.1f %6.2f\n", file, vs, fs, vs / fs, vm, fm,
                    vm / fm);
    }
    std::printf(
        "\nWorst ratio over the files both open: time %.2f, memory %.2f (goal: at or "
        "under 1.0).\n",
        worstTime, worstMemory);
    std::filesystem::remove_all(folder);
    return 0;
}
