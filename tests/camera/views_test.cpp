// SPDX-License-Identifier: MIT
/*
 * Views as values: what camSetView and camParseView refuse, round trips
 * through the record and through text bit for bit, text under a locale
 * with a decimal comma, and the view between two others: its ends, its
 * shape, and a million random pairs whose every interpolation camSetView
 * takes.
 */
#include <cfloat>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "camera_fixture.h"

namespace camtest {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

/* A sound view: the unit cube's reset in perspective on a square canvas. */
CamView cubeView() {
    // The eye stands 2.6 from the center along z, with near and far 0.9 to either side of it: 2.6
    // - 0.9 = 1.7 and 2.6 + 0.9 = 3.5. Many tests below start from this view and change a few
    // fields.
    CamView v;
    const double eye[3] = {0.5, 0.5, 3.1};
    const double center[3] = {0.5, 0.5, 0.5};
    const double up[3] = {0, 1, 0};
    std::memcpy(v.eye, eye, sizeof eye);
    std::memcpy(v.center, center, sizeof center);
    std::memcpy(v.up, up, sizeof up);
    v.winLeft = -0.4, v.winRight = 0.4, v.winBottom = -0.4, v.winTop = 0.4;
    v.zNear = 1.7, v.zFar = 3.5;
    v.projection = 'p';
    return v;
}

/* Bit-for-bit equality of every field (the padding aside). */
void expectSameView(const CamView& actual, const CamView& expected) {
    for (int i = 0; i < 3; ++i) {
        // Bytes are compared because == would take -0.0 for 0.0, and the sign of zero has to
        // survive too.
        EXPECT_EQ(std::memcmp(&actual.eye[i], &expected.eye[i], sizeof(double)), 0) << "eye " << i;
        EXPECT_EQ(std::memcmp(&actual.center[i], &expected.center[i], sizeof(double)), 0)
            << "center " << i;
        EXPECT_EQ(std::memcmp(&actual.up[i], &expected.up[i], sizeof(double)), 0) << "up " << i;
    }
    // The six remaining doubles are gathered into arrays so that one comparison covers them
    // without touching any padding.
    const double a[6] = {actual.winLeft, actual.winRight, actual.winBottom,
                         actual.winTop,  actual.zNear,    actual.zFar};
    const double e[6] = {expected.winLeft, expected.winRight, expected.winBottom,
                         expected.winTop,  expected.zNear,    expected.zFar};
    EXPECT_EQ(std::memcmp(a, e, sizeof a), 0) << "window, near or far";
    EXPECT_EQ(actual.projection, expected.projection);
}

/* Every way a view can be one the renderer cannot take. */
struct BadView {
    const char* name;
    // Changes a sound view in place, so that what it changes is the only reason to refuse the
    // view.
    std::function<void(CamView&)> spoil;
};

// The first part lists cases by hand, each a change to cubeView; the loop at the end adds NaN and
// both infinities in each of the 15 numbers, 45 cases more. The set, read, format and
// interpolation tests rest on the same idea of soundness, and three of them share this list.
std::vector<BadView> badViews() {
    std::vector<BadView> cases = {
        {"projection 'x'",
         [](CamView& v) {
             v.projection = 'x';
         }},
        {"projection '\\0'",
         [](CamView& v) {
             v.projection = '\0';
         }},
        {"window without width",
         [](CamView& v) {
             // Left and right are both -0.4, which leaves a width of zero.
             v.winRight = v.winLeft;
         }},
        {"window inside out",
         [](CamView& v) {
             std::swap(v.winBottom, v.winTop);
         }},
        {"window wider than the largest double",
         [](CamView& v) {
             // Both edges are finite, but their difference overflows to infinity.
             v.winLeft = -DBL_MAX, v.winRight = DBL_MAX;
         }},
        {"window lost in the rounding of its centre",
         [](CamView& v) {
             // Doubles near 1e10 lie 2^-19, about 1.9e-6, apart, so this window is only about five
             // steps wide. The edges still differ, and a mere check that right exceeds left would
             // let it through.
             v.winLeft = 1e10, v.winRight = 1e10 + 1e-5;
         }},
        /* Centred on a power of two, where the doubles above the centre are
         * twice as far apart as those below: a zoom step would move the edge
         * on the wide side and not the other. */
        {"window too narrow to move its right edge, centred on 1",
         [](CamView& v) {
             // A 4096th of the half-size is 1536 / 4096 = 0.375 of DBL_EPSILON. Above 1 that is
             // less than half a step and rounds away; below 1, where steps are half as long, it is
             // 0.75 of a step and moves the edge.
             v.winLeft = 1 - 1536 * DBL_EPSILON, v.winRight = 1 + 1536 * DBL_EPSILON;
         }},
        {"window too narrow to move its bottom edge, centred on -1",
         [](CamView& v) {
             // The mirror image of the case before: around -1 the wide steps lie below, so here it
             // is the bottom edge that would stay.
             v.winBottom = -1 - 1536 * DBL_EPSILON, v.winTop = -1 + 1536 * DBL_EPSILON;
         }},
        /* Half-size 2^-41, so that a 4096th of it is exactly half the step
         * above 1: the edge, rounded to even, stays where it was. */
        {"window whose right edge a step rounds back, centred on 1",
         [](CamView& v) {
             // 2^-41 is 2048 steps of 2^-52, an even count, so the tie goes back to the edge
             // itself. The case sits exactly on the limit that the one with 1536 steps falls short
             // of.
             v.winLeft = 1 - std::ldexp(1.0, -41), v.winRight = 1 + std::ldexp(1.0, -41);
         }},
        {"window of subnormal size",
         [](CamView& v) {
             // The width is positive, but below the least normal double of about 2.2e-308, where
             // precision runs out.
             v.winLeft = 0, v.winRight = 1e-310;
         }},
        {"near zero",
         [](CamView& v) {
             v.zNear = 0;
         }},
        {"near negative",
         [](CamView& v) {
             v.zNear = -1;
         }},
        {"near zero in orthographic",
         [](CamView& v) {
             // Orthographic views are held to a positive near as well.
             v.projection = 'o';
             v.zNear = 0;
         }},
        {"near on far",
         [](CamView& v) {
             v.zNear = v.zFar;
         }},
        {"near beyond far",
         [](CamView& v) {
             // The far plane of cubeView is at 3.5, so a near of 4 lies behind it.
             v.zNear = 4;
         }},
        {"far lost in the rounding of near",
         [](CamView& v) {
             // Doubles near 1e20 are 16384 apart, so far is greater than near by only about 61
             // steps. An ordering check alone would not refuse it.
             v.zNear = 1e20, v.zFar = 1e20 + 1e6;
         }},
        {"eye on the center",
         [](CamView& v) {
             std::memcpy(v.eye, v.center, sizeof v.eye);
         }},
        {"eye and center apart by rounding only",
         [](CamView& v) {
             // With steps of 16384 at 1e20, adding 1e4 rounds to a single step. The two points
             // differ, but the direction between them is nothing but rounding.
             v.center[2] = 1e20;
             v.eye[2] = 1e20 + 1e4;
         }},
        {"eye and center further apart than the largest double",
         [](CamView& v) {
             // Each coordinate is finite, while the difference between them overflows.
             v.center[2] = -DBL_MAX;
             v.eye[2] = DBL_MAX;
         }},
        {"up of no length",
         [](CamView& v) {
             v.up[0] = v.up[1] = v.up[2] = 0;
         }},
        {"up subnormal",
         [](CamView& v) {
             // The other components of up are zero, so its whole length is subnormal; it is not
             // zero, and a check against zero alone would miss it.
             v.up[1] = 1e-310;
         }},
        {"up along the line of sight",
         [](CamView& v) {
             // The sight of cubeView is (0, 0, -2.6), so this up is parallel to it and leaves no
             // direction to the side.
             v.up[1] = 0, v.up[2] = -3;
         }},
        {"up against the line of sight",
         [](CamView& v) {
             v.up[1] = 0, v.up[2] = 2;
         }},
        {"up off the line of sight by rounding only",
         [](CamView& v) {
             // The up leaves the sight by an angle of about 1e-17, far below DBL_EPSILON, although
             // the two are not exactly parallel.
             v.up[1] = 1e-17, v.up[2] = 1;
         }},
    };
    // The names stand in the same order as the field pointers below, since one index picks from
    // both.
    const char* names[] = {"eye x",    "eye y",     "eye z",  "center x", "center y",
                           "center z", "up x",      "up y",   "up z",     "winLeft",
                           "winRight", "winBottom", "winTop", "zNear",    "zFar"};
    for (int i = 0; i < 15; ++i) {
        for (double bad : {kNaN, kInf, -kInf}) {
            // The index and the bad value are captured by copy, as the lambda is called long after
            // the loop has ended.
            cases.push_back({names[i], [i, bad](CamView& v) {
                                 // The pointers are built on each call because they have to point
                                 // into the view that is passed in.
                                 double* fields[15] = {&v.eye[0],    &v.eye[1],    &v.eye[2],
                                                       &v.center[0], &v.center[1], &v.center[2],
                                                       &v.up[0],     &v.up[1],     &v.up[2],
                                                       &v.winLeft,   &v.winRight,  &v.winBottom,
                                                       &v.winTop,    &v.zNear,     &v.zFar};
                                 *fields[i] = bad;
                             }});
        }
    }
    return cases;
}

using ViewTest = CameraTest;

TEST_F(ViewTest, SetViewRefusesWhatTheRendererCannotTakeAndChangesNothing) {
    camSetViewport(canvas(), 100, 100);
    camReset(canvas());
    // A drag is under way when the views are refused, so a refusal that ended it would show in the
    // record.
    camMouseButton(canvas(), '1', 1, 50, 50, "  ");
    const Camera before = *camera;
    for (const BadView& bad : badViews()) {
        SCOPED_TRACE(bad.name);
        CamView view = cubeView();
        bad.spoil(view);
        EXPECT_EQ(camSetView(canvas(), &view), 0);
        // Checked after each view and not once at the end, so the trace names the case that
        // changed something.
        expectSameRecord(*camera, before);
    }
    EXPECT_EQ(camSetView(canvas(), nullptr), 0);
    expectSameRecord(*camera, before);
    const CamView good = cubeView();
    // The view itself is sound, so the missing record is the only reason left to refuse it.
    EXPECT_EQ(camSetView(otherCanvas(), &good), 0) << "a canvas without record";
}

TEST_F(ViewTest, ViewTakenComesBackBitForBitAndEndsTheDrag) {
    camSetViewport(canvas(), 700, 800);
    camReset(canvas());
    camMouseButton(canvas(), '1', 1, 50, 50, "  ");
    // Makes sure that a drag did start; otherwise the check that it has ended would prove nothing.
    ASSERT_NE(camera->operation, OP_NONE);
    CamView view = cubeView();
    view.projection = 'o';
    view.winLeft = -0.3;  // off centre, in the canvas's proportions: taken as given
    // Both this and the negative zero below are lost as soon as the view is recomputed: 1e-300
    // vanishes beside the 1 when anything is added, and -0.0 + 0.0 gives 0.0. They come back only
    // if the fields are kept as given.
    view.up[0] = 1e-300;
    view.eye[0] = -0.0;
    ASSERT_EQ(camSetView(canvas(), &view), 1);
    EXPECT_EQ(camera->operation, OP_NONE);
    CamView back;
    camGetView(canvas(), &back);
    expectSameView(back, view);

    camGetView(canvas(), nullptr);  // skipped
    CamView untouched = cubeView();
    // Without a record there is no view to give, and the caller's view must keep what it held.
    camGetView(otherCanvas(), &untouched);
    expectSameView(untouched, cubeView());
}

/* A window of nearly the canvas's proportions: within a millionth (2^-20)
 * it is the canvas's and is kept bit for bit; half as far again off, it
 * is widened to them. */
TEST_F(ViewTest, AWindowOfNearlyTheCanvasProportionsIsKeptOrWidened) {
    camSetViewport(canvas(), 640, 480);
    camReset(canvas());
    for (const auto& [off, kept] : {std::pair{0.5, true}, {1.5, false}}) {
        SCOPED_TRACE(off);
        CamView view = cubeView();
        view.winLeft = -0.4 / 0.75 * (1 + off * 0x1p-20) * 0.5;
        view.winRight = -view.winLeft;
        view.winBottom = -0.2, view.winTop = 0.2;
        ASSERT_EQ(camSetView(canvas(), &view), 1);
        CamView back;
        camGetView(canvas(), &back);
        if (kept) {
            expectSameView(back, view);
        } else {
            EXPECT_NEAR((back.winTop - back.winBottom) / (back.winRight - back.winLeft), 0.75,
                        1e-15);
        }
    }
}

/* Looking along each axis, either way, with up along each of the others:
 * every one a view to take; with up along the sight, none. Each pair's side
 * vector lies on a single axis, so a slip of one index in the soundness
 * check refuses a good view or takes a degenerate one. */
TEST_F(ViewTest, ViewsAlongEachAxisOrAnyLineAreTakenWithUpAcrossAndRefusedWithUpAlong) {
    camSetViewport(canvas(), 100, 100);
    camReset(canvas());
    // Three axes, two directions, three up axes and two signs make 36 views, of which 24 are taken
    // and the 12 with up on the axis of sight are refused.
    for (int along = 0; along < 3; ++along) {
        for (const double sign : {1.0, -1.0}) {
            for (int upAxis = 0; upAxis < 3; ++upAxis) {
                for (const double upSign : {1.0, -1.0}) {
                    SCOPED_TRACE(testing::Message() << "sight " << sign << " on axis " << along
                                                    << ", up " << upSign << " on axis " << upAxis);
                    CamView view = cubeView();
                    // The three coordinates all differ, so a check that mixed up the axes of eye
                    // and center would not cancel out by chance.
                    const double eye[3] = {0.5, -2.0, 7.0};
                    std::memcpy(view.eye, eye, sizeof eye);
                    std::memcpy(view.center, eye, sizeof eye);
                    // The center starts as a copy of the eye and moves along one axis only, 2.6
                    // away.
                    view.center[along] += 2.6 * sign;
                    view.up[0] = view.up[1] = view.up[2] = 0.0;
                    view.up[upAxis] = upSign;
                    const int taken = camSetView(canvas(), &view);
                    EXPECT_EQ(taken, upAxis != along ? 1 : 0);
                    if (taken) {
                        CamView back;
                        camGetView(canvas(), &back);
                        expectSameView(back, view);
                    }
                }
            }
        }
    }

    // A line of sight whose components all differ, with up along it, against
    // it or across it, so that a component of the side vector taken from the
    // wrong axis or with the wrong sign shows.
    const double sight[3] = {0.75, -1.5, 2.25};
    // The first up equals the sight and the second is -4 times it, so both are refused. The third
    // is across it: 0.75 * 2 - 1.5 * 1 = 0.
    const struct {
        double up[3];
        int taken;
    } ups[] = {{{0.75, -1.5, 2.25}, 0}, {{-3.0, 6.0, -9.0}, 0}, {{2.0, 1.0, 0.0}, 1}};
    for (const auto& u : ups) {
        SCOPED_TRACE(testing::Message() << "up " << u.up[0] << " " << u.up[1] << " " << u.up[2]);
        CamView view = cubeView();
        for (int i = 0; i < 3; ++i) {
            // Adding the sight to the eye may round, so the sight recovered from the two points
            // may differ from the up in its last bits and must still count as parallel to it.
            view.center[i] = view.eye[i] + sight[i];
            view.up[i] = u.up[i];
        }
        EXPECT_EQ(camSetView(canvas(), &view), u.taken);
    }
}

TEST_F(ViewTest, GetViewNamesTheProjectionItIsDrawnWith) {
    camReset(canvas());
    // A character that names neither projection is drawn as orthographic. Handing '?' out as it is
    // would give a view that camSetView refuses, so camGetView has to name the projection in use.
    camSetProjection(canvas(), '?');
    CamView view;
    camGetView(canvas(), &view);
    EXPECT_EQ(view.projection, 'o');
    EXPECT_EQ(camSetView(canvas(), &view), 1);
}

/* ------------------------------------------------------------------------
 * Text.
 */

std::string formatted(const CamView& view) {
    char line[CAM_VIEW_TEXT_SIZE];
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // nothing.
    EXPECT_EQ(camFormatView(&view, line, sizeof line), 1);
    return line;
}

/* Views with the longest numbers and the least usual bits. */
std::vector<CamView> awkwardViews() {
    std::vector<CamView> views;
    CamView v = cubeView();
    views.push_back(v);
    v.eye[0] = -1.2345678901234567e-300;
    v.center[0] = -2.2250738585072014e-308;
    v.center[1] = -0.0;
    v.up[0] = 4.9406564584124654e-324;  // the least subnormal, beside a normal component
    v.up[1] = -1.2345678901234567e+60;  // near the largest size a look's up may have
    v.winLeft = -1.2345678901234567e+300, v.winRight = 1.2345678901234567e+300;
    v.winBottom = -1.2345678901234567e-299, v.winTop = 1.2345678901234567e-299;
    v.zNear = 1.2345678901234567e-300, v.zFar = 1.2345678901234567e+300;
    v.projection = 'o';
    views.push_back(v);
    for (int i = 0; i < 3; ++i) {
        v.eye[i] = -1.2345678901234567e-300 * (i + 2);
    }
    views.push_back(v);
    return views;
}

TEST_F(ViewTest, FormatWritesOneLineThatParsesBackBitForBit) {
    for (const CamView& view : awkwardViews()) {
        const std::string line = formatted(view);
        SCOPED_TRACE(line);
        // The blank belongs to what is looked for, so a longer word that begins with the keyword
        // does not pass.
        EXPECT_EQ(line.rfind("camview1 ", 0), 0u) << "the versioned keyword first";
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // Strictly less, as the terminating zero needs a place in the buffer too.
        EXPECT_LT(line.size(), size_t{CAM_VIEW_TEXT_SIZE});
        CamView back;
        ASSERT_EQ(camParseView(line.c_str(), &back), 1);
        expectSameView(back, view);
    }
}

TEST_F(ViewTest, FormatThatDoesNotFitLeavesAnEmptyString) {
    const CamView view = awkwardViews()[1];
    const std::string line = formatted(view);
    // Room for the line and its terminating zero, filled with 'x' so that any byte written shows.
    std::vector<char> buffer(line.size() + 1, 'x');
    // One byte short: the characters would fit, but not the zero after them. The line is then
    // dropped as a whole instead of being cut, since a cut line could end inside a number.
    EXPECT_EQ(camFormatView(&view, buffer.data(), line.size()), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'x') << "nothing past the empty string";
    EXPECT_EQ(camFormatView(&view, buffer.data(), line.size() + 1), 1);
    EXPECT_EQ(std::string(buffer.data()), line);

    char one = 'x';
    // With a size of 0 there is no room even for the empty string, so the byte has to stay.
    EXPECT_EQ(camFormatView(&view, &one, 0), 0);
    EXPECT_EQ(one, 'x') << "a size of 0 writes nothing";
    EXPECT_EQ(camFormatView(&view, nullptr, 100), 0);
    char empty[CAM_VIEW_TEXT_SIZE] = "x";
    // A missing view still leaves the buffer as a valid empty string, not the old text.
    EXPECT_EQ(camFormatView(nullptr, empty, sizeof empty), 0);
    EXPECT_EQ(empty[0], '\0');
}

TEST_F(ViewTest, FormatRefusesWhatParsingWouldRefuse) {
    for (const BadView& bad : badViews()) {
        SCOPED_TRACE(bad.name);
        CamView view = cubeView();
        bad.spoil(view);
        // Starts out as a text that is not empty, so the refusal has to write the terminating zero
        // itself.
        char line[CAM_VIEW_TEXT_SIZE] = "x";
        EXPECT_EQ(camFormatView(&view, line, sizeof line), 0);
        EXPECT_EQ(line[0], '\0');
    }
}

TEST_F(ViewTest, ParseRefusesEverythingButAViewLine) {
    const std::string good = formatted(cubeView());
    const std::string numbers = good.substr(std::strlen("camview1 p"));
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"blanks", "   "},
        {"the keyword alone", "camview1"},
        {"another keyword", "camviewX" + good.substr(8)},
        {"another version", "camview2" + good.substr(8)},
        {"the keyword in capitals", "CAMVIEW1" + good.substr(8)},
        {"keyword run into the projection", "camview1p" + numbers},
        {"projection of two letters", "camview1 pp" + numbers},
        {"projection 'x'", "camview1 x" + numbers},
        {"a field missing", good.substr(0, good.rfind(' '))},
        {"a field extra", good + " 1"},
        {"numbers run together",
         "camview1 p 0.5 0.5 3.10.5 0.5 0.5 0 1 0 -0.4 0.4 -0.4 0.4 1.7 3.5"},
        {"a number with a tail", good + "x"},
        {"a stray character before the line end", good + " x\n"},
        {"a word for a number",
         "camview1 p 0.5 0.5 three 0.5 0.5 0.5 0 1 0 -0.4 0.4 -0.4 0.4 1.7 3.5"},
        {"a decimal comma", "camview1 p 0,5 0.5 3.1 0.5 0.5 0.5 0 1 0 -0.4 0.4 -0.4 0.4 1.7 3.5"},
        {"a plus sign", "camview1 p +0.5 0.5 3.1 0.5 0.5 0.5 0 1 0 -0.4 0.4 -0.4 0.4 1.7 3.5"},
        {"nan", "camview1 p nan 0.5 3.1 0.5 0.5 0.5 0 1 0 -0.4 0.4 -0.4 0.4 1.7 3.5"},
        {"inf", "camview1 p 0.5 0.5 inf 0.5 0.5 0.5 0 1 0 -0.4 0.4 -0.4 0.4 1.7 3.5"},
        {"-infinity", "camview1 p 0.5 0.5 3.1 0.5 0.5 0.5 0 1 0 -infinity 0.4 -0.4 0.4 1.7 3.5"},
        {"beyond the largest double",
         "camview1 p 0.5 0.5 3.1 0.5 0.5 0.5 0 1 0 -1e400 0.4 -0.4 0.4 1.7 3.5"},
        {"hexadecimal", "camview1 p 0x1p-1 0.5 3.1 0.5 0.5 0.5 0 1 0 -0.4 0.4 -0.4 0.4 1.7 3.5"},
        {"a second line", good + "\n" + good},
        {"a line end in the middle",
         "camview1 p 0.5\n0.5 3.1 0.5 0.5 0.5 0 1 0 -0.4 0.4 -0.4 0.4 1.7 3.5"},
        {"up along the line of sight",
         "camview1 p 0.5 0.5 3.1 0.5 0.5 0.5 0 0 1 -0.4 0.4 -0.4 0.4 1.7 3.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ": \"" << c.text << "\"");
        CamView view = cubeView();
        view.zFar = 99;
        const CamView before = view;
        EXPECT_EQ(camParseView(c.text.c_str(), &view), 0);
        expectSameView(view, before);
    }
    CamView view;
    EXPECT_EQ(camParseView(nullptr, &view), 0);
    EXPECT_EQ(camParseView(good.c_str(), nullptr), 0);
}

