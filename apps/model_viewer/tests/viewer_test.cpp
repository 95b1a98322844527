// SPDX-License-Identifier: MIT
/*
 * viewer_test.cpp: the model viewer as its users meet it, built against the
 * installed camera package (run_viewer_tests.sh builds it and names it in
 * MODEL_VIEWER) and run on a virtual X server: pictures of real models,
 * input through XTest, the view it prints, its bookmark file, its errors.
 *
 * What the program should show is worked out here with the camera library
 * of this build (the same code the package installs) and the viewer's own
 * loader for the scene box: the checks are on pixels and printed views.
 */
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "model.h"
#include "ray_reference.h"
#include "start_view.h"
#include "test_models.h"
#include "viewer_harness.h"

namespace {

/* Types a key with modifiers held, each press a few milliseconds after the
 * one before: GLFW drops a key press stamped with the same millisecond as
 * the previous press (its guard against input methods that send presses
 * twice), and XTest presses sent back to back often share one. */
void typeKey(const std::string& keysym, const std::vector<std::string>& modifiers = {}) {
    // Waited after each modifier press and again after the last release, so the next call's first
    // press also carries a later time stamp. The key's own press and release need no pause between
    // them, since the guard compares presses with presses.
    constexpr useconds_t kGap = 5000;
    std::vector<std::string> held;
    // The only names told apart are "shift" and the rest: whatever else is passed is held as the
    // left Control key. The callers pass "shift" or "ctrl".
    for (const std::string& modifier : modifiers) {
        held.push_back(modifier == "shift" ? "Shift_L" : "Control_L");
        xdriver::holdKey(held.back(), true);
        usleep(kGap);
    }
    xdriver::holdKey(keysym, true);
    xdriver::holdKey(keysym, false);
    // Modifiers come up in the reverse of the order they went down, after the key itself, so the
    // key is pressed and released with all of them held.
    for (auto key = held.rbegin(); key != held.rend(); ++key) {
        xdriver::holdKey(*key, false);
    }
    usleep(kGap);
}

// Builds the exact title a viewer window on this file should carry by loading the model again in
// this process to count its triangles, so each call costs a full read. The two-triangle square in
// perspective gives "square.obj - 2 triangles - perspective". The load result is not checked here;
// a caller that needs the model itself loads it under an assertion.
std::string titleOf(const std::string& path, const char* projection) {
    Model model;
    std::string error;
    loadModel(path, &model, &error);
    // Without a slash in the path find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // path is taken as the name.
    return path.substr(path.find_last_of('/') + 1) + " - " + std::to_string(model.triangleCount()) +
           " triangles - " + projection;
}

/* A camera record of this process framed as the viewer frames a model at
 * start-up (its start view, a turntable about the up axis), for working out
 * where things fall on its canvas. */
class Canvas {
public:
    // The object has no data of its own: its address is the key under which the camera library
    // keeps the record, so `&canvas` is what the tests hand to the cam calls. The box is passed as
    // min, max pairs for x, y and z. Box, viewport, up axis and orbit style are set before
    // camResetFrom, which frames the view from them; tests that compare views bit for bit rely on
    // this setup giving the viewer's own start view.
    Canvas(const Model& model, int width, int height, UpAxis given = UpAxis{}) {
        camCreate(this);
        camSetBox(this, model.box[0], model.box[1], model.box[2], model.box[3], model.box[4],
                  model.box[5]);
        camSetViewport(this, width, height);
        double direction[3], up[3];
        // Both the direction of sight and the up vector come from the viewer's own start_view.h,
        // with the up axis chosen from the one given and the one the file names. The same `up`
        // then serves as the world's up and as the reset view's.
        startDirection(chosenUp(given, model.fileUp), direction, up);
        camSetWorldUp(this, up);
        camSetOrbitStyle(this, CAM_ORBIT_TURNTABLE);
        camResetFrom(this, direction, up);
    }
    ~Canvas() {
        camDestroy(this);
    }
    // A copy would live at another address, for which camCreate was not called, and its destructor
    // would still call camDestroy there.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};

// The longest side of the scene box, used to scale tolerances: 1e-6 of it means the same relative
// precision for a unit cube and for a model hundreds of units across.
double largestExtent(const Model& model) {
    return std::max(
        {model.box[1] - model.box[0], model.box[3] - model.box[2], model.box[5] - model.box[4]});
}

/* ---- The reset picture of models of several formats -------------------- */

class ResetSnapshot : public ModelViewer, public ::testing::WithParamInterface<const char*> {};

// Checks one run in three steps, each resting on the one before: the printed view equals the reset
// view worked out here, the scene box projected through that view lies well on the canvas, and the
// pixels drawn lie within the projected box. A failure in the first step therefore points at the
// framing, one in the last at the drawing.
TEST_P(ResetSnapshot, CentresTheModelAndFillsTheViewFromThreeQuarters) {
    constexpr int kWidth = 320, kHeight = 240;
    Folder folder;
    const std::string path = testModel(GetParam());
    Viewer viewer(folder,
                  {"--snapshot", folder / "shot.png", "--size", "320x240", "--print-view", path});
    ASSERT_EQ(viewer.wait(), 0) << viewer.err();
    Picture picture;
    ASSERT_TRUE(readPng(folder / "shot.png", &picture));
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);

    const std::vector<std::string> lines = linesOf(viewer.out());
    // With --print-view the view line must be all that standard output holds; a stray message
    // there would break scripts that read it, and this count catches it.
    ASSERT_EQ(lines.size(), 1u) << viewer.out();
    CamView view;
    ASSERT_EQ(camParseView(lines[0].c_str(), &view), 1) << lines[0];
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(path, &model, &error)) << error;
    Canvas canvas(model, kWidth, kHeight);
    CamView reset;
    camGetView(&canvas, &reset);
    // The comparison is of bits, not within a tolerance, so it holds only if the printed text
    // gives every double back exactly and the viewer frames the model with the same steps as
    // Canvas.
    EXPECT_TRUE(sameView(view, reset)) << "printed " << lines[0];

    /* Where the scene box falls on the canvas: its centre on the canvas's,
     * every corner inside, and the larger side of its extent filling most
     * of the canvas (camReset's margin of 15 % is measured head-on; seen
     * from three quarters, the box's corners reach less far). */
    const double centre[3] = {(model.box[0] + model.box[1]) / 2, (model.box[2] + model.box[3]) / 2,
                              (model.box[4] + model.box[5]) / 2};
    double cx = 0, cy = 0;
    ASSERT_EQ(camProject(&canvas, centre, &cx, &cy, nullptr), 1);
    EXPECT_NEAR(cx, kWidth / 2.0, 0.5);
    EXPECT_NEAR(cy, kHeight / 2.0, 0.5);
    // The bounds start inside out, so the first corner sets them. Corners off the canvas still
    // move the far bound: with every x beyond 320, x0 stays at 320 but x1 passes it, and the check
    // on x1 fails.
    double x0 = kWidth, x1 = 0, y0 = kHeight, y1 = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of `corner` pick min or max for x, y and z. Corner 5 is binary 101:
        // box[1] (x max), box[2] (y min) and box[5] (z max).
        const double p[3] = {model.box[corner & 1], model.box[2 + (corner >> 1 & 1)],
                             model.box[4 + (corner >> 2 & 1)]};
        double x = 0, y = 0;
        ASSERT_EQ(camProject(&canvas, p, &x, &y, nullptr), 1) << "corner " << corner;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    EXPECT_GE(x0, 0.0);
    EXPECT_LE(x1, kWidth);
    EXPECT_GE(y0, 0.0);
    EXPECT_LE(y1, kHeight);
    EXPECT_GE(std::max((x1 - x0) / kWidth, (y1 - y0) / kHeight), 0.7);

    /* The model drawn is inside that box and spans most of it. */
    int mx0 = kWidth, mx1 = -1, my0 = kHeight, my1 = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Pixels are stored row by row from the top, so (10, 2) in this 320-wide picture is
            // element 2 * 320 + 10 = 650. Anything not exactly the clear colour counts as model,
            // which works because a snapshot of these models has nothing else drawn on it.
            if (picture.pixels[std::size_t(y) * kWidth + std::size_t(x)] != kBackgroundRgb) {
                mx0 = std::min(mx0, x), mx1 = std::max(mx1, x);
                my0 = std::min(my0, y), my1 = std::max(my1, y);
            }
        }
    }
    // mx1 starts at -1 and a drawn pixel raises it to 0 or more, so this fails exactly when the
    // picture is all background. It has to come before the bounds below are used.
    ASSERT_GE(mx1, 0) << "nothing drawn";
    // One pixel of slack on each side allows for rounding when edges are rasterised. mx1 and my1
    // are the last pixels drawn, so the right and lower edges are at mx1 + 1 and my1 + 1.
    EXPECT_GE(mx0, x0 - 1);
    EXPECT_LE(mx1 + 1, x1 + 1);
    EXPECT_GE(my0, y0 - 1);
    EXPECT_LE(my1 + 1, y1 + 1);
    // Half the projected box in each direction is a low bar on purpose of shape alone: a model
    // need not touch the corners of its box, but a drawing much smaller than the box means a wrong
    // scale.
    EXPECT_GE(mx1 + 1 - mx0, 0.5 * (x1 - x0));
    EXPECT_GE(my1 + 1 - my0, 0.5 * (y1 - y0));
}

