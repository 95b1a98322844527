// SPDX-License-Identifier: MIT
/*
 * imgui_glfw.cpp: a Dear ImGui panel over the camera's view in one GLFW
 * window. The panel shows and edits the view: the field of view, damping,
 * the orbit style, the bindings' preset (the hands of three.js, Blender,
 * Maya, CAD programs or VTK), and the view's line of text (Enter sets a
 * line typed or pasted there). Input meant for the panel stays off the camera: the GLFW
 * adapter asks the panel before each press, wheel turn and key.
 *
 * Whatever the panel shows that changes is written on standard output, a
 * line each ("view camview1 ...", "damping 0.25", "editing 1", "button
 * down" for the left button as the panel sees it), so that a script can
 * follow the program. Relies on Dear ImGui 1.86 with its GLFW
 * and OpenGL 3 backends, libepoxy, the camera library and its GLFW adapter.
 */
#include "lit_box.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>
#include <imgui_internal.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "camera/camera.h"
#include "camera/camera_glfw.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr const char* kTitle = "imgui_glfw";

/* Whether a window of ImGui (as drawn in the last frame) lies at a point
 * of the window. */
bool overInterface(ImVec2 point) {
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (window->WasActive && !window->Hidden && window->OuterRectClipped.Contains(point)) {
            return true;
        }
    }
    return false;
}

/* The pointer at the event being handled, in window coordinates, and the
 * buttons held since a press on ImGui's windows: the program's callbacks,
 * which the adapter calls before it asks. */
struct Pointer {
    ImVec2 at{-1.0f, -1.0f};
    bool heldOnInterface[GLFW_MOUSE_BUTTON_LAST + 1] = {};
};
Pointer pointer;

void rememberPointer(GLFWwindow*, double x, double y) {
    pointer.at = ImVec2(static_cast<float>(x), static_cast<float>(y));
}

void rememberButtons(GLFWwindow*, int button, int action, int) {
    if (button >= 0 && button <= GLFW_MOUSE_BUTTON_LAST) {
        pointer.heldOnInterface[button] = action == GLFW_PRESS && overInterface(pointer.at);
    }
}

/* ImGui's WantCaptureMouse is decided when a frame begins, from where the
 * pointer was then: a press or a wheel turn in the same batch of events as
 * the motion that brought the pointer onto a window of ImGui or off it, or
 * as the release of a click on one, would be judged by what went before.
 * The windows' rectangles at the event's position, and the buttons held
 * since a press on one, judge it by where and when it happens. */
int interfaceWantsPointer(void*) {
    for (bool held : pointer.heldOnInterface) {
        if (held) {
            return 1;
        }
    }
    return overInterface(pointer.at);
}

int interfaceWantsKeyboard(void*) {
    return ImGui::GetIO().WantCaptureKeyboard;
}

std::string viewLine(void* canvas) {
    CamView view;
    camGetView(canvas, &view);
    char line[CAM_VIEW_TEXT_SIZE];
    return camFormatView(&view, line, sizeof line) ? line : "";
}

/* What the panel shows, and the lines last written of it. */
struct Shown {
    std::string view, fieldOfView, damping, style, preset, editing, field, button;
    int bindings = CAM_BINDINGS_CLASSIC;
    /* The slider's own angle while it is held: read back from the camera
     * it may differ in the last digits (the angle is measured off-centre),
     * which a held slider would set again every frame. */
    float degrees = 0.0f;
    bool fieldOfViewHeld = false;
};

/* Writes "name value" when the value differs from the one written last. */
void report(const char* name, std::string& last, const std::string& now) {
    if (now != last) {
        last = now;
        std::printf("%s %s\n", name, now.c_str());
        std::fflush(stdout);
    }
}

std::string number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

