/*
 * canvas_test.cpp: the OpenGL canvas on a virtual X server: a new size is
 * reported once, not with every repaint, and only the three mouse buttons
 * reach its handler.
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

constexpr const char* canvasDescription = R"(
    drawing = glcanvas[BUFFER=DOUBLE, RASTERSIZE=160x120, RESIZE_CB=onResize,
                       BUTTON_CB=onButton](onRepaint)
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

}  // namespace
