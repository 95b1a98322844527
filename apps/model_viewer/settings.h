// SPDX-License-Identifier: MIT
/*
 * settings.h: the viewer's settings a user may keep: their defaults, a
 * small configuration file for them, and the parsing of their values, which
 * the command line shares.
 *
 * The file is $XDG_CONFIG_HOME/model_viewer/config (~/.config when the
 * variable is not set or not absolute): one "name = value" a line, '#'
 * starting a comment, the names those of the long options:
 *
 *   point-size = 5
 *   background = #202020
 *   full-screen = no
 *   reload = yes
 *   size = 1280x800
 *
 * A missing file is no error; a line the viewer cannot use is named in one
 * warning and left out, the rest taken. The command line wins over the
 * file. Relies on nothing but the C++ library.
 */
#ifndef MODEL_VIEWER_SETTINGS_H
#define MODEL_VIEWER_SETTINGS_H

#include <cstdint>
#include <string>
#include <vector>

/* Points are drawn this many pixels across, from the smallest to the
 * largest the keys and options take. */
constexpr float kSmallestPointSize = 1.0f;
constexpr float kLargestPointSize = 64.0f;

struct Settings {
    float pointSize = 3.0f;
    std::uint8_t background[3] = {41, 43, 51};
    bool fullScreen = false;
    bool reload = true; /* open the file again when it changes on disk */
    int width = 1024;
    int height = 768;
};

/* Where the configuration file is looked for. */
std::string configPath();

/* Reads the configuration file at `path` over *settings. Each line not
 * taken gives one line in *warnings naming the file and line. */
void readConfig(const std::string& path, Settings* settings, std::vector<std::string>* warnings);

/* Sets the named setting from text, as the file and the command line give
 * it. False, *settings unchanged, with *reason set when the name is not a
 * setting or the value not one it takes. */
bool applySetting(const std::string& name, const std::string& value, Settings* settings,
                  std::string* reason);

/* The largest window or picture side taken. */
constexpr int kLargestSide = 16384;

/* "WxH" with sides 1 to kLargestSide. */
bool parseSize(const char* text, int* width, int* height);

#endif
