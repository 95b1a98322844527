// SPDX-License-Identifier: MIT
/*
 * interactive.cpp: the viewer's window: input to the camera library,
 * picking, bookmarks, the flights between views, the viewer's own keys and
 * what the window says.
 *
 * Every change of view goes through the camera library. The GLFW adapter
 * hands it the pointer, the wheel, the camera's keys and the framebuffer
 * size; the window's own callbacks, which the adapter calls first, keep
 * what is the viewer's: double-click picks, bookmarks, Esc, ending a flight
 * when the user takes over, and asking for a frame. The key callback is the
 * viewer's alone: it acts on the viewer's keys (some of which replace what
 * the library's key would do: Shift+D goes to the start view, Ctrl+O and
 * Ctrl+P keep the model's size) and hands the rest to the adapter. Flights
 * go through camInterpolateView and camSetView. Events are drained before
 * each frame, so a burst of pointer motion costs one frame, not one per
 * event; a frame allocates nothing, but for one of an animation playing,
 * whose pose and panel text are made anew.
 */
#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "bookmarks.h"
#include "camera/camera.h"
#include "camera/camera_glfw.h"
#include "commands.h"
#include "file_views.h"
#include "help.h"
#include "session.h"

namespace {

/* How long a flight to a bookmark or to a picked point takes. */
constexpr double kFlightSeconds = 0.4;
/* Two presses of the left button this close in time and space are a double
 * click (GLFW does not report them). */
constexpr double kDoubleClickSeconds = 0.5;
constexpr double kDoubleClickPixels = 4.0;
/* How long a message stays in the window. */
constexpr double kMessageSeconds = 5.0;
/* How often the model file is looked at for a change, and the step by
 * which [ and ] change the point size. */
constexpr double kWatchSeconds = 0.5;
constexpr float kPointSizeStep = 1.25f;

/* What a file's change on disk shows in: its size, time and inode. */
struct FileStamp {
    bool exists = false;
    long long size = 0, seconds = 0, nanoseconds = 0, inode = 0;
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && size == o.size && seconds == o.seconds &&
               nanoseconds == o.nanoseconds && inode == o.inode;
    }
};

FileStamp stampOf(const std::string& path) {
    FileStamp stamp;
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        stamp = {true, (long long)info.st_size, (long long)info.st_mtim.tv_sec,
                 (long long)info.st_mtim.tv_nsec, (long long)info.st_ino};
    }
    return stamp;
}
/* The view is at rest once this long has passed since it last changed
 * with no button held and no flight under way: then the frame is drawn
 * multisampled and in full. */
constexpr double kSettleSeconds = 0.15;
/* A moving frame may take this long; where a resting frame took longer,
 * moving frames draw the coarse mesh (when the model has one). */
constexpr double kMovingFrameSeconds = 1.0 / 30.0;

struct Flight {
    bool active = false;
    double start = 0.0;
    CamView from{};
    CamView to{};
};

struct Interaction {
    Session* session = nullptr;
    Bookmarks bookmarks;
    std::string bookmarkFile;
    Flight flight;
    int buttonsDown = 0;                 /* bit per GLFW mouse button */
    double cursorX = 0.0, cursorY = 0.0; /* window coordinates of the last motion event */
    bool cursorKnown = false;
    double lastClickTime = -1.0;
    double lastClickX = 0.0, lastClickY = 0.0;
    char titleProjection = 0;
    bool dirty = true;
    double lastChange = -1.0; /* glfwGetTime() of the last change of view */
    bool restingShown = false;
    double restingFrameSeconds = 0.0; /* what the last resting frame took */
    /* The multisampled target of resting frames, of the window's size. */
    std::unique_ptr<OffscreenTarget> restTarget;
    /* The text panel: the keys (H), the model's figures (N), a message. */
    bool showKeys = false;
    bool showFigures = false;
    /* The panel's text is built again only when what it shows changes, or
     * its size, so that a frame allocates nothing. */
    bool panelChanged = true;
    float panelScale = 0.0f;
    std::string message;
    double messageUntil = 0.0;
    bool bookmarkPlaceSaid = false;
    /* The model file as last seen, for the reload when it changes. */
    FileStamp shown;
    FileStamp pending; /* a change seen once, read when seen again alike */
    double nextWatch = 0.0;
    /* The window's place and size before it went full screen. */
    int windowed[4] = {0, 0, 0, 0};
};

