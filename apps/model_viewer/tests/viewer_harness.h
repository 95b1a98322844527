// SPDX-License-Identifier: MIT
/*
 * viewer_harness.h: what the model viewer's tests share: the program (named
 * by MODEL_VIEWER) run in a folder of its own with its output in files, the
 * PNG pictures it writes read back, small PNG fixtures written, and the
 * fixture that skips when there is no program or no display.
 */
#ifndef TESTS_MODEL_VIEWER_VIEWER_HARNESS_H
#define TESTS_MODEL_VIEWER_VIEWER_HARNESS_H

#include <gtest/gtest.h>

#include <png.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "viewer_process.h"
#include "xdriver.h"

constexpr std::uint32_t kBackgroundRgb = 0x292B33; /* the viewer's clear colour */

inline std::string viewerPath() {
    const char* path = std::getenv("MODEL_VIEWER");
    return path != nullptr ? path : "";
}

class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/model_viewer_test.XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~Folder() {
        std::system(("rm -rf '" + path_ + "'").c_str());
    }
    std::string operator/(const std::string& name) const {
        return path_ + "/" + name;
    }
    const std::string& path() const {
        return path_;
    }

private:
    std::string path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

/* The viewer started in `folder` with its standard output and error in
 * files there, and its configuration folder there too (config/, so that
 * the user's own settings do not reach a test).
 *
 * Under LeakSanitizer, a run that opens a window ends with blocks that the
 * X and GL libraries GLFW unloads at exit still hold; unloaded, they cannot
 * be named in a suppression, so leak checking is off for such runs. Runs
 * that fail before the display is opened (bad arguments) keep it, and so do
 * runs given a model that cannot be read: the viewer leaves the display it
 * opened meanwhile for its exit to close, and the libraries stay loaded. */
struct Viewer {
    const Folder& folder;
    pid_t pid = -1;

    /* shellFirst: shell commands run before the viewer (a ulimit, say). */
    Viewer(const Folder& where, const std::vector<std::string>& args, bool opensDisplay = true,
           const std::string& shellFirst = "")
        : folder(where) {
        const std::string leaks =
            opensDisplay ? "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 " : "";
        std::vector<std::string> command = {"/bin/sh", "-c",
                                            "export XDG_CONFIG_HOME=\"$PWD/config\"; " +
                                                shellFirst + leaks +
                                                "exec \"$0\" \"$@\" >stdout.txt",
                                            viewerPath()};
        command.insert(command.end(), args.begin(), args.end());
        pid = viewerprocess::start(command, folder.path(), "stderr.txt");
    }
    ~Viewer() {
        viewerprocess::stop(pid);
    }
    /* The exit status, or -1 when it did not end within the time. */
    int wait(double seconds = 30.0) {
        int status = -1;
        if (!viewerprocess::waitExit(pid, seconds, &status)) {
            return -1;
        }
        pid = -1;
        return status;
    }
    std::string out() const {
        return readFile(folder / "stdout.txt");
    }
    std::string err() const {
        return readFile(folder / "stderr.txt");
    }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; /* 0xRRGGBB, rows from the top */
};

inline bool readPng(const std::string& path, Picture* picture) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_STRIP_ALPHA, nullptr);
    const bool rgb = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB;
    picture->width = int(png_get_image_width(png, info));
    picture->height = int(png_get_image_height(png, info));
    png_bytepp rows = png_get_rows(png, info);
    picture->pixels.clear();
    for (int y = 0; rgb && y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x) {
            const png_bytep p = rows[y] + 3 * x;
            picture->pixels.push_back(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return rgb;
}

/* Writes a width x height PNG of RGBA pixels (0xRRGGBBAA, rows from the
 * top): the small textures the tests give their models. */
inline bool writeRgbaPng(const std::string& path, int width, int height,
                         const std::vector<std::uint32_t>& pixels) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            for (int c = 0; c < 4; ++c) {
                row[std::size_t(x) * 4 + std::size_t(c)] = png_byte(p >> (24 - 8 * c) & 255);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

/* A PNG of one colour (0xRRGGBBAA). */
inline bool writeSolidPng(const std::string& path, std::uint32_t rgba, int side = 4) {
    return writeRgbaPng(path, side, side,
                        std::vector<std::uint32_t>(std::size_t(side * side), rgba));
}

class ModelViewer : public ::testing::Test {
protected:
    void SetUp() override {
        if (viewerPath().empty()) {
            GTEST_SKIP() << "MODEL_VIEWER names no model_viewer (run through run_viewer_tests.sh)";
        }
        ASSERT_TRUE(xdriver::connect()) << "no X display";
    }
};

#endif