INSTANTIATE_TEST_SUITE_P(Formats, ResetSnapshot,
                         ::testing::Values("OFF/Wuson.off", "STL/Spider_binary.stl",
                                           "OBJ/spider.obj", "Collada/duck.dae",
                                           "FBX/cubes_with_mirroring_and_pivot.fbx", "3DS/fels.3ds",
                                           "glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, and names must differ within the suite.
                             // "OFF/Wuson.off" becomes "Wuson_off"; two files of the same base
                             // name in different folders would clash.
                             std::string name = param.param;
                             name = name.substr(name.find_last_of('/') + 1);
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

/* ---- The window, driven through XTest ---------------------------------- */

/* A live viewer window of 400 x 300 on one model. */
class LiveWindow : public ModelViewer {
protected:
    // Must agree with the "400x300" that open() puts on the command line; the expected views and
    // the pointer positions are worked out from these two numbers.
    static constexpr int kWidth = 400, kHeight = 300;

    /* Opens the window on `path`, the files `more` after it on the command
     * line. */
    void open(const std::string& path, std::vector<std::string> args = {},
              const std::vector<std::string>& more = {}, const std::string& shellFirst = "") {
        // Starts the viewer and returns once its window has drawn a frame, leaving window_ and
        // area_ ready for the other methods. A test may call it again after closeAndReadView: the
        // new Viewer is made before the old one is destroyed, so the earlier process should have
        // ended first, or two windows could carry the same title.
        modelPath_ = path;
        // The fixed options and the model follow the caller's own options, and `more` comes last,
        // so the model opened is the first file in the list and PageDown goes on to `more`.
        args.insert(args.end(), {"--size", "400x300", "--print-view", path});
        args.insert(args.end(), more.begin(), more.end());
        viewer_ = std::make_unique<Viewer>(folder_, args, true, shellFirst);
        // The window is found by its full title, triangle count included, so a viewer that read
        // the model differently from the loader in this process is not found and the wait ends
        // with 0.
        window_ = viewerprocess::waitForFirstFrame(titleOf(path, "perspective"), 30.0);
        ASSERT_NE(window_, 0u) << "no window titled " << titleOf(path, "perspective") << "\n"
                               << viewer_->err();
        // area_ is the window's place on the screen. Pictures are grabbed from it and pointer
        // positions are relative to it, so a test that resizes the window reads it again before
        // taking another picture.
        area_ = xdriver::geometry(window_);
        ASSERT_EQ(area_.width, kWidth);
        ASSERT_EQ(area_.height, kHeight);
    }

    xdriver::Image picture() const {
        return xdriver::grab(area_);
    }

    /* Waits until the picture has changed from `before` and then holds
     * still (a flight has landed). */
    bool settlesAwayFrom(const xdriver::Image& before) const {
        // Counts grabs in a row that equal the one before and differ from `before`; a moving
        // picture or a return to `before` sets the count back to 0. With grabs of A, A, A, A, A
        // after a change, the first sets the count to 0 and the fifth brings it to 4, about 200 ms
        // of stillness. The wait gives up with false after 10 seconds.
        xdriver::Image last = before;
        int still = 0;
        return xdriver::waitFor(
            [&] {
                const xdriver::Image now = picture();
                still = (now.pixels == last.pixels && now.pixels != before.pixels) ? still + 1 : 0;
                last = now;
                usleep(50000);
                return still >= 4;
            },
            10.0);
    }

    void drag(int fromX, int fromY, int toX, int toY, int button = 1) const {
        // The pointer is at the start before the button goes down, so the press lands on the first
        // point and the drag is measured from there.
        xdriver::movePointer(area_.x + fromX, area_.y + fromY);
        xdriver::pressButton(button);
        // Ten moves rather than one jump, so the viewer sees a motion. Multiplying before dividing
        // keeps the steps even and ends exactly on the target: from 200 to 320 the x positions are
        // 212, 224 and so on to 320.
        for (int step = 1; step <= 10; ++step) {
            xdriver::movePointer(area_.x + fromX + (toX - fromX) * step / 10,
                                 area_.y + fromY + (toY - fromY) * step / 10);
        }
        xdriver::releaseButton(button);
        xdriver::sync();
    }

    // The two clicks follow each other with no pause and at the same pixel, so that they count as
    // one double click.
    void doubleClick(int x, int y) const {
        xdriver::click(area_.x + x, area_.y + y);
        xdriver::click(area_.x + x, area_.y + y);
    }

    /* Closes the window as its close button does; returns the view the
     * viewer printed on the way out. */
    CamView closeAndReadView() {
        // Ends the viewer, so pictures and key presses must come before this call. It waits for
        // the exit before reading standard output, so the printed line is complete.
        xdriver::requestClose(window_);
        EXPECT_EQ(viewer_->wait(), 0) << viewer_->err();
        const std::vector<std::string> lines = linesOf(viewer_->out());
        // The function returns a value, so it uses EXPECT rather than ASSERT, which needs a void
        // function. Should the line be absent or unreadable, the test has already failed and the
        // caller gets a zeroed view rather than an indeterminate one.
        CamView view{};
        EXPECT_EQ(lines.size(), 1u) << viewer_->out();
        EXPECT_EQ(camParseView(lines.empty() ? "" : lines[0].c_str(), &view), 1);
        return view;
    }

    // Declared before viewer_, and so destroyed after it: Viewer keeps a reference to this folder,
    // and its process is stopped before the folder is deleted.
    Folder folder_;
    std::string modelPath_;
    std::unique_ptr<Viewer> viewer_;
    xdriver::WindowId window_ = 0;
    xdriver::Rect area_;
};

/* ---- Proportions and the range of floats -------------------------------- */

/* The unit square in the plane z = 0, which the reset view faces, and the
 * same square 2e38 wide about the origin. */
const char kSquare[] = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n";
// Each coordinate and the width of 2e38 fit in a float, whose largest value is about 3.4e38, but
// their squares do not. Arithmetic on this model in plain floats therefore overflows unless it is
// scaled first.
const char kHugeSquare[] =
    "v -1e38 -1e38 0\nv 1e38 -1e38 0\nv 1e38 1e38 0\nv -1e38 1e38 0\nf 1 2 3\nf 1 3 4\n";

/* The rectangle of pixels other than the background (a picture or a
 * window's image); width 0 when there are none. */
template <typename Pixels>
xdriver::Rect drawnArea(const Pixels& picture) {
    // Works on the harness's Picture and on xdriver::Image alike, since both have width, height
    // and row-by-row pixels. The bounds start inside out and x1 stays -1 when nothing is drawn; a
    // single pixel at (5, 7) gives x 5, y 7, width 1, height 1.
    int x0 = picture.width, x1 = -1, y0 = picture.height, y1 = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] !=
                kBackgroundRgb) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    }
    return x1 < 0 ? xdriver::Rect{} : xdriver::Rect{x0, y0, x1 + 1 - x0, y1 + 1 - y0};
}

/* The extent of what is drawn through the middle of the picture: the runs
 * of pixels other than the background along the centre row and column (the
 * overlays in the corners and along the edges do not reach them). */
template <typename Pixels>
xdriver::Rect drawnAcrossTheMiddle(const Pixels& picture) {
    const auto drawn = [&](int x, int y) {
        return picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] !=
               kBackgroundRgb;
    };
    const int cx = picture.width / 2, cy = picture.height / 2;
    // If the centre pixel is background there is nothing to walk from and the width is 0, so the
    // callers that compare sides first assert a width above 0; otherwise 0 by 0 would pass as a
    // square.
    if (picture.width == 0 || !drawn(cx, cy)) {
        return xdriver::Rect{};
    }
    // From the centre pixel each side walks outward until the next pixel is background or the
    // picture ends. With pixels 100 to 299 of the centre row drawn, x0 stops at 100, x1 at 299 and
    // the width is 200. A gap in the model along the row or column would end the walk early, so
    // this suits solid shapes.
    int x0 = cx, x1 = cx, y0 = cy, y1 = cy;
    while (x0 > 0 && drawn(x0 - 1, cy)) {
        --x0;
    }
    while (x1 + 1 < picture.width && drawn(x1 + 1, cy)) {
        ++x1;
    }
    while (y0 > 0 && drawn(cx, y0 - 1)) {
        --y0;
    }
    while (y1 + 1 < picture.height && drawn(cx, y1 + 1)) {
        ++y1;
    }
    return xdriver::Rect{x0, y0, x1 + 1 - x0, y1 + 1 - y0};
}

/* The view straight down -z at the unit square, framed by camReset on a
 * canvas of this size. */
std::string squareViewAt(int width, int height) {
    // Just an address for the camera library to keep its record under; the value 0 is not read.
    int canvas = 0;
    camCreate(&canvas);
    // The box is flat: z runs from 0 to 0. camReset, unlike the viewer's start view, takes no
    // direction, and the result looks straight at the square, so its sides appear equal when the
    // proportions are right.
    camSetBox(&canvas, 0, 1, 0, 1, 0, 0);
    camSetViewport(&canvas, width, height);
    camReset(&canvas);
    CamView view;
    camGetView(&canvas, &view);
    camDestroy(&canvas);
    char line[CAM_VIEW_TEXT_SIZE];
    EXPECT_EQ(camFormatView(&view, line, sizeof line), 1);
    return line;
}

/* A view kept at one window size and drawn at another still shows the
 * square square. */
TEST_F(ModelViewer, AViewFromAnotherWindowSizeIsDrawnUndistorted) {
    struct Case {
        int keptWidth, keptHeight;
        const char* drawnAt;
    };
    // Each pair changes the ratio of width to height between the kept view and the drawing: square
    // to wide, square to tall, wide to square and tall to square. A viewer that stretched the kept
    // window over the new one would draw the first case twice as wide as high.
    const Case cases[] = {
        {200, 200, "400x200"}, {200, 200, "200x400"}, {400, 200, "200x200"}, {200, 400, "300x300"}};
    Folder folder;
    const std::string square = folder / "square.obj";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file, so the viewer started later reads it whole. The other fixtures in these tests are
    // written the same way.
    std::ofstream(square) << kSquare;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kept at " << c.keptWidth << "x" << c.keptHeight
                                          << ", drawn at " << c.drawnAt);
        const std::string line = squareViewAt(c.keptWidth, c.keptHeight);
        Viewer viewer(folder, {"--snapshot", folder / "shot.png", "--size", c.drawnAt, "--view",
                               line, square});
        ASSERT_EQ(viewer.wait(), 0) << viewer.err();
        Picture picture;
        ASSERT_TRUE(readPng(folder / "shot.png", &picture));
        const xdriver::Rect drawn = drawnAcrossTheMiddle(picture);
        ASSERT_GT(drawn.width, 0) << "nothing drawn";
        // Two pixels of tolerance, because each of the edges may fall on either side of a pixel's
        // centre.
        EXPECT_NEAR(drawn.width, drawn.height, 2)
            << "drawn " << drawn.width << " x " << drawn.height;
    }
}

/* Stored in a 400 x 300 window, looking straight at the square, flown to
 * after a zoom and a resize to 200 x 300: the square is square. */
TEST_F(LiveWindow, ABookmarkFlownToAfterAResizeIsDrawnUndistorted) {
    const std::string square = folder_ / "square.obj";
    std::ofstream(square) << kSquare;
    open(square, {"--view", squareViewAt(kWidth, kHeight)});
    // The bookmark goes to the file named after the model with ".views" added. Waiting for that
    // file to have content proves the store is done before the view is changed.
    typeKey("1", {"ctrl"});
    ASSERT_TRUE(xdriver::waitFor([&] { return !readFile(square + ".views").empty(); }))
        << "Ctrl+1 stored no bookmark";
    const xdriver::Image stored = picture();
    // Button 4 is a wheel notch upwards in X. The zoom changes the view and the resize below
    // changes the proportions, so flying back has both to undo.
    xdriver::click(area_.x + 100, area_.y + 100, 4);
    ASSERT_TRUE(settlesAwayFrom(stored)) << "the wheel did not zoom";
    xdriver::resize(window_, 200, 300);
    ASSERT_TRUE(xdriver::waitFor([&] { return xdriver::geometry(window_).width == 200; }));
    // The grabs must follow the new size, or pictures would still take in 400 x 300 pixels of the
    // screen.
    area_ = xdriver::geometry(window_);
    const xdriver::Image resized = picture();
    typeKey("1");
    ASSERT_TRUE(settlesAwayFrom(resized)) << "1 did not fly to the bookmark";
    const xdriver::Rect drawn = drawnAcrossTheMiddle(picture());
    ASSERT_GT(drawn.width, 0) << "nothing drawn";
    EXPECT_NEAR(drawn.width, drawn.height, 2) << "drawn " << drawn.width << " x " << drawn.height;
}

/* A model at the edge of float range is drawn as the same model at unit
 * size is; a view that floats cannot relate to the model is refused with
 * one line and status 1, and no picture. */