TEST_F(ViewTest, ParseTakesBlanksAroundFieldsAndOneLineEnd) {
    const CamView expected = cubeView();
    // The forms taken: the plain line, blanks and tabs around the fields, a line end with or
    // without a carriage return, and a number with an exponent. All five must give the same bits
    // as the literals in cubeView.
    for (const char* text :
         {"camview1 p 0.5 0.5 3.1 0.5 0.5 0.5 0 1 0 -0.4 0.4 -0.4 0.4 1.7 3.5",
          "  camview1\tp  0.5 0.5 3.1 0.5 0.5 0.5 0 1 0 -0.4 0.4 -0.4 0.4 1.7 3.5 \t",
          "camview1 p 0.5 0.5 3.1 0.5 0.5 0.5 0 1 0 -0.4 0.4 -0.4 0.4 1.7 3.5\n",
          "camview1 p 0.5 0.5 3.1 0.5 0.5 0.5 0 1 0 -0.4 0.4 -0.4 0.4 1.7 3.5\r\n",
          "camview1 p 5e-1 0.5 3.1 0.5 0.5 0.5 0 1 0 -0.4 0.4 -0.4 0.4 1.7 3.5"}) {
        SCOPED_TRACE(text);
        CamView view;
        ASSERT_EQ(camParseView(text, &view), 1);
        expectSameView(view, expected);
    }
}

