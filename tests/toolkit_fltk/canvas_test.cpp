// SPDX-License-Identifier: MIT
/*
 * canvas_test.cpp: the OpenGL canvas on a virtual X server: a new size is
 * reported once, whichever side changed, not with every repaint, and again
 * once for a new context; only the three mouse buttons and a wheel turned
 * up or down reach its handlers; a single-buffered canvas shows what its
 * repaint drew without a swap; a hidden one asks nothing of the server.
 */
#include "widget_tests.h"

#include <FL/gl.h>

#include <string>
#include <vector>

namespace {

using namespace widgets;

int repaints = 0;
std::vector<std::string> resizes; /* "WxH" */
std::vector<int> buttons;         /* the button of each press and release */

int onRepaint(Ihandle* canvas, float, float) {
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    IupGLSwapBuffers(canvas);
    ++repaints;
    return IUP_DEFAULT;
}

int onResize(Ihandle*, int width, int height) {
    resizes.push_back(std::to_string(width) + "x" + std::to_string(height));
    return IUP_DEFAULT;
}

int onButton(Ihandle*, int button, int, int, int, char*) {
    buttons.push_back(button);
    return IUP_DEFAULT;
}

std::vector<float> wheels; /* the delta of each WHEEL_CB */

int onWheel(Ihandle*, float delta, int, int, char*) {
    wheels.push_back(delta);
    return IUP_DEFAULT;
}

constexpr const char* canvasDescription = R"(
    drawing = glcanvas[BUFFER=DOUBLE, RASTERSIZE=160x120, RESIZE_CB=onResize,
                       BUTTON_CB=onButton, WHEEL_CB=onWheel](onRepaint)
    canvasdialog = dialog[TITLE="Canvas"](drawing)
)";

class Canvas : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
        IupGLCanvasOpen();
        registerHandler("onRepaint", onRepaint);
        registerHandler("onResize", onResize);
        registerHandler("onButton", onButton);
        registerHandler("onWheel", onWheel);
        window = showLoaded(canvasDescription, "canvasdialog", "Canvas");
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(pumpUntil([] { return repaints > 0; }));
    }

    static void TearDownTestSuite() {
        destroyShown("canvasdialog");
    }

    /* Asks for a repaint at the present size and waits for it. */
    static bool repainted() {
        const int before = repaints;
        widgetOf("drawing")->redraw();
        return pumpUntil([before] { return repaints > before; });
    }

    /* Waits until the canvas is this size and has been repainted twice at it. */
    static bool repaintedAt(int width, int height) {
        const Fl_Widget* drawing = widgetOf("drawing");
        return pumpUntil([&] { return drawing->w() == width && drawing->h() == height; }) &&
               repainted() && repainted();
    }

    static xdriver::WindowId window;
};

xdriver::WindowId Canvas::window = 0;

TEST_F(Canvas, SizeIsReportedOnceForEachNewSizeNotWithEveryRepaint) {
    EXPECT_EQ(resizes, std::vector<std::string>{"160x120"});
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(repainted());
    }
    EXPECT_EQ(resizes, std::vector<std::string>{"160x120"});

    const int before = repaints;
    xdriver::resize(window, 200, 150);
    ASSERT_TRUE(pumpUntil([before] { return repaints > before; }));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(repainted());
    }
    EXPECT_EQ(resizes, (std::vector<std::string>{"160x120", "200x150"}));
}

TEST_F(Canvas, EachNewSizeIsReportedOnceWhicheverSideChanged) {
    const struct {
        const char* what;
        int dw, dh;
    } cases[] = {
        {"width alone", 30, 0},
        {"height alone", 0, 25},
        {"both", -20, -15},
        {"neither", 0, 0},
    };
    const xdriver::Rect start = xdriver::geometry(window);
    int width = start.width, height = start.height;
    ASSERT_TRUE(repaintedAt(width, height));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resizes.clear();
        width += c.dw;
        height += c.dh;
        xdriver::resize(window, width, height);
        ASSERT_TRUE(repaintedAt(width, height));
        const std::vector<std::string> once = {std::to_string(width) + "x" +
                                               std::to_string(height)};
        EXPECT_EQ(resizes, c.dw || c.dh ? once : std::vector<std::string>{});
    }
}

/* Hidden and shown again, the canvas draws with a new context, whose
 * viewport the handler has not set: the same size is reported again, once. */
