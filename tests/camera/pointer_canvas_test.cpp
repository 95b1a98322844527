// SPDX-License-Identifier: MIT
/*
 * Pointer input belongs to its canvas: two canvases driven with their
 * pointer events interleaved end exactly as each driven alone, twists
 * (which read the last pointer position) included.
 */
#include <random>
#include <vector>

#include "controls_fixture.h"

namespace camtest {
namespace {

struct PointerEvent {
    enum Kind { DOWN, MOVE, UP } kind;
    int button;
    int x;
    int y;
    int mods;
};

void send(void* canvas, const PointerEvent& e) {
    switch (e.kind) {
        case PointerEvent::DOWN:
            camPointerDown(canvas, e.button, e.x, e.y, e.mods);
            break;
        case PointerEvent::MOVE:
            camPointerMove(canvas, e.x, e.y, e.mods);
            break;
        case PointerEvent::UP:
            camPointerUp(canvas, e.button, e.x, e.y, e.mods);
            break;
    }
}

/* Presses of every button and modifier, runs of moves, releases. */
std::vector<PointerEvent> randomEvents(std::mt19937_64& rng, int count) {
    std::uniform_int_distribution<int> x(-50, 690);
    std::uniform_int_distribution<int> y(-50, 530);
    std::vector<PointerEvent> events;
    for (int i = 0; i < count; ++i) {
        const unsigned kind = rng() % 10;
        const int button = static_cast<int>(rng() % 3) + 1;
        const int mods = rng() % 3 == 0 ? static_cast<int>(rng() % 4) : 0;
        events.push_back({kind == 0   ? PointerEvent::DOWN
                          : kind == 1 ? PointerEvent::UP
                                      : PointerEvent::MOVE,
                          button, x(rng), y(rng), mods});
    }
    return events;
}

class PointerCanvasTest : public ControlsTest {
protected:
    /* The second canvas in the walk model, whose twist turns about the
     * eye: the two records differ in every drag they take. */
    void frameBoth() {
        frame(canvas());
        ASSERT_EQ(camCreate(otherCanvas()), 1);
        frame(otherCanvas());
        camSetModel(otherCanvas(), 'w');
    }
};

TEST_F(PointerCanvasTest, InterleavedCanvasesEndAsEachDrivenAlone) {
    const unsigned long long seed = testSeed();
    SCOPED_TRACE(::testing::Message() << "replay with CAMERA_TEST_SEED=" << seed);
    std::mt19937_64 rng(seed);
    const std::vector<PointerEvent> first = randomEvents(rng, 3000);
    const std::vector<PointerEvent> second = randomEvents(rng, 3000);

    frameBoth();
    for (const PointerEvent& e : first) {
        send(canvas(), e);
    }
    for (const PointerEvent& e : second) {
        send(otherCanvas(), e);
    }
    const Camera firstAlone = *camFind(canvas());
    const Camera secondAlone = *camFind(otherCanvas());

    frameBoth();
    size_t a = 0;
    size_t b = 0;
    while (a < first.size() || b < second.size()) {
        if (b == second.size() || (a < first.size() && rng() % 2 == 0)) {
            send(canvas(), first[a++]);
        } else {
            send(otherCanvas(), second[b++]);
        }
    }
    expectSameRecord(*camFind(canvas()), firstAlone);
    expectSameRecord(*camFind(otherCanvas()), secondAlone);
}

}  // namespace
}  // namespace camtest
