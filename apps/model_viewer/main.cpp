// SPDX-License-Identifier: MIT
/*
 * main.cpp: the model viewer's start-up: options, the model, the window and
 * its GL context, the camera record; then either the interactive window or
 * one picture written as PNG.
 *
 *   model_viewer [--size WxH] [--up AXIS] [--view "LINE"] [--camera N]
 *                [--animation N] [--time T]
 *                [--point-size N] [--background COLOUR] [--full-screen]
 *                [--no-reload] [--print-view] [--snapshot OUT.png] [-v]
 *                [--help] FILE...
 *   model_viewer --thumbnail SIZE IN OUT.png
 *
 * The defaults of the settings come from the configuration file
 * (settings.h); the command line wins over it.
 *
 * Relies on GLFW 3 (window, context, input), libepoxy (GL entry points),
 * assimp (through model.cpp), libpng (through png_file.cpp) and the installed
 * camera library. Every failure is one line on standard error that names
 * the file concerned, and exit status 1; a wrong command line (an empty
 * --snapshot path among them) gives the usage and status 2.
 */
#include <epoxy/gl.h>

#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "atomic_file.h"
#include "camera/camera.h"
#include "commands.h"
#include "file_views.h"
#include "help.h"
#include "session.h"
#include "settings.h"

namespace {

struct Options {
    std::vector<std::string> modelPaths;
    std::string snapshotPath;
    std::string viewLine;
    bool hasView = false;
    bool printView = false;
    bool verbose = false;
    bool help = false;
    bool thumbnail = false;
    UpAxis up;          /* axis -1: the file's own */
    int camera = -1;    /* the file's camera to start from; -1 for the start view */
    double clip = -1.0; /* --animation, -1 for none given */
    double clipTime = 0.0;
    Settings settings;
};

void usage() {
    std::fputs(kUsageLine, stderr);
    std::fputs("(model_viewer --help lists the options and keys)\n", stderr);
}

/* "+x", "-y", "z" and the like. */
bool parseUp(const char* text, UpAxis* up) {
    int sign = 1;
    if (*text == '+' || *text == '-') {
        sign = *text == '-' ? -1 : 1;
        ++text;
    }
    if (text[0] < 'x' || text[0] > 'z' || text[1] != '\0') {
        return false;
    }
    up->axis = text[0] - 'x';
    up->sign = sign;
    return true;
}

/* False (after saying why) when the command line is not one we take. */
bool parseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--snapshot") == 0 && hasValue) {
            options->snapshotPath = argv[++i];
            if (options->snapshotPath.empty()) {
                std::fprintf(stderr, "model_viewer: --snapshot: the path is empty\n");
                return false;
            }
        } else if ((std::strcmp(arg, "--size") == 0 || std::strcmp(arg, "--point-size") == 0 ||
                    std::strcmp(arg, "--background") == 0) &&
                   hasValue) {
            std::string reason;
            if (!applySetting(arg + 2, argv[++i], &options->settings, &reason)) {
                std::fprintf(stderr, "model_viewer: %s %s: %s\n", arg, argv[i], reason.c_str());
                return false;
            }
        } else if (std::strcmp(arg, "--thumbnail") == 0 && i + 3 < argc) {
            /* As a file manager's thumbnailer calls it: a square picture of
             * the start view. */
            const std::string size = std::string(argv[i + 1]) + "x" + argv[i + 1];
            std::string reason;
            if (!applySetting("size", size, &options->settings, &reason)) {
                std::fprintf(stderr, "model_viewer: --thumbnail %s: not a size of 1 to %d\n",
                             argv[i + 1], kLargestSide);
                return false;
            }
            options->modelPaths.push_back(argv[i + 2]);
            options->snapshotPath = argv[i + 3];
            options->thumbnail = true;
            i += 3;
            if (options->snapshotPath.empty()) {
                std::fprintf(stderr, "model_viewer: --thumbnail: the path is empty\n");
                return false;
            }
        } else if ((std::strcmp(arg, "--animation") == 0 || std::strcmp(arg, "--time") == 0) &&
                   hasValue) {
            char* end = nullptr;
            const double value = std::strtod(argv[++i], &end);
            const bool isClip = arg[2] == 'a';
            if (end == argv[i] || *end != '\0' || !std::isfinite(value) || value < 0.0 ||
                (isClip && (value != std::floor(value) || value > 1e6))) {
                std::fprintf(stderr, "model_viewer: %s %s: not %s\n", arg, argv[i],
                             isClip ? "an animation number (0 on)" : "a time of 0 s or more");
                return false;
            }
            (isClip ? options->clip : options->clipTime) = value;
        } else if (std::strcmp(arg, "--full-screen") == 0) {
            options->settings.fullScreen = true;
        } else if (std::strcmp(arg, "--no-reload") == 0) {
            options->settings.reload = false;
        } else if (std::strcmp(arg, "--camera") == 0 && hasValue) {
            char* end = nullptr;
            const long camera = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || camera < 0 || camera > 1000000) {
                std::fprintf(stderr, "model_viewer: --camera %s: not a camera number (0 on)\n",
                             argv[i]);
                return false;
            }
            options->camera = int(camera);
        } else if (std::strcmp(arg, "--view") == 0 && hasValue) {
            options->viewLine = argv[++i];
            options->hasView = true;
        } else if (std::strcmp(arg, "--print-view") == 0) {
            options->printView = true;
        } else if (std::strcmp(arg, "--up") == 0 && hasValue) {
            if (!parseUp(argv[++i], &options->up)) {
                std::fprintf(stderr, "model_viewer: --up %s: not one of +x -x +y -y +z -z\n",
                             argv[i]);
                return false;
            }
        } else if (std::strcmp(arg, "-v") == 0) {
            options->verbose = true;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            options->help = true;
            return true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "model_viewer: %s: unknown option or missing value\n", arg);
            return false;
        } else {
            options->modelPaths.push_back(arg);
        }
    }
    if (options->modelPaths.empty()) {
        std::fprintf(stderr, "model_viewer: no model file named\n");
        return false;
    }
    if (options->thumbnail && options->modelPaths.size() != 1) {
        std::fprintf(stderr, "model_viewer: --thumbnail SIZE IN OUT takes no other file\n");
        return false;
    }
    return true;
}