/* A program may set a locale whose decimal separator is a comma; the text of
 * a view must not change with it, in either direction. */
TEST_F(ViewTest, TextIgnoresADecimalCommaLocale) {
    const CamView view = awkwardViews()[1];
    // Written before the locale changes, as the text to compare with later.
    const std::string inC = formatted(view);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        // setlocale returns null and changes nothing when a locale is not installed, so the names
        // are tried until one takes effect.
        if (std::setlocale(LC_ALL, name)) {
            comma = name;
            break;
        }
    }
    if (!comma) {
        GTEST_SKIP() << "no locale with a decimal comma on this machine (see locale -a); "
                        "'localedef -i de_DE -f UTF-8 de_DE.UTF-8' makes one";
    }
    // Restored by a destructor because a failed ASSERT returns from the middle of the test, and
    // the locale belongs to the whole process: later tests would otherwise run with the comma.
    struct RestoreLocale {
        ~RestoreLocale() {
            std::setlocale(LC_ALL, "C");
        }
    } restore;
    char probe[16];
    // Shows that the C library really writes a comma now; with a point, the checks below would
    // pass without testing anything.
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5") << comma << " should write a decimal comma";
    EXPECT_EQ(formatted(view), inC);
    CamView back;
    ASSERT_EQ(camParseView(inC.c_str(), &back), 1);
    expectSameView(back, view);
}