TEST_F(ModelViewer, ModelsAndViewsAtTheEdgeOfFloatRangeAreDrawnOrRefused) {
    Folder folder;
    const std::string square = folder / "square.obj";
    const std::string huge = folder / "huge.obj";
    std::ofstream(square) << kSquare;
    std::ofstream(huge) << kHugeSquare;
    Viewer unit(folder, {"--snapshot", folder / "unit.png", "--size", "120x90", square});
    // The reference: the unit square at 120 x 90 in its reset view. The reset view is framed from
    // the scene box, so the huge square should cover exactly the same pixels.
    ASSERT_EQ(unit.wait(), 0) << unit.err();
    Picture unitPicture;
    ASSERT_TRUE(readPng(folder / "unit.png", &unitPicture));
    const xdriver::Rect unitArea = drawnArea(unitPicture);
    ASSERT_GT(unitArea.width, 0);

    // Both view lines are readable as doubles, so it is not the syntax that is refused but numbers
    // beyond a float's range: in the first the eye's x is 1e300, in the second the eye's z and the
    // near and far distances are of that size.
    const std::string farEye =
        "camview1 p 1e300 0.5 10 0.5 0.5 0.5 0 1 0 -0.4 0.4 -0.3 0.3 1.7 "
        "1e301";
    const std::string hugeNear = "camview1 o 0 0 1e300 0 0 0 0 1 0 -1 1 -0.75 0.75 1e299 1e300";
    struct Case {
        const char* what;
        std::string model;
        std::string view; /* empty: the reset view */
        int status;
    };
    const Case cases[] = {
        {"a model 2e38 wide", huge, "", 0},
        {"an eye 1e300 away", square, farEye, 1},
        {"an eye 1e300 away from a model 2e38 wide", huge, farEye, 1},
        {"near and far 1e300 before a unit model", square, hugeNear, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shot = folder / "shot.png";
        // The cases share one file name. Removing what an earlier case wrote is what makes the
        // later check, that no picture exists, tell about this run.
        std::remove(shot.c_str());
        std::vector<std::string> args = {"--snapshot", shot, "--size", "120x90", c.model};
        if (!c.view.empty()) {
            args.insert(args.begin(), {"--view", c.view});
        }
        Viewer viewer(folder, args);
        ASSERT_EQ(viewer.wait(), c.status) << viewer.err();
        if (c.status != 0) {
            const std::vector<std::string> lines = linesOf(viewer.err());
            ASSERT_EQ(lines.size(), 1u) << viewer.err();
            // rfind with position 0 can match only at the start, so comparing it with 0 is a test
            // for a prefix that does not search the rest of the line.
            EXPECT_EQ(lines[0].rfind("model_viewer: --view: ", 0), 0u) << lines[0];
            EXPECT_NE(access(shot.c_str(), F_OK), 0) << "a picture was written";
            continue;
        }
        Picture picture;
        ASSERT_TRUE(readPng(shot, &picture));
        const xdriver::Rect area = drawnArea(picture);
        // Compared exactly, without tolerance: both pictures have the same size and the same
        // framing, so one pixel of difference already means precision was lost on the way to the
        // screen.
        EXPECT_EQ(area.x, unitArea.x);
        EXPECT_EQ(area.y, unitArea.y);
        EXPECT_EQ(area.width, unitArea.width);
        EXPECT_EQ(area.height, unitArea.height);
    }
}

TEST_F(LiveWindow, ADragThenShiftDGivesBackTheResetPicturePixelForPixel) {
    open(testModel("OFF/Wuson.off"));
    const xdriver::Image reset = picture();
    // The drag has to be seen to change the picture first; otherwise the comparison after Shift+D
    // would also pass if neither input had reached the window.
    drag(200, 150, 320, 110);
    ASSERT_TRUE(settlesAwayFrom(reset)) << "the drag did not turn the view";
    typeKey("d", {"shift"});
    EXPECT_TRUE(xdriver::waitFor([&] { return picture().pixels == reset.pixels; }))
        << "Shift+D did not give back the reset picture";
}

TEST_F(LiveWindow, KeysTheWheelAndResizingReachTheLibraryAsItsOwnCallsAndTheTitleFollows) {
    const std::string path = testModel("OFF/Wuson.off");
    open(path);
    const xdriver::Image reset = picture();
    // These inputs are replayed further down as calls on a Canvas in this process. Each call
    // starts from the view the one before left, so the two lists must stay in the same order and a
    // step added to one needs its partner in the other.
    xdriver::click(area_.x + 300, area_.y + 100, 4); /* one wheel notch away from the user */
    typeKey("Left");
    typeKey("Left", {"shift"});
    typeKey("o", {"ctrl"});
    // The title doubles as a checkpoint: once it says "orthographic", the keys before Ctrl+O have
    // been handled too.
    ASSERT_NE(xdriver::waitForWindow(titleOf(path, "orthographic")), 0u)
        << "Ctrl+O did not reach the title";
    typeKey("KP_Subtract");
    ASSERT_TRUE(settlesAwayFrom(reset));
    xdriver::resize(window_, 300, 200);
    // The new size has to be in force before the window is closed, since the printed view is
    // compared with one whose viewport is 300 x 200.
    ASSERT_TRUE(xdriver::waitFor([&] { return xdriver::geometry(window_).width == 300; }));

    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(path, &model, &error)) << error;
    // Starts at the window's first size, 400 x 300. The viewport changes to 300 x 200 only after
    // the zoom and the keys, as in the window, because the zoom at (300, 100) depends on the size
    // at that moment.
    Canvas canvas(model, kWidth, kHeight);
    camZoomAt(&canvas, 300, 100, 1);
    camKey(&canvas, CAM_K_LEFT);
    camKey(&canvas, CAM_K_sLEFT);
    camSwitchProjection(&canvas, 'o');
    camKey(&canvas, CAM_K_minus);
    camSetViewport(&canvas, 300, 200);
    CamView expected;
    camGetView(&canvas, &expected);
    const CamView shown = closeAndReadView();
    char line[CAM_VIEW_TEXT_SIZE], expectedLine[CAM_VIEW_TEXT_SIZE];
    camFormatView(&shown, line, sizeof line);
    camFormatView(&expected, expectedLine, sizeof expectedLine);
    // Both views are also formatted as text, which serves the failure message alone; the decision
    // is on the bits of the fields.
    EXPECT_TRUE(sameView(shown, expected)) << "printed  " << line << "\nexpected " << expectedLine;
}

TEST_F(LiveWindow, ADoubleClickOnABoxFaceMakesThePointUnderThePointerTheCentre) {
    const std::string path = testModel("PLY/cube.ply"); /* the unit cube, 0 to 1 */
    open(path);
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(path, &model, &error)) << error;
    Canvas canvas(model, kWidth, kHeight);
    // Away from the middle of the face in x and y, so that a view still centred on the cube's
    // middle, or on the middle of the face, does not pass.
    const double onFront[3] = {0.3, 0.6, 1.0}; /* the face the reset view looks at */
    double x = 0, y = 0;
    ASSERT_EQ(camProject(&canvas, onFront, &x, &y, nullptr), 1);
    const xdriver::Image before = picture();
    // Converting to int drops the fraction, so the click is up to a pixel away from the projected
    // point. That is why x and y get a tolerance of pixel size below, while z is held to 1e-6:
    // wherever on the front face the click lands, z is 1.
    doubleClick(int(x), int(y));
    ASSERT_TRUE(settlesAwayFrom(before)) << "the double click moved nothing";
    const CamView view = closeAndReadView();
    EXPECT_NEAR(view.center[2], 1.0, 1e-6 * largestExtent(model)) << "not on the front face";
    /* Within a pixel of the point aimed at. */
    const double pixel = (view.winRight - view.winLeft) / kWidth * 2.0;
    EXPECT_NEAR(view.center[0], onFront[0], pixel);
    EXPECT_NEAR(view.center[1], onFront[1], pixel);
}

TEST_F(LiveWindow, ADoubleClickOnACurvedModelCentresOnTheNearestSurfacePoint) {
    const std::string path = testModel("OFF/Wuson.off");
    open(path);
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(path, &model, &error)) << error;
    Canvas canvas(model, kWidth, kHeight);
    /* Off the centre, on the model's flank. */
    const int px = kWidth / 2 + 35, py = kHeight / 2 - 20;
    // Uses a ray through a whole pixel rather than a projected point, so the expected hit has no
    // rounding from pixel positions. The brute-force search over the triangles then gives the
    // nearest hit without the viewer's hierarchy.
    double origin[3], dir[3], distance = 0;
    camGetRay(&canvas, px, py, origin, dir);
    ASSERT_TRUE(bruteForceHit(model, origin, dir, &distance)) << "the pixel misses the model";
    const xdriver::Image before = picture();
    doubleClick(px, py);
    ASSERT_TRUE(settlesAwayFrom(before)) << "the double click moved nothing";
    const CamView view = closeAndReadView();
    for (int r = 0; r < 3; ++r) {
        // The distance is counted in lengths of `dir`, so origin + distance * dir is the hit point
        // whatever the length of `dir`.
        EXPECT_NEAR(view.center[r], origin[r] + distance * dir[r], 1e-6 * largestExtent(model))
            << "coordinate " << r;
    }
}

TEST_F(LiveWindow, ABookmarkStoredThenRecalledAfterAChangeGivesBackTheStoredView) {
    /* A copy of the model, so that its bookmark file lands in the folder;
     * the file it starts with has bookmark 1 and a broken line 2. */
    const std::string copy = folder_ / "Wuson.off";
    // The viewer writes bookmarks beside the model it opens, here in the test's own folder.
    std::system(("cp '" + testModel("OFF/Wuson.off") + "' '" + copy + "'").c_str());
    // Neither line is a view, so both are reported when the file is read, each with its line
    // number.
    std::ofstream(copy + ".views") << "view nonsense\n"
                                   << "also not a view\n";
    open(copy);
    EXPECT_NE(viewer_->err().find(copy + ".views:1: "), std::string::npos) << viewer_->err();
    EXPECT_NE(viewer_->err().find(copy + ".views:2: "), std::string::npos) << viewer_->err();

    const xdriver::Image reset = picture();
    drag(200, 150, 300, 180);
    ASSERT_TRUE(settlesAwayFrom(reset));
    typeKey("3", {"ctrl"});
    // Line n of the file holds bookmark n. The file has two lines, so storing bookmark 3 adds
    // exactly one and the two unreadable lines stay in front of it.
    ASSERT_TRUE(xdriver::waitFor([&] { return linesOf(readFile(copy + ".views")).size() == 3; }))
        << "Ctrl+3 wrote no third line";
    const std::vector<std::string> stored = linesOf(readFile(copy + ".views"));
    EXPECT_EQ(stored[0], "view nonsense") << "a line it cannot read is kept as it is";
    CamView bookmark;
    ASSERT_EQ(camParseView(stored[2].c_str(), &bookmark), 1) << stored[2];

    const xdriver::Image atBookmark = picture();
    // The right-button drag and the switch of projection change different parts of the view, so
    // the recall has to restore the projection as well as the position.
    drag(200, 150, 120, 100, 3);
    typeKey("o", {"ctrl"});
    ASSERT_TRUE(settlesAwayFrom(atBookmark));
    typeKey("3");
    // Comparing pictures only shows when the flight has landed; the view is then read from the
    // closing viewer and must equal the stored line bit for bit.
    ASSERT_TRUE(xdriver::waitFor([&] { return picture().pixels == atBookmark.pixels; }))
        << "3 did not fly back to the bookmark's picture";
    EXPECT_TRUE(sameView(closeAndReadView(), bookmark));

    /* The next run reads the bookmark back from the file. */
    open(copy);
    typeKey("3");
    // `reset` was grabbed in the first run, but the second run opens on the same start view, so
    // leaving it shows that the bookmark was read from disk.
    ASSERT_TRUE(settlesAwayFrom(reset));
    EXPECT_TRUE(sameView(closeAndReadView(), bookmark));
}

TEST_F(LiveWindow, EachOverlayKeyChangesThePictureAndTheSameKeyTakesItBack) {
    open(testModel("Collada/duck.dae"));
    const xdriver::Image start = picture();
    // The rounds share the one picture `start`, so each key must give it back before the next is
    // tried; an overlay left on would make the following rounds fail too.
    for (const char* key : {"h", "F1", "n", "e", "g", "x"}) {
        SCOPED_TRACE(key);
        typeKey(key);
        ASSERT_TRUE(settlesAwayFrom(start)) << "the key changed nothing";
        typeKey(key);
        EXPECT_TRUE(xdriver::waitFor([&] { return picture().pixels == start.pixels; }))
            << "pressed again, the key did not give back the picture";
    }
}

TEST_F(LiveWindow, PageDownOpensTheNextFileAndPageUpTheOneBefore) {
    const std::string first = testModel("OFF/Wuson.off");
    const std::string second = testModel("PLY/cube.ply");
    open(first, {}, {second});
    // "Next" and "Prior" are X's names for the PageDown and PageUp keys. The title, which carries
    // file name and triangle count, shows that the other model is really loaded.
    typeKey("Next");
    EXPECT_NE(xdriver::waitForWindow(titleOf(second, "perspective")), 0u)
        << "PageDown did not open " << second;
    typeKey("Prior");
    EXPECT_NE(xdriver::waitForWindow(titleOf(first, "perspective")), 0u)
        << "PageUp did not open " << first;
}

