/*
 * snapshot_test.cpp: the picture the snapshot tool saves is the viewer's
 * window, pixel for pixel. The PNG is decoded here with libpng on its own,
 * and a viewer started afterwards on the same display must come to show
 * exactly those pixels, as the X driver reads them.
 */
#include "viewer_process.h"
#include "xdriver.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

/* Deadlines for a loaded two-core machine. */
constexpr double runSeconds = 60.0;
constexpr double changeSeconds = 10.0;

/* The PNG file decoded to 0xRRGGBB pixels; an empty image when it is not
 * one. */
xdriver::Image readPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    xdriver::Image image;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        return image;
    }
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return image;
    }
    image.width = int(png.width);
    image.height = int(png.height);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        image.pixels.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    }
    return image;
}

TEST(Snapshot, SavesThePixelsTheViewersWindowShows) {
    ASSERT_TRUE(xdriver::connect()) << "no X display";
    char folder[] = "/tmp/snapshot-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string picturePath = std::string(folder) + "/viewer.png";
    const std::string dataDir = VIEWER_SOURCE_DIR "/data";

    pid_t tool = viewerprocess::start({SNAPSHOT_EXE, VIEWER_EXE, dataDir, picturePath}, folder);
    ASSERT_GT(tool, 0);
    int status = -1;
    const bool ended = viewerprocess::waitExit(tool, runSeconds, &status);
    if (!ended) {
        viewerprocess::stop(tool);
    }
    ASSERT_TRUE(ended) << "the snapshot tool did not end";
    ASSERT_EQ(status, 0);
    const xdriver::Image saved = readPng(picturePath);
    std::remove(picturePath.c_str());
    rmdir(folder);
    ASSERT_GT(saved.width, 0) << "libpng could not read the saved picture";

    /* The tool's viewer is gone; a new one on the same display shows the
     * same start-up picture. */
    ASSERT_TRUE(xdriver::waitFor([] { return !xdriver::findWindow(viewerprocess::viewerTitle); },
                                 changeSeconds));
    pid_t viewer = viewerprocess::start({VIEWER_EXE}, dataDir);
    ASSERT_GT(viewer, 0);
    const xdriver::WindowId window =
        viewerprocess::waitForFirstFrame(viewerprocess::viewerTitle, runSeconds);
    xdriver::Image shown;
    const bool same = window && xdriver::waitFor(
                                    [&] {
                                        shown = xdriver::grab(xdriver::geometry(window));
                                        return shown.width == saved.width &&
                                               shown.height == saved.height &&
                                               shown.pixels == saved.pixels;
                                    },
                                    changeSeconds);
    viewerprocess::stop(viewer);
    ASSERT_NE(window, 0u) << "the viewer's window never showed a picture";
    EXPECT_TRUE(same) << "the window shows " << shown.width << "x" << shown.height
                      << " pixels unlike the saved " << saved.width << "x" << saved.height;
}

}  // namespace
