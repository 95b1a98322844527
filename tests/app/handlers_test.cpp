// SPDX-License-Identifier: MIT
/*
 * handlers_test.cpp: the viewer's handlers called directly, in-process, with
 * the real toolkit on a virtual X server. The dialog comes from
 * data/quib6.led and the camera is created as start-up creates it; the tests
 * then read back the camera, the lists' VALUE and the picture.
 *
 * Whether a handler redrew is read from the screen: before the call a
 * magenta frame is swapped in, which nothing in the viewer ever draws; a
 * redraw replaces it with the white background. No event is dispatched
 * between the call and the read-back, so nothing else can have drawn.
 */
#include "camera/camera.h"
#include "canvas_sync.h"
#include "viewer.h"
#include "viewer_process.h"
#include "xdriver.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t yellow = 0xFFFF00;
constexpr uint32_t magenta = 0xFF00FF;

/* Positions from the camera library pass through a few multiplications:
 * agreement to 1e-9 means the same computation. */
constexpr double sameValue = 1e-9;

struct Size {
    int width = 0, height = 0;
};

Size canvasViewport() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {viewport[2], viewport[3]};
}

using Picture = xdriver::Image;

/* The viewer's dialog window on the screen. */
xdriver::WindowId dialogWindow = 0;

/* What the canvas shows on the screen. */
Picture shown() {
    finishCanvasDrawing();
    return xdriver::grab(xdriver::largestChild(dialogWindow));
}

uint32_t corner(const Picture& picture) {
    return picture.at(0, 0);
}
uint32_t centre(const Picture& picture) {
    return picture.at(picture.width / 2, picture.height / 2);
}

/* Puts a magenta frame on screen; the viewer's clear colour is put back. */
void showSentinel() {
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    IupGLSwapBuffers(datascreen);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
}

/* The picture was redrawn since showSentinel. */
bool redrawn() {
    return corner(shown()) != magenta;
}

struct LookAt {
    std::array<double, 9> values{};
    bool near(const LookAt& other) const {
        for (size_t i = 0; i < values.size(); ++i) {
            if (std::fabs(values[i] - other.values[i]) > sameValue) {
                return false;
            }
        }
        return true;
    }
};

LookAt lookAt() {
    LookAt l;
    double* v = l.values.data();
    camGetLookAt(datascreen, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]);
    return l;
}

struct Window {
    double left = 0, right = 0, bottom = 0, top = 0, zNear = 0, zFar = 0;
    double width() const {
        return right - left;
    }
    double height() const {
        return top - bottom;
    }
};

bool sameWindow(const Window& a, const Window& b) {
    const double as[] = {a.left, a.right, a.bottom, a.top, a.zNear, a.zFar};
    const double bs[] = {b.left, b.right, b.bottom, b.top, b.zNear, b.zFar};
    for (int i = 0; i < 6; ++i) {
        if (std::fabs(as[i] - bs[i]) > sameValue * std::fmax(1.0, std::fabs(as[i]))) {
            return false;
        }
    }
    return true;
}

Window viewWindow() {
    Window w;
    camGetFrustum(datascreen, &w.left, &w.right, &w.bottom, &w.top, &w.zNear, &w.zFar);
    return w;
}

char projection() {
    char c = '\0';
    camGetProjection(datascreen, &c);
    return c;
}
char model() {
    char c = '\0';
    camGetModel(datascreen, &c);
    return c;
}
char control() {
    char c = '\0';
    camGetControl(datascreen, &c);
    return c;
}

std::string valueOf(Ihandle* list) {
    const char* value = IupGetAttribute(list, "VALUE");
    return value ? value : "";
}

char status[] = "     ";   /* no modifier, no button */
char leftHeld[] = "  1  "; /* left button down */
char bothHeld[] = "  1 3"; /* left and right down */

class ViewerHandlers : public ::testing::Test {
protected:
    static Ihandle* dialog;
    static Size canvasSize;
    /* Whether a pointer motion before any button event redrew. Tried once,
     * at start-up, since every test begins with a button release. */
    static bool firstMotionRedrew;

