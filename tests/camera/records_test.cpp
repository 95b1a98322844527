// SPDX-License-Identifier: MIT
/*
 * Tests of camera records: creation values, the registry, canvases without
 * a record, the window's aspect adjustment and the saved view.
 */
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <vector>

#include "camera_fixture.h"

namespace camtest {
namespace {

using RecordTest = CameraTest;

// Reads the record twice over: first through the getters, then field by field through the
// fixture's `camera` pointer for values these getters do not return. Comparisons are exact,
// because creation stores plain constants and computes nothing that could round.
TEST_F(RecordTest, FreshRecordHoldsTheCreationValues) {
    // Starting from 0 makes a getter that writes nothing show up, since 0 matches none of the
    // expected letters.
    char projection = 0, model = 0, control = 0;
    camGetProjection(canvas(), &projection);
    camGetModel(canvas(), &model);
    camGetControl(canvas(), &control);
    EXPECT_EQ(projection, 'p');
    EXPECT_EQ(model, 's');
    EXPECT_EQ(control, 'r');

    double frustum[6];
    camGetFrustum(canvas(), &frustum[0], &frustum[1], &frustum[2], &frustum[3], &frustum[4],
                  &frustum[5]);
    // In getter order: left, right, bottom, top, near, far. A near of 0 is a creation value only;
    // glFrustum needs a positive near, so the view has to be reset before it can be drawn in
    // perspective.
    const double expectedFrustum[6] = {0.0, 1.0, 0.0, 1.0, 0.0, 1.0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(frustum[i], expectedFrustum[i]) << "frustum value " << i;
    }
    double lookAt[9];
    camGetLookAt(canvas(), &lookAt[0], &lookAt[1], &lookAt[2], &lookAt[3], &lookAt[4], &lookAt[5],
                 &lookAt[6], &lookAt[7], &lookAt[8]);
    // Eye, centre and up in turn: the eye stands 3.5 in front of the centre along z and looks down
    // that axis, with y upwards.
    const double expectedLookAt[9] = {0.5, 0.5, 4.0, 0.5, 0.5, 0.5, 0.0, 1.0, 0.0};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(lookAt[i], expectedLookAt[i]) << "look-at value " << i;
    }