/* The panel for the window's camera, drawn in the current ImGui frame. */
void drawPanel(GLFWwindow* window, char (&field)[CAM_VIEW_TEXT_SIZE], Shown& shown) {
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(340, 0), ImGuiCond_FirstUseEver);
    ImGui::Begin("View");

    double fovy = 0.0;
    camGetFieldOfView(window, &fovy);
    if (!shown.fieldOfViewHeld) {
        shown.degrees = static_cast<float>(fovy);
    }
    if (ImGui::SliderFloat("field of view", &shown.degrees, 5.0f, 120.0f, "%.1f deg")) {
        camSetFieldOfView(window, shown.degrees);
    }
    shown.fieldOfViewHeld = ImGui::IsItemActive();

    double halfLife = 0.0;
    camGetDamping(window, &halfLife);
    float seconds = static_cast<float>(halfLife);
    if (ImGui::SliderFloat("damping", &seconds, 0.0f, 0.5f, "%.2f s")) {
        camSetDamping(window, seconds);
    }

    int style = CAM_ORBIT_TRACKBALL;
    camGetOrbitStyle(window, &style);
    if (ImGui::RadioButton("trackball", style == CAM_ORBIT_TRACKBALL)) {
        camSetOrbitStyle(window, CAM_ORBIT_TRACKBALL);
    }
    ImGui::SameLine();
    if (ImGui::RadioButton("turntable", style == CAM_ORBIT_TURNTABLE)) {
        camSetOrbitStyle(window, CAM_ORBIT_TURNTABLE);
    }

    /* Which hands the mouse and keys follow: the library's presets. */
    static const char* const presets[] = {"classic", "three.js", "Blender", "Maya", "CAD", "VTK"};
    static_assert(sizeof presets / sizeof presets[0] == CAM_BINDINGS_VTK + 1, "a preset each");
    if (ImGui::Combo("preset", &shown.bindings, presets, IM_ARRAYSIZE(presets))) {
        camUseBindings(window, shown.bindings);
    }

    /* The view's line, kept as typed while the field is being edited. */
    const std::string line = viewLine(window);
    const bool editing = ImGui::IsWindowFocused() && ImGui::GetIO().WantTextInput;
    if (!editing) {
        std::snprintf(field, sizeof field, "%s", line.c_str());
    }
    if (ImGui::InputText("view", field, sizeof field, ImGuiInputTextFlags_EnterReturnsTrue)) {
        CamView typed;
        if (camParseView(field, &typed)) {
            camSetView(window, &typed);
        }
    }
    if (ImGui::Button("reset")) {
        camReset(window);
    }
    ImGui::End();

    report("view", shown.view, viewLine(window));
    report("fov", shown.fieldOfView, number("%.6g", fovy));
    report("damping", shown.damping, number("%.6g", seconds));
    report("style", shown.style, style == CAM_ORBIT_TURNTABLE ? "turntable" : "trackball");
    report("preset", shown.preset, presets[shown.bindings]);
    report("button", shown.button, ImGui::IsMouseDown(ImGuiMouseButton_Left) ? "down" : "up");
    report("editing", shown.editing, editing ? "1" : "0");
    if (editing) {
        report("field", shown.field, field);
    }
}

}  // namespace

int main() {
    if (!glfwInit()) {
        std::fprintf(stderr, "imgui_glfw: no display\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(kWidth, kHeight, kTitle, nullptr, nullptr);
    if (window == nullptr || !camCreate(window)) {
        std::fprintf(stderr, "imgui_glfw: no OpenGL 3.3 core window\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    LitBox box;
    if (!litBoxCreate(&box)) {
        std::fprintf(stderr, "imgui_glfw: the box's shaders do not build\n");
        return 1;
    }
    camSetBox(window, -kLitBoxHalf[0], kLitBoxHalf[0], -kLitBoxHalf[1], kLitBoxHalf[1],
              -kLitBoxHalf[2], kLitBoxHalf[2]);

    /* The adapter first, then ImGui's backend, which calls the callbacks it
     * finds (the adapter's) before its own; the other order chains too. */
    glfwSetCursorPosCallback(window, rememberPointer);
    glfwSetMouseButtonCallback(window, rememberButtons);
    camGlfwInit(window, window, 1);
    camGlfwSetCapture(window, interfaceWantsPointer, interfaceWantsKeyboard, nullptr);
    camReset(window);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; /* the panel starts where the program puts it */
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 330 core");

    char field[CAM_VIEW_TEXT_SIZE] = "";
    Shown shown;
    while (!glfwWindowShouldClose(window)) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        drawPanel(window, field, shown);
        ImGui::Render();

        int rect[4] = {0, 0, 0, 0};
        float view[16], projection[16];
        camGlfwGetViewport(window, window, rect);
        glViewport(rect[0], rect[1], rect[2], rect[3]);
        glClearColor(0.16f, 0.17f, 0.20f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camGetViewMatrixf(window, view);
        camGetProjectionMatrixf(window, CAM_CLIP_MINUS_ONE_TO_ONE, projection);
        litBoxDraw(&box, view, projection);
        glDisable(GL_DEPTH_TEST);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glfwSwapBuffers(window);

        /* ImGui settles hover, clicks and focus a frame after the input
         * that changed them, which may have come in the last poll: at rest
         * a frame still comes every tenth of a second. */
        if (camGlfwNewFrame(window)) {
            glfwPollEvents();
        } else {
            glfwWaitEventsTimeout(0.1);
        }
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    camGlfwShutdown(window);
    camDestroy(window);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
