// SPDX-License-Identifier: MIT
/*
 * led_fuzz.cpp: feeds arbitrary bytes to the LED loader.
 *
 * Beyond crashes, leaks and undefined behaviour, it checks what a failed
 * load promises: no element left behind, and a one-line message that names
 * the input. Every input ends with IupClose, so elements of a successful load
 * do not pile up from one run to the next.
 */
#include "core/internal.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = size == 0 ? "" : reinterpret_cast<const char*>(data);
    const char* error = iup::loadDescription(text, size, "fuzz");
    if (error) {
        if (iup::liveElementCount() != 0) {
            std::abort();
        }
        if (std::strncmp(error, "fuzz:", 5) != 0 || std::strchr(error, '\n')) {
            std::abort();
        }
    }
    IupClose();
    return 0;
}