    EXPECT_EQ(camera->canvas, canvas());
    EXPECT_EQ(camera->width, 100);
    EXPECT_EQ(camera->height, 100);
    EXPECT_EQ(camera->upAxis, 'y');
    EXPECT_EQ(camera->boxXmin, 0.0);
    EXPECT_EQ(camera->boxXmax, 1.0);
    EXPECT_EQ(camera->boxZmax, 1.0);
    // No save has been asked for, yet the saved view checked below is already filled in. That is
    // what lets a restore straight after creation give a usable result.
    EXPECT_EQ(camera->hasSaved, 0);
    EXPECT_EQ(camera->saved.projection, 'p');
    EXPECT_VEC_NEAR(toVec(camera->saved.eye), (Vec3{0.5, 0.5, 4.0}), 0.0);
    EXPECT_VEC_NEAR(toVec(camera->saved.up), (Vec3{0.0, 1.0, 0.0}), 0.0);
    EXPECT_EQ(camera->saved.winRight, 1.0);
    EXPECT_EQ(camera->saved.zFar, 1.0);
    EXPECT_EQ(camera->operation, OP_NONE);
    // The idle rotation is angle 0 about a unit axis, not about a zero vector, so the axis has a
    // direction even before the first drag.
    EXPECT_VEC_NEAR(toVec(camera->rotAxis), (Vec3{0.0, 0.0, 1.0}), 0.0);
    EXPECT_EQ(camera->rotAngle, 0.0);
    EXPECT_VEC_NEAR(toVec(camera->rotPivot), (Vec3{0.5, 0.5, 0.5}), 0.0);
    EXPECT_VEC_NEAR(toVec(camera->translation), (Vec3{0.0, 0.0, 0.0}), 0.0);
}

// Dirties a mode, the canvas size, the saved flag and the eye, so that anything carried over from
// the old record into the new one would show.
TEST_F(RecordTest, CreatingAgainReplacesTheRecordWithAFreshOne) {
    camSetModel(canvas(), 'w');
    camSetViewport(canvas(), 300, 50);
    camSave(canvas());
    camera->eye[0] = 42.0;

    ASSERT_EQ(camCreate(canvas()), 1);
    EXPECT_EQ(camRecordsOf(canvas()), 1);
    // The record is looked up again because the second creation replaced the one `camera` was set
    // to; the old pointer must not be read from here on.
    const Camera* fresh = camFind(canvas());
    EXPECT_EQ(fresh->model, 's');
    EXPECT_EQ(fresh->width, 100);
    EXPECT_EQ(fresh->eye[0], 0.5);
    EXPECT_EQ(fresh->hasSaved, 0);
}

/* A thousand records at once, more than any table of them the process
 * started with holds: each canvas keeps its own record, the first ones
 * made included, through every growth of the table. */
TEST_F(RecordTest, AThousandCanvasesEachKeepTheirRecord) {
    // Only the addresses of the elements serve as canvases. The vector is sized once and not
    // resized afterwards, so the addresses stay distinct and valid throughout the test.
    std::vector<char> canvases(1000);
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        ASSERT_EQ(camCreate(&canvases[i]), 1) << i;
        // The width marks the record: canvas 0 gets 100 and canvas 999 gets 1099, so two records
        // mixed up by a lookup would give a wrong width.
        camSetViewport(&canvases[i], 100 + int(i), 50);
    }
    // A separate pass, run after the last creation, so that the earliest records are looked up in
    // the table as it finally stands.
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        const Camera* record = camFind(&canvases[i]);
        ASSERT_NE(record, nullptr) << i;
        EXPECT_EQ(record->width, 100 + int(i)) << i;
    }
    // The keys are about to go out of scope, so their records are removed first; otherwise the
    // registry would go on naming addresses that no longer belong to this test.
    for (char& c : canvases) {
        camDestroy(&c);
    }
}

TEST_F(RecordTest, DestroyingOneOfTwoRecordsLeavesTheOther) {
    for (bool destroyNewer : {true, false}) {
        SCOPED_TRACE(destroyNewer ? "destroy the newer (head)" : "destroy the older");
        // On the first pass this replaces the fixture's record; on the second, where the first
        // left none, it makes a new one. Both passes then hold two records, with the other
        // canvas's the newer.
        ASSERT_EQ(camCreate(canvas()), 1);
        ASSERT_EQ(camCreate(otherCanvas()), 1);
        void* gone = destroyNewer ? otherCanvas() : canvas();
        void* kept = destroyNewer ? canvas() : otherCanvas();
        camDestroy(gone);
        EXPECT_EQ(camFind(gone), nullptr);
        ASSERT_NE(camFind(kept), nullptr);
        // Finding some record is not enough: it must also name the canvas asked for, which rules
        // out a lookup that returns its neighbour.
        EXPECT_EQ(camFind(kept)->canvas, kept);
        camDestroy(kept);
        // Zero here also shows that replacing the fixture's record left no second copy behind, and
        // gives the next pass an empty registry.
        EXPECT_EQ(camRecordCount(), 0);
    }
}

/* Three records destroyed in every order: each destruction leaves exactly
 * the others, wherever the one destroyed stands in the list. */