    /* Start-up as the viewer does it, once for the whole run. */
    static void SetUpTestSuite() {
        if (dialog) {
            return;
        }
        ASSERT_EQ(chdir(VIEWER_SOURCE_DIR "/data"), 0);
        ASSERT_TRUE(xdriver::connect());
        dialog = openViewer();
        ASSERT_NE(dialog, nullptr) << "data/quib6.led did not load";
        IupShow(dialog);
        const std::string title = IupGetAttribute(dialog, "TITLE");
        ASSERT_TRUE(xdriver::waitFor(
            [&] {
                IupFlush();
                dialogWindow = xdriver::findWindow(title);
                return dialogWindow && viewerprocess::showsPicture(
                                           xdriver::grab(xdriver::largestChild(dialogWindow)));
            },
            20.0))
            << "the dialog never showed its first frame";
        canvasSize = canvasViewport();

        showSentinel();
        drvMouseMv(datascreen, canvasSize.width / 2, canvasSize.height / 2, status);
        firstMotionRedrew = redrawn();
    }

    /* Each test starts from the start-up view, lists on item 1, no drag. */
    void SetUp() override {
        ASSERT_NE(dialog, nullptr);
        drvMouseBt(datascreen, '1', 0, 0, 0, status);
        wheelTurned = 0.0;
        createCamera();
        drvResize(datascreen, canvasSize.width, canvasSize.height);
        for (Ihandle* list : {vismodellist, viscontrollist, vistypelist}) {
            IupSetAttribute(list, "VALUE", "1");
        }
        drvRedraw(datascreen, 0.0f, 0.0f);
    }

    void expectListsOnFirstItem() {
        EXPECT_EQ(valueOf(vismodellist), "1");
        EXPECT_EQ(valueOf(viscontrollist), "1");
        EXPECT_EQ(valueOf(vistypelist), "1");
    }
};

Ihandle* ViewerHandlers::dialog = nullptr;
Size ViewerHandlers::canvasSize;
bool ViewerHandlers::firstMotionRedrew = true;

/* Start-up binds every name the description uses to its handler. */
TEST_F(ViewerHandlers, EveryHandlerNameIsBoundToItsHandler) {
    auto as = [](auto handler) {
        return reinterpret_cast<Icallback>(reinterpret_cast<void (*)()>(handler));
    };
    const struct {
        const char* name;
        Icallback handler;
    } bindings[] = {
        {"drvExit", as(drvExit)},
        {"drvSelVisModel", as(drvSelVisModel)},
        {"drvSelVisControl", as(drvSelVisControl)},
        {"drvSelVisType", as(drvSelVisType)},
        {"drvSave", as(drvSave)},
        {"drvRestore", as(drvRestore)},
        {"drvRedraw", as(drvRedraw)},
        {"drvResize", as(drvResize)},
        {"drvMouseBt", as(drvMouseBt)},
        {"drvMouseMv", as(drvMouseMv)},
        {"drvWheel", as(drvWheel)},
        {"drvKeyCrtl", as(drvKeyCrtl)},
        {"drvIncrX", as(drvIncrX)},
        {"drvIncrY", as(drvIncrY)},
        {"drvIncrZ", as(drvIncrZ)},
        {"drvReset", as(drvReset)},
        {"drvFit", as(drvFit)},
        {"drvZoomIn", as(drvZoomIn)},
        {"drvZoomOut", as(drvZoomOut)},
    };
    for (const auto& b : bindings) {
        EXPECT_EQ(IupGetFunction(b.name), b.handler) << b.name;
    }
}

