// SPDX-License-Identifier: MIT
/*
 * Threads test: eight threads, each driving a canvas of its own with 10^5
 * random calls of every entry point but the mouse pair (camMouseButton and
 * camMouseMotion share one drag across canvases), while each also creates
 * and destroys records of other canvases. Each canvas must end bit for bit
 * where the same sequence run alone on one thread ends, its every output on
 * the way included. Built with ThreadSanitizer (make tsan), a race anywhere
 * in the library fails the run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "camera/camera.h"

namespace {

using Rng = std::mt19937_64;

// Sizes the test's arrays, one slot per thread, and so sets the seeds tried: 1000 to 1007.
constexpr int kThreads = 8;
// randomCall draws one of 53 numbers, so each of them comes up about 1900 times in a run.
constexpr int kCalls = 100000;
/* Every this many calls a thread creates a record for a canvas of its own
 * beside the one it drives, and destroys the one it made before. */
constexpr int kChurnEvery = 50;

/* What a run gives: a digest of every byte each call wrote back. */
struct Digest {
    // Each run starts from this same value, so two digests can be compared as they stand.
    std::uint64_t value = 1469598103934665603ull;

    // Folds in the raw bytes in order, so the digest depends on the order of the calls as well as
    // on what they wrote. T must be trivially copyable and free of padding, whose bytes have no
    // set value. An array arrives by reference with its size, so add(a) takes in the whole of it
    // and not a pointer.
    template <typename T>
    void add(const T& data) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &data, sizeof(T));
        for (unsigned char b : bytes) {
            // Unsigned arithmetic wraps modulo 2^64, so the overflow here is defined and repeats
            // exactly.
            value = (value ^ b) * 1099511628211ull;
        }
    }

    /* Field by field: the bytes after the projection are padding. */
    void add(const CamView& view) {
        add(view.eye);
        add(view.center);
        add(view.up);
        // Six doubles side by side leave no gap, so the template can take them in at one go.
        const double window[6] = {view.winLeft, view.winRight, view.winBottom,
                                  view.winTop,  view.zNear,    view.zFar};
        add(window);
        add(view.projection);
    }
};

// The distribution is built anew for each draw, so rng is the only state carried from one draw to
// the next.
double between(Rng& rng, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(rng);
}

// Both ends can come up. On the 640 by 480 canvas that run starts with, -50 and 700 both lie
// outside, so positions off the canvas are tried too.
int pixel(Rng& rng) {
    return std::uniform_int_distribution<int>(-50, 700)(rng);
}

/* A listener: each event it hears enters the digest it is given. */
void countEvent(void*, int event, void* user) {
    // `user` is the address of Digest::value, handed over in case 50. An event heard during a call
    // enters the digest before that call's result does, since add only starts once its argument is
    // there.
    std::uint64_t* value = static_cast<std::uint64_t*>(user);
    *value = (*value ^ static_cast<std::uint64_t>(event)) * 1099511628211ull;
}

