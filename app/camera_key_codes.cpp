// SPDX-License-Identifier: MIT
/*
 * camera_key_codes.cpp: the keyboard handler passes the toolkit's key codes
 * straight to camKey, and the camera library names the codes it acts on
 * without seeing the toolkit. This file sees both headers and stops the build
 * if the two ever disagree. It holds no code.
 */
#include "camera/camera.h"
#include "iup.h"

namespace {

/* The two headers use separate enumerations: compared as plain integers. */
constexpr bool sameCode(int camera, int toolkit) {
    return camera == toolkit;
}

}  // namespace

/* Every key of the library's one list, by the toolkit's name of the same
 * key (K_ and the name). */
#define SAME_CODE(name, code, key, mods, meaning) \
    static_assert(sameCode(CAM_K_##name, K_##name), meaning);
CAM_KEYS(SAME_CODE)
#undef SAME_CODE