Interaction& of(GLFWwindow* window) {
    return *static_cast<Interaction*>(glfwGetWindowUserPointer(window));
}

/* Where the pointer was at the event being handled, in the canvas's
 * framebuffer pixels: the position of the last motion event. Asking the
 * display (glfwGetCursorPos) would give where the pointer is now, which,
 * when the events queue up behind a slow frame, is where a click ended
 * rather than where it was. */
void pointer(const Interaction& in, int* x, int* y) {
    double px = in.cursorX, py = in.cursorY;
    if (!in.cursorKnown) {
        glfwGetCursorPos(in.session->window, &px, &py);
    }
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    glfwGetWindowSize(in.session->window, &width, &height);
    glfwGetFramebufferSize(in.session->window, &pixelWidth, &pixelHeight);
    *x = int(std::floor(width > 0 ? px * pixelWidth / width : px));
    *y = int(std::floor(height > 0 ? py * pixelHeight / height : py));
}

void updateTitle(Interaction& in, bool force = false) {
    char projection = 'p';
    camGetProjection(in.session->window, &projection);
    if (projection == in.titleProjection && !force) {
        return;
    }
    in.titleProjection = projection;
    const std::string title = in.session->modelName + " - " +
                              std::to_string(in.session->counts.triangles) + " triangles - " +
                              (projection == 'o' ? "orthographic" : "perspective");
    glfwSetWindowTitle(in.session->window, title.c_str());
}

void changed(Interaction& in) {
    in.dirty = true;
    in.lastChange = glfwGetTime();
}

bool moving(const Interaction& in) {
    return in.buttonsDown != 0 || in.flight.active ||
           glfwGetTime() - in.lastChange < kSettleSeconds;
}

void startFlight(Interaction& in, const CamView& to) {
    camGetView(in.session->window, &in.flight.from);
    in.flight.to = to;
    in.flight.start = glfwGetTime();
    in.flight.active = true;
    in.dirty = true;
}

/* One step of the flight in progress, by the frame clock; the last step
 * lands on the target view exactly. */
void advanceFlight(Interaction& in) {
    const double t = std::fmin(1.0, (glfwGetTime() - in.flight.start) / kFlightSeconds);
    const double eased = t * t * (3.0 - 2.0 * t);
    CamView view;
    if (t >= 1.0) {
        camSetView(in.session->window, &in.flight.to);
        in.flight.active = false;
    } else if (camInterpolateView(&in.flight.from, &in.flight.to, eased, &view) == 1) {
        camSetView(in.session->window, &view);
    } else {
        in.flight.active = false;
    }
    changed(in);
}

/* The view that makes the picked point the centre of rotation: the camera
 * moves sideways, keeping its direction, distance along the line of sight
 * and window, until the point lies on the line of sight. The eye keeps its
 * depth, so nothing the near and far planes showed is cut off. */
CamView centredOn(const CamView& view, const double point[3]) {
    double dir[3], toPoint[3];
    double length2 = 0.0, along = 0.0;
    for (int r = 0; r < 3; ++r) {
        dir[r] = view.center[r] - view.eye[r];
        length2 += dir[r] * dir[r];
    }
    const double length = std::sqrt(length2);
    for (int r = 0; r < 3; ++r) {
        dir[r] /= length;
        toPoint[r] = point[r] - view.eye[r];
        along += toPoint[r] * dir[r];
    }
    CamView target = view;
    for (int r = 0; r < 3; ++r) {
        target.eye[r] = view.eye[r] + (toPoint[r] - along * dir[r]);
        target.center[r] = point[r];
    }
    return target;
}

/* Picks what the pixel shows: the nearest surface along its ray between
 * the near and far planes (what lies outside them is not drawn). */
