// SPDX-License-Identifier: MIT
/*
 * view_fuzz.cpp: feeds arbitrary bytes to camParseView.
 *
 * Beyond crashes and undefined behaviour, it checks what parsing promises: a
 * refusal writes nothing; a view it takes is one camSetView takes, whose line
 * as camFormatView writes it parses back to the same bits, and whose
 * interpolation with that copy is a view camSetView takes as well.
 */
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "camera/camera.h"

namespace {

int canvasKey = 0;

/* Every field bit for bit (the padding after `projection` aside). */
bool sameBits(const CamView& a, const CamView& b) {
    return std::memcmp(a.eye, b.eye, sizeof a.eye) == 0 &&
           std::memcmp(a.center, b.center, sizeof a.center) == 0 &&
           std::memcmp(a.up, b.up, sizeof a.up) == 0 &&
           std::memcmp(&a.winLeft, &b.winLeft, sizeof a.winLeft) == 0 &&
           std::memcmp(&a.winRight, &b.winRight, sizeof a.winRight) == 0 &&
           std::memcmp(&a.winBottom, &b.winBottom, sizeof a.winBottom) == 0 &&
           std::memcmp(&a.winTop, &b.winTop, sizeof a.winTop) == 0 &&
           std::memcmp(&a.zNear, &b.zNear, sizeof a.zNear) == 0 &&
           std::memcmp(&a.zFar, &b.zFar, sizeof a.zFar) == 0 && a.projection == b.projection;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int created = camCreate(&canvasKey);
    if (created != 1) {
        std::abort();
    }
    /* The parser reads a C string: the bytes up to the first NUL. */
    const std::string text(reinterpret_cast<const char*>(data), size);
    CamView view;
    std::memset(&view, 0xa5, sizeof view);
    const CamView untouched = view;
    if (camParseView(text.c_str(), &view) == 0) {
        if (!sameBits(view, untouched)) {
            std::abort();
        }
        return 0;
    }
    if (camSetView(&canvasKey, &view) != 1) {
        std::abort();
    }
    char line[CAM_VIEW_TEXT_SIZE];
    CamView again;
    if (camFormatView(&view, line, sizeof line) != 1 || camParseView(line, &again) != 1 ||
        !sameBits(again, view)) {
        std::abort();
    }
    CamView between;
    if (camInterpolateView(&view, &again, 0.5, &between) != 1 ||
        camSetView(&canvasKey, &between) != 1) {
        std::abort();
    }
    return 0;
}