TEST_F(RecordTest, DestroyingRecordsInAnyOrderLeavesTheRest) {
    int keys[3] = {0, 0, 0};
    // The six permutations of three records, so that the first, middle and last made are each
    // destroyed while both, one or none of the others remain.
    const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    // The fixture's own record goes first, so that the count can reach 0 at the end of each order.
    camDestroy(canvas());
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        for (int& key : keys) {
            ASSERT_EQ(camCreate(&key), 1);
        }
        bool alive[3] = {true, true, true};
        for (int gone : order) {
            camDestroy(&keys[gone]);
            alive[gone] = false;
            // All three keys are looked up after each destruction, not just the one destroyed. For
            // the order 1, 0, 2 the expected states are alive, gone, alive, then gone, gone,
            // alive, then all gone.
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(camFind(&keys[k]) != nullptr, alive[k]) << "record " << k;
            }
        }
        EXPECT_EQ(camRecordCount(), 0);
    }
}

/* The first record made, the one the lookup tries first, destroyed after
 * the registry's table grew into a larger one is gone, and made again is
 * found afresh: the lookup reads the table in use, not the one outgrown,
 * whose first slot still names the record freed. */
TEST_F(RecordTest, TheFirstRecordDestroyedAfterTheTableGrewIsGone) {
    // The whole test rests on this precondition: if another record held slot 0, destroying the
    // fixture's would not exercise the lookup's first try.
    ASSERT_EQ(camSlots.load()[0].canvas.load(), canvas()) << "the fixture's record is the first";
    // An upper limit on the creations: a table that does not grow ends in the assertion below
    // instead of running past the keys.
    std::vector<int> keys(4096);
    std::size_t made = 0;
    // Growth is noticed by the table pointer changing, so no capacity is written into the test.
    // The count goes up after the body, so on leaving it includes the creation that caused the
    // growth, and the records made are keys 0 to made - 1.
    for (const CamSlot* table = camSlots.load(); camSlots.load() == table; ++made) {
        ASSERT_LT(made, keys.size()) << "the table never grew";
        ASSERT_EQ(camCreate(&keys[made]), 1);
    }
    // The order matters: only a destruction after the growth can tell the table in use from the
    // old one.
    camDestroy(canvas());
    EXPECT_EQ(camFind(canvas()), nullptr);
    ASSERT_EQ(camCreate(canvas()), 1);
    ASSERT_NE(camFind(canvas()), nullptr);
    EXPECT_EQ(camFind(canvas())->canvas, canvas());
    // Stops at the number made, since the remaining keys were not given records.
    for (std::size_t i = 0; i < made; ++i) {
        camDestroy(&keys[i]);
    }
}

TEST_F(RecordTest, DestroyingACanvasWithoutRecordChangesNothing) {
    ASSERT_EQ(camCreate(otherCanvas()), 1);
    // Counted after the second creation and compared after the call, so the test does not depend
    // on how many records the fixture itself makes.
    const int records = camRecordCount();
    int stranger = 0;
    camDestroy(&stranger);
    EXPECT_EQ(camRecordCount(), records);
    EXPECT_NE(camFind(canvas()), nullptr);
    EXPECT_NE(camFind(otherCanvas()), nullptr);
}

TEST_F(RecordTest, CanvasWithoutRecordIsIgnoredByEveryOperation) {
    camSetViewport(canvas(), 640, 480);
    camReset(canvas());
    // Starts a real drag on the known canvas. Without one, a stray press, motion or release on the
    // unknown canvas could leave the drag state unchanged by chance.
    camMouseButton(canvas(), '1', 1, 10, 10, "  ");
    // A copy of the whole record by value, so that a later change to any of its fields can be
    // seen.
    const Camera before = *camera;
    // The drag's last position is kept outside the record, so the copy above does not cover it and
    // it has to be remembered separately.
    const int lastX = dragLastX;
    const int lastY = dragLastY;

    int strangerKey = 0;
    void* stranger = &strangerKey;
    camDestroy(stranger);
    camSetBox(stranger, 0, 5, 0, 5, 0, 5);
    camSetProjection(stranger, 'o');
    camSetModel(stranger, 'w');
    camSetControl(stranger, 't');
    camSetViewport(stranger, 10, 20);
    camSave(stranger);
    camRestore(stranger);
    camReset(stranger);
    camFit(stranger);
    camZoomIn(stranger);
    camZoomOut(stranger);
    camZoomStep(stranger, 1);
    // A different button, position and modifier string from the press at 10, 10: were it taken,
    // the last position would become 50, 50. The release two calls later would likewise end the
    // drag that must still be running.
    camMouseButton(stranger, '3', 1, 50, 50, "SC");
    camMouseMotion(stranger, 300, 300, "  ");
    camMouseButton(stranger, '3', 0, 50, 50, "  ");
    camIncrement(stranger, 'x', '+');
    camKey(stranger, CAM_K_UP);
    camKey(stranger, CAM_K_D);

    expectSameRecord(*camera, before);
    EXPECT_EQ(dragging, 1);
    EXPECT_EQ(dragLastX, lastX);
    EXPECT_EQ(dragLastY, lastY);
    // None of the calls above may create a record as a side effect either.
    EXPECT_EQ(camFind(stranger), nullptr);
}

