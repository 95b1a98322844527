/*
 * camera_fuzz.cpp: drives the camera library through its public interface
 * only, with calls decoded from arbitrary bytes, and checks after every call
 * what the library promises in camera.h.
 *
 * Each input is a run of calls, each call one byte choosing the entry point
 * and the bytes its arguments need, on one of four canvases (three addresses
 * and the null pointer). Numbers come either from a table of hard values
 * (NaN, infinities, subnormals, the largest and smallest doubles and ints)
 * or straight from the input's bytes. After every call, on every canvas:
 *   - a canvas with a record reports finite values only, and a view window
 *     of positive width and height;
 *   - a canvas without one has its getters write nothing;
 *   - a call on one canvas leaves the views of the others as they were;
 *   - no call but camCreate allocates.
 * A broken promise aborts, which libFuzzer reports with the input.
 * Every input ends by destroying the records it made.
 */
#include "camera/camera.h"

#include <sanitizer/allocator_interface.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

/* The input as a stream; once it runs dry every read gives zeros. */
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const {
        return position_ >= size_;
    }

    std::uint8_t byte() {
        return position_ < size_ ? data_[position_++] : 0;
    }

    template <typename T>
    T raw() {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes) {
            b = byte();
        }
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    double number() {
        static const double hard[] = {
            std::numeric_limits<double>::quiet_NaN(),
            -std::numeric_limits<double>::quiet_NaN(),
            std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::max(),
            -std::numeric_limits<double>::max(),
            std::numeric_limits<double>::min(),
            -std::numeric_limits<double>::min(),
            std::numeric_limits<double>::denorm_min(),
            -std::numeric_limits<double>::denorm_min(),
            0.0,
            -0.0,
            1.0,
            -1.0,
            0.5,
            1e-300,
            -1e-300,
            1e300,
            -1e300,
            1e-6,
            1e6,
            2.0,
            3.0,
        };
        const std::uint8_t pick = byte();
        if (pick < sizeof hard / sizeof hard[0]) {
            return hard[pick];
        }
        if (pick < 128) {
            return double(int(pick) - 64);
        }
        return raw<double>();
    }

    int integer() {
        static const int hard[] = {0,          1,       -1,      2,           4,          5,
                                   100,        -100,    640,     480,         1 << 16,    1 << 30,
                                   -(1 << 30), INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
        const std::uint8_t pick = byte();
        if (pick < sizeof hard / sizeof hard[0]) {
            return hard[pick];
        }
        if (pick < 160) {
            return int(pick) * 7 - 560;
        }
        return raw<int>();
    }

    char letter() {
        static const char letters[] = "posworxyz-+t1230";
        const std::uint8_t pick = byte();
        if (pick < sizeof letters - 1) {
            return letters[pick];
        }
        return char(pick);
    }

    /* A status string: the toolkit's usual ones, none, or bytes. */
    const char* status() {
        static const char* const usual[] = {nullptr, "",      "     ", "S    ", " C   ", "SC   ",
                                            "  1  ", "S 1  ", " C1  ", "   2 ", "    3", "SC123"};
        const std::uint8_t pick = byte();
        if (pick < sizeof usual / sizeof usual[0]) {
            return usual[pick];
        }
        const std::size_t length = byte() % (sizeof statusBytes_);
        for (std::size_t i = 0; i < length; ++i) {
            statusBytes_[i] = char(byte());
        }
        statusBytes_[length] = '\0';
        return statusBytes_;
    }

    int keyCode() {
        static const int codes[] = {
            CAM_K_cO,  CAM_K_cP,    CAM_K_plus,   CAM_K_minus, CAM_K_D,    CAM_K_F,   CAM_K_O,
            CAM_K_R,   CAM_K_S,     CAM_K_T,      CAM_K_W,     CAM_K_a,    CAM_K_d,   CAM_K_s,
            CAM_K_w,   CAM_K_UP,    CAM_K_LEFT,   CAM_K_RIGHT, CAM_K_DOWN, CAM_K_cUP, CAM_K_cDOWN,
            CAM_K_sUP, CAM_K_sLEFT, CAM_K_sRIGHT, CAM_K_sDOWN};
        const std::uint8_t pick = byte();
        if (pick < sizeof codes / sizeof codes[0]) {
            return codes[pick];
        }
        return pick < 200 ? int(pick) * 3 : raw<int>();
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    char statusBytes_[8] = {};
};

/* The canvases: three keys of our own and the null pointer, which the
 * library compares like any other. */
int canvasKeys[3];
void* const canvases[] = {&canvasKeys[0], &canvasKeys[1], &canvasKeys[2], nullptr};
constexpr int canvasCount = 4;
bool hasRecord[canvasCount];

/* Allocations counted while a call other than camCreate runs. */
bool counting = false;
int allocations = 0;

void countAllocation(const volatile void*, std::size_t) {
    if (counting) {
        ++allocations;
    }
}
void ignoreFree(const volatile void*) {}

[[noreturn]] void broken(const char* promise, int canvas) {
    std::fprintf(stderr, "camera_fuzz: canvas %d: %s\n", canvas, promise);
    std::abort();
}

/* Everything the getters report of one canvas, marked with a value no
 * getter writes where a getter wrote nothing. */
struct Seen {
    double values[15];
    char modes[8]; /* projection, model, control; the rest pads, unwritten */

    bool operator==(const Seen& other) const {
        return std::memcmp(this, &other, sizeof *this) == 0;
    }
};

constexpr char unwritten = '\x7f';

Seen look(void* canvas) {
    Seen seen;
    std::memset(&seen, unwritten, sizeof seen);
    double* v = seen.values;
    camGetFrustum(canvas, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    camGetLookAt(canvas, &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14]);
    camGetProjection(canvas, &seen.modes[0]);
    camGetModel(canvas, &seen.modes[1]);
    camGetControl(canvas, &seen.modes[2]);
    return seen;
}

bool untouched(const Seen& seen) {
    Seen blank;
    std::memset(&blank, unwritten, sizeof blank);
    return seen == blank;
}

/* The promises of camera.h about one canvas's view, as the getters report
 * it. */
void checkView(int index, const Seen& seen) {
    if (!hasRecord[index]) {
        if (!untouched(seen)) {
            broken("a getter wrote for a canvas without a record", index);
        }
        return;
    }
    for (double value : seen.values) {
        if (!std::isfinite(value)) {
            broken("a value is not finite", index);
        }
    }
    const double* v = seen.values;
    if (!(v[1] - v[0] > 0.0) || !(v[3] - v[2] > 0.0)) {
        broken("the view window has no positive width and height", index);
    }
}

/* The call `entry` (which entry point) on canvas `index`, its arguments
 * decoded from the input. */
constexpr int createEntry = 0;
constexpr int entryCount = 24;

void call(Input& in, int index, int entry) {
    void* canvas = canvases[index];
    switch (entry) {
        case createEntry: {
            /* Without memory the canvas is left with no record. */
            hasRecord[index] = camCreate(canvas) != 0;
            break;
        }
        case 1:
            camDestroy(canvas);
            hasRecord[index] = false;
            break;
        case 2: {
            double box[6];
            for (double& bound : box) {
                bound = in.number();
            }
            camSetBox(canvas, box[0], box[1], box[2], box[3], box[4], box[5]);
            break;
        }
        case 3:
            camSetProjection(canvas, in.letter());
            break;
        case 4:
            camSetModel(canvas, in.letter());
            break;
        case 5:
            camSetControl(canvas, in.letter());
            break;
        case 6: {
            const int width = in.integer();
            camSetViewport(canvas, width, in.integer());
            break;
        }
        case 7: {
            /* Getters with some outputs null: the others are still written. */
            const std::uint8_t mask = in.byte();
            double v[9];
            char c;
            camGetFrustum(canvas, mask & 1 ? &v[0] : nullptr, mask & 2 ? &v[1] : nullptr,
                          mask & 4 ? &v[2] : nullptr, mask & 8 ? &v[3] : nullptr,
                          mask & 16 ? &v[4] : nullptr, mask & 32 ? &v[5] : nullptr);
            camGetLookAt(canvas, mask & 1 ? &v[0] : nullptr, nullptr, mask & 2 ? &v[2] : nullptr,
                         nullptr, mask & 4 ? &v[4] : nullptr, nullptr, mask & 8 ? &v[6] : nullptr,
                         nullptr, mask & 16 ? &v[8] : nullptr);
            camGetProjection(canvas, mask & 64 ? &c : nullptr);
            camGetModel(canvas, mask & 128 ? &c : nullptr);
            camGetControl(canvas, nullptr);
            break;
        }
        case 8:
            camSave(canvas);
            break;
        case 9:
            camRestore(canvas);
            break;
        case 10:
            camReset(canvas);
            break;
        case 11:
            camFit(canvas);
            break;
        case 12:
            camZoomIn(canvas);
            break;
        case 13:
            camZoomOut(canvas);
            break;
        case 14:
            camZoomStep(canvas, in.integer());
            break;
        case 15:
        case 16: {
            const int button = in.byte() % 4 == 3 ? in.integer() : '1' + in.byte() % 3;
            const int pressed = in.byte() % 2;
            const int x = in.integer();
            const int y = in.integer();
            camMouseButton(canvas, button, pressed, x, y, in.status());
            break;
        }
        case 17:
        case 18:
        case 19: {
            const int x = in.integer();
            const int y = in.integer();
            camMouseMotion(canvas, x, y, in.status());
            break;
        }
        case 20: {
            const char axis = in.letter();
            camIncrement(canvas, axis, in.letter());
            break;
        }
        default:
            camKey(canvas, in.keyCode());
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    Seen seen[canvasCount];
    for (int i = 0; i < canvasCount; ++i) {
        hasRecord[i] = false;
        seen[i] = look(canvases[i]);
    }
    while (!in.empty()) {
        const int index = in.byte() % canvasCount;
        const int entry = in.byte() % entryCount;
        allocations = 0;
        counting = true;
        call(in, index, entry);
        counting = false;
        if (allocations != 0 && entry != createEntry) {
            broken("a call other than camCreate allocated", index);
        }
        for (int i = 0; i < canvasCount; ++i) {
            const Seen now = look(canvases[i]);
            if (i != index && !(now == seen[i])) {
                broken("a call on another canvas changed this one", i);
            }
            checkView(i, now);
            seen[i] = now;
        }
    }
    for (void* canvas : canvases) {
        camDestroy(canvas);
    }
    return 0;
}