TEST_F(Canvas, ANewContextHearsTheSizeOnce) {
    const Fl_Widget* drawing = widgetOf("drawing");
    const Fl_Widget* dialog = widgetOf("canvasdialog");
    const std::string size = std::to_string(drawing->w()) + "x" + std::to_string(drawing->h());
    IupHide(IupGetHandle("canvasdialog"));
    ASSERT_TRUE(pumpUntil([&] { return !dialog->visible(); }));
    resizes.clear();
    const int before = repaints;
    ASSERT_EQ(IupShow(IupGetHandle("canvasdialog")), IUP_NOERROR);
    /* a window of its own on the server, shown anew */
    ASSERT_TRUE(pumpUntil([&] {
        window = xdriver::findWindow("Canvas");
        return repaints > before && window && xdriver::isViewable(window);
    }));
    ASSERT_TRUE(repainted());
    ASSERT_TRUE(repainted());
    EXPECT_EQ(resizes, std::vector<std::string>{size});
}

TEST_F(Canvas, OnlyTheThreeMouseButtonsAreReported) {
    const xdriver::Rect canvas = screenRect(window, "drawing");
    xdriver::movePointer(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
    buttons.clear();
    for (int button : {8, 9, 2}) {
        xdriver::pressButton(button);
        xdriver::releaseButton(button);
    }
    ASSERT_TRUE(pumpUntil([] { return buttons.size() >= 2; }));
    EXPECT_EQ(buttons, (std::vector<int>{'2', '2'}));
}

/* The wheel turned up and down reports its notches; tilted sideways
 * (buttons 6 and 7) it reports nothing. */
TEST_F(Canvas, OnlyAWheelTurnedUpOrDownIsReported) {
    const xdriver::Rect canvas = screenRect(window, "drawing");
    xdriver::movePointer(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
    wheels.clear();
    buttons.clear();
    for (int button : {6, 7, 4, 6, 5}) {
        xdriver::pressButton(button);
        xdriver::releaseButton(button);
    }
    ASSERT_TRUE(pumpUntil([] { return wheels.size() >= 2; }));
    IupFlush();
    EXPECT_EQ(wheels, (std::vector<float>{1.0f, -1.0f}));
    EXPECT_TRUE(buttons.empty());
}

int xErrors = 0;

int countXError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

/* A canvas whose dialog is hidden has no window to draw in: making it
 * current and swapping its buffers do nothing, and ask nothing of the
 * server. */
TEST(HiddenCanvas, MakingItCurrentOrSwappingItDoesNothing) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    IupGLCanvasOpen();
    ASSERT_NE(showLoaded(R"(
        seen = glcanvas[BUFFER=DOUBLE, RASTERSIZE=40x30](onRepaint)
        seendialog = dialog[TITLE="Seen"](seen))",
                         "seendialog", "Seen"),
              0u);
    ASSERT_NE(showLoaded(R"(
        unseen = glcanvas[BUFFER=DOUBLE, RASTERSIZE=40x30](onRepaint)
        unseendialog = dialog[TITLE="Unseen"](unseen))",
                         "unseendialog", "Unseen"),
              0u);
    IupHide(IupGetHandle("unseendialog"));
    ASSERT_TRUE(pumpUntil([] { return !widgetOf("unseen")->visible_r(); }));
    /* another canvas current in between, as a program with two would have */
    IupGLMakeCurrent(IupGetHandle("seen"));
    XSync(fl_display, False);
    xErrors = 0;
    const auto previous = XSetErrorHandler(countXError);
    IupGLMakeCurrent(IupGetHandle("unseen"));
    IupGLSwapBuffers(IupGetHandle("unseen"));
    XSync(fl_display, False);
    XSetErrorHandler(previous);
    EXPECT_EQ(xErrors, 0);
    destroyShown("unseendialog");
    destroyShown("seendialog");
}

constexpr uint32_t kSingleColour = 0xcc1a4d;

int onSingleRepaint(Ihandle*, float, float) {
    glClearColor(0xcc / 255.0f, 0x1a / 255.0f, 0x4d / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return IUP_DEFAULT;
}

/* Drawn straight to the window: what the repaint left is on the screen
 * once it returns, with no swap and no flush of the handler's own. */
TEST(SingleBufferedCanvas, ShowsWhatItsRepaintDrewWithoutASwap) {
    ASSERT_NE(IupOpen(nullptr, nullptr), IUP_ERROR);
    IupGLCanvasOpen();
    registerHandler("onSingleRepaint", onSingleRepaint);
    const xdriver::WindowId window = showLoaded(R"(
        single = glcanvas[BUFFER=SINGLE, RASTERSIZE=80x60](onSingleRepaint)
        singledialog = dialog[TITLE="Single"](single))",
                                                "singledialog", "Single");
    ASSERT_NE(window, 0u);
    const xdriver::Rect canvas = screenRect(window, "single");
    const auto showsColour = [&] {
        drawnOnScreen();
        const xdriver::Image image =
            xdriver::grab({canvas.x + canvas.width / 2, canvas.y + canvas.height / 2, 1, 1});
        return image.at(0, 0) == kSingleColour;
    };
    EXPECT_TRUE(pumpUntil(showsColour, 3.0));
    destroyShown("singledialog");
}

}  // namespace