TEST_F(LiveWindow, AFileThatFailsToOpenIsNamedAndTheModelShownStays) {
    const std::string good = testModel("PLY/cube.ply");
    const std::string bad = folder_ / "broken.obj";
    // The face names three vertices and the file defines none, so there is no model to read from
    // it.
    std::ofstream(bad) << "f 1 2 3\n";
    open(good, {}, {bad});
    const xdriver::Image before = picture();
    typeKey("Next");
    // The picture must change although the model stays, which means the failure is shown in the
    // window as well as on standard error.
    ASSERT_TRUE(settlesAwayFrom(before)) << "the window said nothing";
    EXPECT_NE(viewer_->err().find(bad + ": "), std::string::npos) << viewer_->err();
    EXPECT_NE(xdriver::waitForWindow(titleOf(good, "perspective")), 0u) << "the model changed";
}

TEST_F(LiveWindow, BookmarksOfAModelInASystemFolderGoToTheStateFolder) {
    const std::string model = testModel("PLY/cube.ply");
    // The last argument is put into the shell command ahead of the viewer, so it has to end with
    // "; ". It points the state folder into the test's own folder and away from the user's.
    open(model, {}, {}, "export XDG_STATE_HOME='" + (folder_ / "state") + "'; ");
    typeKey("1", {"ctrl"});
    // The name is built from the absolute path with links resolved. realpath allocates the result
    // when given a null buffer, so it is copied into a string and freed with free.
    char* absolute = realpath(model.c_str(), nullptr);
    std::string name = absolute;
    std::free(absolute);
    // Turns the path into one file name: "/a/b.ply" becomes "%2Fa%2Fb.ply". The replacement holds
    // no slash, so searching again from the same position moves on and the loop ends.
    for (std::size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash)) {
        name.replace(slash, 1, "%2F");
    }
    const std::string stored = folder_ / ("state/model_viewer/" + name + ".views");
    EXPECT_TRUE(xdriver::waitFor([&] { return linesOf(readFile(stored)).size() == 1; }))
        << "no bookmark in " << stored;
    struct stat info;
    // The store must not land beside the model as well; a failing stat shows that no such file
    // exists.
    EXPECT_NE(stat((model + ".views").c_str(), &info), 0) << "written beside a system file";
}

TEST_F(LiveWindow, PWritesThePictureSnapshotWouldDrawOfTheSameView) {
    open(testModel("Collada/duck.dae"));
    const xdriver::Image start = picture();
    drag(200, 150, 260, 120);
    ASSERT_TRUE(settlesAwayFrom(start));
    typeKey("p");
    // The picture is expected in the folder the viewer was started in, not beside the model: the
    // name is the model's without its extension, then a number.
    const std::string written = folder_ / "duck-1.png";
    ASSERT_TRUE(xdriver::waitFor([&] {
        struct stat info;
        return stat(written.c_str(), &info) == 0 && info.st_size > 0;
    })) << "P wrote no duck-1.png";
    // Closing waits for the viewer's exit, so duck-1.png is finished when it is read below, even
    // if the wait above saw it half written.
    const CamView view = closeAndReadView();
    char line[CAM_VIEW_TEXT_SIZE];
    ASSERT_EQ(camFormatView(&view, line, sizeof line), 1);
    // The view printed by the window is passed to a second run at the same size. Equal pixels need
    // both the text to carry the view exactly and the two ways of drawing to agree.
    Viewer snapshot(folder_, {"--snapshot", folder_ / "snapshot.png", "--size", "400x300", "--view",
                              line, testModel("Collada/duck.dae")});
    ASSERT_EQ(snapshot.wait(), 0) << snapshot.err();
    Picture fromKey, fromSnapshot;
    ASSERT_TRUE(readPng(written, &fromKey));
    ASSERT_TRUE(readPng(folder_ / "snapshot.png", &fromSnapshot));
    EXPECT_EQ(fromKey.width, fromSnapshot.width);
    EXPECT_TRUE(fromKey.pixels == fromSnapshot.pixels) << "P's picture is not --snapshot's";
}

/* ---- Bad input --------------------------------------------------------- */

struct BadInput {
    // One row of input that must be refused. A leading '@' marks a path in the test's own folder;
    // other names are relative to the test models.
    const char* what;
    const char* file;   /* in the test models, or made in the folder (see below) */
    const char* reason; /* part of the message after the file's name */
};

// clang-format off
const BadInput kBadInputs[] = {
    {"missing",             "@missing.obj",                                         "No such file"},
    {"directory",           "@folder",                                              "is a directory"},
    {"FIFO",                "@fifo.obj",                                            "not a regular file"},
    {"unreadable",          "@unreadable.obj",                                      "Permission denied"},
    {"empty",               "invalid/empty.obj",                                    "empty file"},
    {"assimp's reason",     "invalid/malformed.obj",                                "OBJ: Invalid face index"},
    {"all infinite",        "glTF2/BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb", "non-finite"},
    {"index out of range",  "glTF2/IndexOutOfRange/IndexOutOfRange.gltf",           "out-of-range"},
    {"all out of range",    "glTF2/IndexOutOfRange/AllIndicesOutOfRange.gltf",      "no faces"},
    {"absurd element count", "invalid/OutOfMemory.off",                             "more memory"},
};
// clang-format on

