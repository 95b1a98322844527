// SPDX-License-Identifier: MIT
/*
 * Randomized test: a million random commands of every kind, with hostile
 * sizes, positions, steps, modes, key codes and boxes, after each of which
 * every double of the record must still be finite, the view window must
 * still have a finite size, and the view must be one glFrustum or glOrtho
 * and gluLookAt take; every so often the matrices, a ray and a projected
 * point must be finite too. The seed is printed on a failure; set
 * CAMERA_TEST_SEED to replay it.
 */
#include <climits>
#include <cstdlib>
#include <limits>
#include <random>

#include "camera_fixture.h"

namespace camtest {
namespace {

using Rng = std::mt19937_64;

// The two records are examined after each of these commands, and the getters after one command in
// sixteen, which makes 62,500 rounds of getter checks per run.
constexpr int kOperations = 1000000;

// Takes the length from the array or braced list it is given. The distribution includes both ends,
// so N - 1 is the last valid index. A value listed twice is drawn twice as often. A list that
// mixes characters and integers needs the type spelled out, as in pick<int>, because T cannot be
// deduced from it.
template <typename T, size_t N>
T pick(Rng& rng, const T (&choices)[N]) {
    return choices[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

int anyInt(Rng& rng) {
    return static_cast<int>(std::uniform_int_distribution<long long>(INT_MIN, INT_MAX)(rng));
}

// The standard distributions are not defined for char, so the draw is made as an int within char's
// own range, and the cast loses nothing whether char is signed or not.
char anyChar(Rng& rng) {
    return static_cast<char>(std::uniform_int_distribution<int>(CHAR_MIN, CHAR_MAX)(rng));
}

// One size in three is an ordinary 1 to 4000. The rest come from a table in which 5 of 13 entries
// are zero or negative, so about a quarter of the sides drawn (2/3 of 5/13) leave the canvas
// without area.
int canvasSize(Rng& rng) {
    const int sizes[] = {0, 0, -1, -640, 1, 2, 3, 100, 200, 640, 1920, INT_MAX, INT_MIN};
    return rng() % 3 == 0 ? std::uniform_int_distribution<int>(1, 4000)(rng) : pick(rng, sizes);
}

/* Mostly near the last position (drags of a few pixels), sometimes far off
 * the canvas or at the ends of the integer range. */
int pointerPosition(Rng& rng, int last) {
    // Draws 2 and 3 both reach the default, so half of the positions lie within 300 pixels of the
    // last one.
    switch (rng() % 4) {
        case 0:
            return anyInt(rng);
        case 1:
            return pick<int>(rng, {INT_MIN, INT_MAX, -1000000, 1000000, 0});
        default: {
            // The sum is made in long long because the last position may itself be an end of the
            // int range: INT_MAX plus 300 would overflow an int, but here it is clamped back to
            // INT_MAX.
            const long long next =
                static_cast<long long>(last) + std::uniform_int_distribution<int>(-300, 300)(rng);
            return static_cast<int>(
                std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, next)));
        }
    }
}

// The scale is drawn before the value, so tiny, ordinary and huge numbers all turn up; one uniform
// draw up to 1e300 would practically never land near 1. The distribution needs a range whose width
// is itself finite, which 2e300 still is, and a magnitude of 0 gives exactly 0.
double coordinate(Rng& rng) {
    const double magnitudes[] = {0.0, 1e-300, 1e-5, 1.0, 10.0, 1e5, 1e150, 1e300};
    const double m = pick(rng, magnitudes);
    return std::uniform_real_distribution<double>(-m, m)(rng);
}

int keyCode(Rng& rng) {
#define KEY_CODE(name, code, key, mods, meaning) CAM_K_##name,
    const int codes[] = {CAM_KEYS(KEY_CODE)};
#undef KEY_CODE
    return rng() % 4 == 0 ? anyInt(rng) : pick(rng, codes);
}

// Besides the two-character strings there are an empty one and one of a single character, so code
// that reads the second character without looking at the first is exercised too. The pointers are
// to literals and outlive the call.
const char* statusString(Rng& rng) {
    const char* statuses[] = {"  ", "S ", " C", "SC", "", "S", "xx"};
    return pick(rng, statuses);
}

// Draws six independent bounds, each with its own scale, then bends them into one of the special
// shapes. Draws 3 and 4 keep the bounds as they came.
void randomBox(Rng& rng, void* canvas) {
    double box[6];
    for (double& v : box) {
        v = coordinate(rng);
    }
    switch (rng() % 6) {
        case 0:  // a point
            box[1] = box[0];
            box[3] = box[2];
            box[5] = box[4];
            break;
        case 1:  // flat in one axis
            box[3] = box[2];
            break;
        // Spoils just one bound, so the refusal has to notice a bad value in any of the six
        // places.
        case 5:  // not a box at all: refused
            box[rng() % 6] = rng() % 2 ? std::numeric_limits<double>::quiet_NaN()
                                       : -std::numeric_limits<double>::infinity();
            break;
        case 2:  // the scene's own box
            box[0] = 0, box[1] = 1, box[2] = 0, box[3] = 2, box[4] = 0, box[5] = 3;
            break;
        default:  // as drawn: often inverted on some axis
            break;
    }
    camSetBox(canvas, box[0], box[1], box[2], box[3], box[4], box[5]);
}

/* A side of the window of finite size whose edges still differ from its
 * centre. */
bool hasSize(double low, double high) {
    // Halving before adding keeps the centre finite where low + high would overflow. The
    // comparisons with the centre reject a window too thin for its position: from 1e16 to 1e16 + 2
    // the centre rounds to 1e16 and the half is 1, and adding 1 to 1e16 gives 1e16 again. A NaN
    // edge fails low < high.
    const double centre = low / 2 + high / 2;
    const double half = high / 2 - low / 2;
    return low < high && std::isfinite(high - low) && centre + half != centre &&
           centre - half != centre;
}

bool finite(const double* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

/* The getters of matrices, rays and projected points write finite values
 * whatever the record holds: the name of the first that did not, or null. */
const char* gettersGiveFiniteValues(Rng& rng, void* canvas) {
    double m[16];
    camGetViewMatrix(canvas, m);
    if (!finite(m, 16)) {
        return "camGetViewMatrix";
    }
    // The float version needs its own check, since a finite double such as 1e300 becomes infinite
    // when narrowed to float.
    float f[16];
    camGetViewMatrixf(canvas, f);
    for (float v : f) {
        if (!std::isfinite(v)) {
            return "camGetViewMatrixf";
        }
    }
    /* The projection may refuse (near equal to far); taken, it is finite. */
    if (camGetProjectionMatrix(canvas, static_cast<int>(rng() % 3), m) && !finite(m, 16)) {
        return "camGetProjectionMatrix";
    }
    double origin[3];
    double direction[3];
    camGetRay(canvas, pointerPosition(rng, 0), pointerPosition(rng, 0), origin, direction);
    if (!finite(origin, 3) || !finite(direction, 3)) {
        return "camGetRay";
    }
    const double point[3] = {coordinate(rng), coordinate(rng), coordinate(rng)};
    double projected[3];
    // The return value is ignored on purpose: the three outputs must be finite whatever the call
    // reports.
    camProject(canvas, point, &projected[0], &projected[1], &projected[2]);
    if (!finite(projected, 3)) {
        return "camProject";
    }
    return nullptr;
}

class RandomTest : public CameraTest {};

// Sends each command to one of two live records and then checks both. All randomness comes from
// one generator, the getter checks included, so adding, removing or reordering a draw changes
// everything after it, and a seed noted earlier no longer replays the same run.
TEST_F(RandomTest, NoCommandSequenceLeavesANonFiniteValue) {
    const char* fromEnvironment = std::getenv("CAMERA_TEST_SEED");
    const unsigned long long seed =
        fromEnvironment ? std::strtoull(fromEnvironment, nullptr, 10) : std::random_device{}();
    Rng rng(seed);
    void* const canvases[] = {canvas(), otherCanvas()};
    ASSERT_EQ(camCreate(otherCanvas()), 1);
    // Both records need a drawable view before the loop, because the checks after the first
    // command cover the record it did not touch as well.
    for (void* c : canvases) {
        camReset(c);  // a fresh record has no view yet (near 0)
    }

    const char* name = "";
    for (int i = 0; i < kOperations; ++i) {
        // One command in eight goes to the second record. Pointer positions are drawn around the
        // same dragLastX and dragLastY for either target, so drags get interrupted by commands for
        // the other canvas.
        void* target = rng() % 8 == 0 ? canvases[1] : canvases[0];
        // The modulus must equal the number of case labels, 23 for 0 to 22. Repeated labels act as
        // weights: motion has four, keys and dials two each. Each branch sets the name that
        // failure messages print.
        switch (rng() % 23) {
            case 0:
                name = "viewport";
                camSetViewport(target, canvasSize(rng), canvasSize(rng));
                break;
            case 1:
                name = "press";
                // Five in six of these are presses rather than releases, so the motions that
                // follow usually find a drag to continue.
                camMouseButton(target, pick<int>(rng, {'1', '2', '3', 0, 'x'}), rng() % 6 != 0,
                               pointerPosition(rng, dragLastX), pointerPosition(rng, dragLastY),
                               statusString(rng));
                break;
            case 2:
            case 3:
            case 4:
            case 5:
                name = "motion";
                camMouseMotion(target, pointerPosition(rng, dragLastX),
                               pointerPosition(rng, dragLastY), "");
                break;
            case 6:
                name = "model";
                camSetModel(target, pick(rng, {'s', 'w', 'o', 'q'}));
                break;
            case 7:
                name = "control";
                camSetControl(target, pick(rng, {'r', 't', 'z'}));
                break;
            case 8:
                name = "projection";
                camSetProjection(target, pick(rng, {'p', 'o', '?'}));
                break;
            case 9:
            case 10:
                name = "key";
                camKey(target, keyCode(rng));
                break;
            case 11:
            case 12:
                name = "dial";
                camIncrement(target, rng() % 8 ? pick(rng, {'x', 'y', 'z'}) : anyChar(rng),
                             rng() % 8 ? pick(rng, {'+', '-'}) : anyChar(rng));
                break;
            case 13:
                name = "reset";
                camReset(target);
                break;
            case 14:
                name = "fit";
                camFit(target);
                break;
            case 15:
                name = "zoom";
                camZoomStep(target, rng() % 2 ? anyInt(rng) : 0);
                break;
            case 16:
                name = "save";
                camSave(target);
                break;
            case 17:
                name = "restore";
                camRestore(target);
                break;
            case 18:
                name = "box";
                randomBox(rng, target);
                break;
            case 19:
                name = "up axis";
                // Written straight into the record. The lookup cannot come back null, since both
                // records exist and none of the commands here destroys one.
                camFind(target)->upAxis = pick(rng, {'x', 'y', 'z', '?'});
                break;
            case 20:
                name = "zoom at";
                camZoomAt(target, pointerPosition(rng, dragLastX), pointerPosition(rng, dragLastY),
                          rng() % 2 ? anyInt(rng) : 0);
                break;
            case 21:
                name = "pointer press or release";
                (rng() % 2 ? camPointerDown : camPointerUp)(
                    target, pick<int>(rng, {1, 2, 3, 0, INT_MIN}), pointerPosition(rng, dragLastX),
                    pointerPosition(rng, dragLastY), rng() % 2 ? anyInt(rng) : int(rng() % 4));
                break;
            case 22:
                name = "pointer motion";
                camPointerMove(target, pointerPosition(rng, dragLastX),
                               pointerPosition(rng, dragLastY), anyInt(rng));
                break;
        }
        if (i % 16 == 0) {
            // The helper returns a name instead of failing by itself because FAIL() returns from
            // the function it stands in, and only here does that end the test.
            const char* getter = gettersGiveFiniteValues(rng, target);
            if (getter != nullptr) {
                FAIL() << "seed " << seed << ": after command " << i << " (" << name << ") "
                       << getter << " gave a value that is not finite; replay with "
                       << "CAMERA_TEST_SEED=" << seed;
            }
        }
        // Checking both records, not just the target, also catches a command that damages the
        // other canvas's view.
        for (void* c : canvases) {
            const Camera& record = *camFind(c);
            for (const NamedDouble& field : doubleFields(record)) {
                if (!std::isfinite(field.value)) {
                    FAIL() << "seed " << seed << ": command " << i << " (" << name << ") left "
                           << field.name << " = " << field.value
                           << "; replay with CAMERA_TEST_SEED=" << seed;
                }
            }
            if (!hasSize(record.winLeft, record.winRight) ||
                !hasSize(record.winBottom, record.winTop)) {
                FAIL() << "seed " << seed << ": command " << i << " (" << name
                       << ") left the window without size: " << record.winLeft << " "
                       << record.winRight << " " << record.winBottom << " " << record.winTop
                       << "; replay with CAMERA_TEST_SEED=" << seed;
            }
            if (const char* why = whyNotDrawable(record)) {
                FAIL() << "seed " << seed << ": command " << i << " (" << name << ") left a view "
                       << "the renderer cannot take: " << why
                       << "; replay with CAMERA_TEST_SEED=" << seed;
            }
        }
    }
}

}  // namespace
}  // namespace camtest