TEST_F(RecordTest, GettersWriteNothingForACanvasWithoutRecord) {
    int strangerKey = 0;
    // The marks '?' here and -7 below differ from the creation values, so an output that was
    // written to can be told from one left alone.
    char projection = '?', model = '?', control = '?';
    camGetProjection(&strangerKey, &projection);
    camGetModel(&strangerKey, &model);
    camGetControl(&strangerKey, &control);
    EXPECT_EQ(projection, '?');
    EXPECT_EQ(model, '?');
    EXPECT_EQ(control, '?');

    double v[9] = {-7, -7, -7, -7, -7, -7, -7, -7, -7};
    // Both getters share the array: this one is given the first six places, the next all nine, and
    // one check at the end covers both.
    camGetFrustum(&strangerKey, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    camGetLookAt(&strangerKey, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]);
    for (double value : v) {
        EXPECT_EQ(value, -7);
    }
}

/* Fifteen different values, so that an output filled from the wrong field
 * shows. */
TEST_F(RecordTest, GettersWriteEachOutputFromItsOwnField) {
    // The values count upwards in getter order: eye 1 to 3, centre 4 to 6, up 7 to 9, window 10 to
    // 13, near 14, far 15. Output i of the look-at must therefore be i + 1, and of the frustum i +
    // 10; an eye x filled from the centre would read 4.
    setView({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    setWindow(10, 11, 12, 13);
    camera->zNear = 14;
    camera->zFar = 15;

    const char* const lookAtNames[9] = {"eye x",    "eye y", "eye z", "center x", "center y",
                                        "center z", "up x",  "up y",  "up z"};
    double lookAt[9] = {};
    camGetLookAt(canvas(), &lookAt[0], &lookAt[1], &lookAt[2], &lookAt[3], &lookAt[4], &lookAt[5],
                 &lookAt[6], &lookAt[7], &lookAt[8]);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(lookAt[i], i + 1) << lookAtNames[i];
    }

    const char* const frustumNames[6] = {"left", "right", "bottom", "top", "near", "far"};
    double frustum[6] = {};
    camGetFrustum(canvas(), &frustum[0], &frustum[1], &frustum[2], &frustum[3], &frustum[4],
                  &frustum[5]);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(frustum[i], i + 10) << frustumNames[i];
    }
}

