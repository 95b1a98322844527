// SPDX-License-Identifier: MIT
/*
 * png_file.cpp: the PNG writer.
 *
 * libpng reports errors by longjmp; nothing with a destructor lives in the
 * function that calls setjmp. The bytes go through an AtomicFile, so an
 * existing picture stays whole until the new one is complete on the disk.
 */
#include "png_file.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>

#include "atomic_file.h"

namespace {

void writeBytes(png_structp png, png_bytep bytes, png_size_t size) {
    auto* file = static_cast<AtomicFile*>(png_get_io_ptr(png));
    if (!file->write(bytes, size)) {
        png_error(png, "write failed");
    }
}

void flushNothing(png_structp) {}

/* libpng's own handler prints its message before it jumps; the caller says
 * why in its one line instead. */
void failQuietly(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void warnNowhere(png_structp, png_const_charp) {}

/* Encodes into file; false when libpng gave up (the file's reason() says
 * why when a write failed). */
bool encode(AtomicFile* file, int width, int height, const std::uint8_t* rgb) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, warnNowhere);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, file, writeBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    /* Fast rather than small: each row as its difference from the one
     * above, run-length coded. A rendered picture's flat background and
     * smooth shading come out about 1.3 times the size of zlib's default
     * with adaptive filters, written four times faster. */
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rgb + std::size_t(y) * std::size_t(width) * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string* error) {
    AtomicFile file;
    if (!file.open(path, error)) {
        return false;
    }
    if (!encode(&file, width, height, rgb.data())) {
        *error = file.reason().empty() ? "the PNG encoder failed" : file.reason();
        return false;
    }
    return file.commit(error);
}