void pick(Interaction& in, int x, int y) {
    double origin[3], direction[3];
    camGetRay(in.session->window, x, y, origin, direction);
    CamView view;
    camGetView(in.session->window, &view);
    double forward[3], length2 = 0.0, cosine = 0.0;
    for (int r = 0; r < 3; ++r) {
        forward[r] = view.center[r] - view.eye[r];
        length2 += forward[r] * forward[r];
    }
    for (int r = 0; r < 3; ++r) {
        cosine += direction[r] * forward[r] / std::sqrt(length2);
    }
    /* The perspective ray starts at the eye, the orthographic one on the
     * near plane. */
    const bool perspective = view.projection == 'p';
    const double nearAlong = perspective ? view.zNear / cosine : 0.0;
    const double farAlong = (perspective ? view.zFar : view.zFar - view.zNear) / cosine;
    double start[3];
    for (int r = 0; r < 3; ++r) {
        start[r] = origin[r] + nearAlong * direction[r];
    }
    RayHit hit;
    if (in.session->bvhBuilt.valid()) {
        in.session->bvhBuilt.wait();
    }
    if (!(cosine > 0.0) ||
        !in.session->bvh.nearestHit(start, direction, &hit, farAlong - nearAlong)) {
        return;
    }
    const CamView target = centredOn(view, hit.point);
    /* camSetView is the judge of what a usable view is: a target it would
     * refuse (the point on the eye, say) is not flown to. */
    CamView check;
    if (camInterpolateView(&view, &target, 1.0, &check) == 1) {
        startFlight(in, target);
    }
}

/* Shows a message in the window for a while; with `alsoOnStderr`, the
 * same line goes to standard error. */
