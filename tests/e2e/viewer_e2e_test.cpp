// SPDX-License-Identifier: MIT
/*
 * viewer_e2e_test.cpp: the viewer executable run in a scratch folder holding
 * a copy of the dialog description, driven with XTest, judged by the pixels
 * of its window and by its exit status.
 *
 * The controls are found in the picture, not by coordinates written here:
 * the column beside the canvas is cut into bands at the rows that hold only
 * the dialog's background colour (the gaps between the controls), in the
 * order of data/quib6.led. A list's selected item is found by its highlight.
 * Every wait polls with a deadline; nothing sleeps.
 */
#include "viewer_process.h"
#include "window_class.h"
#include "xdriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using xdriver::Image;
using xdriver::Rect;

using viewerprocess::viewerTitle;
constexpr const char* alarmTitle = "Erro no arquivo quib6.led!";
/* VIEWER_E2E_WRAPPER runs the viewer under another program, valgrind for
 * one (words separated by blanks); VIEWER_E2E_TIME_SCALE then stretches every
 * deadline for the slower run. */
double timeScale() {
    const char* scale = std::getenv("VIEWER_E2E_TIME_SCALE");
    return scale && std::atof(scale) > 1.0 ? std::atof(scale) : 1.0;
}

std::vector<std::string> viewerCommand() {
    std::vector<std::string> command;
    if (const char* wrapper = std::getenv("VIEWER_E2E_WRAPPER")) {
        std::istringstream words(wrapper);
        for (std::string word; words >> word;) {
            command.push_back(word);
        }
    }
    command.push_back(VIEWER_EXE);
    return command;
}

/* Deadlines for a loaded two-core machine. */
const double startSeconds = 30.0 * timeScale();
const double changeSeconds = 10.0 * timeScale();

constexpr uint32_t white = 0xFFFFFF;
/* Shorter than any text line of a list, taller than any border. */
constexpr int minimumItemHeight = 6;
constexpr uint32_t yellow = 0xFFFF00;

int red(uint32_t p) {
    return int(p >> 16 & 0xFF);
}
int green(uint32_t p) {
    return int(p >> 8 & 0xFF);
}
int blue(uint32_t p) {
    return int(p & 0xFF);
}

/* A lit side face: green (x = 0, x = 1) or cyan (y = 0, y = 2) at a slant,
 * darker than full colour but clearly coloured. */
bool shadedGreen(uint32_t p) {
    return red(p) == 0 && blue(p) == 0 && green(p) > 40 && green(p) < 255;
}
bool shadedCyan(uint32_t p) {
    return red(p) == 0 && std::abs(green(p) - blue(p)) <= 2 && green(p) > 40 && green(p) < 255;
}

size_t countWhere(const Image& image, bool (*test)(uint32_t)) {
    size_t n = 0;
    for (uint32_t p : image.pixels) {
        n += test(p);
    }
    return n;
}

bool onlyWhiteAndYellow(const Image& image) {
    for (uint32_t p : image.pixels) {
        if (p != white && p != yellow) {
            return false;
        }
    }
    return true;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
}

/* A run of rows [top, bottom] of a part of an image. */
struct Band {
    int top = 0, bottom = 0;
    int middle() const {
        return (top + bottom) / 2;
    }
    int height() const {
        return bottom - top + 1;
    }
};

/* The runs of rows of image in columns [left, right) that hold something
 * other than the background colour. */
std::vector<Band> bandsOf(const Image& image, int left, int right, int top, int bottom,
                          uint32_t background) {
    std::vector<Band> bands;
    bool inBand = false;
    for (int y = top; y < bottom; ++y) {
        bool empty = true;
        for (int x = left; x < right && empty; ++x) {
            empty = image.at(x, y) == background;
        }
        if (!empty && !inBand) {
            bands.push_back({y, y});
        }
        if (!empty) {
            bands.back().bottom = y;
        }
        inBand = !empty;
    }
    return bands;
}

/* A scratch folder holding the description file, removed at the end. */
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/viewer-e2e-XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made ? made : "";
    }
    ~ScratchFolder() {
        if (path_.empty()) {
            return;
        }
        removeDescription();
        unlink(file("stderr.txt").c_str());
        rmdir(path_.c_str());
    }
    /* Removes quib6.led, whatever kind of file it is. */
    void removeDescription() const {
        const std::string description = file("quib6.led");
        if (unlink(description.c_str()) != 0) {
            rmdir(description.c_str());
        }
    }
    const std::string& path() const {
        return path_;
    }
    std::string file(const char* name) const {
        return path_ + "/" + name;
    }

private:
    std::string path_;
};

const std::string& descriptionText() {
    static const std::string text = readFile(VIEWER_SOURCE_DIR "/data/quib6.led");
    return text;
}

/* The viewer's description with one piece of it replaced; the replaced text
 * must be there. */