TEST_F(ViewerHandlers, StartUpShowsTheYellowFaceHeadOnAndCentred) {
    Picture picture = shown();
    EXPECT_EQ(centre(picture), yellow);
    EXPECT_EQ(corner(picture), white);
    /* The face's extent along the middle row and column. */
    int left = picture.width, right = -1, bottom = picture.height, top = -1;
    for (int x = 0; x < picture.width; ++x) {
        if (picture.at(x, picture.height / 2) == yellow) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    for (int y = 0; y < picture.height; ++y) {
        if (picture.at(picture.width / 2, y) == yellow) {
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }
    int faceWidth = right - left + 1, faceHeight = top - bottom + 1;
    EXPECT_NEAR(double(faceHeight) / faceWidth, 2.0, 0.05);
    /* Centred to within a pixel or two of rounding. */
    EXPECT_NEAR(left, picture.width - 1 - right, 2);
    EXPECT_NEAR(bottom, picture.height - 1 - top, 2);
}

/* Each face of the block seen head-on from outside, from a small window
 * about its middle: the light shines along the line of sight, so a face
 * whose normal points out toward the viewer shows its colour at full
 * strength. A normal turned inward leaves it dark, a corner order wound the
 * wrong way culls it and the background shows instead. Opposite faces
 * share a colour: x green, y cyan, z yellow. */
TEST_F(ViewerHandlers, EveryFaceSeenFromItsFrontIsFullyLit) {
    constexpr uint32_t green = 0x00FF00, cyan = 0x00FFFF;
    const struct {
        const char* face;
        double eye[3], center[3], up[3]; /* the center in the face's middle */
        uint32_t colour;
    } cases[] = {
        {"x = 0", {-4, 1, 1.5}, {0, 1, 1.5}, {0, 1, 0}, green},
        {"x = 1", {5, 1, 1.5}, {1, 1, 1.5}, {0, 1, 0}, green},
        {"y = 0", {0.5, -4, 1.5}, {0.5, 0, 1.5}, {0, 0, 1}, cyan},
        {"y = 2", {0.5, 6, 1.5}, {0.5, 2, 1.5}, {0, 0, 1}, cyan},
        {"z = 0", {0.5, 1, -4}, {0.5, 1, 0}, {0, 1, 0}, yellow},
        {"z = 3", {0.5, 1, 7}, {0.5, 1, 3}, {0, 1, 0}, yellow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        CamView view{};
        for (int i = 0; i < 3; ++i) {
            view.eye[i] = c.eye[i];
            view.center[i] = c.center[i];
            view.up[i] = c.up[i];
        }
        view.winLeft = view.winBottom = -0.25;
        view.winRight = view.winTop = 0.25;
        view.zNear = 1;
        view.zFar = 10;
        for (char projection : {'o', 'p'}) {
            view.projection = projection;
            ASSERT_EQ(camSetView(datascreen, &view), 1);
            drvRedraw(datascreen, 0.0f, 0.0f);
            /* A point in each quarter around the centre, all on the face,
             * so that a face drawn as a triangle shows. */
            const Picture picture = shown();
            for (const auto& [x, y] : {std::pair{3, 3}, {5, 3}, {3, 5}, {5, 5}}) {
                EXPECT_EQ(picture.at(picture.width * x / 8, picture.height * y / 8), c.colour)
                    << "projection " << projection << ", " << x << "/8 across, " << y << "/8 down";
            }
        }
    }
}

/* Every face seen from 60 degrees off its normal, the light still along
 * the line of sight: lit by the cosine, a half, over the fifth the ambient
 * light gives, so each channel of its colour at 0.7 of full. A normal of
 * the wrong length lights it more or less. */
TEST_F(ViewerHandlers, EveryFaceSeenSixtyDegreesOffItsNormalIsLitByTheCosine) {
    const struct {
        const char* face;
        double normal[3], middle[3], along[3]; /* along: the face's plane */
        uint32_t colour;
    } cases[] = {
        {"x = 0", {-1, 0, 0}, {0, 1, 1.5}, {0, 0, 1}, 0x00FF00},
        {"x = 1", {1, 0, 0}, {1, 1, 1.5}, {0, 0, 1}, 0x00FF00},
        {"y = 0", {0, -1, 0}, {0.5, 0, 1.5}, {1, 0, 0}, 0x00FFFF},
        {"y = 2", {0, 1, 0}, {0.5, 2, 1.5}, {1, 0, 0}, 0x00FFFF},
        {"z = 0", {0, 0, -1}, {0.5, 1, 0}, {1, 0, 0}, 0xFFFF00},
        {"z = 3", {0, 0, 1}, {0.5, 1, 3}, {1, 0, 0}, 0xFFFF00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        CamView view{};
        for (int i = 0; i < 3; ++i) {
            view.center[i] = c.middle[i];
            view.eye[i] = c.middle[i] + 5 * (0.5 * c.normal[i] + std::sqrt(0.75) * c.along[i]);
        }
        /* up across both: the normal crossed with the face's direction */
        view.up[0] = c.normal[1] * c.along[2] - c.normal[2] * c.along[1];
        view.up[1] = c.normal[2] * c.along[0] - c.normal[0] * c.along[2];
        view.up[2] = c.normal[0] * c.along[1] - c.normal[1] * c.along[0];
        view.winLeft = view.winBottom = -0.25;
        view.winRight = view.winTop = 0.25;
        view.zNear = 1;
        view.zFar = 10;
        view.projection = 'p';
        ASSERT_EQ(camSetView(datascreen, &view), 1);
        drvRedraw(datascreen, 0.0f, 0.0f);
        const uint32_t shownColour = centre(shown());
        for (int shift : {16, 8, 0}) {
            const int full = (c.colour >> shift) & 0xFF;
            const int lit = (shownColour >> shift) & 0xFF;
            EXPECT_NEAR(lit, 0.7 * full, 2.0) << "channel at bit " << shift;
        }
    }
}

TEST_F(ViewerHandlers, ResizeSetsTheFixedStateAndTellsTheCamera) {
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(drvResize(datascreen, 400, 200), IUP_DEFAULT);

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 400);
    EXPECT_EQ(viewport[3], 200);

    struct Capability {
        GLenum name;
        const char* what;
        GLboolean enabled;
    };
    const Capability capabilities[] = {
        {GL_LIGHTING, "lighting", GL_TRUE},
        {GL_LIGHT0, "light 0", GL_TRUE},
        {GL_COLOR_MATERIAL, "colour material", GL_TRUE},
        {GL_CULL_FACE, "face culling", GL_TRUE},
        {GL_DEPTH_TEST, "depth test", GL_FALSE},
    };
    for (const Capability& capability : capabilities) {
        EXPECT_EQ(glIsEnabled(capability.name), capability.enabled) << capability.what;
    }

    GLint twoSide = -1, materialFace = 0, materialParameter = 0;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &materialFace);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &materialParameter);
    EXPECT_EQ(twoSide, 0);
    EXPECT_EQ(materialFace, GL_FRONT_AND_BACK);
    EXPECT_EQ(materialParameter, GL_AMBIENT_AND_DIFFUSE);
    GLfloat clear[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0] + clear[1] + clear[2] + clear[3], 4.0f) << "clear colour is not white";

    /* The camera widened its window to the canvas's 2:1 proportions. */
    Window w = viewWindow();
    EXPECT_NEAR(w.width() / w.height(), 2.0, 1e-9);

    drvResize(datascreen, canvasSize.width, canvasSize.height);
}