/* One random call on `canvas`, its outputs added to the digest. */
void randomCall(Rng& rng, void* canvas, Digest& d) {
    // Cleared so that an element a call leaves unwritten enters the digest as zero. Leftover stack
    // bytes could differ between the two runs and fail the comparison without any race.
    double a[16] = {};
    float f[16] = {};
    char c = 0;
    int n = 0;
    CamView view{};
    CamLimits limits{};
    // Gives 0 to 52. The cases below cover 0 to 51, so only 52 reaches the default; a further case
    // beyond that needs a larger modulus.
    switch (rng() % 53) {
        case 0:
            // The upper bounds drawn stay above the fixed lower ones: at least 0 against -1, and
            // at least -1 against -2. Which of the two draws comes first is up to the compiler,
            // but both runs go through this same code.
            d.add(camSetBox(canvas, -1, between(rng, 0, 3), -1, 1, -2, between(rng, -1, 2)));
            break;
        case 1:
            // Indexing the literal picks one of its letters, here 'p' for 0 and 'o' for 1.
            camSetProjection(canvas, "po"[rng() % 2]);
            camGetProjection(canvas, &c);
            d.add(c);
            break;
        case 2:
            camSetModel(canvas, "swo"[rng() % 3]);
            camSetControl(canvas, "rt"[rng() % 2]);
            camGetModel(canvas, &c);
            d.add(c);
            camGetControl(canvas, &c);
            d.add(c);
            break;
        case 3:
            // Sizes run from 150 to 900, so this case never takes the canvas's area away.
            camSetViewport(canvas, 200 + pixel(rng), 200 + pixel(rng));
            break;
        case 4:
            camGetFrustum(canvas, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]);
            camGetLookAt(canvas, &a[6], &a[7], &a[8], &a[9], &a[10], &a[11], &a[12], &a[13],
                         &a[14]);
            d.add(a);
            break;
        case 5:
            // Saving and restoring hand nothing back; what they change shows in later calls and in
            // the final state.
            camSave(canvas);
            break;
        case 6:
            camRestore(canvas);
            break;
        case 7:
            d.add(camReset(canvas));
            break;
        case 8:
            camFit(canvas);
            break;
        case 9:
            camZoomIn(canvas);
            camZoomOut(canvas);
            camZoomStep(canvas, int(rng() % 2));
            break;
        case 10:
            camIncrement(canvas, "xyz"[rng() % 3], "+-"[rng() % 2]);
            break;
        case 11: {
// CAM_KEYS applies the macro to each key of its list, and this one keeps only the code and a
// comma. A key added to that list is drawn here without a change.
#define KEY_CODE(name, code, key, mods, meaning) CAM_K_##name,
            static const int codes[] = {CAM_KEYS(KEY_CODE)};
#undef KEY_CODE
            camKey(canvas, codes[rng() % (sizeof codes / sizeof codes[0])]);
            break;
        }
        case 12:
            camGetViewMatrix(canvas, a);
            d.add(a);
            camGetViewMatrixf(canvas, f);
            d.add(f);
            break;
        case 13:
            d.add(camGetProjectionMatrix(canvas, int(rng() % 5), a));
            d.add(a);
            d.add(camGetProjectionMatrixf(canvas, int(rng() % 4), f));
            d.add(f);
            break;
        case 14:
            camGetRay(canvas, pixel(rng), pixel(rng), &a[0], &a[3]);
            d.add(a);
            break;
        case 15: {
            const double point[3] = {between(rng, -2, 2), between(rng, -2, 2), between(rng, -2, 2)};
            d.add(camProject(canvas, point, &a[0], &a[1], &a[2]));
            d.add(a);
            break;
        }
        case 16:
            camZoomAt(canvas, pixel(rng), pixel(rng), int(rng() % 2));
            break;
        case 17:
            // Downs, moves and ups are drawn independently, so a button may come up that never
            // went down.
            camPointerDown(canvas, int(rng() % 4), pixel(rng), pixel(rng), int(rng() % 4));
            break;
        case 18:
        // Two numbers lead here, so pointer moves come twice as often as any other case.
        case 19:
            camPointerMove(canvas, pixel(rng), pixel(rng), 0);
            break;
        case 20:
            camPointerUp(canvas, int(rng() % 4), pixel(rng), pixel(rng), 0);
            break;
        case 21:
            camGetView(canvas, &view);
            d.add(view);
            d.add(camSetView(canvas, &view));
            break;
        case 22: {
            camGetView(canvas, &view);
            CamView other = view;
            other.eye[0] += between(rng, -1, 1);
            // Starts as a copy so that it holds defined values whatever the interpolation does.
            CamView halfway = view;
            d.add(camInterpolateView(&view, &other, between(rng, 0, 1), &halfway));
            d.add(halfway);
            break;
        }
        case 23: {
            char text[CAM_VIEW_TEXT_SIZE];
            camGetView(canvas, &view);
            d.add(camFormatView(&view, text, sizeof text));
            // The text itself stays out of the digest, as its bytes past the end are never set;
            // the view read back from it stands in for it.
            d.add(camParseView(text, &view));
            d.add(view);
            break;
        }
        case 24:
            d.add(camOrbitBy(canvas, between(rng, -30, 30), between(rng, -30, 30)));
            break;
        case 25:
            d.add(camPanBy(canvas, between(rng, -40, 40), between(rng, -40, 40)));
            break;
        case 26:
            d.add(camDollyBy(canvas, between(rng, 0.5, 2)));
            break;
        case 27:
            d.add(camDollyAt(canvas, pixel(rng) + 0.5, pixel(rng) + 0.5, between(rng, 0.5, 2)));
            break;
        case 28:
            d.add(camTwistBy(canvas, between(rng, -20, 20)));
            break;
        case 29:
            d.add(camSetOrbitStyle(canvas, int(rng() % 3)));
            camGetOrbitStyle(canvas, &n);
            d.add(n);
            break;
        case 30: {
            // The middle component is fixed at 1, so the vector is never zero.
            const double up[3] = {between(rng, -1, 1), 1.0, between(rng, -1, 1)};
            d.add(camSetWorldUp(canvas, up));
            camGetWorldUp(canvas, a);
            d.add(a[0]);
            d.add(a[1]);
            d.add(a[2]);
            break;
        }
        case 31:
            // The ranges of each pair do not cross, for instance 0 to 2 against 3 to 50, so a
            // lower limit never exceeds its upper one.
            limits = CamLimits{between(rng, 0, 2),  between(rng, 3, 50), between(rng, -89, 0),
                               between(rng, 0, 89), between(rng, 0, 30), between(rng, 60, 180)};
            d.add(camSetLimits(canvas, &limits));
            camGetLimits(canvas, &limits);
            d.add(limits);
            break;
        case 32:
            // One draw in three turns damping off, so both coasting and stopping at once are
            // tried.
            d.add(camSetDamping(canvas, rng() % 3 == 0 ? 0.0 : between(rng, 0.05, 0.5)));
            camGetDamping(canvas, &a[0]);
            d.add(a[0]);
            break;
        case 33:
            d.add(camUpdate(canvas, between(rng, 0, 0.05)));
            break;
        case 34:
            d.add(camTouchDown(canvas, int(rng() % 3), pixel(rng), pixel(rng)));
            break;
        case 35:
            d.add(camTouchMove(canvas, int(rng() % 3), pixel(rng), pixel(rng)));
            break;
        case 36:
            d.add(camTouchUp(canvas, int(rng() % 3), pixel(rng), pixel(rng)));
            break;
        case 37:
            camGetFieldOfView(canvas, &a[0]);
            d.add(a[0]);
            d.add(camSetFieldOfView(canvas, between(rng, 5, 120)));
            break;
        case 38:
            d.add(camSetClipRange(canvas, between(rng, 0.01, 1), between(rng, 2, 100)));
            break;
        case 39:
            d.add(camFitClipRange(canvas));
            break;
        case 40:
            d.add(camSwitchProjection(canvas, "po"[rng() % 2]));
            break;
        case 41: {
            // The last component is 1 and that of `up` is 0, so the two can never be parallel.
            const double direction[3] = {between(rng, -1, 1), between(rng, -1, 1), 1.0};
            const double up[3] = {0.0, 1.0, 0.0};
            d.add(camResetFrom(canvas, direction, up));
            break;
        }
        case 42:
            d.add(camSetResizePolicy(canvas, int(rng() % 3)));
            camGetResizePolicy(canvas, &n);
            d.add(n);
            break;
        case 43:
            d.add(camUseBindings(canvas, int(rng() % 7)));
            break;
        case 44: {
            CamBinding bindings[CAM_BINDINGS_CAPACITY] = {};
            const int count = camGetBindings(canvas, bindings, CAM_BINDINGS_CAPACITY);
            d.add(count);
            // Hands back the bindings just read, whole or without the last: a count of 5 gives 5
            // or 4. The test for zero keeps the count from going to -1.
            d.add(camSetBindings(canvas, bindings, count > 0 ? count - int(rng() % 2) : 0));
            break;
        }
        case 45:
            d.add(camWheel(canvas, pixel(rng), pixel(rng), between(rng, -2, 2), int(rng() % 8)));
            break;
        case 46: {
            const double point[3] = {between(rng, -1, 1), between(rng, -1, 1), between(rng, -1, 1)};
            d.add(camSetPivot(canvas, point));
            d.add(camGetPivot(canvas, a));
            d.add(a[0]);
            break;
        }
        case 47:
            d.add(camSetPivotAt(canvas, pixel(rng), pixel(rng), between(rng, -0.1, 1.1)));
            break;
        case 48:
            camClearPivot(canvas);
            break;
        case 49:
            d.add(camGetMotion(canvas));
            break;
        case 51: {
            d.add(camSetHeightLimits(canvas, between(rng, 0, 1), between(rng, 1, 100)));
            double heights[2];
            camGetHeightLimits(canvas, &heights[0], &heights[1]);
            d.add(heights);
            break;
        }
        case 50:
            // The listener writes straight into this digest, so the digest must outlive the record
            // or the listener's stay on it. run sees to that by destroying the record before its
            // digest goes.
            d.add(camSetListener(canvas, rng() % 2 ? countEvent : nullptr, &d.value));
            break;
        default:
            camGetView(canvas, &view);
            d.add(view);
            break;
    }
}

