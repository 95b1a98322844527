// SPDX-License-Identifier: MIT
/*
 * png_file.h: writing a picture as an 8-bit RGB PNG file with libpng.
 */
#ifndef MODEL_VIEWER_PNG_FILE_H
#define MODEL_VIEWER_PNG_FILE_H

#include <cstdint>
#include <string>
#include <vector>

/* rgb: three bytes a pixel, rows from the top. The file at path is replaced
 * whole (atomic_file.h): a path that names something other than a regular
 * file, or a link to one, is refused untouched. False with *error set (the
 * system's reason) when the picture was not written; whatever was at path
 * is then as it was. */
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string* error);

#endif