TEST_F(RecordTest, GettersSkipANullOutputAndFillTheOthers) {
    const double lookAt[9] = {0.5, 0.5, 4.0, 0.5, 0.5, 0.5, 0.0, 1.0, 0.0};
    const double frustum[6] = {0.0, 1.0, 0.0, 1.0, 0.0, 1.0};
    // One output at a time is null, in every position, so a missing null check on a single
    // argument is enough to fail the test.
    for (int skipped = 0; skipped < 9; ++skipped) {
        SCOPED_TRACE(testing::Message() << "output " << skipped << " null");
        double v[9] = {-7, -7, -7, -7, -7, -7, -7, -7, -7};
        double* p[9];
        for (int i = 0; i < 9; ++i) {
            p[i] = i == skipped ? nullptr : &v[i];
        }
        camGetLookAt(canvas(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(v[i], i == skipped ? -7 : lookAt[i]) << "look-at value " << i;
        }
        // The frustum has only six outputs, so the later positions would pass no null at all.
        if (skipped < 6) {
            // The look-at call has just filled the array, so the marks are put back before the
            // frustum's outputs are judged.
            std::fill(v, v + 9, -7);
            camGetFrustum(canvas(), p[0], p[1], p[2], p[3], p[4], p[5]);
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(v[i], i == skipped ? -7 : frustum[i]) << "frustum value " << i;
            }
        }
    }
    // With every output null there is nothing to compare; these calls pass by returning.
    camGetLookAt(canvas(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr);
    camGetFrustum(canvas(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    camGetProjection(canvas(), nullptr);
    camGetModel(canvas(), nullptr);
    camGetControl(canvas(), nullptr);
}

TEST_F(RecordTest, ModeSettersEndTheDragAndStoreAnyCharacter) {
    camSetBox(canvas(), -1, 1, -2, 2, -3, 3);
    // Set by hand, as if a drag were running, so that the three calls below have something they
    // could wrongly end.
    camera->operation = OP_SCENE_ROTATE;
    camSetBox(canvas(), -1, 1, -2, 2, -3, 3);
    camSetViewport(canvas(), 120, 80);
    camSave(canvas());
    EXPECT_EQ(camera->operation, OP_SCENE_ROTATE) << "box, size and save keep the drag";

    // Pairs each setter with the field it must write, by pointer to member, so one loop can check
    // all three. A new mode setter with the same signature only needs a new row.
    struct {
        void (*set)(void*, char);
        char Camera::*field;
    } const setters[] = {{camSetProjection, &Camera::projection},
                         {camSetModel, &Camera::model},
                         {camSetControl, &Camera::control}};
    for (const auto& setter : setters) {
        // Set anew on each pass, because the setter before has just ended the drag.
        camera->operation = OP_SCENE_ROTATE;
        // The character is none of the modes used elsewhere in these tests; the setter is expected
        // to store it unchecked, so code reading a mode has to cope with unknown letters.
        setter.set(canvas(), '#');
        EXPECT_EQ(camera->*setter.field, '#');
        EXPECT_EQ(camera->operation, OP_NONE);
    }
    // The box set at the start is still there after the mode changes.
    EXPECT_EQ(camera->boxYmin, -2);
    EXPECT_EQ(camera->boxZmax, 3);
}

TEST_F(RecordTest, BoxWithANonFiniteBoundIsRefused) {
    camSetBox(canvas(), 2, 1, 0, 0, -1, 5);  // inverted and flat: stored as given
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    camSetBox(canvas(), 0, inf, 0, 1, 0, 1);
    camSetBox(canvas(), 0, 1, nan, 1, 0, 1);
    // All six bounds are compared because a refusal must be complete: had the first refused call
    // stored its finite bounds before noticing the infinity, xmin would be 0 and zmax 1 instead of
    // 2 and 5.
    EXPECT_EQ(camera->boxXmin, 2);
    EXPECT_EQ(camera->boxXmax, 1);
    EXPECT_EQ(camera->boxYmin, 0);
    EXPECT_EQ(camera->boxYmax, 0);
    EXPECT_EQ(camera->boxZmin, -1);
    EXPECT_EQ(camera->boxZmax, 5);
}

/* The group of the rollback rule a field belongs to; the box and the saved
 * view belong to none but the whole record. */
unsigned groupOfField(const std::string& name) {
    const struct {
        const char* prefix;
        unsigned group;
    } groups[] = {{"eye", CAM_FIELDS_PLACE},    {"center", CAM_FIELDS_PLACE},
                  {"up", CAM_FIELDS_UP},        {"win", CAM_FIELDS_WINDOW},
                  {"zN", CAM_FIELDS_DEPTH},     {"zF", CAM_FIELDS_DEPTH},
                  {"rot", CAM_FIELDS_ROTATION}, {"translation", CAM_FIELDS_TRANSLATION}};
    for (const auto& g : groups) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: a name that merely contains "eye" further on does not match. No prefix in the
        // table begins another, so the order of the rows does not matter.
        if (name.rfind(g.prefix, 0) == 0) {
            return g.group;
        }
    }
    // Reached by names with no row above. A new double in the record that belongs to a group needs
    // its prefix there, or the test below will expect no group to notice it.
    return CAM_FIELDS_NONE;
}

/* One spoiled double, whichever it is and however it is spoiled, makes the
 * whole record and the field's own group unfinite, and no other group. */
TEST_F(RecordTest, FinitenessCheckSeesEveryDoubleInItsGroupAndNoOther) {
    camSetBox(canvas(), -1.5, 2, 0.25, 3, -4, -0.5);
    camReset(canvas());
    // The starting point must be finite, or the failures expected below would prove nothing about
    // the spoiled field.
    ASSERT_TRUE(camFieldsAreFinite(*camera, CAM_FIELDS_ALL));
    const unsigned groups[] = {CAM_FIELDS_PLACE, CAM_FIELDS_UP,       CAM_FIELDS_WINDOW,
                               CAM_FIELDS_DEPTH, CAM_FIELDS_ROTATION, CAM_FIELDS_TRANSLATION};
    const double spoilers[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    for (const NamedField& field : doubleFieldPlaces(*camera)) {
        const unsigned own = groupOfField(field.name);
        for (double spoiler : spoilers) {
            SCOPED_TRACE(testing::Message() << field.name << " = " << spoiler);
            // The value is put back after each spoiler, so exactly one double is bad at a time and
            // a refusal can be traced to it.
            const double kept = *field.place;
            *field.place = spoiler;
            EXPECT_FALSE(camRecordIsFinite(*camera));
            EXPECT_FALSE(camFieldsAreFinite(*camera, CAM_FIELDS_ALL));
            for (unsigned group : groups) {
                // Expects false for the field's own group and true for the other five. For a field
                // with no group, all six must still report finite, although the whole record does
                // not.
                EXPECT_EQ(camFieldsAreFinite(*camera, group), group != own) << "group " << group;
            }
            *field.place = kept;
        }
    }
    // Confirms that the loop put every value back.
    EXPECT_TRUE(camFieldsAreFinite(*camera, CAM_FIELDS_ALL));
}

// One call of the window adjustment: the canvas size, the window passed in and the window expected
// back.
struct WindowCase {
    const char* name;
    int width;
    int height;
    double window[4];  // left, right, bottom, top
    double expected[4];
};

TEST_F(RecordTest, AdjustWindowWidensOneSideAboutTheCentre) {
    // The shorter side is stretched about its centre and the other left alone. On the 100 x 200
    // canvas a window 2 wide needs height 2 * 200 / 100 = 4, so -0.5..0.5 becomes -2..2. On 200 x
    // 100 a unit square needs width 2 about 0.5, giving -0.5..1.5.
    const WindowCase cases[] = {
        {"matching proportions stay", 200, 100, {-2, 2, 1, 3}, {-2, 2, 1, 3}},
        {"too wide grows in height", 100, 100, {-1, 1, -0.5, 0.5}, {-1, 1, -1, 1}},
        {"tall canvas grows more", 100, 200, {-1, 1, -0.5, 0.5}, {-1, 1, -2, 2}},
        {"too tall grows in width", 200, 100, {0, 1, 0, 1}, {-0.5, 1.5, 0, 1}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is written straight into the record, since camSetViewport would also adjust the
        // record's own window.
        camera->width = c.width;
        camera->height = c.height;
        // The adjustment works in place through the four pointers, so it gets a copy and the case
        // keeps its input.
        double w[4] = {c.window[0], c.window[1], c.window[2], c.window[3]};
        camAdjustWindow(camera, &w[0], &w[1], &w[2], &w[3]);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(w[i], c.expected[i], kRounding) << "edge " << i;
        }
    }
}

TEST_F(RecordTest, ViewportOnlyEverWidensTheWindow) {
    // A running operation, to show at the end that a change of size does not interrupt a drag.
    camera->operation = OP_DOLLY;
    camSetViewport(canvas(), 200, 100);
    EXPECT_EQ(camera->width, 200);
    EXPECT_EQ(camera->height, 100);
    EXPECT_NEAR(camera->winLeft, -0.5, kRounding);
    EXPECT_NEAR(camera->winRight, 1.5, kRounding);
    EXPECT_NEAR(camera->winBottom, 0.0, kRounding);
    EXPECT_NEAR(camera->winTop, 1.0, kRounding);

    // Going back to a square canvas does not bring back 0..1. The window is now 2 wide and 1 high,
    // so the height grows to 2 about its centre 0.5, giving -0.5..1.5 on both axes.
    camSetViewport(canvas(), 100, 100);
    EXPECT_NEAR(camera->winLeft, -0.5, kRounding);
    EXPECT_NEAR(camera->winRight, 1.5, kRounding);
    EXPECT_NEAR(camera->winBottom, -0.5, kRounding);
    EXPECT_NEAR(camera->winTop, 1.5, kRounding);

    // Only the window answers to the canvas size; the eye, the centre, the up vector and the depth
    // range keep their creation values.
    EXPECT_VEC_NEAR(toVec(camera->eye), (Vec3{0.5, 0.5, 4.0}), 0.0);
    EXPECT_VEC_NEAR(toVec(camera->center), (Vec3{0.5, 0.5, 0.5}), 0.0);
    EXPECT_VEC_NEAR(toVec(camera->up), (Vec3{0.0, 1.0, 0.0}), 0.0);
    EXPECT_EQ(camera->zNear, 0.0);
    EXPECT_EQ(camera->zFar, 1.0);
    EXPECT_EQ(camera->operation, OP_DOLLY);
}

TEST_F(RecordTest, CanvasWithoutAreaIsStoredButLeavesTheWindow) {
    // Zero and negative sizes on either side or both: none gives proportions a window could be
    // matched to.
    const int sizes[][2] = {{0, 100}, {100, 0}, {0, 0}, {-50, 100}, {100, -1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        setWindow(0, 1, 0, 1);
        camSetViewport(canvas(), size[0], size[1]);
        EXPECT_EQ(camera->width, size[0]);
        EXPECT_EQ(camera->height, size[1]);
        EXPECT_EQ(camera->winLeft, 0.0);
        EXPECT_EQ(camera->winRight, 1.0);
        EXPECT_EQ(camera->winBottom, 0.0);
        EXPECT_EQ(camera->winTop, 1.0);
        // Restoring also matches the window to the canvas, so it is a second way for a size
        // without area to reach that arithmetic.
        camRestore(canvas());
        EXPECT_TRUE(std::isfinite(camera->winRight));
    }
    // Once the canvas has an area again the adjustment resumes from the untouched 0..1 window,
    // which widens to -0.5..1.5.
    camSetViewport(canvas(), 200, 100);
    EXPECT_NEAR(camera->winLeft, -0.5, kRounding);
    EXPECT_NEAR(camera->winRight, 1.5, kRounding);
}

TEST_F(RecordTest, RestoreRightAfterCreationGivesTheCreationView) {
    camera->operation = OP_SCENE_PAN;
    camRestore(canvas());
    // A restore ends the drag, since the view that the drag started from has been replaced.
    EXPECT_EQ(camera->operation, OP_NONE);
    EXPECT_EQ(camera->winLeft, 0.0);
    EXPECT_EQ(camera->winRight, 1.0);
    EXPECT_EQ(camera->winBottom, 0.0);
    EXPECT_EQ(camera->winTop, 1.0);
    EXPECT_VEC_NEAR(toVec(camera->eye), (Vec3{0.5, 0.5, 4.0}), 0.0);
}

TEST_F(RecordTest, RestoreBringsBackTheSavedViewButNotTheModes) {
    camSetViewport(canvas(), 100, 100);
    camReset(canvas());
    camSave(canvas());
    // Copied after the save, as the reference for the comparisons below.
    const Camera saved = *camera;

    camSetProjection(canvas(), 'o');
    camSetModel(canvas(), 'w');
    camIncrement(canvas(), 'x', '+');
    camZoomIn(canvas());
    camRestore(canvas());

    // The projection comes back because it is part of the saved view, while the model chosen after
    // the save stays at 'w'.
    EXPECT_EQ(camera->projection, 'p');
    EXPECT_EQ(camera->model, 'w');
    EXPECT_VEC_NEAR(toVec(camera->eye), toVec(saved.eye), 0.0);
    EXPECT_VEC_NEAR(toVec(camera->center), toVec(saved.center), 0.0);
    EXPECT_VEC_NEAR(toVec(camera->up), toVec(saved.up), 0.0);
    // Exact equality holds because the canvas is the same size as at the save, so matching the
    // window to it changes nothing.
    EXPECT_EQ(camera->winLeft, saved.winLeft);
    EXPECT_EQ(camera->winTop, saved.winTop);
    EXPECT_EQ(camera->zNear, saved.zNear);
    EXPECT_EQ(camera->zFar, saved.zFar);
    EXPECT_EQ(camera->hasSaved, 1);
}

TEST_F(RecordTest, RestoreMatchesTheWindowToTheCurrentCanvas) {
    camSave(canvas());  // window 0..1 by 0..1, saved at 100 x 100
    camSetViewport(canvas(), 200, 100);
    // The saved window is matched to the canvas of now, not to that of the save: 1 by 1 on a 200 x
    // 100 canvas becomes 2 by 1 about the same centre.
    camRestore(canvas());
    EXPECT_NEAR(camera->winLeft, -0.5, kRounding);
    EXPECT_NEAR(camera->winRight, 1.5, kRounding);
    EXPECT_NEAR(camera->winBottom, 0.0, kRounding);
    EXPECT_NEAR(camera->winTop, 1.0, kRounding);
}

TEST_F(RecordTest, ResetRefreshesTheSavedViewOnlyUntilTheFirstSave) {
    // Without a save, a restore returns to the latest reset.
    camSetBox(canvas(), 0, 1, 0, 1, 0, 1);
    camReset(canvas());
    // A box of another size, so that the second reset gives a different view from the first and a
    // restore to the wrong one would show.
    camSetBox(canvas(), 0, 4, 0, 4, 0, 4);
    camReset(canvas());
    const Camera secondReset = *camera;
    camIncrement(canvas(), 'y', '+');
    camRestore(canvas());
    // Resets and restores do not count as a save; the flag stays 0, which is what lets the next
    // reset refresh the saved view.
    EXPECT_EQ(camera->hasSaved, 0);
    EXPECT_VEC_NEAR(toVec(camera->eye), toVec(secondReset.eye), 0.0);
    EXPECT_EQ(camera->zFar, secondReset.zFar);

    // After a save, resets leave the saved view alone.
    camIncrement(canvas(), 'x', '+');
    // From here on the flag is 1 and the saved view belongs to the caller: the reset that follows
    // changes the current view only, and the restore after it returns to this one.
    camSave(canvas());
    const Camera explicitSave = *camera;
    camReset(canvas());
    EXPECT_EQ(camera->hasSaved, 1);
    camRestore(canvas());
    EXPECT_VEC_NEAR(toVec(camera->eye), toVec(explicitSave.eye), 0.0);
    EXPECT_VEC_NEAR(toVec(camera->up), toVec(explicitSave.up), 0.0);
}

}  // namespace
}  // namespace camtest
