/*
 * png_file.h: writing a picture as an 8-bit RGB PNG file with libpng.
 */
#ifndef MODEL_VIEWER_PNG_FILE_H
#define MODEL_VIEWER_PNG_FILE_H

#include <cstdint>
#include <string>
#include <vector>

/* rgb: three bytes a pixel, rows from the top. False with *error set (the
 * system's reason) when the file cannot be written; no partial file is left
 * under the name then. */
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string* error);

#endif
