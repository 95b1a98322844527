// SPDX-License-Identifier: MIT
/*
 * display_scale_test.cpp: the resolution the layer takes from a display's
 * resource database. No display needed: the database is read from its
 * text. The number is read without the C library (no locale applies).
 */
#include "fltk_backend.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayScale, XftDpiIsReadFromTheResourcesAndKeptWithinReason) {
    struct Case {
        const char* what;
        const char* resources;
        double dpi;
    };
    const Case cases[] = {
        {"no database", nullptr, 96},
        {"an empty one", "", 96},
        {"other resources only", "Xft.antialias:\t1\nXcursor.size:\t48\n", 96},
        {"as a desktop sets it", "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
        {"a fraction, blanks around", "Xft.dpi:   144.5  \n", 144.5},
        {"through a wildcard", "*dpi: 120\n", 120},
        {"the last of two settings", "Xft.dpi: 120\nXft.dpi: 168\n", 168},
        {"zero", "Xft.dpi: 0\n", 96},
        {"negative", "Xft.dpi: -192\n", 96},
        {"not a number", "Xft.dpi: high\n", 96},
        {"a number with a unit", "Xft.dpi: 192dpi\n", 96},
        {"an exponent", "Xft.dpi: 1e400\n", 96},
        {"empty", "Xft.dpi:\n", 96},
        {"too small", "Xft.dpi: 12\n", 48},
        {"too large", "Xft.dpi: 5000\n", 960},
        {"far too long", "Xft.dpi: 99999999999999999999999999999999999999999\n", 960},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(iup::fltk::dpiFromResources(c.resources), c.dpi) << c.what;
    }
}

}  // namespace
