// SPDX-License-Identifier: MIT
/*
 * test_models.h: where the model viewer's tests find their models (Debian's
 * assimp-testmodels package, or the folder ASSIMP_TEST_MODELS names), and
 * views compared bit for bit.
 */
#ifndef TESTS_MODEL_VIEWER_TEST_MODELS_H
#define TESTS_MODEL_VIEWER_TEST_MODELS_H

#include <cstdlib>
#include <cstring>
#include <string>

#include "camera/camera.h"

inline std::string testModel(const std::string& relative) {
    const char* dir = std::getenv("ASSIMP_TEST_MODELS");
    return std::string(dir != nullptr ? dir : "/usr/share/assimp/models") + "/" + relative;
}

/* Every field equal bit for bit (the padding after `projection` is not a
 * field, so the structs are not compared whole). */
inline bool sameView(const CamView& a, const CamView& b) {
    return std::memcmp(a.eye, b.eye, sizeof a.eye) == 0 &&
           std::memcmp(a.center, b.center, sizeof a.center) == 0 &&
           std::memcmp(a.up, b.up, sizeof a.up) == 0 &&
           std::memcmp(&a.winLeft, &b.winLeft, sizeof(double)) == 0 &&
           std::memcmp(&a.winRight, &b.winRight, sizeof(double)) == 0 &&
           std::memcmp(&a.winBottom, &b.winBottom, sizeof(double)) == 0 &&
           std::memcmp(&a.winTop, &b.winTop, sizeof(double)) == 0 &&
           std::memcmp(&a.zNear, &b.zNear, sizeof(double)) == 0 &&
           std::memcmp(&a.zFar, &b.zFar, sizeof(double)) == 0 && a.projection == b.projection;
}

#endif