/* ------------------------------------------------------------------------
 * Interpolation.
 */

Vec3 sightOf(const CamView& v) {
    return toVec(v.center) - toVec(v.eye);
}

double length(const Vec3& v) {
    return std::sqrt(dot(v, v));
}

TEST_F(ViewTest, InterpolationGivesTheEndsExactlyAndRefusesWhatItCannotUse) {
    const CamView a = cubeView();
    CamView b = awkwardViews()[1];
    // An end with negative zero, a subnormal and the largest double. Computing a + (b - a) * t at
    // t = 1 would not bring these back, so the ends have to be copied.
    CamView out;
    ASSERT_EQ(camInterpolateView(&a, &b, 0.0, &out), 1);
    expectSameView(out, a);
    ASSERT_EQ(camInterpolateView(&a, &b, 1.0, &out), 1);
    expectSameView(out, b);
    // Negative zero equals zero and counts as the start, while -1e-300 below is already outside
    // the range.
    ASSERT_EQ(camInterpolateView(&a, &b, -0.0, &out), 1);
    expectSameView(out, a);

    CamView untouched = cubeView();
    untouched.zFar = 77;
    const CamView before = untouched;
    // 1.0000000000000002 is the next double above 1, so the upper limit is tested to the last bit,
    // with no tolerance for a t that rounding has pushed over.
    for (double t : {-1e-300, -1.0, 1.0000000000000002, 2.0, kNaN, kInf, -kInf}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(camInterpolateView(&a, &b, t, &untouched), 0);
        expectSameView(untouched, before);
    }
    for (const BadView& bad : badViews()) {
        SCOPED_TRACE(bad.name);
        CamView spoiled = cubeView();
        bad.spoil(spoiled);
        EXPECT_EQ(camInterpolateView(&spoiled, &a, 0.5, &untouched), 0);
        EXPECT_EQ(camInterpolateView(&a, &spoiled, 0.5, &untouched), 0);
        // At t = 0 the result would be a alone, yet the bad b is still refused. Both ends are
        // checked before t is looked at, or at least regardless of it.
        EXPECT_EQ(camInterpolateView(&a, &spoiled, 0.0, &untouched), 0);
        expectSameView(untouched, before);
    }
    EXPECT_EQ(camInterpolateView(nullptr, &a, 0.5, &out), 0);
    EXPECT_EQ(camInterpolateView(&a, nullptr, 0.5, &out), 0);
    EXPECT_EQ(camInterpolateView(&a, &b, 0.5, nullptr), 0);
}