std::string glfwReason() {
    const char* description = nullptr;
    glfwGetError(&description);
    return description != nullptr ? description : "no reason given";
}

/* A 3.3 core context in a window without multisampling of its own: the
 * window's resting frames are multisampled off screen, and its moving ones
 * are not (interactive.cpp). Hidden: it opens while the model is read, and
 * is shown once there is a model to show. */
GLFWwindow* openWindow(const Options& options, const std::string& title) {
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, 0);
    const Settings& settings = options.settings;
    return glfwCreateWindow(settings.width, settings.height, title.c_str(), nullptr, nullptr);
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int writeSnapshot(const Session& session, const Options& options) {
    std::string error;
    if (!writePicture(session, options.settings.width, options.settings.height,
                      options.snapshotPath, &error)) {
        std::fprintf(stderr, "%s: %s\n", options.snapshotPath.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

void printView(void* canvas) {
    CamView view;
    camGetView(canvas, &view);
    char line[CAM_VIEW_TEXT_SIZE];
    if (camFormatView(&view, line, sizeof line) == 1) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
}

/* Everything after the model is read; session.window is open, hidden. */
int runWithWindow(Session& session, const Options& options) {
    glfwMakeContextCurrent(session.window);
    if (options.snapshotPath.empty()) {
        glfwShowWindow(session.window);
    }
    void* canvas = session.window;
    if (camCreate(canvas) != 1) {
        std::fprintf(stderr, "model_viewer: out of memory for the camera\n");
        return 1;
    }
    if (options.snapshotPath.empty()) {
        int width = 0, height = 0;
        glfwGetFramebufferSize(session.window, &width, &height);
        camSetViewport(canvas, width, height);
    } else {
        camSetViewport(canvas, options.settings.width, options.settings.height);
    }
    int status = 0;
    std::string error;
    Renderer renderer;
    Overlay overlay;
    session.renderer = &renderer;
    session.overlay = &overlay;
    /* A picture without a window picks nothing. */
    if (!renderer.initReleasing(session.model, session.frame, options.snapshotPath.empty(),
                                &error) ||
        !overlay.init(&error)) {
        std::fprintf(stderr, "%s: %s\n", session.modelPath.c_str(), error.c_str());
        status = 1;
    }
    renderer.setBackground(options.settings.background);
    renderer.setPointSize(options.settings.pointSize);
    showModel(session);
    if (status == 0 && options.camera >= 0) {
        int width = options.settings.width, height = options.settings.height;
        if (options.snapshotPath.empty()) {
            glfwGetFramebufferSize(session.window, &width, &height);
        }
        CamView view;
        const std::size_t count = session.model.cameras.size();
        if (std::size_t(options.camera) >= count) {
            std::fprintf(stderr, "%s: --camera %d: the file has %zu usable camera%s\n",
                         session.modelPath.c_str(), options.camera, count, count == 1 ? "" : "s");
            status = 1;
        } else if (!fileCameraView(session.model, std::size_t(options.camera), width, height,
                                   &view) ||
                   camSetView(canvas, &view) != 1) {
            std::fprintf(stderr, "%s: --camera %d: its numbers make no view\n",
                         session.modelPath.c_str(), options.camera);
            status = 1;
        } else {
            session.cameraIndex = options.camera;
        }
    }
    if (status == 0 && (options.clip >= 0.0 || options.clipTime > 0.0)) {
        const std::size_t clip = options.clip >= 0.0 ? std::size_t(options.clip) : 0;
        const std::size_t count =
            session.model.animation != nullptr ? session.model.animation->count() : 0;
        if (clip >= count) {
            std::fprintf(stderr, "%s: --animation %zu: the file has %zu animation%s\n",
                         session.modelPath.c_str(), clip, count, count == 1 ? "" : "s");
            status = 1;
        } else {
            poseModel(session, clip, options.clipTime);
        }
    }
    if (status == 0 && options.hasView) {
        CamView view;
        float floatView[16], floatProjection[16];
        if (camParseView(options.viewLine.c_str(), &view) != 1 || camSetView(canvas, &view) != 1) {
            std::fprintf(stderr, "model_viewer: --view: not a view line\n");
            status = 1;
        } else if (!frameMatrices(canvas, session.frame, floatView, floatProjection)) {
            std::fprintf(stderr, "model_viewer: --view: %s\n", kNoFloatView);
            status = 1;
        }
    }
    if (status == 0) {
        status = options.snapshotPath.empty() ? runInteractive(session)
                                              : writeSnapshot(session, options);
    }
    if (status == 0 && options.printView) {
        printView(canvas);
    }
    camDestroy(canvas);
    session.renderer = nullptr;
    session.overlay = nullptr;
    return status;
}

}  // namespace

bool drawView(const Session& session, int pixelWidth, int pixelHeight) {
    void* canvas = session.window;
    float view[16], projection[16];
    if (!frameMatrices(canvas, session.frame, view, projection)) {
        session.renderer->clear(pixelWidth, pixelHeight);
        return false;
    }
    char kind = 'p';
    camGetProjection(canvas, &kind);
    session.renderer->draw(view, projection, kind == 'o', pixelWidth, pixelHeight);
    if (session.showGrid) {
        session.overlay->drawGrid(view, projection);
    }
    if (session.showAxes) {
        float scale = 1.0f;
        glfwGetWindowContentScale(session.window, &scale, nullptr);
        session.overlay->drawAxes(view, pixelWidth, pixelHeight, scale);
    }
    return true;
}

int main(int argc, char** argv) {
    Options options;
    std::vector<std::string> configWarnings;
    readConfig(configPath(), &options.settings, &configWarnings);
    for (const std::string& warning : configWarnings) {
        std::fprintf(stderr, "%s\n", warning.c_str());
    }
    if (!parseOptions(argc, argv, &options)) {
        usage();
        return 2;
    }
    if (options.help) {
        std::printf("%s\n%s\n%s", kUsageLine, kOptionsText, kKeysText);
        return 0;
    }
    /* A picture that could never be written is refused before the model is
     * read; writePng checks again when it writes. */
    std::string target, reason;
    if (!options.snapshotPath.empty() && !writableTarget(options.snapshotPath, &target, &reason)) {
        std::fprintf(stderr, "%s: %s\n", options.snapshotPath.c_str(), reason.c_str());
        return 1;
    }
    Session session;
    session.files = options.modelPaths;
    session.upGiven = options.up;
    session.verbose = options.verbose;
    session.settings = options.settings;
    session.modelPath = session.files.front();
    session.modelName = baseName(session.modelPath);
    if (!options.snapshotPath.empty()) {
        /* A picture takes no typing, so Xlib's input method, which GLFW
         * opens, need not parse the locale's compose table: a third of
         * GLFW's start on X. The variable is the process's own, set before
         * any other thread runs; the viewer starts no other program. */
        setenv("XCOMPOSEFILE", "/dev/null", 1);
    }
    /* The display, the window and its GL context open while the model is
     * read: they take as long as reading a few million triangles. */
    std::string error;
    bool read = false;
    std::thread reading;
    try {
        reading = std::thread(
            [&] { read = readModel(session, session.modelPath, &session.model, &error); });
    } catch (const std::system_error&) {
        /* No thread to spare: the one after the other. */
        read = readModel(session, session.modelPath, &session.model, &error);
    }
    const bool display = glfwInit() == GLFW_TRUE;
    const std::string displayError = display ? "" : glfwReason();
    session.window = display ? openWindow(options, session.modelName) : nullptr;
    const std::string windowError = display && session.window == nullptr ? glfwReason() : "";
    if (reading.joinable()) {
        reading.join();
    }
    /* A file that cannot be read is the first thing to say. */
    int status = 1;
    if (!read) {
        std::fprintf(stderr, "%s\n", error.c_str());
    } else if (!display) {
        std::fprintf(stderr, "model_viewer: no display: %s\n", displayError.c_str());
    } else if (session.window == nullptr) {
        std::fprintf(stderr, "model_viewer: no OpenGL 3.3 core window: %s\n", windowError.c_str());
    } else {
        session.frame = frameOf(session.model.box);
        session.counts = session.model.counts();
        if (options.snapshotPath.empty()) {
            startModelWork(session);
        }
        status = runWithWindow(session, options);
    }
    /* After a failed read the display is left for the exit to close.
     * Closing it would unload Mesa's driver, which the window's context
     * loaded and nothing drew with, while blocks the driver keeps are still
     * held: a leak checker reports them as lost. Once the viewer has drawn,
     * the GL library stays loaded to the exit and nothing is reported. */
    if (display && read) {
        glfwTerminate();
    }
    return status;
}