TEST_F(ViewerHandlers, RedrawWithoutACameraRecordShowsOnlyTheBackground) {
    camDestroy(datascreen);
    showSentinel();
    EXPECT_EQ(drvRedraw(datascreen, 0.0f, 0.0f), IUP_DEFAULT);
    Picture picture = shown();
    EXPECT_EQ(corner(picture), white);
    EXPECT_EQ(centre(picture), white);
    /* and a restore, with no modes to show, leaves every list as it was */
    EXPECT_EQ(drvRestore(nullptr), IUP_DEFAULT);
    expectListsOnFirstItem();
}

/* Each list acts on the call for the newly selected item (state 1) only,
 * never touches the lists itself, and only the projection redraws. */
TEST_F(ViewerHandlers, SelectionListsActOnTheNewItemOnly) {
    using ListHandler = int (*)(Ihandle*, char*, int, int);
    struct Case {
        const char* what;
        ListHandler handler;
        Ihandle** list;
        char (*mode)();
        int items; /* the list has */
        int item;
        char expected; /* after the state 1 call */
        bool redraws;
    };
    const Case cases[] = {
        {"model walk", drvSelVisModel, &vismodellist, model, 3, 2, 'w', false},
        {"model object", drvSelVisModel, &vismodellist, model, 3, 3, 'o', false},
        {"control translate", drvSelVisControl, &viscontrollist, control, 2, 2, 't', false},
        {"orthographic", drvSelVisType, &vistypelist, projection, 2, 2, 'o', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const char before = c.mode();
        char text[] = "item";

        showSentinel();
        EXPECT_EQ(c.handler(*c.list, text, c.item, 0), IUP_DEFAULT);
        EXPECT_EQ(c.mode(), before) << "the deselection call changed the camera";
        EXPECT_FALSE(redrawn());

        /* An item the list does not have changes nothing. */
        for (int missing : {-1, 0, c.items + 1, 9}) {
            EXPECT_EQ(c.handler(*c.list, text, missing, 1), IUP_DEFAULT);
            EXPECT_EQ(c.mode(), before) << "item " << missing;
        }

        showSentinel();
        EXPECT_EQ(c.handler(*c.list, text, c.item, 1), IUP_DEFAULT);
        EXPECT_EQ(c.mode(), c.expected);
        EXPECT_EQ(redrawn(), c.redraws);
        expectListsOnFirstItem();

        EXPECT_EQ(c.handler(*c.list, text, 1, 1), IUP_DEFAULT);
        EXPECT_EQ(c.mode(), before) << "item 1 did not bring the start mode back";
    }
}

TEST_F(ViewerHandlers, RestoreBringsBackTheSavedPictureAndProjection) {
    Picture saved = shown();
    showSentinel();
    EXPECT_EQ(drvSave(datascreen), IUP_DEFAULT);
    EXPECT_FALSE(redrawn()) << "saving redrew the canvas";

    char text[] = "Orthographic";
    IupSetAttribute(vistypelist, "VALUE", "2"); /* as the user's choice leaves it */
    drvSelVisType(vistypelist, text, 2, 1);
    drvIncrY(datascreen, 0.3);
    ASSERT_FALSE(shown().pixels == saved.pixels) << "the projection change did not show";

    EXPECT_EQ(drvRestore(datascreen), IUP_DEFAULT);
    EXPECT_EQ(projection(), 'p');
    EXPECT_EQ(valueOf(vistypelist), "1");
    EXPECT_TRUE(shown().pixels == saved.pixels)
        << "the restored picture differs from the saved one";
}

/* Framing redraws and leaves the lists alone, even when they no longer match
 * the camera (here the camera is in the walk model, the list shows scene). */
TEST_F(ViewerHandlers, FramingButtonsRedrawAndLeaveTheListsAlone) {
    using ButtonHandler = int (*)(Ihandle*);
    const LookAt start = lookAt();
    const Window startWindow = viewWindow();
    struct Case {
        const char* what;
        ButtonHandler handler;
    };
    const Case cases[] = {
        {"reset", drvReset}, {"fit", drvFit}, {"zoom in", drvZoomIn}, {"zoom out", drvZoomOut}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        camSetModel(datascreen, 'w');
        camIncrement(datascreen, 'x', '+');
        showSentinel();
        EXPECT_EQ(c.handler(nullptr), IUP_DEFAULT);
        EXPECT_TRUE(redrawn());
        expectListsOnFirstItem();
    }

    SetUp();
    drvIncrX(nullptr, 1.0);
    drvIncrY(nullptr, 1.0);
    ASSERT_FALSE(lookAt().near(start));
    drvReset(nullptr);
    EXPECT_TRUE(lookAt().near(start)) << "reset did not bring the start-up view back";

    drvZoomIn(nullptr);
    EXPECT_LT(viewWindow().width(), startWindow.width());
    drvZoomOut(nullptr);
    EXPECT_NEAR(viewWindow().width(), startWindow.width(), 1e-9);
    EXPECT_NEAR(viewWindow().height(), startWindow.height(), 1e-9);

    drvZoomIn(nullptr);
    drvZoomIn(nullptr);
    drvFit(nullptr);
    EXPECT_TRUE(lookAt().near(start)) << "fit moved the camera";
    EXPECT_GT(viewWindow().width(), startWindow.width() * 0.9) << "fit did not frame the block";
}

TEST_F(ViewerHandlers, AMotionBeforeAnyButtonEventDoesNotRedraw) {
    EXPECT_FALSE(firstMotionRedrew);
}

TEST_F(ViewerHandlers, MotionsAreForwardedOnlyWhileAButtonIsDown) {
    const LookAt start = lookAt();
    const int x = canvasSize.width / 2, y = canvasSize.height / 2;

    showSentinel();
    EXPECT_EQ(drvMouseMv(datascreen, x + 50, y, status), IUP_DEFAULT);
    EXPECT_TRUE(lookAt().near(start));
    EXPECT_FALSE(redrawn()) << "a motion with no button down redrew";

    showSentinel();
    EXPECT_EQ(drvMouseBt(datascreen, '1', 1, x, y, leftHeld), IUP_DEFAULT);
    EXPECT_EQ(mouseButtonDown, 1);
    EXPECT_FALSE(redrawn()) << "a press redrew";

    /* Inside the camera's dead zone: no change, yet a redraw. */
    showSentinel();
    drvMouseMv(datascreen, x + 1, y, leftHeld);
    EXPECT_TRUE(lookAt().near(start));
    EXPECT_TRUE(redrawn());

    showSentinel();
    drvMouseMv(datascreen, x + 60, y, leftHeld);
    EXPECT_FALSE(lookAt().near(start)) << "the drag did not turn the camera";
    EXPECT_TRUE(redrawn());

    /* The right button pressed and released while the left is still held. */
    drvMouseBt(datascreen, '3', 1, x + 60, y, bothHeld);
    drvMouseBt(datascreen, '3', 0, x + 60, y, bothHeld);
    EXPECT_EQ(mouseButtonDown, 0);
    const LookAt afterRelease = lookAt();
    showSentinel();
    drvMouseMv(datascreen, x + 160, y + 80, leftHeld);
    EXPECT_TRUE(lookAt().near(afterRelease));
    EXPECT_FALSE(redrawn()) << "a motion after a release redrew";
}

/* Each whole notch of the wheel is one zoom step, in (away from the user) or
 * out, about the point under the pointer, compared with the camera's own
 * steps at that pixel; fractions add up across events. The picture is
 * redrawn by the event that made a step, and only then. */
TEST_F(ViewerHandlers, TheWheelZoomsOneStepPerNotchAboutThePointer) {
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<float> deltas;
        int steps; /* zoom-in steps, negative for zoom-out */
        bool lastRedraws;
    };
    const Case cases[] = {
        {"one notch away", {1.0f}, 1, true},
        {"one notch toward", {-1.0f}, -1, true},
        {"two notches in one event", {2.0f}, 2, true},
        {"three toward in one event", {-3.0f}, -3, true},
        {"half a notch", {0.5f}, 0, false},
        {"two halves", {0.5f, 0.5f}, 1, true},
        {"a quarter turned back", {0.75f, -0.25f, 0.5f}, 1, true},
        {"1.5 then 0.5", {1.5f, 0.5f}, 2, true},
        {"not a number", {notANumber}, 0, false},
        {"infinity", {infinity}, 0, false},
        {"a runaway delta stops at 100 steps", {1e9f}, 100, true},
    };
    /* Off the canvas's centre, so that a zoom about the centre would not
     * pass for one about the pointer. */
    const int x = 37;
    const int y = 21;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int step = 0; step < std::abs(c.steps); ++step) {
            camZoomAt(datascreen, x, y, c.steps > 0);
        }
        const Window expected = viewWindow();
        const LookAt expectedLookAt = lookAt();

        SetUp();
        for (float delta : c.deltas) {
            showSentinel();
            EXPECT_EQ(drvWheel(datascreen, delta, x, y, status), IUP_DEFAULT);
        }
        EXPECT_EQ(redrawn(), c.lastRedraws);
        EXPECT_TRUE(sameWindow(viewWindow(), expected));
        EXPECT_TRUE(lookAt().near(expectedLookAt));
        expectListsOnFirstItem();
    }
}