TEST_F(ModelViewer, BadInputGivesOneLineNamingTheFileAndStatus1) {
    for (const BadInput& bad : kBadInputs) {
        SCOPED_TRACE(bad.what);
        Folder folder;
        // `bad.file + 1` steps over the '@'. The file need not exist: "@missing.obj" is only
        // named, and the branches below make the ones that need something on disk.
        std::string path = bad.file[0] == '@' ? folder / (bad.file + 1) : testModel(bad.file);
        if (std::string(bad.file) == "@folder") {
            path = folder.path();
        } else if (std::string(bad.file) == "@fifo.obj") {
            // Nothing writes to this FIFO, so a plain blocking open for reading would hang. The
            // viewer has to look at the kind of file before it opens it, or wait() times out with
            // -1.
            mkfifo(path.c_str(), 0600);
        } else if (std::string(bad.file) == "@unreadable.obj") {
            if (geteuid() == 0) {
                continue; /* root reads every file */
            }
            std::ofstream(path) << "v 0 0 0\n";
            chmod(path.c_str(), 0);
        }
        Viewer viewer(folder, {path}, false);
        // Status 1 stands for input that could not be used; mistakes in the options, such as a
        // wrong --up, end with 2 in the tests further down.
        EXPECT_EQ(viewer.wait(), 1);
        const std::vector<std::string> lines = linesOf(viewer.err());
        ASSERT_EQ(lines.size(), 1u) << viewer.err();
        EXPECT_EQ(lines[0].rfind(path + ": ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(bad.reason), std::string::npos) << lines[0];
    }
}

TEST_F(ModelViewer, PartlyNonFiniteModelsShowTheRestAndCountWhatWasSkipped) {
    Folder folder;
    const std::string path = folder / "partly.obj";
    // Vertex 4 is infinite and the second face uses it, so that face goes and the first, on
    // vertices 1 to 3, is still drawn. The run succeeds with status 0, and the whole of standard
    // error is compared, so an extra line fails too.
    std::ofstream(path) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv inf 0 0\nf 1 2 3\nf 1 2 4\n";
    Viewer viewer(folder, {"--snapshot", folder / "shot.png", "--size", "64x48", path});
    EXPECT_EQ(viewer.wait(), 0);
    EXPECT_EQ(viewer.err(), path + ": skipped 1 vertex with a non-finite coordinate\n");
}

TEST_F(ModelViewer, AViewLineGivenOnTheCommandLineIsTheViewItDrawsAndPrints) {
    Folder folder;
    const std::string path = testModel("PLY/cube.ply");
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(path, &model, &error)) << error;
    Canvas canvas(model, 64, 48);
    // Orthographic and turned, so the line differs from the reset view in its projection and its
    // direction; a viewer that ignored --view would print something else.
    camKey(&canvas, CAM_K_cO);
    camKey(&canvas, CAM_K_LEFT);
    CamView turned;
    camGetView(&canvas, &turned);
    char line[CAM_VIEW_TEXT_SIZE];
    ASSERT_EQ(camFormatView(&turned, line, sizeof line), 1);
    Viewer viewer(folder, {"--snapshot", folder / "shot.png", "--size", "64x48", "--view", line,
                           "--print-view", path});
    ASSERT_EQ(viewer.wait(), 0) << viewer.err();
    // The line is parsed, drawn and formatted again, and must come back character for character.
    EXPECT_EQ(viewer.out(), std::string(line) + "\n");

    // A line that does not parse as a view is refused before a picture is made, and the message
    // names the option it came from.
    Viewer refused(folder, {"--snapshot", folder / "shot.png", "--view", "view 1 2 3", path});
    EXPECT_EQ(refused.wait(), 1);
    EXPECT_NE(refused.err().find("--view"), std::string::npos) << refused.err();
}

/* ---- Files the user keeps: pictures ------------------------------------ */

/* A table row's description as a test name. */
std::string caseName(std::string what) {
    // Keeps to the characters GoogleTest allows in a name: "private file" becomes "private_file".
    // Descriptions that differ only in punctuation would collide.
    std::replace_if(
        what.begin(), what.end(), [](char c) { return !std::isalnum(c); }, '_');
    return what;
}

bool isKind(const std::string& path, mode_t kind) {
    // lstat looks at the path itself and does not follow a link, which is how the tests can tell a
    // kept symbolic link from a file put in its place. A path that does not exist gives false.
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

/* Fills the file system holding folder to its last byte. */
void fillDisk(const std::string& folder) {
    const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'x');
    // Writes blocks of 4096 bytes until one does not fit whole, then halves the size and goes on,
    // down to single bytes, so not even a partial block stays free. A failed open leaves fd at -1
    // and the loop is skipped.
    for (std::size_t size = block.size(); fd >= 0 && size > 0; size /= 2) {
        while (write(fd, block.data(), size) == ssize_t(size)) {
        }
    }
    close(fd);
}

// One kind of --snapshot target: `prepare` makes it, the viewer runs, `after` looks at what is
// left. The functions are plain pointers, so the lambdas in the table capture nothing and get the
// folder as an argument.
struct TargetCase {
    const char* what;
    bool needsRoot;  /* for mknod or mount */
    bool drawsFirst; /* opens the display: the picture is drawn before the write */
    /* Puts what the case needs in folder and returns the --snapshot path;
     * *mounted names a file system it mounted there. */
    std::string (*prepare)(const Folder& folder, std::string* mounted);
    int status;
    const char* reason; /* part of the message */
    /* Checks what is left at the target afterwards. */
    void (*after)(const Folder& folder, const std::string& target);
};

const std::string kOldPicture = "the picture that was there before";

// clang-format off
const TargetCase kTargetCases[] = {
    {"FIFO", false, false,
     [](const Folder& f, std::string*) { mkfifo((f / "shot.png").c_str(), 0644); return f / "shot.png"; },
     1, "not a regular file",
     [](const Folder&, const std::string& t) { EXPECT_TRUE(isKind(t, S_IFIFO)) << "the FIFO is gone"; }},
    {"device node, a copy of /dev/full", true, false,
     [](const Folder& f, std::string*) {
         // Character device 1:7 is /dev/full on Linux, where each write fails for lack of space. A
         // private node is made so that the real one is not at stake if a viewer replaces its
         // target.
         mknod((f / "full").c_str(), S_IFCHR | 0666, makedev(1, 7));
         return f / "full";
     },
     1, "not a regular file",
     [](const Folder&, const std::string& t) { EXPECT_TRUE(isKind(t, S_IFCHR)) << "the device node is gone"; }},
    {"existing picture on a full disk", true, true,
     [](const Folder& f, std::string* mounted) {
         mkdir((f / "disk").c_str(), 0755);
         // An empty path tells the test that no file system could be mounted, and it skips.
         // *mounted is set only after success, so the tear-down unmounts nothing that was not
         // mounted here.
         if (mount("tmpfs", (f / "disk").c_str(), "tmpfs", 0, "size=64k") != 0) {
             return std::string();
         }
         *mounted = f / "disk";
         // The old picture is written while there is still room; the filler then takes up the
         // rest, so a new picture cannot be written beside it.
         std::ofstream(f / "disk/shot.png") << kOldPicture;
         fillDisk(f / "disk");
         return f / "disk/shot.png";
     },
     1, "No space left on device",
     [](const Folder& f, const std::string& t) {
         EXPECT_EQ(readFile(t), kOldPicture) << "the old picture was not kept whole";
         // Two entries are expected, shot.png and the filler. A third would be a partly written
         // picture the viewer left behind.
         EXPECT_EQ(std::system(("test $(ls -A '" + f / "disk" + "' | wc -l) -eq 2").c_str()), 0)
             << "a temporary file was left on the disk";
     }},
    {"symbolic link to a picture", false, true,
     [](const Folder& f, std::string*) {
         // The link's target is relative and so resolves in the folder the link is in. The picture
         // must end up in real.png with shot.png still a link.
         std::ofstream(f / "real.png") << kOldPicture;
         symlink("real.png", (f / "shot.png").c_str());
         return f / "shot.png";
     },
     0, "",
     [](const Folder& f, const std::string& t) {
         EXPECT_TRUE(isKind(t, S_IFLNK)) << "the link was replaced";
         Picture picture;
         EXPECT_TRUE(readPng(f / "real.png", &picture)) << "the file linked to holds no picture";
     }},
    {"empty path", false, false,
     [](const Folder&, std::string*) { return std::string(); },
     2, "--snapshot",
     [](const Folder&, const std::string&) {}},
};
// clang-format on

class SnapshotTarget : public ModelViewer, public ::testing::WithParamInterface<TargetCase> {
protected:
    void TearDown() override {
        // Runs before the members are destroyed, so the file system is gone from the folder by the
        // time folder_ deletes itself. MNT_DETACH takes it out of the tree even if something still
        // uses it.
        if (!mounted_.empty()) {
            umount2(mounted_.c_str(), MNT_DETACH);
        }
    }
    Folder folder_;
    std::string mounted_;
};

TEST_P(SnapshotTarget, IsWrittenWholeOrRefusedAtOnceLeavingWhatWasThere) {
    const TargetCase& target = GetParam();
    // Checked before `prepare`, which would otherwise call mknod or mount without the right to.
    if (target.needsRoot && geteuid() != 0) {
        GTEST_SKIP() << "needs root (mknod, mount)";
    }
    const std::string path = target.prepare(folder_, &mounted_);
    // Tied to needsRoot because the "empty path" row returns an empty string as its actual input
    // and must run.
    if (target.needsRoot && path.empty()) {
        GTEST_SKIP() << "could not mount a small tmpfs here";
    }
    Viewer viewer(folder_, {"--snapshot", path, "--size", "64x48", testModel("PLY/cube.ply")},
                  target.drawsFirst);
    // Ten seconds rather than the usual thirty: opening a FIFO with no reader for writing would
    // block, and this turns the hang into a failure soon.
    ASSERT_EQ(viewer.wait(10.0), target.status) << viewer.err();
    if (target.status == 1) {
        const std::vector<std::string> lines = linesOf(viewer.err());
        ASSERT_EQ(lines.size(), 1u) << viewer.err();
        // For status 1 the message must be the path and the reason and nothing more. Otherwise
        // `reason` need only occur somewhere, and the empty reason of the row that succeeds
        // matches whatever was said.
        EXPECT_EQ(lines[0], path + ": " + target.reason);
    } else {
        EXPECT_NE(viewer.err().find(target.reason), std::string::npos) << viewer.err();
    }
    target.after(folder_, path);
}

INSTANTIATE_TEST_SUITE_P(Targets, SnapshotTarget, ::testing::ValuesIn(kTargetCases),
                         [](const ::testing::TestParamInfo<TargetCase>& param) {
                             return caseName(param.param.what);
                         });

/* ---- Files a model names ----------------------------------------------- */

/* A glTF with one triangle per buffer, every buffer the file `uri` of
 * `bytes` bytes (the triangle is its first 36, zeros will do). */
std::string gltfNaming(const std::string& uri, std::size_t bytes, int buffers) {
    // Piece number i is one chain of its own: node i, mesh i, accessor i, buffer view i and buffer
    // i. With 20 buffers the same uri is thus named 20 times, and a reader that loads it per
    // buffer holds 20 copies. Component type 5126 is glTF's float, and three VEC3 positions are 3
    // * 3 * 4 = 36 bytes.
    std::string nodes, meshes, accessors, views, list;
    for (int i = 0; i < buffers; ++i) {
        const std::string n = std::to_string(i), comma = i > 0 ? ", " : "";
        nodes += comma + "{\"mesh\": " + n + "}";
        meshes += comma + "{\"primitives\": [{\"attributes\": {\"POSITION\": " + n + "}}]}";
        accessors += comma + "{\"bufferView\": " + n +
                     ", \"componentType\": 5126, \"count\": 3, \"type\": \"VEC3\", "
                     "\"min\": [0, 0, 0], \"max\": [0, 0, 0]}";
        views += comma + "{\"buffer\": " + n + ", \"byteLength\": 36}";
        list += comma + "{\"byteLength\": " + std::to_string(bytes) + ", \"uri\": \"" + uri + "\"}";
    }
    std::string scene;
    for (int i = 0; i < buffers; ++i) {
        scene += (i > 0 ? ", " : "") + std::to_string(i);
    }
    return "{\"asset\": {\"version\": \"2.0\"}, \"scene\": 0, \"scenes\": [{\"nodes\": [" + scene +
           "]}], \"nodes\": [" + nodes + "], \"meshes\": [" + meshes + "], \"accessors\": [" +
           accessors + "], \"bufferViews\": [" + views + "], \"buffers\": [" + list + "]}";
}

/* What the viewer said apart from its reading progress. */
std::vector<std::string> messagesOf(const std::string& err) {
    // Large files may bring progress lines whose number depends on the machine's speed; with them
    // removed the tests can demand exactly one message.
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(err)) {
        if (line.find(": reading, ") == std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A model that names another file, or whose parser prints on its own. The reason includes the
// named file where there is one, so the user learns which file is at fault and not just which
// model.
struct NamedFileCase {
    const char* what;
    /* Writes the model (and what it names) in folder; returns its path. */
    std::string (*prepare)(const Folder& folder);
    const char* reason; /* part of the one line */
};

// 200 MiB: 200 * 2^20 = 209,715,200 bytes.
constexpr std::size_t kLargeFileBytes = std::size_t(200) << 20;

// clang-format off
const NamedFileCase kNamedFileCases[] = {
    {"OBJ material library that is a FIFO",
     [](const Folder& f) {
         mkfifo((f / "fifo.mtl").c_str(), 0644);
         std::ofstream(f / "m.obj") << "mtllib fifo.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
         return f / "m.obj";
     },
     "fifo.mtl: not a regular file"},
    {"glTF buffer that is a FIFO",
     [](const Folder& f) {
         mkfifo((f / "fifo.bin").c_str(), 0644);
         std::ofstream(f / "m.gltf") << gltfNaming("fifo.bin", 36, 1);
         return f / "m.gltf";
     },
     "fifo.bin: not a regular file"},
    {"glTF naming one 200 MiB file 20 times",
     [](const Folder& f) {
         std::ofstream(f / "big.bin").close();
         // Extending an empty file leaves a hole that reads as zeros, which is enough for the one
         // triangle the buffer needs.
         truncate((f / "big.bin").c_str(), off_t(kLargeFileBytes)); /* sparse: costs no disk */
         std::ofstream(f / "m.gltf") << gltfNaming("big.bin", kLargeFileBytes, 20);
         return f / "m.gltf";
     },
     "big.bin: read over and over"},
    {"a parser of assimp that writes to the terminal itself",
     [](const Folder&) { return testModel("OpenGEX/empty_camera.ogex"); },
     "no triangles"},
};
// clang-format on

TEST_F(ModelViewer, AFileAModelNamesIsOpenedAsTheModelIsAndReadWithinOneBudget) {
    for (const NamedFileCase& named : kNamedFileCases) {
        SCOPED_TRACE(named.what);
        Folder folder;
        const std::string model = named.prepare(folder);
        Viewer viewer(folder, {"--snapshot", folder / "shot.png", model}, false);
        // A minute, since up to a large file's worth of data is read before the refusal.
        ASSERT_EQ(viewer.wait(60.0), 1) << viewer.err();
        const std::vector<std::string> lines = messagesOf(viewer.err());
        ASSERT_EQ(lines.size(), 1u) << viewer.err();
        EXPECT_EQ(lines[0].rfind(model + ": ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(named.reason), std::string::npos) << lines[0];
    }
    /* Every run above has been waited for: the largest of them, in KiB. A
     * copy of the large file for each naming would be 4000 MiB. */
    struct rusage usage;
    // RUSAGE_CHILDREN covers the children this process has waited for, those of earlier tests
    // included, and ru_maxrss is the largest among them, not a sum. 2L << 20 KiB is 2 GiB.
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 2L << 20) << "a reading held more than 2 GiB at once";
}

TEST_F(ModelViewer, ARealAllocationFailureSaysSoRatherThanBlamingTheFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    Folder folder;
    // 1 GiB, far beyond the 150000 KiB (about 146 MiB) of address space the shell's ulimit leaves
    // the viewer. The file is named once and its size is honest, so the only ground for failing is
    // memory.
    constexpr std::size_t kBytes = std::size_t(1) << 30;
    std::ofstream(folder / "big.bin").close();
    truncate((folder / "big.bin").c_str(), off_t(kBytes));
    std::ofstream(folder / "m.gltf") << gltfNaming("big.bin", kBytes, 1);
    /* Room for the program, not for the one honest 1 GiB buffer. */
    Viewer viewer(folder, {"--snapshot", folder / "shot.png", folder / "m.gltf"}, false,
                  "ulimit -v 150000; ");
    ASSERT_EQ(viewer.wait(), 1) << viewer.err();
    /* The GL driver, loaded while the model is read, finds no room either
     * and may say so itself; the viewer says one thing. */
    std::vector<std::string> lines = messagesOf(viewer.err());
    lines.erase(
        std::remove_if(lines.begin(), lines.end(),
                       [](const std::string& line) { return line.rfind("libGL ", 0) == 0; }),
        lines.end());
    ASSERT_EQ(lines.size(), 1u) << viewer.err();
    EXPECT_NE(lines[0].find("out of memory"), std::string::npos) << lines[0];
}

/* ---- Files the user keeps: bookmarks ----------------------------------- */

/* otherFile: a link to a file of another program's, mode 0640. */
enum class ViewsFile { plain, link, private0600, fifo, otherFile };

struct BookmarkCase {
    const char* what;
    ViewsFile kind;
    /* The file before and after Ctrl+key: {o} is a view line (the
     * orthographic reset), {v} the view stored (the reset), {0} a NUL. */
    const char* before;
    char key;
    const char* after;            /* null: the store is refused and the file left alone */
    // Blank lines are empty slots and are not listed here: in the row with ten lines only 1, 3 and
    // 10 are, although 2 and 5 to 9 hold no view either.
    std::vector<int> unreadLines; /* lines named as unread at start-up */
    int refusedLine = 0;          /* the line the refusal names, where there is one */
};

// clang-format off
const BookmarkCase kBookmarkCases[] = {
    {"CRLF line ends", ViewsFile::plain,
     "{o}\r\n\r\n{o}\r\n", '2', "{o}\r\n{v}\r\n{o}\r\n", {}},
    {"unreadable lines kept in their place", ViewsFile::plain,
     "not a view\n\n{o} and more\n{o}\n\n\n\n\n\nline ten\n", '2',
     "not a view\n{v}\n{o} and more\n{o}\n\n\n\n\n\nline ten\n", {1, 3, 10}},
    {"a NUL byte", ViewsFile::plain,
     "{o}\nab{0}cd\n{o}\n", '4', "{o}\nab{0}cd\n{o}\n{v}\n", {2}},
    {"no line end at the end, stored past it", ViewsFile::plain,
     "{o}", '3', "{o}\n\n{v}\n", {}},
    {"symbolic link", ViewsFile::link, "{o}\n", '2', "{o}\n{v}\n", {}},
    {"private file", ViewsFile::private0600, "{o}\n", '1', "{v}\n", {}},
    {"FIFO", ViewsFile::fifo, "", '1', nullptr, {}},
    {"not a view in the slot", ViewsFile::plain,
     "{o}\nnotes of mine\n", '2', nullptr, {2}, 2},
    {"a link to another program's file", ViewsFile::otherFile,
     "root:$y$j9T$abc:19000:0:99999:7:::\ndaemon:*:19000:0:99999:7:::\n", '1', nullptr, {1, 2}, 1},
};
// clang-format on

class BookmarkStore : public LiveWindow, public ::testing::WithParamInterface<BookmarkCase> {
protected:
    /* The reset view of the model at the window's size, as a line. */
    static std::string resetLine(const Model& model, bool orthographic) {
        // Worked out on a fresh Canvas, so it is the view the window opens with. It has to be
        // formatted by the same library as the viewer's, since the files are compared as text.
        Canvas canvas(model, kWidth, kHeight);
        if (orthographic) {
            camKey(&canvas, CAM_K_cO);
        }
        CamView view;
        camGetView(&canvas, &view);
        char line[CAM_VIEW_TEXT_SIZE];
        camFormatView(&view, line, sizeof line);
        return line;
    }

    std::string expand(const std::string& text) const {
        std::string out;
        // Each mark is three characters long: after one is replaced, i += 2 and the loop's own
        // step move past it, and other text is copied one character at a time. The NUL needs a
        // mark because the table's texts are C strings, which would end at a real one.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 3, "{o}") == 0) {
                out += orthographic_;
            } else if (text.compare(i, 3, "{v}") == 0) {
                out += stored_;
            } else if (text.compare(i, 3, "{0}") == 0) {
                out += '\0';
            } else {
                out += text[i];
                continue;
            }
            i += 2;
        }
        return out;
    }

    std::string orthographic_, stored_;
};

TEST_P(BookmarkStore, ChangesItsOneLineAndKeepsEverythingElseAsItWas) {
    const BookmarkCase& bookmark = GetParam();
    const std::string copy = folder_ / "cube.ply";
    std::system(("cp '" + testModel("PLY/cube.ply") + "' '" + copy + "'").c_str());
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(copy, &model, &error)) << error;
    // Both lines must be set before expand() is first called, as it puts them in place of {o} and
    // {v}.
    orthographic_ = resetLine(model, true);
    stored_ = resetLine(model, false);
    const std::string views = copy + ".views";
    const bool linked = bookmark.kind == ViewsFile::link || bookmark.kind == ViewsFile::otherFile;
    // For the linked kinds `views` is the link and `file` what it points to; otherwise they are
    // the same. Content and permissions are checked on `file`, messages and the link itself on
    // `views`.
    const std::string file = linked ? folder_ / "kept.views" : views;
    if (bookmark.kind == ViewsFile::fifo) {
        // A FIFO holds no text, and opening it here for writing would block without a reader, so
        // nothing is written to it.
        mkfifo(views.c_str(), 0644);
    } else {
        std::ofstream(file, std::ios::binary) << expand(bookmark.before);
    }
    if (linked) {
        symlink("kept.views", views.c_str());
    }
    if (bookmark.kind == ViewsFile::private0600) {
        chmod(file.c_str(), 0600);
    }
    if (bookmark.kind == ViewsFile::otherFile) {
        chmod(file.c_str(), 0640);
    }
    // The file, its link and its permissions are in place before the start, because the viewer
    // reads the bookmarks and reports unreadable lines as it opens.
    open(copy);
    std::size_t named = 0;
    for (const std::string& line : linesOf(viewer_->err())) {
        // Counts messages that begin with the file's name, a colon and a digit, such as
        // "cube.ply.views:10: " after the folder. Together with the search for each number below,
        // an equal count means that no other line was reported. The cast is needed because isdigit
        // is undefined for negative char values.
        const bool numbered = line.rfind(views + ":", 0) == 0 && line.size() > views.size() + 1 &&
                              std::isdigit(static_cast<unsigned char>(line[views.size() + 1]));
        named += numbered;
    }
    EXPECT_EQ(named, bookmark.unreadLines.size()) << viewer_->err();
    for (int number : bookmark.unreadLines) {
        EXPECT_NE(viewer_->err().find(views + ":" + std::to_string(number) + ": "),
                  std::string::npos)
            << viewer_->err();
    }

    typeKey(std::string(1, bookmark.key), {"ctrl"});
    struct stat info;
    if (bookmark.after == nullptr) {
        // A refusal leaves the file as it was, so there is no change on disk to wait for; the
        // message on standard error is the sign that the key was handled.
        ASSERT_TRUE(xdriver::waitFor([&] {
            return viewer_->err().find("bookmark not saved") != std::string::npos;
        })) << viewer_->err();
        if (bookmark.kind == ViewsFile::fifo) {
            EXPECT_TRUE(isKind(views, S_IFIFO)) << "the FIFO was replaced";
        } else {
            EXPECT_EQ(readFile(file), expand(bookmark.before)) << "the file changed";
        }
        if (bookmark.refusedLine > 0) {
            const std::string where = views + ":" + std::to_string(bookmark.refusedLine) + ": ";
            const std::vector<std::string> lines = linesOf(viewer_->err());
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&where](const std::string& l) {
                                        return l.rfind(where, 0) == 0 &&
                                               l.find("bookmark not saved") != std::string::npos;
                                    }))
                << "no refusal naming " << where << " in\n"
                << viewer_->err();
        }
    } else {
        const std::string expected = expand(bookmark.after);
        // Polled, since the key press returns before the viewer has written. The whole file is
        // compared, which checks the lines that should not change along with the one that should.
        EXPECT_TRUE(xdriver::waitFor([&] { return readFile(file) == expected; }))
            << "the file holds\n"
            << readFile(file);
    }
    if (linked) {
        EXPECT_TRUE(isKind(views, S_IFLNK)) << "the link was replaced";
    }
    if (bookmark.kind == ViewsFile::otherFile && stat(file.c_str(), &info) == 0) {
        // stat follows links, so these are the permissions of the file itself. A store that writes
        // a new file and renames it into place has to carry them over, or the mode would come from
        // the umask.
        EXPECT_EQ(info.st_mode & 0777, 0640u) << "the permissions changed";
    }
    if (bookmark.kind == ViewsFile::private0600 && stat(file.c_str(), &info) == 0) {
        EXPECT_EQ(info.st_mode & 0777, 0600u) << "the permissions changed";
    }
    closeAndReadView();
}

