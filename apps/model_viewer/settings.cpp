// SPDX-License-Identifier: MIT
/*
 * settings.cpp: the configuration file and the settings' values.
 */
#include "settings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

// Turns text from the configuration file or the command line into Settings. readConfig strips each
// line of its comment and outer blanks, splits it at the first '=' and hands both halves to
// applySetting, which picks the parser by name. The parsers write their result only once the whole
// text has passed, so a refused value leaves the earlier setting in place. Settings are applied in
// the order read, so the last good line for a name wins.
std::string trimmed(const std::string& text) {
    std::size_t start = 0, end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return text.substr(start, end - start);
}

/* "#rrggbb" or "rrggbb". */
bool parseColour(const std::string& text, std::uint8_t rgb[3]) {
    const std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    // Counted without the '#', so the three-digit short form is refused.
    if (hex.size() != 6) {
        return false;
    }
    for (const char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        // Each channel takes two digits: "102030" gives 16, 32 and 48.
        rgb[i] = std::uint8_t(std::strtoul(hex.substr(std::size_t(2 * i), 2).c_str(), nullptr, 16));
    }
    return true;
}

// The match is exact and in lower case: "Yes" is refused.
bool parseYesNo(const std::string& text, bool* value) {
    if (text == "yes" || text == "true" || text == "on" || text == "1") {
        *value = true;
        return true;
    }
    if (text == "no" || text == "false" || text == "off" || text == "0") {
        *value = false;
        return true;
    }
    return false;
}

/* The line without its comment: from a '#' that begins the line or follows
 * a space, unless it begins the value ("background = #202020"). */
std::string withoutComment(const std::string& line) {
    const std::size_t equals = line.find('=');
    for (std::size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1)) {
        const bool startsWord = at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1]));
        // In "background = #405060  # grey-blue" only blanks lie between the '=' and the first
        // '#', so that one is kept; the second has the colour before it and starts the comment.
        // Testing at > equals first keeps the substr length from wrapping below zero.
        const bool startsValue = equals != std::string::npos && at > equals &&
                                 trimmed(line.substr(equals + 1, at - equals - 1)).empty();
        if (startsWord && !startsValue) {
            return line.substr(0, at);
        }
    }
    return line;
}

}  // namespace

bool parseSize(const char* text, int* width, int* height) {
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    // strtol leaves end at text when it finds no number, as in "x800".
    if (end == text || (*end != 'x' && *end != 'X')) {
        return false;
    }
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    // A number too large for long comes back as the largest or smallest long, so the range tests
    // refuse it without a look at errno.
    if (end == rest || *end != '\0' || w < 1 || h < 1 || w > kLargestSide || h > kLargestSide) {
        return false;
    }
    *width = int(w);
    *height = int(h);
    return true;
}

std::string configPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // An unset, empty or relative value falls through to HOME, which must be absolute as well.
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            return "";
        }
        folder = std::string(home) + "/.config";
    }
    return folder + "/model_viewer/config";
}

bool applySetting(const std::string& name, const std::string& value, Settings* settings,
                  std::string* reason) {
    if (name == "point-size") {
        char* end = nullptr;
        const double size = std::strtod(value.c_str(), &end);
        // The comparisons are negated so that "nan", which strtod accepts, is refused: every
        // ordered comparison with NaN is false. The test of *end refuses trailing text such as
        // "5px".
        if (value.empty() || *end != '\0' || !(size >= kSmallestPointSize) ||
            !(size <= kLargestPointSize)) {
            *reason = "not a size of " + std::to_string(int(kSmallestPointSize)) + " to " +
                      std::to_string(int(kLargestPointSize)) + " pixels";
            return false;
        }
        settings->pointSize = float(size);
    } else if (name == "background") {
        if (!parseColour(value, settings->background)) {
            *reason = "not a colour #rrggbb";
            return false;
        }
    } else if (name == "full-screen" || name == "reload") {
        if (!parseYesNo(value, name == "reload" ? &settings->reload : &settings->fullScreen)) {
            *reason = "not yes or no";
            return false;
        }
    } else if (name == "size") {
        if (!parseSize(value.c_str(), &settings->width, &settings->height)) {
            *reason = "not WxH with sides 1 to " + std::to_string(kLargestSide);
            return false;
        }
    } else {
        *reason = "not a setting (point-size, background, full-screen, reload, size)";
        return false;
    }
    return true;
}

void readConfig(const std::string& path, Settings* settings, std::vector<std::string>* warnings) {
    std::ifstream in(path);
    if (!in) {
        return;
    }
    // Blank and comment lines count too, so that a warning gives the line an editor shows.
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // The comment goes first, so that the blanks before it are trimmed with the rest.
        const std::string text = trimmed(withoutComment(line));
        if (text.empty()) {
            continue;
        }
        const std::size_t equals = text.find('=');
        // This reason stands when the line has no '='; otherwise applySetting replaces it on
        // failure.
        std::string reason = "not \"name = value\"";
        if (equals != std::string::npos &&
            applySetting(trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1)),
                         settings, &reason)) {
            continue;
        }
        // With "point-size = 200" as the first line, the warning ends in ":1: not a size of 1 to
        // 64 pixels; left out", and reading goes on.
        warnings->push_back(path + ":" + std::to_string(number) + ": " + reason + "; left out");
    }
}