/* The dials use only the angle's sign; zero, negative zero included, is a
 * forward step. Each call is compared with the camera's own step. */
TEST_F(ViewerHandlers, DialsStepByTheSignOfTheAngle) {
    using DialHandler = int (*)(Ihandle*, double);
    struct Case {
        DialHandler handler;
        double angle;
        char axis;
        char sign;
    };
    const Case cases[] = {
        {drvIncrX, 0.0, 'x', '+'},   {drvIncrX, -0.25, 'x', '-'},   {drvIncrY, -0.0, 'y', '+'},
        {drvIncrY, 1e-12, 'y', '+'}, {drvIncrZ, -1e-300, 'z', '-'}, {drvIncrZ, 3.0, 'z', '+'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("axis ") + c.axis + ", angle " + std::to_string(c.angle));
        SetUp();
        camIncrement(datascreen, c.axis, c.sign);
        const LookAt expected = lookAt();

        SetUp();
        showSentinel();
        EXPECT_EQ(c.handler(nullptr, c.angle), IUP_DEFAULT);
        EXPECT_TRUE(lookAt().near(expected));
        EXPECT_TRUE(redrawn());
        expectListsOnFirstItem();
    }
}

TEST_F(ViewerHandlers, KeysActOnlyWhileTheCanvasHasTheFocus) {
    IupFlush();
    if (IupGetFocus() == datascreen) {
        /* Move the focus on with Tab, with the key handler out of the way
         * (it would keep the key for the canvas). The pointer rests on the
         * dialog's edge, so that the key reaches the dialog on a server
         * without a window manager. */
        IupSetFunction("drvKeyCrtl", nullptr);
        const xdriver::Rect d = xdriver::geometry(dialogWindow);
        xdriver::movePointer(d.x + d.width - 3, d.y + d.height / 2);
        xdriver::typeKey("Tab");
        xdriver::waitFor([] {
            IupFlush();
            return IupGetFocus() != datascreen;
        });
        IupSetFunction("drvKeyCrtl", drvKeyCrtl);
    }
    ASSERT_NE(IupGetFocus(), datascreen);
    const LookAt start = lookAt();
    showSentinel();
    EXPECT_EQ(drvKeyCrtl(dialog, K_cO), IUP_DEFAULT);
    EXPECT_EQ(drvKeyCrtl(dialog, K_UP), IUP_DEFAULT);
    EXPECT_EQ(projection(), 'p');
    EXPECT_TRUE(lookAt().near(start));
    EXPECT_FALSE(redrawn());

    /* A press on the canvas gives it the focus. */
    xdriver::Rect canvas = xdriver::largestChild(dialogWindow);
    xdriver::click(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
    ASSERT_TRUE(xdriver::waitFor([] {
        IupFlush();
        return IupGetFocus() == datascreen;
    })) << "a click did not give the canvas the focus";
    SetUp();

    struct Case {
        const char* what;
        int code;
        const char *modelValue, *controlValue, *typeValue;
    };
    const Case cases[] = {
        {"Ctrl+O", K_cO, "1", "1", "2"},
        {"Shift+W", K_W, "2", "1", "1"},
        {"Shift+T", K_T, "1", "2", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        showSentinel();
        EXPECT_EQ(drvKeyCrtl(dialog, c.code), IUP_IGNORE);
        EXPECT_TRUE(redrawn());
        EXPECT_EQ(valueOf(vismodellist), c.modelValue);
        EXPECT_EQ(valueOf(viscontrollist), c.controlValue);
        EXPECT_EQ(valueOf(vistypelist), c.typeValue);
    }

    SetUp();
    EXPECT_EQ(drvKeyCrtl(dialog, K_UP), IUP_IGNORE);
    EXPECT_FALSE(lookAt().near(start)) << "the arrow did not move the camera";

    /* A key with no command still redraws, synchronises and is consumed. */
    SetUp();
    camSetModel(datascreen, 'o');
    camSetProjection(datascreen, 'o');
    showSentinel();
    EXPECT_EQ(drvKeyCrtl(dialog, 'q'), IUP_IGNORE);
    EXPECT_TRUE(redrawn());
    EXPECT_EQ(valueOf(vismodellist), "3");
    EXPECT_EQ(valueOf(vistypelist), "2");
}

}  // namespace