INSTANTIATE_TEST_SUITE_P(Files, BookmarkStore, ::testing::ValuesIn(kBookmarkCases),
                         [](const ::testing::TestParamInfo<BookmarkCase>& param) {
                             return caseName(param.param.what);
                         });

TEST_F(LiveWindow, TwoViewersStoringDifferentBookmarksOfOneModelKeepBoth) {
    const std::string copy = folder_ / "cube.ply";
    std::system(("cp '" + testModel("PLY/cube.ply") + "' '" + copy + "'").c_str());
    const std::string views = copy + ".views";
    open(copy);
    const xdriver::Rect first = area_;
    /* The first viewer's title changes, so the second's window is told apart. */
    typeKey("o", {"ctrl"});
    // Without this wait the search for the second viewer's title could find the first window,
    // whose title was the same until the key was handled.
    ASSERT_NE(xdriver::waitForWindow(titleOf(copy, "orthographic")), 0u);

    // The second viewer gets its own folder for its output files and configuration, while both
    // open the same model and so share one bookmark file.
    Folder secondFolder;
    Viewer second(secondFolder, {"--size", "400x300", copy});
    const xdriver::WindowId secondWindow =
        viewerprocess::waitForFirstFrame(titleOf(copy, "perspective"), 30.0);
    ASSERT_NE(secondWindow, 0u) << second.err();
    typeKey("2", {"ctrl"}); /* a new window takes the focus */
    // Bookmark 2 in a file that did not exist gives two lines: an empty first and the view on the
    // second.
    ASSERT_TRUE(xdriver::waitFor([&] { return linesOf(readFile(views)).size() == 2; }))
        << "the second viewer stored no bookmark 2";
    const std::string secondsLine = linesOf(readFile(views))[1];
    xdriver::requestClose(secondWindow);
    ASSERT_EQ(second.wait(), 0) << second.err();

    xdriver::movePointer(first.x + kWidth / 2, first.y + kHeight / 2);
    typeKey("1", {"ctrl"});
    // The file began with the line end of its empty first line, so another first character means
    // that bookmark 1 has been filled in.
    ASSERT_TRUE(xdriver::waitFor([&] { return readFile(views).front() != '\n'; }))
        << "the first viewer stored no bookmark 1";
    const std::vector<std::string> lines = linesOf(readFile(views));
    ASSERT_EQ(lines.size(), 2u) << readFile(views);
    EXPECT_EQ(lines[1], secondsLine) << "the first viewer's store lost the second's bookmark";
    CamView view;
    EXPECT_EQ(camParseView(lines[0].c_str(), &view), 1) << lines[0];
    // The first viewer had been switched to orthographic, so this tells its view from the
    // second's, which was in perspective.
    EXPECT_EQ(view.projection, 'o');
    closeAndReadView();
}

/* ---- What the file holds ------------------------------------------------ */

/* Hue in degrees and saturation (0 to 1) of a 0xRRGGBB pixel. */
void hueAndSaturation(std::uint32_t rgb, double* hue, double* saturation) {
    const double r = (rgb >> 16 & 255) / 255.0, g = (rgb >> 8 & 255) / 255.0,
                 b = (rgb & 255) / 255.0;
    // The hue is the largest channel's position on the colour circle (red 0, green 120, blue 240)
    // moved by up to 60 degrees by the other two. 0xFF8000 gives 60 * 0.502, about 30 degrees. For
    // 0xFF0080 the difference is negative, -30, and adding 360 makes it 330; fmod brings a plain
    // 360 back to 0. Comparing doubles with == is sound here because `high` is a copy of one of
    // the three.
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    const double range = high - low;
    *saturation = high > 0.0 ? range / high : 0.0;
    // Greys have no hue, and dividing by their range would be a division by zero, so they get hue
    // 0; their saturation of 0 keeps them out of the bands.
    if (range <= 0.0) {
        *hue = 0.0;
    } else if (high == r) {
        *hue = std::fmod(60.0 * (g - b) / range + 360.0, 360.0);
    } else if (high == g) {
        *hue = 60.0 * (b - r) / range + 120.0;
    } else {
        *hue = 60.0 * (r - g) / range + 240.0;
    }
}

/* The share of the model's pixels in the middle third of the picture that
 * carry a colour (saturation above 0.35), and how many 30-degree hue bands
 * those cover with at least 2 % of the model's pixels each. */
struct Colours {
    double colouredShare = 0.0;
    int hueBands = 0;
};