/* From a view of the cube to one turned a quarter about the vertical axis
 * through the center, ten times as far, with a window ten times as wide,
 * whose center lies 2 further along x and which is orthographic. */
TEST_F(ViewTest, InterpolationTurnsAlongTheShortestArcAndScalesEvenly) {
    const CamView a = cubeView();
    CamView b = a;
    const Vec3 center = {2.5, 0.5, 0.5};
    // The eye moves from the z side of the center to the x side, and its distance from 2.6 to 26.
    const Vec3 eye = center + Vec3{26, 0, 0};  // a quarter turn about y, 10 times as far
    for (int i = 0; i < 3; ++i) {
        b.center[i] = center[i];
        b.eye[i] = eye[i];
    }
    b.winLeft = -4, b.winRight = 4, b.winBottom = -4, b.winTop = 4;
    b.zNear = 17, b.zFar = 35;
    b.projection = 'o';
    // 0.999 is close to the end, yet the projection must still be that of a.
    for (double t : {0.25, 0.5, 0.75, 0.999}) {
        SCOPED_TRACE(t);
        CamView out;
        ASSERT_EQ(camInterpolateView(&a, &b, t, &out), 1);
        EXPECT_EQ(out.projection, 'p') << "a's projection until t = 1";
        EXPECT_VEC_NEAR(toVec(out.center), (Vec3{0.5 + 2 * t, 0.5, 0.5}), 1e-12);
        // Sizes grow by equal factors in equal times, not by equal amounts: halfway the scale is
        // the square root of 10, about 3.16, and the distance about 8.22, where a straight mean
        // would give 14.3.
        const double scale = std::pow(10.0, t);
        // The tolerance grows with the scale, which keeps it relative to the size being checked.
        EXPECT_NEAR(length(sightOf(out)), 2.6 * scale, 1e-12 * scale);
        EXPECT_NEAR(out.winRight - out.winLeft, 0.8 * scale, 1e-12 * scale);
        EXPECT_NEAR(out.winTop - out.winBottom, 0.8 * scale, 1e-12 * scale);
        EXPECT_NEAR(out.zNear, 1.7 * scale, 1e-12 * scale);
        const Vec3 backward = unit(toVec(out.eye) - toVec(out.center));
        // The angle, unlike the sizes, grows evenly with t: 45 degrees at t = 0.5.
        const double angle = t * 3.14159265358979323846 / 2;
        EXPECT_VEC_NEAR(backward, (Vec3{std::sin(angle), 0, std::cos(angle)}), 1e-12);
        EXPECT_VEC_NEAR(unit(toVec(out.up)), (Vec3{0, 1, 0}), 1e-12);
    }
    // Turns of 170 degrees either way about the vertical: halfway is 85
    // degrees the same way, not 95 the other way round.
    for (double degrees : {170.0, -170.0}) {
        SCOPED_TRACE(degrees);
        const double angle = degrees * 3.14159265358979323846 / 180;
        CamView turned = a;
        for (int i = 0; i < 3; ++i) {
            // The y component of the offset is zero, so the eye circles the center at its own
            // height and the distance stays 2.6.
            turned.eye[i] = a.center[i] + 2.6 * Vec3{std::sin(angle), 0, std::cos(angle)}[i];
        }
        CamView out;
        ASSERT_EQ(camInterpolateView(&a, &turned, 0.5, &out), 1);
        EXPECT_VEC_NEAR(unit(toVec(out.eye) - toVec(out.center)),
                        (Vec3{std::sin(angle / 2), 0, std::cos(angle / 2)}), 1e-12);
    }
}

