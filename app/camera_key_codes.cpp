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

static_assert(sameCode(CAM_K_cO, K_cO), "Ctrl+O");
static_assert(sameCode(CAM_K_cP, K_cP), "Ctrl+P");
static_assert(sameCode(CAM_K_plus, K_plus), "+");
static_assert(sameCode(CAM_K_minus, K_minus), "-");
static_assert(sameCode(CAM_K_D, K_D), "Shift+D");
static_assert(sameCode(CAM_K_F, K_F), "Shift+F");
static_assert(sameCode(CAM_K_O, K_O), "Shift+O");
static_assert(sameCode(CAM_K_R, K_R), "Shift+R");
static_assert(sameCode(CAM_K_S, K_S), "Shift+S");
static_assert(sameCode(CAM_K_T, K_T), "Shift+T");
static_assert(sameCode(CAM_K_W, K_W), "Shift+W");
static_assert(sameCode(CAM_K_a, K_a), "a");
static_assert(sameCode(CAM_K_d, K_d), "d");
static_assert(sameCode(CAM_K_s, K_s), "s");
static_assert(sameCode(CAM_K_w, K_w), "w");
static_assert(sameCode(CAM_K_UP, K_UP), "Up");
static_assert(sameCode(CAM_K_LEFT, K_LEFT), "Left");
static_assert(sameCode(CAM_K_RIGHT, K_RIGHT), "Right");
static_assert(sameCode(CAM_K_DOWN, K_DOWN), "Down");
static_assert(sameCode(CAM_K_cUP, K_cUP), "Ctrl+Up");
static_assert(sameCode(CAM_K_cDOWN, K_cDOWN), "Ctrl+Down");
static_assert(sameCode(CAM_K_sUP, K_sUP), "Shift+Up");
static_assert(sameCode(CAM_K_sLEFT, K_sLEFT), "Shift+Left");
static_assert(sameCode(CAM_K_sRIGHT, K_sRIGHT), "Shift+Right");
static_assert(sameCode(CAM_K_sDOWN, K_sDOWN), "Shift+Down");