Colours coloursOf(const Picture& picture) {
    int model = 0, coloured = 0;
    int bands[12] = {0};
    // For 320 x 240 this is x from 106 to 212 and y from 80 to 159. Keeping to the middle leaves
    // out most of the model's outline.
    for (int y = picture.height / 3; y < 2 * picture.height / 3; ++y) {
        for (int x = picture.width / 3; x < 2 * picture.width / 3; ++x) {
            const std::uint32_t p = picture.pixels[std::size_t(y) * picture.width + x];
            if (p == kBackgroundRgb) {
                continue;
            }
            ++model;
            double hue = 0, saturation = 0;
            hueAndSaturation(p, &hue, &saturation);
            if (saturation > 0.35) {
                ++coloured;
                // Twelve bands of 30 degrees: hue 45 falls in band 1 and hue 330 in band 11. The
                // remainder keeps the index in the array even for a hue that rounds up to 360.
                ++bands[int(hue / 30.0) % 12];
            }
        }
    }
    Colours colours;
    colours.colouredShare = model > 0 ? double(coloured) / model : 0.0;
    for (const int band : bands) {
        // The test for model > 0 matters: with no model pixels the threshold is 0, and the twelve
        // empty bands would each reach it.
        colours.hueBands += model > 0 && band >= 0.02 * model ? 1 : 0;
    }
    return colours;
}

// The least a file's picture must show. One hue band is enough for a texture or a single colour;
// the cube with vertex colours needs three, which one flat tint could not reach.
struct Holding {
    const char* file;
    double leastColouredShare;
    int leastHueBands;
};

// clang-format off
const Holding kHoldings[] = {
    {"glTF2/BoxTextured-glTF/BoxTextured.gltf",          0.3, 1},  /* a texture from a file */
    {"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb",    0.3, 1},  /* embedded in the file */
    {"Collada/duck.dae",                                 0.6, 1},  /* the yellow duck */
    {"OBJ/cube_with_vertexcolors.obj",                   0.6, 3},  /* vertex colours */
};
// clang-format on

TEST_F(ModelViewer, TexturesAndVertexColoursReachThePicture) {
    for (const Holding& holding : kHoldings) {
        SCOPED_TRACE(holding.file);
        Folder folder;
        Viewer viewer(folder, {"--snapshot", folder / "shot.png", "--size", "320x240",
                               testModel(holding.file)});
        ASSERT_EQ(viewer.wait(), 0) << viewer.err();
        // A texture that could not be used brings a warning, so silence here is part of the proof
        // that the textures were found.
        EXPECT_EQ(viewer.err(), "");
        Picture picture;
        ASSERT_TRUE(readPng(folder / "shot.png", &picture));
        const Colours colours = coloursOf(picture);
        EXPECT_GE(colours.colouredShare, holding.leastColouredShare) << "drawn grey";
        EXPECT_GE(colours.hueBands, holding.leastHueBands);
    }
}

int modelPixels(const Picture& picture) {
    return int(std::count_if(picture.pixels.begin(), picture.pixels.end(),
                             [](std::uint32_t p) { return p != kBackgroundRgb; }));
}

TEST_F(ModelViewer, PointCloudsAreDrawnAsPoints) {
    // These files have points and no faces, so the viewer must not refuse them as models without
    // triangles; one pixel off the background is enough, as single points may be small.
    for (const char* file : {"PLY/pond.0.ply", "OBJ/point_cloud.obj"}) {
        SCOPED_TRACE(file);
        Folder folder;
        Viewer viewer(folder,
                      {"--snapshot", folder / "shot.png", "--size", "320x240", testModel(file)});
        ASSERT_EQ(viewer.wait(), 0) << viewer.err();
        Picture picture;
        ASSERT_TRUE(readPng(folder / "shot.png", &picture));
        EXPECT_GT(modelPixels(picture), 0) << "no point drawn";
    }
}

/* The picture's extent of the model: width and height in pixels. */
void extentOf(const Picture& picture, int* width, int* height) {
    // The bounds include the last pixel drawn, hence the + 1 in both results: pixels 10 to 19 make
    // a width of 10.
    int x0 = picture.width, x1 = -1, y0 = picture.height, y1 = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.pixels[std::size_t(y) * picture.width + x] != kBackgroundRgb) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    }
    *width = x1 - x0 + 1;
    *height = y1 - y0 + 1;
}

TEST_F(ModelViewer, TheUpAxisStandsATallModelUpright) {
    /* A post four times as tall along z as it is wide. */
    Folder folder;
    const std::string path = folder / "post.obj";
    std::ofstream(path) << "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                           "v 0 0 4\nv 1 0 4\nv 1 1 4\nv 0 1 4\n"
                           "f 1 3 2\nf 1 4 3\nf 5 6 7\nf 5 7 8\nf 1 2 6\nf 1 6 5\n"
                           "f 2 3 7\nf 2 7 6\nf 3 4 8\nf 3 8 7\nf 4 1 5\nf 4 5 8\n";
    struct Case {
        const char* up;
        bool upright;
    };
    // With z up or down the post stands and is clearly higher than wide; with y up, or no --up for
    // an OBJ file, it lies along the line of sight or across it. The last case also fixes the
    // default: the post's shape must not sway the choice.
    for (const Case& c : {Case{"+z", true}, Case{"-z", true}, Case{"+y", false}, Case{"", false}}) {
        SCOPED_TRACE(c.up);
        std::vector<std::string> args = {"--snapshot", folder / "shot.png", "--size", "300x300"};
        if (*c.up != '\0') {
            args.insert(args.end(), {"--up", c.up});
        }
        args.push_back(path);
        Viewer viewer(folder, args);
        ASSERT_EQ(viewer.wait(), 0) << viewer.err();
        Picture picture;
        ASSERT_TRUE(readPng(folder / "shot.png", &picture));
        int width = 0, height = 0;
        extentOf(picture, &width, &height);
        // Compares two booleans, so a post that stands where it should lie fails as well as the
        // reverse. The factor of 1.5 leaves room for the three-quarter view, which shortens a post
        // four times as tall as wide.
        EXPECT_EQ(height > 1.5 * width, c.upright) << width << " x " << height;
    }
    // A mistake in the options is found before the display is opened, so leak checking stays on
    // and the status is 2.
    Viewer refused(folder, {"--up", "up", path}, false);
    EXPECT_EQ(refused.wait(), 2);
    EXPECT_NE(refused.err().find("--up up"), std::string::npos) << refused.err();
}

TEST_F(ModelViewer, HelpNamesEveryOptionAndKey) {
    Folder folder;
    Viewer viewer(folder, {"--help"}, false);
    ASSERT_EQ(viewer.wait(), 0);
    const std::string help = viewer.out();
    // Each name is searched for as plain text, so short ones may match elsewhere; "C  " has its
    // two spaces because a bare C would be found in "Ctrl+O". An option or key added to the viewer
    // needs its entry here too.
    for (const char* name : {"--size",
                             "--up",
                             "--view",
                             "--print-view",
                             "--snapshot",
                             "-v",
                             "--help",
                             "Left drag",
                             "Shift+Left",
                             "Right drag",
                             "Ctrl+Left",
                             "Ctrl+Right",
                             "Wheel",
                             "Double click",
                             "H, F1",
                             "N",
                             "E, G, X",
                             "T",
                             "Shift+D",
                             "Shift+F",
                             "Ctrl+O",
                             "Ctrl+P",
                             "+, -",
                             "Arrows",
                             "W A S D",
                             "PageDown",
                             "PageUp",
                             "P, F12",
                             "1-9",
                             "Ctrl+1-9",
                             "Esc",
                             "--camera",
                             "--animation",
                             "--time",
                             "--point-size",
                             "--background",
                             "--full-screen",
                             "--no-reload",
                             "--thumbnail",
                             "[, ]",
                             "F11",
                             "Space, K",
                             "C  "}) {
        EXPECT_NE(help.find(name), std::string::npos) << name;
    }
    EXPECT_EQ(viewer.err(), "");
}

/* A PNG header claiming side x side pixels, and no pixels: enough for a
 * reader that checks the size before it decodes. */
std::string pngHeaderOnly(std::uint32_t side) {
    // PNG stores its numbers with the highest byte first, whatever the order of the machine: 16384
    // is 0x4000 and becomes the bytes 00 00 40 00.
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16 & 255), char(v >> 8 & 255), char(v & 255)};
    };
    // The length of 5 is given because the literal holds NUL bytes, at which a string made from a
    // plain pointer would end. The bytes say 8 bits per channel and colour type 6, RGBA. The type
    // is part of this string because a chunk's checksum covers type and data, but not the length.
    std::string ihdr = "IHDR" + be32(side) + be32(side) + std::string("\x08\x06\0\0\0", 5);
    const std::uint32_t crc =
        std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()), uInt(ihdr.size())));
    // The 13 is the length of the header's data: two sizes of 4 bytes and the 5 bytes above. IEND
    // has no data, so its length is 0 and its checksum is a constant.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc) + be32(0) + "IEND" +
           be32(0xAE426082u);
}

/* A whole PNG of side x side grey pixels, its rows deflated as they are
 * made: a small file that decodes to side * side * 4 bytes. */
std::string wholePng(std::uint32_t side) {
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16 & 255), char(v >> 8 & 255), char(v & 255)};
    };
    // Length, type, data, checksum: the length counts the data alone, the checksum runs over type
    // and data.
    auto chunk = [&be32](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        const std::uint32_t crc =
            std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
        return be32(std::uint32_t(data.size())) + body + be32(crc);
    };
    const std::string ihdr = be32(side) + be32(side) + std::string("\x08\x02\0\0\0", 5);
    z_stream z{};
    // Level 1, the fastest: the rows are all alike and shrink well even so.
    deflateInit(&z, 1);
    // A row is one filter byte and three bytes per pixel. At side 8000 that is 24,001 bytes, about
    // 192 MB for the whole picture, which is why one row is kept and fed to deflate again and
    // again.
    std::string row(1 + std::size_t(side) * 3, char(128)), packed;
    row[0] = 0; /* no filter */
    std::vector<unsigned char> out(1 << 16);
    // Runs one round more than there are rows: the last has no input and passes Z_FINISH, which
    // writes out what deflate still holds and ends the stream.
    for (std::uint32_t y = 0; y <= side; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = y < side ? uInt(row.size()) : 0;
        // A full output buffer means there may be more to come for the same input, so deflate is
        // called again until it leaves room.
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, y < side ? Z_NO_FLUSH : Z_FINISH);
            packed.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", packed) +
           chunk("IEND", "");
}

// One texture name per row. The fixtures they point to are made anew in each round's folder;
// "@outside" is replaced by the path of a good picture in another folder, so that its place is the
// only thing wrong with it.
struct BadTexture {
    const char* what;
    const char* name; /* as the material names it */
};

// clang-format off
const BadTexture kBadTextures[] = {
    {"missing",              "missing.png"},
    {"a directory",          "folder"},
    {"a FIFO",               "fifo.png"},
    {"a device",             "/dev/zero"},
    {"outside the folder",   "@outside"},
    {"16k x 16k",            "huge.png"},
    {"8000 x 8000, whole",   "large.png"},
    {"not an image",         "words.png"},
};
// clang-format on