std::string descriptionWith(const std::string& from, const std::string& to) {
    std::string text = descriptionText();
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "quib6.led no longer holds: " << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

/* The viewer's controls, band by band, in the order of data/quib6.led. */
enum ColumnBand {
    ModelFrame,
    ControlFrame,
    ProjectionFrame,
    DialFrame,
    ResetButton,
    FitButton,
    ZoomInButton,
    ZoomOutButton,
    SaveButton,
    RestoreButton,
    ExitButton,
    BandCount
};

class Viewer : public ::testing::Test {
protected:
    ScratchFolder folder;
    pid_t pid = -1;
    xdriver::WindowId window = 0;

    void SetUp() override {
        ASSERT_TRUE(xdriver::connect()) << "no X display";
    }

    void TearDown() override {
        viewerprocess::stop(pid);
    }

    /* The windows of an ended viewer go a moment after the process: wait,
     * so that a new run is not mistaken for the old one. */
    static void waitForWindowsGone() {
        EXPECT_TRUE(xdriver::waitFor(
            [] { return !xdriver::findWindow(viewerTitle) && !xdriver::findWindow(alarmTitle); },
            changeSeconds))
            << "the windows of an earlier run stayed";
    }

    void startWith(const std::string& description) {
        ASSERT_FALSE(folder.path().empty());
        viewerprocess::stop(pid); /* one that failed to end in an earlier step */
        waitForWindowsGone();
        writeFile(folder.file("quib6.led"), description);
        pid = viewerprocess::start(viewerCommand(), folder.path(), folder.file("stderr.txt"));
        ASSERT_GT(pid, 0);
    }

    /* Starts the viewer and waits for its first frame. */
    void start(const std::string& description = descriptionText()) {
        startWith(description);
        window = viewerprocess::waitForFirstFrame(viewerTitle, startSeconds);
        ASSERT_NE(window, 0u) << "the viewer's window never showed a picture; its errors: "
                              << readFile(folder.file("stderr.txt"));
        /* Settled: two reads in a row agree, and the controls are drawn. */
        xdriver::waitFor([&] { return canvas().pixels == canvas().pixels; }, changeSeconds);
        ASSERT_TRUE(xdriver::waitFor([&] { return column().bands.size() == size_t(BandCount); },
                                     changeSeconds))
            << "the control column did not show its " << int(BandCount) << " controls";
    }

    /* The viewer's exit status; a viewer that does not end is stopped at
     * TearDown. */
    int exitStatus() {
        int status = -1;
        const bool ended = viewerprocess::waitExit(pid, changeSeconds, &status);
        EXPECT_TRUE(ended) << "the viewer did not end";
        if (ended) {
            pid = -1;
        }
        return status;
    }

    Rect dialogRect() const {
        return xdriver::geometry(window);
    }
    Rect canvasRect() const {
        return xdriver::largestChild(window);
    }
    Image canvas() const {
        return xdriver::grab(canvasRect());
    }
    Image dialog() const {
        return xdriver::grab(dialogRect());
    }

    /* Waits for the canvas to differ from before; the new picture. */
    Image changedFrom(const Image& before, const char* what) {
        Image now;
        bool changed = xdriver::waitFor(
            [&] {
                now = canvas();
                return now.pixels != before.pixels;
            },
            changeSeconds);
        EXPECT_TRUE(changed) << "the picture did not change after " << what;
        return now;
    }

    Image waitForPicture(const std::function<bool(const Image&)>& test, const char* what) {
        Image now;
        bool seen = xdriver::waitFor(
            [&] {
                now = canvas();
                return test(now);
            },
            changeSeconds);
        EXPECT_TRUE(seen) << "waited in vain for " << what;
        return now;
    }

    /* The control column: the part of the dialog right of the canvas. */
    struct Column {
        Image picture;
        int left = 0, right = 0; /* in the dialog picture */
        uint32_t background = 0;
        std::vector<Band> bands;
    };

    Column column() const {
        Column c;
        Rect d = dialogRect(), k = canvasRect();
        c.picture = dialog();
        c.left = k.x - d.x + k.width + 1;
        c.right = d.width - 1;
        c.background = c.picture.at(d.width - 2, d.height / 2);
        c.bands = bandsOf(c.picture, c.left + 2, c.right - 2, 1, d.height - 1, c.background);
        return c;
    }

    /* Screen position of the middle of one control's band. */
    void clickBand(ColumnBand which) {
        Column c = column();
        ASSERT_EQ(c.bands.size(), size_t(BandCount))
            << "the control column has an unexpected layout";
        Rect d = dialogRect();
        xdriver::click(d.x + (c.left + c.right) / 2, d.y + c.bands[which].middle());
    }

    /* The highlighted item of a list inside its frame band: the longest run
     * of rows, at least a few tall, whose right end (a strip inside the list
     * that no item text reaches) is one colour other than the background and
     * white, the list's own background. Frame and box borders are such rows
     * too, but only one or two tall. */
    Band selectionIn(ColumnBand frame) const {
        Column c = column();
        Band best{-1, -1};
        if (c.bands.size() != size_t(BandCount)) {
            return best;
        }
        const Band& band = c.bands[frame];
        const int x0 = c.right - 30, x1 = c.right - 20;
        auto rowColour = [&](int y) -> uint32_t {
            uint32_t first = c.picture.at(x0, y);
            for (int x = x0; x < x1; ++x) {
                if (c.picture.at(x, y) != first) {
                    return white;
                }
            }
            return first == c.background ? white : first;
        };
        Band run{-1, -1};
        uint32_t runColour = white;
        for (int y = band.top; y <= band.bottom + 1; ++y) {
            uint32_t colour = y <= band.bottom ? rowColour(y) : white;
            if (colour != white && colour == runColour) {
                run.bottom = y;
                continue;
            }
            if (runColour != white && run.height() >= minimumItemHeight &&
                (best.top < 0 || run.height() > best.height())) {
                best = run;
            }
            run = {y, y};
            runColour = colour;
        }
        return best;
    }

    /* The rows of the list in a frame band: the run through its highlighted
     * item of rows that are white or the highlight's colour in the strip
     * selectionIn reads. 0 when no item is highlighted. */
    int listRows(ColumnBand frame) const {
        const Band selected = selectionIn(frame);
        if (selected.top < 0) {
            return 0;
        }
        const Column c = column();
        const int x = c.right - 25;
        const uint32_t highlight = c.picture.at(x, selected.middle());
        auto inList = [&](int y) {
            const uint32_t p = c.picture.at(x, y);
            return p == white || p == highlight;
        };
        int top = selected.top, bottom = selected.bottom;
        while (top > 0 && inList(top - 1)) {
            --top;
        }
        while (bottom + 1 < c.picture.height && inList(bottom + 1)) {
            ++bottom;
        }
        return bottom - top + 1;
    }

    /* The height of the text in a control's band: the rows inside its border
     * that hold a pixel nearly black (borders are lighter). */
    int textHeightIn(ColumnBand which) const {
        const Column c = column();
        const Band& band = c.bands[which];
        int top = -1, bottom = -1;
        for (int y = band.top; y <= band.bottom; ++y) {
            for (int x = c.left + 8; x < c.right - 8; ++x) {
                const uint32_t p = c.picture.at(x, y);
                if (std::max({red(p), green(p), blue(p)}) < 64) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        }
        return top < 0 ? 0 : bottom - top + 1;
    }

    /* Clicks item (from 1) of the list in a frame band: items are as tall as
     * the highlight and follow it down. */
    void clickListItem(ColumnBand frame, int item) {
        Band selected = selectionIn(frame);
        ASSERT_GE(selected.top, 0) << "no highlighted item in the list";
        int selectedItem = 1; /* the tests click lists only while item 1 is selected */
        Rect d = dialogRect();
        Column c = column();
        int y = selected.middle() + (item - selectedItem) * selected.height();
        xdriver::click(d.x + (c.left + c.right) / 2, d.y + y);
    }

    /* Waits until the viewer has handled every input sent so far. The
     * sentinel goes through the same event queue: Shift+W then Shift+S on the
     * focused canvas move the model list's highlight down and back, and the
     * camera ends in the scene model it started in. */
    void waitUntilHandled() {
        const Band scene = selectionIn(ModelFrame);
        ASSERT_GE(scene.top, 0);
        xdriver::typeKey("W", {"shift"});
        ASSERT_TRUE(xdriver::waitFor([&] { return selectionIn(ModelFrame).top > scene.bottom; },
                                     changeSeconds))
            << "the viewer did not take Shift+W";
        xdriver::typeKey("S", {"shift"});
        ASSERT_TRUE(xdriver::waitFor([&] { return selectionIn(ModelFrame).top == scene.top; },
                                     changeSeconds))
            << "the viewer did not take Shift+S";
    }

    void clickCanvas() {
        Rect k = canvasRect();
        xdriver::click(k.x + k.width / 2, k.y + k.height / 2);
    }

    /* A left drag from screen position (x, y) by (dx, dy) pixels in a few
     * steps. The X server merges pointer motions that queue up, so each step
     * waits until the canvas has changed before the next one is sent. */
    void dragFrom(int x, int y, int dx, int dy) {
        constexpr int steps = 4;
        xdriver::movePointer(x, y);
        xdriver::pressButton(1);
        for (int step = 1; step <= steps; ++step) {
            const Image before = canvas();
            xdriver::movePointer(x + dx * step / steps, y + dy * step / steps);
            changedFrom(before, "a step of a drag");
        }
        xdriver::releaseButton(1);
    }

    void dragOnCanvas(int dx, int dy) {
        Rect k = canvasRect();
        dragFrom(k.x + k.width / 2, k.y + k.height / 2, dx, dy);
    }
};

/* Only white and full yellow, the yellow an upright rectangle centred in the
 * picture: the face z = 3 seen head-on, at any zoom. */
bool centredRectangle(const Image& picture) {
    Rect face = picture.boundsOf(yellow);
    if (face.width == 0 || !onlyWhiteAndYellow(picture)) {
        return false;
    }
    const int rightGap = picture.width - face.x - face.width;
    const int bottomGap = picture.height - face.y - face.height;
    return std::abs(face.x - rightGap) <= 2 && std::abs(face.y - bottomGap) <= 2 &&
           size_t(face.width) * size_t(face.height) == picture.count(yellow);
}

/* The start-up picture: that face, twice as tall as wide. */
bool headOnFace(const Image& picture) {
    if (!centredRectangle(picture)) {
        return false;
    }
    Rect face = picture.boundsOf(yellow);
    double ratio = double(face.height) / face.width;
    return ratio > 1.95 && ratio < 2.05;
}

TEST_F(Viewer, StartsWithTheYellowFaceHeadOnAndCentred) {
    start();
    Image picture = canvas();
    EXPECT_TRUE(headOnFace(picture));
    EXPECT_EQ(picture.at(0, 0), white);
    EXPECT_EQ(picture.at(picture.width / 2, picture.height / 2), yellow);
}

TEST_F(Viewer, ResizeKeepsThePictureCentredAndProportioned) {
    start();
    Rect before = canvasRect();
    Rect d = dialogRect();
    xdriver::resize(window, d.width + 300, d.height + 120);
    ASSERT_TRUE(
        xdriver::waitFor([&] { return canvasRect().width == before.width + 300; }, changeSeconds))
        << "the canvas did not grow with the window";
    EXPECT_EQ(canvasRect().height, before.height + 120);
    waitForPicture(headOnFace, "the head-on face in the resized canvas");
}

TEST_F(Viewer, LeftDragTurnsTheBlockToShowItsSides) {
    struct Case {
        const char* what;
        int dx, dy;
        bool (*side)(uint32_t);
    };
    const Case cases[] = {
        {"a drag to the right shows a green side", 120, 0, shadedGreen},
        {"a drag upwards shows a cyan side", 0, -120, shadedCyan},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dragOnCanvas(c.dx, c.dy);
        waitForPicture([&](const Image& now) { return countWhere(now, c.side) > 500; }, c.what);
        clickBand(ResetButton);
        waitForPicture(headOnFace, "the start-up picture after Reset");
    }
}

TEST_F(Viewer, ProjectionKeysSwitchThePictureAndTheList) {
    start();
    const Image perspective = canvas();
    const Band perspectiveItem = selectionIn(ProjectionFrame);
    ASSERT_GE(perspectiveItem.top, 0);

    clickCanvas();
    xdriver::typeKey("o", {"ctrl"});
    Image orthographic = changedFrom(perspective, "Ctrl+O");
    Rect faceP = perspective.boundsOf(yellow), faceO = orthographic.boundsOf(yellow);
    EXPECT_NE(faceP.width, faceO.width) << "the orthographic face has the perspective size";
    EXPECT_TRUE(xdriver::waitFor(
        [&] { return selectionIn(ProjectionFrame).top > perspectiveItem.bottom; }, changeSeconds))
        << "the projection list did not move to its second item";

    xdriver::typeKey("p", {"ctrl"});
    EXPECT_TRUE(
        xdriver::waitFor([&] { return canvas().pixels == perspective.pixels; }, changeSeconds))
        << "Ctrl+P did not bring the perspective picture back";
    EXPECT_TRUE(xdriver::waitFor(
        [&] { return selectionIn(ProjectionFrame).top == perspectiveItem.top; }, changeSeconds))
        << "the projection list did not go back to its first item";
}

TEST_F(Viewer, ShiftWSelectsTheWalkModelInItsList) {
    start();
    const Band sceneItem = selectionIn(ModelFrame);
    ASSERT_GE(sceneItem.top, 0);
    clickCanvas();
    xdriver::typeKey("W", {"shift"});
    EXPECT_TRUE(xdriver::waitFor(
        [&] {
            Band now = selectionIn(ModelFrame);
            return now.top > sceneItem.bottom &&
                   now.top <= sceneItem.bottom + sceneItem.height() + 2;
        },
        changeSeconds))
        << "the model list did not move to its second item";
}

/* The description's lists take no focus on a click; with the model list's
 * FOCUSONCLICK taken out, a click gives it the focus as a list would by
 * default. */
TEST_F(Viewer, ArrowsMoveTheCameraOnlyWhenTheCanvasHasTheFocus) {
    start(descriptionWith("EXPAND=HORIZONTAL, FOCUSONCLICK=NO,\n                    TIP=\"Scene",
                          "EXPAND=HORIZONTAL,\n                    TIP=\"Scene"));
    const Image startPicture = canvas();

    /* With the model list focused (a click on its selected item changes no
     * mode), Up must do nothing. The sentinel, Zoom in, then shows the face
     * larger but still head-on: Up would have tilted it. */
    clickListItem(ModelFrame, 1);
    xdriver::typeKey("Up");
    clickBand(ZoomInButton);
    Image zoomed = changedFrom(startPicture, "Zoom in");
    EXPECT_TRUE(centredRectangle(zoomed)) << "the arrow key acted while the list had the focus";
    EXPECT_GT(zoomed.count(yellow), startPicture.count(yellow));

    clickCanvas();
    xdriver::typeKey("Up");
    waitForPicture([](const Image& now) { return !centredRectangle(now); },
                   "Up on the canvas to tilt the face");
}

/* A click on a list item, a dial or a button acts without taking the
 * keyboard from the canvas: an arrow key typed next moves the camera. Shift+D
 * (Reset view, typed on the canvas) then brings the start-up picture back. */
TEST_F(Viewer, AfterAClickOnAControlTheArrowsMoveTheCameraAtOnce) {
    struct Case {
        const char* what;
        std::function<void()> click;
    };
    start();
    const Image startPicture = canvas();
    const Case cases[] = {
        {"the selected item of the model list",
         [&] {
             clickListItem(ModelFrame, 1);
         }},
        {"the Y dial, pressed and let go without turning",
         [&] {
             Column c = column();
             Rect d = dialogRect();
             xdriver::click(d.x + c.left + (c.right - c.left) * 2 / 3,
                            d.y + c.bands[DialFrame].middle());
         }},
        {"the Save view button",
         [&] {
             clickBand(SaveButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.click();
        xdriver::typeKey("Up");
        waitForPicture([](const Image& now) { return !centredRectangle(now); },
                       "Up to tilt the face");
        xdriver::typeKey("D", {"shift"});
        ASSERT_TRUE(
            xdriver::waitFor([&] { return canvas().pixels == startPicture.pixels; }, changeSeconds))
            << "Shift+D did not give back the start-up picture";
    }
}

/* Walk chosen in its list: Up walks forward (the face grows, still head-on)
 * and the list stays on Walk instead of taking Up for itself. */
TEST_F(Viewer, AfterChoosingWalkInItsListUpWalksForward) {
    start();
    const Image startPicture = canvas();
    const Band sceneItem = selectionIn(ModelFrame);
    ASSERT_GE(sceneItem.top, 0);
    clickListItem(ModelFrame, 2);
    ASSERT_TRUE(xdriver::waitFor([&] { return selectionIn(ModelFrame).top > sceneItem.bottom; },
                                 changeSeconds))
        << "the click did not choose Walk";
    xdriver::typeKey("Up");
    Image walked = changedFrom(startPicture, "Up in the walk model");
    EXPECT_TRUE(centredRectangle(walked));
    EXPECT_GT(walked.count(yellow), startPicture.count(yellow));
    EXPECT_GT(selectionIn(ModelFrame).top, sceneItem.bottom) << "Up moved the list off Walk";
}

/* Each list is as tall as its items: its rows hold the items and the
 * border, no room for one more. */
TEST_F(Viewer, ListsAreAsTallAsTheirItems) {
    struct Case {
        ColumnBand frame;
        int items;
    };
    start();
    for (const Case& c : {Case{ModelFrame, 3}, Case{ControlFrame, 2}, Case{ProjectionFrame, 2}}) {
        SCOPED_TRACE(c.frame);
        const int itemHeight = selectionIn(c.frame).height();
        const int rows = listRows(c.frame);
        EXPECT_GE(rows, c.items * itemHeight);
        EXPECT_LT(rows, c.items * itemHeight + itemHeight / 2) << "an empty row below the items";
    }
}

TEST_F(Viewer, ZoomInThenOutGivesBackThePicture) {
    start();
    const Image startPicture = canvas();
    clickBand(ZoomInButton);
    Image zoomed = changedFrom(startPicture, "Zoom in");
    EXPECT_GT(zoomed.count(yellow), startPicture.count(yellow));
    clickBand(ZoomOutButton);
    Image back = changedFrom(zoomed, "Zoom out");
    Rect faceBefore = startPicture.boundsOf(yellow), faceAfter = back.boundsOf(yellow);
    EXPECT_NEAR(faceAfter.x, faceBefore.x, 1);
    EXPECT_NEAR(faceAfter.y, faceBefore.y, 1);
    EXPECT_NEAR(faceAfter.width, faceBefore.width, 1);
    EXPECT_NEAR(faceAfter.height, faceBefore.height, 1);
}

TEST_F(Viewer, ResetGivesBackTheStartUpPictureAfterMotions) {
    start();
    const Image startPicture = canvas();
    dragOnCanvas(80, -60);
    waitUntilHandled();
    const Image moved = canvas();
    ASSERT_FALSE(moved.pixels == startPicture.pixels) << "the drag did not move the picture";
    xdriver::typeKey("Left");
    changedFrom(moved, "Left");
    clickBand(ResetButton);
    EXPECT_TRUE(
        xdriver::waitFor([&] { return canvas().pixels == startPicture.pixels; }, changeSeconds))
        << "Reset did not give back the start-up picture";
}

TEST_F(Viewer, RestoreBringsBackTheSavedViewAndProjection) {
    start();
    const Band perspectiveItem = selectionIn(ProjectionFrame);
    const Image startPicture = canvas();
    dragOnCanvas(60, 0);
    waitUntilHandled();
    const Image saved = canvas();
    ASSERT_FALSE(saved.pixels == startPicture.pixels) << "the drag did not move the picture";
    clickBand(SaveButton);

    clickListItem(ProjectionFrame, 2);
    Image orthographic = changedFrom(saved, "choosing the orthographic projection");
    EXPECT_TRUE(xdriver::waitFor(
        [&] { return selectionIn(ProjectionFrame).top > perspectiveItem.bottom; }, changeSeconds));
    dragOnCanvas(0, 60);
    changedFrom(orthographic, "a second drag");

    clickBand(RestoreButton);
    EXPECT_TRUE(xdriver::waitFor([&] { return canvas().pixels == saved.pixels; }, changeSeconds))
        << "Restore did not give back the saved picture";
    EXPECT_TRUE(xdriver::waitFor(
        [&] { return selectionIn(ProjectionFrame).top == perspectiveItem.top; }, changeSeconds))
        << "the projection list did not follow the restored view";
}

TEST_F(Viewer, TurningADialTurnsThePicture) {
    start();
    const Image startPicture = canvas();
    Column c = column();
    ASSERT_EQ(c.bands.size(), size_t(BandCount));
    /* The dials fill the right part of their frame; the middle one is hit. */
    Rect d = dialogRect();
    int x = d.x + c.left + (c.right - c.left) * 2 / 3, y = d.y + c.bands[DialFrame].middle();
    dragFrom(x, y, 40, 0);
    waitForPicture([](const Image& now) { return !centredRectangle(now); },
                   "the face to turn with the dial");
}

/* The canvas has the focus from the start: a key acts before any click.
 * The pointer rests on the control column, as a person's might, so that the
 * key reaches the dialog on a server without a window manager. */
TEST_F(Viewer, KeysActAtOnceWithoutAClickFirst) {
    start();
    Rect d = dialogRect();
    xdriver::movePointer(d.x + d.width - 3, d.y + d.height / 2);
    xdriver::typeKey("Up");
    waitForPicture([](const Image& now) { return !centredRectangle(now); },
                   "Up, typed before any click, to tilt the face");
}

/* Each notch of the wheel is one zoom step, as far as a key press zooms:
 * away from the user (X button 4) as +, toward (button 5) as -. The keys
 * zoom about the picture's centre, the wheel about the point under the
 * pointer: with the pointer on the face's top-left pixel, that corner stays
 * on that pixel. The corner lies within a pixel left of and above the
 * centre of the first yellow pixel, and the zoom scales its offset from the
 * pointer's pixel centre: zooming out keeps it in that pixel exactly,
 * zooming in by 1.2^2 can carry it into the pixel before. Zooming in from
 * a zoomed-out picture keeps the face on the canvas, so that its size can
 * be compared with the keys'. */
TEST_F(Viewer, WheelNotchesZoomAboutThePointByTheKeysSteps) {
    struct Case {
        const char* what;
        int zoomedOut; /* - keys before the notches */
        int button;
        int notches;
        const char* keysym;
        std::vector<std::string> modifiers;
        int cornerSlack; /* pixels */
    };
    const Case cases[] = {
        {"three notches toward, as three -", 0, 5, 3, "minus", {}, 0},
        {"two notches away, as two +, after three -", 3, 4, 2, "equal", {"shift"}, 1},
    };
    start();
    const Image startPicture = canvas();
    auto zoomOutByKeys = [&](int times) {
        clickCanvas();
        for (int i = 0; i < times; ++i) {
            xdriver::typeKey("minus");
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zoomOutByKeys(c.zoomedOut);
        for (int i = 0; i < c.notches; ++i) {
            xdriver::typeKey(c.keysym, c.modifiers);
        }
        waitUntilHandled();
        const Image keysPicture = canvas();
        EXPECT_TRUE(centredRectangle(keysPicture)) << "the keys did not zoom about the centre";
        const Rect byKeys = keysPicture.boundsOf(yellow);

        clickBand(ResetButton);
        ASSERT_TRUE(xdriver::waitFor([&] { return canvas().pixels == startPicture.pixels; },
                                     changeSeconds));
        zoomOutByKeys(c.zoomedOut);
        waitUntilHandled();
        const Rect face = canvas().boundsOf(yellow);
        ASSERT_GT(face.width, 0);
        const Rect k = canvasRect();
        for (int i = 0; i < c.notches; ++i) {
            xdriver::click(k.x + face.x, k.y + face.y, c.button);
        }
        waitUntilHandled();
        const Rect byWheel = canvas().boundsOf(yellow);
        EXPECT_NEAR(byWheel.width, byKeys.width, 1) << "the wheel did not zoom as far as the keys";
        EXPECT_NEAR(byWheel.height, byKeys.height, 1)
            << "the wheel did not zoom as far as the keys";
        EXPECT_NEAR(byWheel.x, face.x, c.cornerSlack) << "the corner left the pointer's column";
        EXPECT_NEAR(byWheel.y, face.y, c.cornerSlack) << "the corner left the pointer's row";

        clickBand(ResetButton);
        ASSERT_TRUE(xdriver::waitFor([&] { return canvas().pixels == startPicture.pixels; },
                                     changeSeconds));
    }
}

bool isProgramName(std::string name) {
    for (char& c : name) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return name == "viewer";
}

/* The dialog and the alarm carry the program's own class, by which window
 * managers group windows, not the toolkit's. */
TEST_F(Viewer, TheDialogAndTheAlarmCarryTheProgramsWindowClass) {
    start();
    const WindowClass dialogClass = windowClassOf(window);
    ASSERT_TRUE(dialogClass.present) << "the dialog has no class hint";
    for (const std::string& name : {dialogClass.name, dialogClass.className}) {
        EXPECT_NE(name, "FLTK");
        EXPECT_TRUE(isProgramName(name)) << name;
    }
    xdriver::requestClose(window);
    EXPECT_EQ(exitStatus(), 0);

    startWith("main = dialog(\n");
    xdriver::WindowId alarm = xdriver::waitForWindow(alarmTitle, startSeconds);
    ASSERT_NE(alarm, 0u) << "no alarm window";
    const WindowClass alarmClass = windowClassOf(alarm);
    ASSERT_TRUE(alarmClass.present) << "the alarm has no class hint";
    for (const std::string& name : {alarmClass.name, alarmClass.className}) {
        EXPECT_NE(name, "FLTK");
        EXPECT_TRUE(isProgramName(name)) << name;
    }
}

TEST_F(Viewer, ExitButtonAndClosingTheWindowEndWithStatusZero) {
    start();
    clickBand(ExitButton);
    EXPECT_EQ(exitStatus(), 0);

    start();
    xdriver::requestClose(window);
    EXPECT_EQ(exitStatus(), 0);
}

TEST_F(Viewer, WithoutADisplayItEndsWithAMessageAndAFailureStatus) {
    writeFile(folder.file("quib6.led"), descriptionText());
    std::vector<std::string> command = {"env", "-u", "DISPLAY"};
    for (const std::string& word : viewerCommand()) {
        command.push_back(word);
    }
    pid = viewerprocess::start(command, folder.path(), folder.file("stderr.txt"));
    ASSERT_GT(pid, 0);
    int status = exitStatus();
    EXPECT_NE(status, 0);
    EXPECT_LT(status, 128) << "ended by a signal";
    EXPECT_FALSE(readFile(folder.file("stderr.txt")).empty()) << "no message on standard error";
}

/* What the runs at two resolutions are compared by. */
struct Sizes {
    Rect dialog, canvas, face;
    int textHeight = 0;
};

/* A desktop that sets Xft.dpi to 192 gets the dialog twice as large, its
 * text twice as tall, and the same picture in a canvas of twice the pixels. */
TEST_F(Viewer, AtTwiceTheResolutionTheDialogAndItsTextAreTwiceAsLarge) {
    auto sizesAt = [&](const char* resources) {
        xdriver::setResources(resources);
        Sizes sizes;
        start();
        sizes.dialog = dialogRect();
        sizes.canvas = canvasRect();
        const Image picture = canvas();
        sizes.face = picture.boundsOf(yellow);
        sizes.textHeight = textHeightIn(ResetButton);
        EXPECT_TRUE(headOnFace(picture)) << resources;
        xdriver::requestClose(window);
        EXPECT_EQ(exitStatus(), 0);
        return sizes;
    };
    const Sizes normal = sizesAt("");
    const Sizes dense = sizesAt("Xft.dpi:\t192\n");
    xdriver::setResources("");

    EXPECT_NEAR(dense.dialog.width, 2.0 * normal.dialog.width, 0.02 * 2 * normal.dialog.width);
    EXPECT_NEAR(dense.dialog.height, 2.0 * normal.dialog.height, 0.02 * 2 * normal.dialog.height);
    ASSERT_GT(normal.textHeight, 0);
    EXPECT_NEAR(dense.textHeight, 2 * normal.textHeight, 1);
    /* The canvas is sized in device pixels; the block keeps its share of it. */
    EXPECT_NEAR(dense.canvas.width, 2 * normal.canvas.width, 1);
    EXPECT_NEAR(dense.canvas.height, 2 * normal.canvas.height, 1);
    EXPECT_NEAR(double(dense.face.width) / dense.canvas.width,
                double(normal.face.width) / normal.canvas.width, 0.01);
    EXPECT_NEAR(double(dense.face.height) / dense.canvas.height,
                double(normal.face.height) / normal.canvas.height, 0.01);
}

/* DISPLAY names a display no server answers on: the message names it. */
TEST_F(Viewer, ADisplayThatCannotBeOpenedIsNamed) {
    int number = 99;
    for (struct stat entry{};
         stat(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), &entry) == 0;) {
        ++number;
    }
    const std::string display = ":" + std::to_string(number);
    writeFile(folder.file("quib6.led"), descriptionText());
    std::vector<std::string> command = {"env", "DISPLAY=" + display};
    for (const std::string& word : viewerCommand()) {
        command.push_back(word);
    }
    pid = viewerprocess::start(command, folder.path(), folder.file("stderr.txt"));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(exitStatus(), 1);
    const std::string errors = readFile(folder.file("stderr.txt"));
    EXPECT_NE(errors.find("the display \"" + display + "\" named in DISPLAY cannot be opened"),
              std::string::npos)
        << errors;
}

/* Started where there is no quib6.led, the alarm says where it looked; the
 * message, without a display, goes to standard error with the alarm's
 * title. */
TEST_F(Viewer, AMissingDescriptionNamesTheFolderItWasLookedFor) {
    folder.removeDescription();
    std::vector<std::string> command = {"env", "-u", "DISPLAY"};
    for (const std::string& word : viewerCommand()) {
        command.push_back(word);
    }
    pid = viewerprocess::start(command, folder.path(), folder.file("stderr.txt"));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(exitStatus(), 1);
    char* real = realpath(folder.path().c_str(), nullptr);
    const std::string where = real ? real : folder.path();
    std::free(real);
    const std::string errors = readFile(folder.file("stderr.txt"));
    EXPECT_NE(errors.find(std::string(alarmTitle) +
                          ": \nquib6.led: No such file or directory "
                          "(looked in " +
                          where + ")\n"),
              std::string::npos)
        << errors;
}

/* ---------------------------------------------------------------- hostile
 * Description files as a hostile user or an unlucky machine leaves them. Each
 * either gives the start-up alarm, whose message holds a fragment, and status
 * 1, or loads and runs the dialog; never a hang, a crash, an X error or a
 * sanitizer report. */

enum class Outcome { Alarm, Runs };

/* How making a hostile file went: NotHere for a case this machine cannot
 * give (a file no one can read, when the tests run as root). */
enum class FileSetup { Made, Failed, NotHere };

struct HostileFile {
    const char* what;
    /* Makes quib6.led at the path. */
    std::function<FileSetup(const std::string& path)> make;
    Outcome outcome;
    const char* fragment; /* of the alarm's message */
};

FileSetup madeIf(bool made) {
    return made ? FileSetup::Made : FileSetup::Failed;
}

std::function<FileSetup(const std::string&)> holding(const std::string& text) {
    return [text](const std::string& path) {
        writeFile(path, text);
        return FileSetup::Made;
    };
}

FileSetup makeUnreadable(const std::string& path) {
    if (geteuid() == 0) {
        return FileSetup::NotHere;
    }
    writeFile(path, descriptionText());
    return madeIf(chmod(path.c_str(), 0) == 0);
}

/* The definition of one element, from its name to the end of its line of
 * parameters: "name = type[...](...)". */
std::string definitionOf(const std::string& name) {
    const std::string& text = descriptionText();
    const size_t start = text.find(name + " = ");
    const size_t end = text.find(")\n", start);
    return start == std::string::npos || end == std::string::npos
               ? name
               : text.substr(start, end + 1 - start);
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

/* 9000 vboxes, each the only child of the next, joined by names so that no
 * single definition nests deeply; the last takes the place of the fill. */
std::string chainedBoxes() {
    std::string chain = "n0 = vbox(fill())\n";
    for (int i = 1; i < 9000; ++i) {
        chain += "n" + std::to_string(i) + " = vbox(n" + std::to_string(i - 1) + ")\n";
    }
    std::string text = descriptionWith("    fill(),\n", "    n8999,\n");
    text.insert(text.find("controls = "), chain);
    return text;
}

FileSetup makeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return FileSetup::Failed;
    }
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return FileSetup::Failed;
    }
    /* The socket file stays after the socket is closed. */
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return madeIf(bound);
}

const std::vector<HostileFile>& hostileFiles() {
    const std::string& viewer = descriptionText();
    const std::string dialogHead = "main = dialog[TITLE=\"Camera viewer\", K_ANY=drvKeyCrtl]";
    const std::string longWord(5000, 'w');
    std::string garbage;
    for (int i = 0; i < 4096; ++i) {
        garbage += char((i * 7919 + 13) % 256);
    }
    static const std::vector<HostileFile> files = {
        /* Not a readable regular file. */
        {"missing", [](const std::string&) { return FileSetup::Made; }, Outcome::Alarm,
         "No such file or directory"},
        {"unreadable", makeUnreadable, Outcome::Alarm, "Permission denied"},
        {"a FIFO with no writer",
         [](const std::string& path) { return madeIf(mkfifo(path.c_str(), 0644) == 0); },
         Outcome::Alarm, "not a regular file"},
        {"a directory",
         [](const std::string& path) { return madeIf(mkdir(path.c_str(), 0755) == 0); },
         Outcome::Alarm, "not a regular file"},
        {"a link to /dev/null",
         [](const std::string& path) { return madeIf(symlink("/dev/null", path.c_str()) == 0); },
         Outcome::Alarm, "not a regular file"},
        {"a socket", makeSocket, Outcome::Alarm, "not a regular file"},

        /* Text that does not load. */
        {"empty", holding(""), Outcome::Alarm, "no element named \"main\""},
        {"truncated before its last parenthesis", holding(viewer.substr(0, viewer.rfind(')'))),
         Outcome::Alarm, "end of file"},
        {"binary garbage", holding(garbage), Outcome::Alarm, "quib6.led:"},
        {"a NUL byte in a definition",
         holding(descriptionWith("controls = vbox", std::string("controls = v\0box", 16))),
         Outcome::Alarm, "quib6.led:"},
        {"an unknown type holding '@'", holding(descriptionWith("main = dialog", "main = @dialog")),
         Outcome::Alarm, "'@dialog'"},
        {"a word longer than the loader takes",
         holding(descriptionWith("TITLE=\"Camera viewer\"", "TITLE=" + longWord)), Outcome::Alarm,
         "longer than"},
        {"larger than the loader reads", holding(viewer + "#" + std::string(2 << 20, 'c') + "\n"),
         Outcome::Alarm, "larger than"},
        {"9000 vboxes chained by name", holding(chainedBoxes()), Outcome::Alarm, "nested"},

        /* Loads, but cannot run the viewer. */
        {"without vistypelist", holding(replacedAll(viewer, "vistypelist", "projectionlist")),
         Outcome::Alarm, "no element named \"vistypelist\""},
        {"main is a vbox", holding(descriptionWith(dialogHead, "main = vbox")), Outcome::Alarm,
         "\"main\" must be of type dialog, not vbox"},
        {"datascreen is a label",
         holding(descriptionWith(definitionOf("datascreen"), "datascreen = label(\"canvas\")")),
         Outcome::Alarm, "\"datascreen\" must be of type glcanvas, not label"},
        {"datascreen is a plain canvas",
         holding(descriptionWith("datascreen = glcanvas", "datascreen = canvas")), Outcome::Alarm,
         "\"datascreen\" must be of type glcanvas, not canvas"},
        {"vistypelist is a button",
         holding(descriptionWith(definitionOf("vistypelist"),
                                 "vistypelist = button(\"Projection\", drvSelVisType)")),
         Outcome::Alarm, "\"vistypelist\" must be of type list, not button"},
        {"datascreen outside main",
         holding(
             descriptionWith("hbox(datascreen, controls)", "hbox(label(\"no canvas\"), controls)")),
         Outcome::Alarm, "\"datascreen\" is not inside \"main\""},
        {"vismodellist in a dialog of its own",
         holding(descriptionWith("    frame[TITLE=\"Model\"](vismodellist),\n", "") +
                 "other = dialog(vbox(vismodellist))\n"),
         Outcome::Alarm, "\"vismodellist\" is not inside \"main\""},

        /* Valid, however odd: the dialog runs. */
        {"a UTF-8 byte-order mark", holding("\xEF\xBB\xBF" + viewer), Outcome::Runs, ""},
        {"CR line ends", holding(replacedAll(viewer, "\n", "\r")), Outcome::Runs, ""},
        {"CR LF line ends", holding(replacedAll(viewer, "\n", "\r\n")), Outcome::Runs, ""},
        {"nested margins of 16384",
         holding(descriptionWith(
             "hbox(datascreen, controls)",
             "hbox(vbox[MARGIN=16384x16384](vbox[MARGIN=16384x16384](datascreen)), controls)")),
         Outcome::Runs, ""},
        {"a huge gap",
         holding(descriptionWith("GAP=6, EXPAND=VERTICAL", "GAP=1000000000, EXPAND=VERTICAL")),
         Outcome::Runs, ""},
        /* One side at a time: a canvas clamped to 16384 pixels both ways
         * takes a software renderer many seconds a frame. */
        {"a huge RASTERSIZE width",
         holding(descriptionWith("RASTERSIZE=600x600", "RASTERSIZE=99999x600")), Outcome::Runs, ""},
        {"a huge SIZE height", holding(descriptionWith("RASTERSIZE=600x600", "SIZE=200x99999")),
         Outcome::Runs, ""},
        {"a label of 4000 characters",
         holding(descriptionWith("    fill(),\n",
                                 "    label(\"" + std::string(4000, 'M') + "\"),\n    fill(),\n")),
         Outcome::Runs, ""},
        {"texts full of '@' and '&'",
         holding(replacedAll(
             replacedAll(viewer, "frame[TITLE=\"Model\"]", "frame[TITLE=\"@-> &Model @@ @\"]"),
             "(\"Exit\", drvExit)", "(\"@circle E&xit @\", drvExit)")),
         Outcome::Runs, ""},
        {"a handler bound to an event of another kind",
         holding(descriptionWith("RESIZE_CB=drvResize", "RESIZE_CB=drvMouseBt")), Outcome::Runs,
         ""},
    };
    return files;
}

/* The first line of the viewer's standard error that tells of a sanitizer's
 * report or an X protocol error; empty when there is none. */
std::string troubleIn(const std::string& errors) {
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);) {
        for (const char* mark : {"Sanitizer", "runtime error", "X Error", ": Bad"}) {
            if (line.find(mark) != std::string::npos) {
                return line;
            }
        }
    }
    return "";
}

class HostileViewer : public Viewer {
protected:
    /* Makes quib6.led for the case and starts the viewer on it, with the
     * display or without one; false when the case was not run. */
    bool launch(const HostileFile& file, bool withDisplay) {
        viewerprocess::stop(pid); /* one that failed to end in an earlier case */
        pid = -1;
        waitForWindowsGone();
        folder.removeDescription();
        const FileSetup setup = file.make(folder.file("quib6.led"));
        EXPECT_NE(setup, FileSetup::Failed) << "could not make the file";
        if (setup != FileSetup::Made) {
            return false;
        }
        std::vector<std::string> command;
        if (!withDisplay) {
            command = {"env", "-u", "DISPLAY"};
        }
        for (const std::string& word : viewerCommand()) {
            command.push_back(word);
        }
        pid = viewerprocess::start(command, folder.path(), folder.file("stderr.txt"));
        return pid > 0;
    }

    std::string errors() {
        return readFile(folder.file("stderr.txt"));
    }
};

TEST_F(HostileViewer, DescriptionFilesGiveTheAlarmOrARunningDialog) {
    for (const HostileFile& file : hostileFiles()) {
        SCOPED_TRACE(file.what);
        if (!launch(file, true)) {
            continue;
        }
        if (file.outcome == Outcome::Alarm) {
            xdriver::WindowId alarm = xdriver::waitForWindow(alarmTitle, startSeconds);
            EXPECT_NE(alarm, 0u) << "no alarm window; the viewer's errors: " << errors();
            EXPECT_EQ(xdriver::findWindow(viewerTitle), 0u) << "the dialog was shown";
            if (alarm) {
                /* One button: Enter presses it. */
                Rect a = xdriver::geometry(alarm);
                xdriver::movePointer(a.x + a.width / 2, a.y + a.height / 2);
                xdriver::typeKey("Return");
                EXPECT_EQ(exitStatus(), 1);
            }
        } else {
            window = xdriver::waitForWindow(viewerTitle, startSeconds);
            EXPECT_NE(window, 0u) << "no dialog; the viewer's errors: " << errors();
            if (window) {
                for (const Rect& r : {dialogRect(), canvasRect()}) {
                    EXPECT_GT(r.width, 0);
                    EXPECT_GT(r.height, 0);
                    EXPECT_LE(r.width, 16384);
                    EXPECT_LE(r.height, 16384);
                }
                xdriver::requestClose(window);
                EXPECT_EQ(exitStatus(), 0);
            }
        }
        EXPECT_EQ(troubleIn(errors()), "");
    }
}

/* Without a display the alarm's reason goes to standard error. */
TEST_F(HostileViewer, WithoutADisplayTheAlarmGivesItsReasonOnStandardError) {
    for (const HostileFile& file : hostileFiles()) {
        if (file.outcome != Outcome::Alarm) {
            continue;
        }
        SCOPED_TRACE(file.what);
        if (!launch(file, false)) {
            continue;
        }
        const int status = exitStatus();
        EXPECT_NE(status, 0);
        EXPECT_LT(status, 128) << "ended by a signal";
        const std::string text = errors();
        EXPECT_NE(text.find(alarmTitle), std::string::npos) << text;
        EXPECT_NE(text.find(file.fragment), std::string::npos) << text;
        EXPECT_EQ(troubleIn(text), "");
    }
}

}  // namespace