/* From a view with its window off the line of sight to the same view turned
 * about a slanted axis through the center, its window moved elsewhere off
 * the line and twice as large: between them the view turns by that share
 * of the angle about the same axis (whichever sign the two orientations
 * come in), the window's centre moves in a straight line and its size
 * grows evenly. */
TEST_F(ViewTest, InterpolationTurnsAboutTheAxisBetweenTheEndsAndMovesAnOffCentreWindow) {
    /* The first view turned off the axes, so that no orientation of the
     * two is the identity. */
    CamView a = cubeView();
    a.winLeft = -0.1, a.winRight = 0.7, a.winBottom = -0.6, a.winTop = 0.2;
    const Vec3 tilted = rotatedAbout(toVec(a.eye), {1, 1, 0}, toVec(a.center), 35.0);
    const Vec3 tiltedUp = rotated(toVec(a.up), {1, 1, 0}, 35.0);
    for (int i = 0; i < 3; ++i) {
        a.eye[i] = tilted[i];
        a.up[i] = tiltedUp[i];
    }
    /* (-0.62, 0, 0.785) and 121 degrees: a turned frame whose quaternion has
     * no y component, from the diagonal's last term. */
    const Vec3 axes[] = {{1, 2, 3}, {-2, 0.5, 1}, {0.3, -1, 0.2},   {0, 0, 1},
                         {1, 0, 0}, {0, 1, 0},    {-0.62, 0, 0.785}};
    for (const Vec3& axis : axes) {
        for (double degrees : {2.0, 40.0, 121.0, 130.0, 175.0, -160.0, 180.0}) {
            SCOPED_TRACE(::testing::Message() << "axis " << axis[0] << " " << axis[1] << " "
                                              << axis[2] << ", " << degrees << " degrees");
            CamView b = a;
            const Vec3 eye = rotatedAbout(toVec(a.eye), axis, toVec(a.center), degrees);
            const Vec3 up = rotated(toVec(a.up), axis, degrees);
            for (int i = 0; i < 3; ++i) {
                b.eye[i] = eye[i];
                b.up[i] = up[i];
            }
            b.winLeft = -1.5, b.winRight = 0.1, b.winBottom = 0.2, b.winTop = 1.8;
            for (double t : {0.1, 0.25, 0.6}) {
                SCOPED_TRACE(t);
                CamView out;
                ASSERT_EQ(camInterpolateView(&a, &b, t, &out), 1);
                /* Half a turn apart, both ways round are as short. */
                const double turn =
                    degrees == 180.0 && length(toVec(out.eye) - rotatedAbout(toVec(a.eye), axis,
                                                                             toVec(a.center),
                                                                             t * degrees)) > 1e-6
                        ? -t * degrees
                        : t * degrees;
                /* Two degrees apart the turn is blended linearly: along
                 * the arc to 1e-7 of it, and at the view's own distance. */
                const double along = degrees < 4.0 ? 1e-6 : 1e-12;
                EXPECT_VEC_NEAR(toVec(out.eye),
                                rotatedAbout(toVec(a.eye), axis, toVec(a.center), turn), along);
                EXPECT_VEC_NEAR(unit(toVec(out.up)), rotated(toVec(a.up), axis, turn), along);
                EXPECT_NEAR(length(sightOf(out)), length(sightOf(a)), 1e-12);
                const double scale = std::pow(2.0, t);
                EXPECT_NEAR(out.winLeft + out.winRight, (1 - t) * 0.6 + t * -1.4, 1e-12);
                EXPECT_NEAR(out.winBottom + out.winTop, (1 - t) * -0.4 + t * 2.0, 1e-12);
                EXPECT_NEAR(out.winRight - out.winLeft, 0.8 * scale, 1e-12);
                EXPECT_NEAR(out.winTop - out.winBottom, 0.8 * scale, 1e-12);
            }
        }
    }
}