/* The whole of what a record shows once the run is over. */
void addFinalState(void* canvas, Digest& d) {
    // Settings changed after their last getter ran would otherwise go unseen.
    CamView view;
    camGetView(canvas, &view);
    d.add(view);
    CamLimits limits;
    camGetLimits(canvas, &limits);
    d.add(limits);
    // Three for the world up, then damping and field of view.
    double values[5];
    camGetWorldUp(canvas, values);
    camGetDamping(canvas, &values[3]);
    camGetFieldOfView(canvas, &values[4]);
    d.add(values);
    char modes[3];
    camGetProjection(canvas, &modes[0]);
    camGetModel(canvas, &modes[1]);
    camGetControl(canvas, &modes[2]);
    d.add(modes);
    int settings[2];
    camGetOrbitStyle(canvas, &settings[0]);
    camGetResizePolicy(canvas, &settings[1]);
    d.add(settings);
}

/* The sequence of seed `seed` on `canvas`, with records of the canvases in
 * `others` made and destroyed in turn beside it. */
std::uint64_t run(std::uint64_t seed, void* canvas, void* others) {
    // Generator and digest are locals, so runs on different threads share nothing but the library.
    Rng rng(seed);
    Digest d;
    camCreate(canvas);
    camSetBox(canvas, -1, 1, -1, 1, -1, 1);
    camSetViewport(canvas, 640, 480);
    camReset(canvas);
    char* churn = static_cast<char*>(others);
    for (int i = 0; i < kCalls; ++i) {
        // Must stay the only user of rng: the run alone skips the churn below, and a draw made
        // there would shift its sequence.
        randomCall(rng, canvas, d);
        if (churn != nullptr && i % kChurnEvery == 0) {
            // k goes round 0 to 3, and the record destroyed is the one made two rounds before: at
            // i = 100, 2 is created and 0 destroyed. In the first two rounds the canvas to destroy
            // has no record yet.
            const int k = (i / kChurnEvery) % 4;
            camCreate(churn + k);
            camReset(churn + k);
            camDestroy(churn + (k + 2) % 4);
        }
    }
    // Has to come before camDestroy, which ends the record it reads.
    addFinalState(canvas, d);
    camDestroy(canvas);
    if (churn != nullptr) {
        // The last round leaves 2 and 3 standing; the calls for 0 and 1 find no record.
        for (int k = 0; k < 4; ++k) {
            camDestroy(churn + k);
        }
    }
    return d.value;
}

TEST(Threads, CanvasesOnTheirOwnThreadsEndAsEachRunAlone) {
    // A canvas is known by its address alone here, so one char each is enough to tell them apart.
    char canvases[kThreads];
    char scratch[kThreads][4];
    std::uint64_t together[kThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the thread starts.
        // Each thread writes only its own element of `together`, so no lock is needed.
        threads.emplace_back([&, t] { together[t] = run(1000 + t, &canvases[t], scratch[t]); });
    }
    // The results may be read, and the canvases used again, only after each thread has ended.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        // The same seed and the same canvas address, now with no other thread running and no
        // churn. Equal digests mean that neither left a trace in any output.
        EXPECT_EQ(together[t], run(1000 + t, &canvases[t], nullptr));
    }
}

}  // namespace