TEST_F(ModelViewer, ATextureThatCannotBeUsedIsLeftOutWithOneWarning) {
    for (const BadTexture& bad : kBadTextures) {
        SCOPED_TRACE(bad.what);
        Folder folder, elsewhere;
        std::string name = bad.name;
        if (name == "@outside") {
            name = elsewhere / "picture.png";
            std::system(("cp '" + testModel("glTF2/BoxTextured-glTF/CesiumLogoFlat.png") + "' '" +
                         name + "'")
                            .c_str());
        }
        mkdir((folder / "folder").c_str(), 0700);
        mkfifo((folder / "fifo.png").c_str(), 0600);
        // The header claims 16384 x 16384 pixels, 1 GiB as RGBA, in a file of a few dozen bytes: a
        // reader that reserved memory on the strength of the header would take it all.
        std::ofstream(folder / "huge.png") << pngHeaderOnly(16384);
        // Made just for its own row, as deflating 8000 rows takes time. Unlike huge.png it is a
        // complete picture, so it cannot be turned down as damaged.
        if (name == "large.png") {
            std::ofstream(folder / "large.png", std::ios::binary) << wholePng(8000);
        }
        std::ofstream(folder / "words.png") << "not a picture\n";
        std::ofstream(folder / "square.mtl")
            << "newmtl red\nKd 0.8 0.1 0.1\nmap_Kd " << name << "\n";
        const std::string model = folder / "square.obj";
        std::ofstream(model) << "mtllib square.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl red\n"
                                "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\n";
        Viewer viewer(folder, {"--snapshot", folder / "shot.png", "--size", "160x120", model});
        // Five seconds and status 0: the model is still drawn. A viewer that read /dev/zero to its
        // end or waited for a writer on the FIFO would not finish in time.
        ASSERT_EQ(viewer.wait(5.0), 0) << viewer.err();
        const std::vector<std::string> lines = linesOf(viewer.err());
        ASSERT_EQ(lines.size(), 1u) << viewer.err();
        EXPECT_NE(lines[0].find("texture"), std::string::npos) << lines[0];
        // The warning need only hold the last part of the name: "zero" for /dev/zero,
        // "picture.png" for the file outside the folder.
        const std::string shortName = name.substr(name.find_last_of('/') + 1);
        EXPECT_NE(lines[0].find(shortName), std::string::npos) << lines[0];
        /* Drawn in the material's red. */
        Picture picture;
        ASSERT_TRUE(readPng(folder / "shot.png", &picture));
        // The pixel at (80, 60), the middle of the 160 x 120 picture, where the square is.
        // Lighting may darken the red of 0.8, 0.1, 0.1, so the test asks for more than twice as
        // much red as green and not for an exact colour.
        const std::uint32_t centre = picture.pixels[std::size_t(60) * 160 + 80];
        EXPECT_GT(centre >> 16 & 255, 2 * (centre >> 8 & 255)) << std::hex << centre;
    }
}

std::string base64(const std::string& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes make 24 bits, read out as four digits of 6 bits; '=' stands in for bytes
        // past the end. The single byte "M", 0x4D, gives 19, 16 and two signs of padding: "TQ==".
        // The step through uint8_t keeps bytes above 127 from being widened as negative numbers.
        std::uint32_t v = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        v |= i + 1 < bytes.size() ? std::uint32_t(std::uint8_t(bytes[i + 1])) << 8 : 0;
        v |= i + 2 < bytes.size() ? std::uint32_t(std::uint8_t(bytes[i + 2])) : 0;
        out += kDigits[v >> 18 & 63];
        out += kDigits[v >> 12 & 63];
        out += i + 1 < bytes.size() ? kDigits[v >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

/* A glTF file of one red triangle under `depth` nested nodes, its base
 * colour from `imageUri` where one is given. */
std::string nestedGltf(int depth, const std::string& imageUri) {
    // Three corners of three floats, then three texture coordinates of two: 15 floats, 60 bytes.
    // The buffer views below split them at byte 36, so these numbers and the lengths in the JSON
    // must change together.
    const float data[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1};
    const std::string buffer(reinterpret_cast<const char*>(data), sizeof data);
    std::string nodes;
    // A chain in which each node has the next as its only child and the last has the mesh. Depth 3
    // gives {"children":[1]}, {"children":[2]}, {"mesh":0}; depth 1 is the mesh node alone. A
    // reader that recurses per level needs that many stack frames.
    for (int i = 0; i < depth; ++i) {
        nodes +=
            (i > 0 ? "," : "") + (i + 1 < depth ? "{\"children\":[" + std::to_string(i + 1) + "]}"
                                                : std::string("{\"mesh\":0}"));
    }
    // Without an image the material names no texture and the lists of textures and images are left
    // out as well, so no reference points at nothing.
    const bool textured = !imageUri.empty();
    std::string material =
        "{\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.8,0.05,0.05,1],"
        "\"metallicFactor\":0" +
        std::string(textured ? ",\"baseColorTexture\":{\"index\":0}" : "") + "}}";
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
           "\"nodes\":[" +
           nodes +
           "],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0,\"TEXCOORD_0\":1},"
           "\"material\":0}]}],\"materials\":[" +
           material + "]," +
           (textured ? "\"textures\":[{\"source\":0}],\"images\":[{\"uri\":\"" + imageUri + "\"}],"
                     : std::string()) +
           "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":"
           "\"VEC3\",\"min\":[0,0,0],\"max\":[1,1,0]},{\"bufferView\":1,\"componentType\":5126,"
           "\"count\":3,\"type\":\"VEC2\"}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":36},"
           "{\"buffer\":0,\"byteOffset\":36,\"byteLength\":24}],\"buffers\":[{\"byteLength\":60,"
           "\"uri\":\"data:application/octet-stream;base64," +
           base64(buffer) + "\"}]}";
}

struct LargeFile {
    const char* what;
    int depth;
    const char* image; /* "": none; "file": large.png beside it; "data": the same as a data: URI */
    const char* warning; /* part of the one line on standard error; "" for none */
};

// clang-format off
const LargeFile kLargeFiles[] = {
    {"10,000 nested nodes",             10000, "",     ""},
    {"20,000 nested nodes",             20000, "",     ""},
    {"an 8000 x 8000 texture",          1,     "file", "more than the 4096 x 4096"},
    {"an 8000 x 8000 texture, data URI", 1,    "data", "more than the 4096 x 4096"},
};
// clang-format on

TEST_F(ModelViewer, DeepHierarchiesAndLargeTexturesAreReadOrLeftOutInOneLine) {
    // Made once before the loop, since both texture rows use the same bytes, one from a file and
    // one inside the model.
    const std::string large = wholePng(8000);
    for (const LargeFile& file : kLargeFiles) {
        SCOPED_TRACE(file.what);
        Folder folder;
        const std::string image = file.image;
        if (image == "file") {
            std::ofstream(folder / "large.png", std::ios::binary) << large;
        }
        // The data: URI carries the picture within the JSON, so a limit applied only to files
        // opened from disk would miss it; both ways must give the same warning.
        const std::string uri = image == "file"   ? "large.png"
                                : image == "data" ? "data:image/png;base64," + base64(large)
                                                  : "";
        const std::string model = folder / "nested.gltf";
        std::ofstream(model) << nestedGltf(file.depth, uri);
        Viewer viewer(folder, {"--snapshot", folder / "shot.png", "--size", "160x120", model});
        ASSERT_EQ(viewer.wait(20.0), 0) << viewer.err();
        const std::vector<std::string> lines = linesOf(viewer.err());
        // An empty warning means that nothing at all may be said: the deep hierarchies are read in
        // full, not cut short with a message.
        if (*file.warning == '\0') {
            EXPECT_TRUE(lines.empty()) << viewer.err();
        } else {
            ASSERT_EQ(lines.size(), 1u) << viewer.err();
            EXPECT_NE(lines[0].find(file.warning), std::string::npos) << lines[0];
        }
        /* Drawn, in the material's red where the texture was left out. */
        Picture picture;
        ASSERT_TRUE(readPng(folder / "shot.png", &picture));
        EXPECT_GT(modelPixels(picture), 0) << "nothing drawn";
    }
}

}  // namespace

/* ---- Settings in the window --------------------------------------------- */

namespace {

// The view a window of this size should open with. It reads the file as it is at the time of the
// call, so it has to come before a test changes that file.
CamView startViewOf(const std::string& path, int width, int height) {
    Model model;
    std::string error;
    EXPECT_TRUE(loadModel(path, &model, &error)) << error;
    Canvas canvas(model, width, height);
    CamView view;
    camGetView(&canvas, &view);
    return view;
}

TEST_F(LiveWindow, AModelFileChangedOnDiskIsReadAgainAndTheViewStays) {
    const std::string path = folder_ / "model.obj";
    std::ofstream(path) << kSquare;
    // Taken while the file still holds the square. The replacement's own start view is framed on a
    // larger box, so a viewer that framed the new model afresh would fail the comparison at the
    // end.
    const CamView start = startViewOf(path, kWidth, kHeight);
    open(path);
    /* Replaced whole, as editors and exporters save: a triangle twice the
     * square's size, whose own start view is another. */
    std::ofstream(folder_ / "next.obj") << "v 0 0 0\nv 2 0 0\nv 2 2 0\nf 1 2 3\n";
    // A rename swaps the file in one step, so the viewer cannot read it half written, but the path
    // now leads to a different file: a watch tied to the old file alone would not see the change.
    ASSERT_EQ(std::rename((folder_ / "next.obj").c_str(), path.c_str()), 0);
    // The title is spelled out rather than built by titleOf; "1 triangles" is what the viewer
    // shows, with no singular.
    EXPECT_NE(xdriver::waitForWindow("model.obj - 1 triangles - perspective", 10.0), 0u)
        << "not read again";
    EXPECT_TRUE(sameView(closeAndReadView(), start)) << "the view did not stay";
}

TEST_F(LiveWindow, CStepsThroughTheFilesCamerasAndBackToTheStartView) {
    const std::string path = testModel("glTF2/cameras/Cameras.gltf");
    open(path);
    const xdriver::Image start = picture();
    typeKey("c");
    EXPECT_TRUE(settlesAwayFrom(start)) << "the first camera changed nothing";
    // Two more presses, three in all: the file's first camera, its second, and then the start view
    // again.
    typeKey("c");
    typeKey("c");
    EXPECT_TRUE(sameView(closeAndReadView(), startViewOf(path, kWidth, kHeight)))
        << "two cameras on, not the start view";
}

TEST_F(LiveWindow, F11FillsTheScreenAndGivesTheWindowBack) {
    open(testModel("PLY/cube.ply"));
    typeKey("F11");
    EXPECT_TRUE(xdriver::waitFor([&] { return xdriver::geometry(window_).width > kWidth; }))
        << "not full screen";
    typeKey("F11");
    // Both sides must be back to the first size. The check polls, since the change of the window
    // takes effect some time after the key.
    EXPECT_TRUE(xdriver::waitFor([&] {
        const xdriver::Rect area = xdriver::geometry(window_);
        return area.width == kWidth && area.height == kHeight;
    })) << "the window not given back";
}

TEST_F(LiveWindow, SpacePlaysTheAnimationAndPausesIt) {
    /* The cube's targets thin it: what is drawn across the middle of the
     * window (where the panel that shows the time does not reach) narrows
     * while it plays and holds still once paused. */
    open(testModel("glTF2/glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf"));
    // Taken before the animation runs. Only the width and height through the middle are compared,
    // not the pixels, so a change in the panel that shows the time does not count as movement.
    const xdriver::Rect start = drawnAcrossTheMiddle(picture());
    typeKey("space");
    EXPECT_TRUE(xdriver::waitFor([&] {
        const xdriver::Rect now = drawnAcrossTheMiddle(picture());
        return now.width != start.width || now.height != start.height;
    })) << "nothing moves";
    typeKey("space");
    // The first reading after the pause may still catch the last moving frame, so it only starts
    // the comparison. Six readings in a row, 50 ms apart, must then match the one before, about
    // 300 ms of stillness; a change in between starts the count again.
    xdriver::Rect last = drawnAcrossTheMiddle(picture());
    int still = 0;
    EXPECT_TRUE(xdriver::waitFor([&] {
        usleep(50000);
        const xdriver::Rect now = drawnAcrossTheMiddle(picture());
        still = now.width == last.width && now.height == last.height ? still + 1 : 0;
        last = now;
        return still >= 6;
    })) << "still moving after the second Space";
}

}  // namespace