/* The ends of the awkward cases: opposite orientations (half a turn apart,
 * either way round as short), an up nearly along the line of sight, tiny
 * and huge scales, equal views, and positions far beyond the distances. */
TEST_F(ViewTest, InterpolationOfAwkwardPairsIsAlwaysAViewSetViewTakes) {
    CamView behind = cubeView();
    behind.eye[2] = 0.5 - 2.6;  // looking the other way
    CamView upsideDown = cubeView();
    upsideDown.up[1] = -1;
    CamView nearlyAlong = cubeView();
    nearlyAlong.up[1] = 1e-11, nearlyAlong.up[2] = 1;
    CamView tiny = cubeView();
    for (int i = 0; i < 3; ++i) {
        tiny.eye[i] *= 1e-55;
        tiny.center[i] *= 1e-55;
    }
    tiny.zNear *= 1e-55, tiny.zFar *= 1e-55;
    CamView farOut = cubeView();
    for (double& c : farOut.center) {
        c = 1e65;
    }
    farOut.eye[0] = farOut.eye[1] = 1e65, farOut.eye[2] = 1.000001e65;
    farOut.winLeft = -1e63, farOut.winRight = 1e63, farOut.winBottom = 1e64;
    farOut.winTop = 1.0001e64;
    const CamView views[] = {cubeView(), behind, upsideDown, nearlyAlong, tiny, farOut};
    for (const CamView& a : views) {
        for (const CamView& b : views) {
            for (double t : {1e-300, 1e-9, 0.3, 0.5, 0.7, 1 - 1e-9}) {
                CamView out;
                ASSERT_EQ(camInterpolateView(&a, &b, t, &out), 1);
                ASSERT_EQ(camSetView(canvas(), &out), 1)
                    << "t " << t << ": " << formatted(a) << " to " << formatted(b);
            }
        }
    }
}

/* Two depth ranges as thin as the rule allows (far - near just over 2^-40
 * of far), at scales 49,000 times apart: near and far interpolated each
 * round on their own, to a range too thin to take around a half, and the
 * nearer end stands in for the view between, a below a half and b from
 * there on. */