void say(Interaction& in, const std::string& message, bool alsoOnStderr = false) {
    in.message = message;
    in.messageUntil = glfwGetTime() + kMessageSeconds;
    in.panelChanged = true;
    if (alsoOnStderr) {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    in.dirty = true;
}

void readBookmarksOfModel(Interaction& in) {
    in.bookmarkFile = bookmarkPath(in.session->modelPath);
    in.bookmarkPlaceSaid = false;
    std::vector<std::string> messages;
    in.bookmarks = readBookmarks(in.bookmarkFile, &messages);
    for (const std::string& message : messages) {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

/* Stores the view as a bookmark. The file is the store: what other
 * viewers stored meanwhile comes back with it, and a bookmark the file would
 * not take still serves this session. The window says where the file is on
 * the first store, and what went wrong when one fails (standard error gets
 * the same line, once). */
void storeCurrentView(Interaction& in, int slot) {
    CamView view;
    camGetView(in.session->window, &view);
    std::string error;
    if (!makeBookmarkFolder(in.bookmarkFile, &error) ||
        !storeBookmark(in.bookmarkFile, slot, view, &in.bookmarks, &error)) {
        in.bookmarks.views[slot] = view;
        in.bookmarks.present[slot] = true;
        say(in, error, true);
        return;
    }
    const std::string stored = "bookmark " + std::to_string(slot + 1) + " stored";
    say(in, in.bookmarkPlaceSaid ? stored : stored + " in " + in.bookmarkFile);
    in.bookmarkPlaceSaid = true;
}

void writePictureOfWindow(Interaction& in) {
    int pixelWidth = 0, pixelHeight = 0;
    glfwGetFramebufferSize(in.session->window, &pixelWidth, &pixelHeight);
    const std::string name = nextPictureName(*in.session);
    std::string error;
    if (writePicture(*in.session, pixelWidth, pixelHeight, name, &error)) {
        say(in, "picture written to " + name);
    } else {
        say(in, name + ": " + error, true);
    }
}

/* Opens file `index` of the command line's (or dropped) files in place of
 * the one shown; a file that cannot be shown is named in the window and on
 * standard error, and the model shown stays. */
void showFile(Interaction& in, std::size_t index) {
    in.flight.active = false;
    std::string error;
    if (!openFile(*in.session, index, &error)) {
        say(in, error, true);
        return;
    }
    readBookmarksOfModel(in);
    in.shown = in.pending = stampOf(in.session->modelPath);
    in.session->cameraIndex = -1;
    in.session->playing = false;
    in.session->clip = 0;
    in.session->clipTime = 0.0;
    updateTitle(in, true);
    say(in, in.session->modelName);
}

/* Opens the model file again when it has changed on disk since it was
 * shown, keeping the view. A file that is being written is left until it
 * holds still for one look; one that cannot be read keeps the model shown,
 * with the reason said once. */
void reloadWhenChanged(Interaction& in) {
    const double now = glfwGetTime();
    if (!in.session->settings.reload || now < in.nextWatch) {
        return;
    }
    in.nextWatch = now + kWatchSeconds;
    const FileStamp seen = stampOf(in.session->modelPath);
    if (seen == in.shown || !seen.exists) {
        return;
    }
    if (!(seen == in.pending)) {
        in.pending = seen; /* still being written, perhaps: look again */
        return;
    }
    in.shown = seen;
    CamView view;
    camGetView(in.session->window, &view);
    const int camera = in.session->cameraIndex;
    std::string error;
    if (!openFile(*in.session, in.session->fileIndex, &error)) {
        say(in, error, true);
        return;
    }
    camSetView(in.session->window, &view);
    in.session->cameraIndex = camera;
    /* The animation goes on where it was, if the file still has it. */
    Session& session = *in.session;
    if (session.model.animation != nullptr && session.clip < session.model.animation->count()) {
        poseModel(session, session.clip, session.clipTime);
    } else {
        session.playing = false;
        session.clip = 0;
        session.clipTime = 0.0;
    }
    updateTitle(in, true);
    say(in, in.session->modelName + " read again");
}

/* Full screen on the window's monitor, or back to the window as it was. */
void toggleFullScreen(Interaction& in) {
    GLFWwindow* window = in.session->window;
    if (glfwGetWindowMonitor(window) != nullptr) {
        glfwSetWindowMonitor(window, nullptr, in.windowed[0], in.windowed[1], in.windowed[2],
                             in.windowed[3], GLFW_DONT_CARE);
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr) {
        say(in, "full screen: no monitor to fill");
        return;
    }
    glfwGetWindowPos(window, &in.windowed[0], &in.windowed[1]);
    glfwGetWindowSize(window, &in.windowed[2], &in.windowed[3]);
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

/* The file's next camera, after the last of them the start view. */
void nextCamera(Interaction& in) {
    Session& session = *in.session;
    const int count = int(session.model.cameras.size());
    if (count == 0) {
        say(in, "the file has no camera");
        return;
    }
    in.flight.active = false;
    int width = 0, height = 0;
    glfwGetFramebufferSize(session.window, &width, &height);
    for (int next = session.cameraIndex + 1; next < count; ++next) {
        CamView view;
        if (fileCameraView(session.model, std::size_t(next), width, height, &view) &&
            camSetView(session.window, &view) == 1) {
            session.cameraIndex = next;
            say(in, "camera " + std::to_string(next) + " of the file");
            return;
        }
    }
    /* The start view is seen in perspective, whatever the last camera's
     * projection was. */
    session.cameraIndex = -1;
    camSwitchProjection(session.window, 'p');
    startView(session);
    say(in, "start view");
}

/* The animation's state for the panel: which, of how many, and when. */
void sayClip(Interaction& in) {
    const Session& session = *in.session;
    const Animation& animation = *session.model.animation;
    const std::string& name = animation.name(session.clip);
    char text[160];
    std::snprintf(text, sizeof text, "animation %zu of %zu%s%s%s: %.2f / %.2f s%s",
                  session.clip + 1, animation.count(), name.empty() ? "" : " \"",
                  name.substr(0, 60).c_str(), name.empty() ? "" : "\"", session.clipTime,
                  animation.duration(session.clip), session.playing ? "" : " (paused)");
    say(in, text);
}

/* Space: plays the animation from where it is, round and round, or holds
 * it. K: the next animation, from its start. */
void playOrPause(Interaction& in, bool nextClip) {
    Session& session = *in.session;
    if (session.model.animation == nullptr) {
        say(in, "the file has no animation");
        return;
    }
    if (nextClip) {
        poseModel(session, (session.clip + 1) % session.model.animation->count(), 0.0);
    } else {
        session.playing = !session.playing;
    }
    session.playedFrom = glfwGetTime() - session.clipTime;
    sayClip(in);
}

/* One step of the animation playing, by the frame clock; past its end it
 * starts again. The panel shows the time, so a frame of a playing
 * animation builds its text again. */
void advanceClip(Interaction& in) {
    Session& session = *in.session;
    const double duration = session.model.animation->duration(session.clip);
    double t = glfwGetTime() - session.playedFrom;
    if (t > duration) {
        t = duration > 0.0 ? std::fmod(t, duration) : 0.0;
        session.playedFrom = glfwGetTime() - t;
    }
    poseModel(session, session.clip, t);
    sayClip(in);
}

void scalePoints(Interaction& in, float factor) {
    Renderer& renderer = *in.session->renderer;
    const float size =
        std::fmin(kLargestPointSize, std::fmax(kSmallestPointSize, renderer.pointSize() * factor));
    renderer.setPointSize(size);
    char text[48];
    std::snprintf(text, sizeof text, "points %.3g pixels across", double(size));
    say(in, text);
}

/* The next file of the list (forward) or the one before, round the end. */
void stepFile(Interaction& in, bool forward) {
    const std::size_t count = in.session->files.size();
    const std::size_t index = in.session->fileIndex;
    if (count > 1) {
        showFile(in, forward ? (index + 1) % count : (index + count - 1) % count);
    }
}

/* The text's size on a canvas this many pixels high: the font's own on a
 * small window, up to twice that on a large one. */
float textScale(int pixelHeight) {
    return std::fmin(2.0f, std::fmax(1.0f, float(pixelHeight) / 600.0f));
}

/* What the text panel shows now; empty when nothing. */
std::string panelText(const Interaction& in) {
    std::string text;
    if (in.showFigures) {
        text += modelFigures(*in.session);
    }
    if (in.showKeys) {
        text += (text.empty() ? "" : "\n") + std::string(kKeysText);
    }
    if (!in.message.empty()) {
        text += (text.empty() ? "" : "\n") + in.message + "\n";
    }
    return text;
}

/* The viewer's own keys, pressed with exactly the modifiers `held`
 * (Shift, Ctrl). False when the key is not one of them. */
bool viewerKey(Interaction& in, int key, int held) {
    Session& session = *in.session;
    void* canvas = session.window;
    const bool plain = held == 0;
    if (plain && (key == GLFW_KEY_H || key == GLFW_KEY_F1)) {
        in.showKeys = !in.showKeys;
        in.panelChanged = true;
    } else if (plain && key == GLFW_KEY_N) {
        in.showFigures = !in.showFigures;
        in.panelChanged = true;
    } else if (plain && key == GLFW_KEY_E) {
        session.renderer->showEdges(!session.renderer->edgesShown());
    } else if (plain && key == GLFW_KEY_G) {
        session.showGrid = !session.showGrid;
    } else if (plain && key == GLFW_KEY_X) {
        session.showAxes = !session.showAxes;
    } else if (plain && key == GLFW_KEY_T) {
        int style = CAM_ORBIT_TURNTABLE;
        camGetOrbitStyle(canvas, &style);
        const bool turntable = style == CAM_ORBIT_TURNTABLE;
        camSetOrbitStyle(canvas, turntable ? CAM_ORBIT_TRACKBALL : CAM_ORBIT_TURNTABLE);
        say(in, turntable ? "orbit: trackball" : "orbit: turntable");
    } else if (plain && (key == GLFW_KEY_P || key == GLFW_KEY_F12)) {
        writePictureOfWindow(in);
    } else if (plain && (key == GLFW_KEY_PAGE_DOWN || key == GLFW_KEY_PAGE_UP)) {
        stepFile(in, key == GLFW_KEY_PAGE_DOWN);
    } else if (plain && key == GLFW_KEY_C) {
        nextCamera(in);
    } else if (plain && (key == GLFW_KEY_LEFT_BRACKET || key == GLFW_KEY_RIGHT_BRACKET)) {
        scalePoints(in, key == GLFW_KEY_RIGHT_BRACKET ? kPointSizeStep : 1.0f / kPointSizeStep);
    } else if (plain && key == GLFW_KEY_F11) {
        toggleFullScreen(in);
    } else if (plain && (key == GLFW_KEY_SPACE || key == GLFW_KEY_K)) {
        playOrPause(in, key == GLFW_KEY_K);
    } else if (held == GLFW_MOD_SHIFT && key == GLFW_KEY_D) {
        in.flight.active = false;
        session.cameraIndex = -1;
        startView(session);
    } else if (held == GLFW_MOD_CONTROL && (key == GLFW_KEY_O || key == GLFW_KEY_P)) {
        in.flight.active = false;
        camSwitchProjection(canvas, key == GLFW_KEY_O ? 'o' : 'p');
    } else {
        return false;
    }
    in.dirty = true;
    return true;
}

/* The window's own callbacks. The adapter calls each before it hands the
 * event to the camera, and the frame asked for here is drawn after both. */
void onMouseButton(GLFWwindow* window, int button, int action, int) {
    Interaction& in = of(window);
    changed(in);
    if (action == GLFW_RELEASE) {
        in.buttonsDown &= ~(1 << button);
        /* The gesture is over: the view rests now, without waiting to
         * settle. */
        in.lastChange = glfwGetTime() - kSettleSeconds;
        return;
    }
    in.flight.active = false; /* a press takes over from a flight */
    in.buttonsDown |= 1 << button;
    if (button == GLFW_MOUSE_BUTTON_LEFT) {
        int x = 0, y = 0;
        pointer(in, &x, &y);
        const double now = glfwGetTime();
        const bool doubleClick =
            now - in.lastClickTime <= kDoubleClickSeconds &&
            std::hypot(x - in.lastClickX, y - in.lastClickY) <= kDoubleClickPixels;
        in.lastClickTime = doubleClick ? -1.0 : now;
        in.lastClickX = x;
        in.lastClickY = y;
        if (doubleClick) {
            pick(in, x, y);
        }
    }
}

void onCursor(GLFWwindow* window, double cursorX, double cursorY) {
    Interaction& in = of(window);
    in.cursorX = cursorX;
    in.cursorY = cursorY;
    in.cursorKnown = true;
    if (in.buttonsDown != 0) {
        changed(in);
    }
}

void onScroll(GLFWwindow* window, double, double) {
    Interaction& in = of(window);
    in.flight.active = false;
    changed(in);
}

void onKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
    Interaction& in = of(window);
    const int held = mods & (GLFW_MOD_SHIFT | GLFW_MOD_CONTROL);
    if (action == GLFW_PRESS && viewerKey(in, key, held)) {
        return;
    }
    camGlfwKeyCallback(window, key, scancode, action, mods);
    if (action == GLFW_RELEASE) {
        return;
    }
    if (key == GLFW_KEY_ESCAPE && held == 0) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
        return;
    }
    if (key >= GLFW_KEY_1 && key <= GLFW_KEY_9 && action == GLFW_PRESS) {
        const int slot = key - GLFW_KEY_1;
        if (held == GLFW_MOD_CONTROL) {
            storeCurrentView(in, slot);
        } else if (held == 0 && in.bookmarks.present[slot]) {
            startFlight(in, in.bookmarks.views[slot]);
        }
        return;
    }
    if (camGlfwKeyCode(key, mods) != 0) {
        in.flight.active = false;
        changed(in);
    }
}

void onCharacter(GLFWwindow* window, unsigned int codepoint) {
    Interaction& in = of(window);
    if (codepoint == '+' || codepoint == '-') {
        in.flight.active = false;
        changed(in);
    }
}

void onWindowSize(GLFWwindow* window, int, int) {
    of(window).dirty = true;
}

void onRefresh(GLFWwindow* window) {
    of(window).dirty = true;
}

/* Files dropped on the window join the list; the first of them opens. */
void onDrop(GLFWwindow* window, int count, const char** paths) {
    Interaction& in = of(window);
    if (count < 1) {
        return;
    }
    const std::size_t first = in.session->files.size();
    in.session->files.insert(in.session->files.end(), paths, paths + count);
    showFile(in, first);
}

/* One frame on the screen. A resting frame is drawn multisampled off
 * screen and copied in, as pictures are; a moving one straight into the
 * window, without multisampling, and coarse where a whole frame costs more
 * than the pointer's pace allows. The frame is finished before the next
 * events are read, so no frame waits behind another and the view stops
 * when the hand does. */
void drawFrame(Interaction& in, bool resting) {
    Session& session = *in.session;
    const double start = glfwGetTime();
    updateTitle(in);
    int pixelWidth = 0, pixelHeight = 0;
    glfwGetFramebufferSize(session.window, &pixelWidth, &pixelHeight);
    if (resting && (!in.restTarget || in.restTarget->width() != pixelWidth ||
                    in.restTarget->height() != pixelHeight)) {
        std::string error;
        in.restTarget = std::make_unique<OffscreenTarget>();
        if (!in.restTarget->create(pixelWidth, pixelHeight, &error)) {
            in.restTarget.reset(); /* drawn without multisampling, then */
        }
    }
    const bool sampled = resting && in.restTarget;
    if (sampled) {
        in.restTarget->bind();
    }
    session.renderer->drawCoarse(!resting && in.restingFrameSeconds > kMovingFrameSeconds);
    drawView(session, pixelWidth, pixelHeight);
    session.renderer->drawCoarse(false);
    if (sampled) {
        in.restTarget->show();
    }
    const float scale = textScale(pixelHeight);
    if (in.panelChanged || scale != in.panelScale) {
        session.overlay->setText(panelText(in), scale);
        in.panelChanged = false;
        in.panelScale = scale;
    }
    session.overlay->drawText(pixelWidth, pixelHeight);
    glfwSwapBuffers(session.window);
    glFinish();
    if (resting) {
        in.restingFrameSeconds = glfwGetTime() - start;
    }
}

}  // namespace

int runInteractive(Session& session) {
    Interaction in;
    in.session = &session;
    readBookmarksOfModel(in);
    GLFWwindow* window = session.window;
    glfwSetWindowUserPointer(window, &in);
    glfwSetMouseButtonCallback(window, onMouseButton);
    glfwSetCursorPosCallback(window, onCursor);
    glfwSetScrollCallback(window, onScroll);
    glfwSetCharCallback(window, onCharacter);
    glfwSetWindowSizeCallback(window, onWindowSize);
    glfwSetWindowRefreshCallback(window, onRefresh);
    glfwSetDropCallback(window, onDrop);
    camGlfwInit(window, window, 1);
    /* In place of the adapter's: onKey hands it the keys that are not the
     * viewer's own. */
    glfwSetKeyCallback(window, onKey);
    glfwSwapInterval(1);
    updateTitle(in);
    in.shown = in.pending = stampOf(session.modelPath);
    if (session.settings.fullScreen) {
        toggleFullScreen(in);
    }
    while (!glfwWindowShouldClose(window)) {
        if (in.flight.active || session.playing) {
            glfwPollEvents();
            if (in.flight.active) {
                advanceFlight(in);
            }
        } else if (!in.dirty) {
            /* Idle: wake for the message to go, to look at the file, and
             * for the resting frame once the view settles where a moving
             * one is shown. */
            double wake = in.message.empty() ? -1.0 : in.messageUntil;
            if (session.settings.reload) {
                wake = wake < 0.0 ? in.nextWatch : std::fmin(wake, in.nextWatch);
            }
            if (!in.restingShown) {
                const double rest = in.lastChange + kSettleSeconds;
                wake = wake < 0.0 ? rest : std::fmin(wake, rest);
            }
            if (wake < 0.0) {
                glfwWaitEvents();
            } else {
                glfwWaitEventsTimeout(std::fmax(0.0, wake - glfwGetTime()));
            }
        } else {
            glfwPollEvents();
        }
        reloadWhenChanged(in);
        if (session.playing && session.model.animation != nullptr) {
            advanceClip(in);
        }
        if (!in.message.empty() && glfwGetTime() >= in.messageUntil) {
            in.message.clear();
            in.panelChanged = true;
            in.dirty = true;
        }
        if (session.coarseBuilt.valid() &&
            session.coarseBuilt.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            session.renderer->setCoarseTriangles(session.coarseBuilt.get());
        }
        const bool resting = !moving(in);
        if (in.dirty || (resting && !in.restingShown)) {
            in.dirty = false;
            drawFrame(in, resting);
            in.restingShown = resting;
        }
    }
    camGlfwShutdown(window);
    glfwSetWindowUserPointer(window, nullptr);
    return 0;
}
