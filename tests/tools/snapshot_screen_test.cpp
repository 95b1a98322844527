// SPDX-License-Identifier: MIT
/*
 * snapshot_screen_test.cpp: the snapshot tool at 192 dpi on a 1280 x 1024
 * screen (CTest runs it on a virtual X server of that size), where the
 * viewer's dialog is larger than the screen: the tool saves the part that
 * shows and says so, ends the viewer and leaves the display's resources
 * as they were.
 */
#include "viewer_process.h"
#include "xdriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

constexpr double runSeconds = 60.0;
constexpr double changeSeconds = 10.0;

TEST(SnapshotOnASmallScreen, ADialogLargerThanTheScreenIsSavedAsFarAsItShows) {
    ASSERT_TRUE(xdriver::connect()) << "no X display";
    char folder[] = "/tmp/snapshot-screen-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string picture = std::string(folder) + "/viewer.png";
    const std::string errors = std::string(folder) + "/stderr.txt";
    const std::string before = xdriver::resources();

    const pid_t tool = viewerprocess::start(
        {SNAPSHOT_EXE, VIEWER_EXE, VIEWER_SOURCE_DIR "/data", picture, "192"}, folder, errors);
    ASSERT_GT(tool, 0);
    int status = -1;
    const bool ended = viewerprocess::waitExit(tool, runSeconds, &status);
    if (!ended) {
        viewerprocess::stop(tool);
    }
    std::ostringstream said;
    said << std::ifstream(errors).rdbuf();
    const xdriver::Image saved = xdriver::readPng(picture);
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());

    ASSERT_TRUE(ended) << "the snapshot tool did not end";
    EXPECT_EQ(status, 0) << said.str();
    EXPECT_NE(said.str().find("does not fit on the screen"), std::string::npos) << said.str();
    EXPECT_EQ(saved.width, 1280);
    EXPECT_GT(saved.height, 0);
    EXPECT_LE(saved.height, 1024);
    EXPECT_TRUE(xdriver::waitFor([] { return !xdriver::findWindow(viewerprocess::viewerTitle); },
                                 changeSeconds))
        << "the viewer is still running";
    EXPECT_EQ(xdriver::resources(), before);
}

}  // namespace