TEST_F(ViewTest, AnInterpolationTooThinToTakeIsTheNearerEnd) {
    CamView a = cubeView();
    a.projection = 'o';
    a.zNear = 0.62649838363444432, a.zFar = 0.62649838363501431;
    CamView b = a;
    b.zNear = 1.2759102034948581e-05, b.zFar = 1.2759102034960199e-05;
    for (const auto& [t, nearer] : {std::pair{0.498, &a}, {0.502, &b}}) {
        SCOPED_TRACE(t);
        CamView out;
        ASSERT_EQ(camInterpolateView(&a, &b, t, &out), 1);
        expectSameView(out, *nearer);
    }
}

/* A sound random view: positions, distances and sizes of every magnitude,
 * orientations of every kind; drawn again until sound. */
CamView randomView(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> unitInterval(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    const auto anywhere = [&] {
        // Up to 1e300 in size, with the power of ten drawn evenly so that small magnitudes come up
        // as often as large ones.
        return unitInterval(rng) * std::pow(10.0, exponent(rng));
    };
    for (;;) {
        CamView v;
        const double scale = std::pow(10.0, exponent(rng));
        // Between 1 and 1e8 times the scale; at the largest scale of 1e300 that is 1e308, still
        // below the largest double.
        const double distance =
            scale * std::pow(10.0, std::uniform_real_distribution<double>(0, 8)(rng));
        Vec3 sight = {unitInterval(rng), unitInterval(rng), unitInterval(rng)};
        for (int i = 0; i < 3; ++i) {
            // One coordinate in four is placed without regard to the scale. If it is far larger
            // than the distance, the eye may round onto the center, and the view is drawn again.
            v.center[i] = rng() % 4 == 0 ? anywhere() : scale * unitInterval(rng);
            v.eye[i] = v.center[i] + distance * sight[i];
            // One component in eight is taken from the sight with a disturbance of up to 1e-9,
            // which now and then gives an up close to the line of sight. The division is one of
            // integers, so the other exponents run from -100 to 100.
            v.up[i] = rng() % 8 == 0 ? sight[i] + 1e-9 * unitInterval(rng)
                                     : unitInterval(rng) * std::pow(10.0, exponent(rng) / 3);
        }
        const double half = std::pow(10.0, exponent(rng));
        // Half of the windows are centred on zero. The others may sit so far out that their width
        // is lost in rounding, which the check below weeds out.
        const double cx = rng() % 2 ? 0.0 : anywhere();
        const double cy = rng() % 2 ? 0.0 : anywhere();
        v.winLeft = cx - half, v.winRight = cx + half;
        v.winBottom = cy - half * 0.75, v.winTop = cy + half * 0.75;
        v.zNear = std::pow(10.0, exponent(rng));
        // Far exceeds near by a share of 1e-10 up to 1e10 of near, so it is always the larger,
        // from barely apart to very deep.
        v.zFar =
            v.zNear * (1.0 + std::pow(10.0, std::uniform_real_distribution<double>(-10, 10)(rng)));
        v.projection = rng() % 2 ? 'p' : 'o';
        CamView check; /* interpolation refuses exactly what camSetView refuses */
        // The view is used for both ends and t is 0, so this only asks whether it is sound, and
        // needs no canvas to do so.
        if (camInterpolateView(&v, &v, 0.0, &check) == 1) {
            return v;
        }
    }
}

/* Pairs drawn from a pool of random views (four million pairs to draw
 * from), so that drawing views does not outweigh interpolating them. */
TEST_F(ViewTest, AMillionRandomInterpolationsAreAllViewsSetViewTakes) {
    const char* fromEnvironment = std::getenv("CAMERA_TEST_SEED");
    // Without a seed in the environment each run draws other views. The seed is printed on
    // failure, and setting it again replays the same run with the same standard library; the
    // distributions may differ between libraries.
    const unsigned long long seed =
        fromEnvironment ? std::strtoull(fromEnvironment, nullptr, 10) : std::random_device{}();
    std::mt19937_64 rng(seed);
    // 2048 views give 2048 * 2048 = 4194304 ordered pairs.
    std::vector<CamView> pool(2048);
    for (CamView& view : pool) {
        view = randomView(rng);
    }
    std::uniform_int_distribution<size_t> anyView(0, pool.size() - 1);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    for (int i = 0; i < 1000000; ++i) {
        const CamView& a = pool[anyView(rng)];
        // One pair in sixteen, and now and then another by chance, is a view with itself, where
        // there is no turn and no change of scale to divide by.
        const CamView& b = rng() % 16 == 0 ? a : pool[anyView(rng)];
        // One time in sixteen is a power of two from 1 down to 2^-1073, which reaches into the
        // subnormals. An even draw from 0 to 1 would practically never come so close to zero.
        const double t =
            rng() % 16 == 0 ? std::ldexp(1.0, -static_cast<int>(rng() % 1074)) : fraction(rng);
        CamView out;
        ASSERT_EQ(camInterpolateView(&a, &b, t, &out), 1);
        // The result goes through the check a caller would meet. The first refusal ends the test,
        // with both views written out as text so that they can be parsed back exactly.
        if (camSetView(canvas(), &out) != 1) {
            FAIL() << "seed " << seed << ", pair " << i << ", t " << t << ": " << formatted(a)
                   << " to " << formatted(b) << " gave a view camSetView refuses"
                   << "; replay with CAMERA_TEST_SEED=" << seed;
        }
    }
}

}  // namespace
}  // namespace camtest
