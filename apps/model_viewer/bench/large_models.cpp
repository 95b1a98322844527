// SPDX-License-Identifier: MIT
/*
 * large_models.cpp: writing the benchmarks' generated models (see
 * large_models.h). The sphere is a latitude-longitude grid with one vertex
 * at each pole, its radius rippled by a product of sines so that shading
 * and silhouette both show detail; nothing in it is random, so every run
 * and every machine draws the same picture.
 */
#include "large_models.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Writes ripple-surfaced spheres as binary PLY or STL and a coloured point shell as PLY, and hands
// back the path of the file, or an empty string on failure. The public functions work out the
// exact byte size first, then pass it to generated() with a callback that streams the content.
// generated() reuses a cached file of that size or has the callback fill a partial file through
// Output, which is then checked and renamed. Both sphere formats share gridFor, sphereVertices and
// sphereTriangles, whose vertex numbering must agree.
constexpr double kPi = 3.14159265358979323846;

/* The grid: `rings` latitude rings of `columns` vertices between the poles. */
struct Grid {
    std::size_t rings = 0;
    std::size_t columns = 0;
};

/* 2 * columns * rings triangles: rings as near to half the columns as a
 * divisor of the count allows. */
Grid gridFor(std::size_t triangles) {
    // Each of the two caps gives one triangle per column and each of the rings - 1 bands gives
    // two, which adds up to 2 * columns * rings. For 1000 triangles the search starts at 15 rings
    // and steps down to 10, the first with 1000 % (2 * rings) == 0, giving 50 columns. The count
    // must be even and at least 4 for the grid to match it.
    std::size_t rings = std::size_t(std::sqrt(double(triangles) / 4.0));
    while (rings > 1 && triangles % (2 * rings) != 0) {
        --rings;
    }
    return {rings, triangles / (2 * rings)};
}

void spherePoint(const Grid& grid, std::size_t ring, std::size_t column, float out[3]) {
    // Ring 0 and ring rings + 1 fall on the poles, so the real rings are 1 to rings. The y axis
    // runs through the poles.
    const double theta = kPi * double(ring) / double(grid.rings + 1);
    const double phi = 2.0 * kPi * double(column) / double(grid.columns);
    // The radius stays between 0.96 and 1.04. Whole-number frequencies make the ripple close on
    // itself where phi wraps from 2 pi to 0.
    const double r = 1.0 + 0.04 * std::sin(14.0 * theta) * std::sin(14.0 * phi);
    out[0] = float(r * std::sin(theta) * std::cos(phi));
    out[1] = float(r * std::cos(theta));
    out[2] = float(r * std::sin(theta) * std::sin(phi));
}

/* Vertex 0 the north pole, then the rings from the north, then the south
 * pole. */
std::vector<float> sphereVertices(const Grid& grid) {
    std::vector<float> v;
    v.reserve((grid.rings * grid.columns + 2) * 3);
    float p[3];
    spherePoint(grid, 0, 0, p);
    v.insert(v.end(), p, p + 3);
    for (std::size_t ring = 1; ring <= grid.rings; ++ring) {
        for (std::size_t column = 0; column < grid.columns; ++column) {
            spherePoint(grid, ring, column, p);
            v.insert(v.end(), p, p + 3);
        }
    }
    spherePoint(grid, grid.rings + 1, 0, p);
    v.insert(v.end(), p, p + 3);
    return v;
}

/* Calls emit(a, b, c) for every triangle, counter-clockwise seen from
 * outside. */
template <typename Emit>
void sphereTriangles(const Grid& grid, Emit emit) {
    const std::uint32_t columns = std::uint32_t(grid.columns);
    // The last index in sphereVertices' order: with 10 rings of 50 columns the south pole is 501,
    // out of 502 vertices.
    const std::uint32_t south = std::uint32_t(grid.rings * grid.columns + 1);
    auto at = [columns](std::size_t ring, std::uint32_t column) {
        // Rings count from 1 because vertex 0 is the pole. The modulo joins the last column to the
        // first: with 50 columns, at(2, 50) is 51, the same vertex as at(2, 0).
        return std::uint32_t(1 + (ring - 1) * columns + column % columns);
    };
    for (std::uint32_t c = 0; c < columns; ++c) {
        emit(0u, at(1, c + 1), at(1, c));
    }
    for (std::size_t ring = 1; ring < grid.rings; ++ring) {
        for (std::uint32_t c = 0; c < columns; ++c) {
            emit(at(ring, c), at(ring, c + 1), at(ring + 1, c));
            emit(at(ring, c + 1), at(ring + 1, c + 1), at(ring + 1, c));
        }
    }
    for (std::uint32_t c = 0; c < columns; ++c) {
        emit(at(grid.rings, c), at(grid.rings, c + 1), south);
    }
}

/* Writes through a large buffer. */
class Output {
public:
    explicit Output(std::FILE* file) : file_(file) {
        buffer_.reserve(kChunk);
    }
    void put(const void* bytes, std::size_t size) {
        const auto* p = static_cast<const char*>(bytes);
        // The bytes are appended whole before the size is tested, so one large put, such as a full
        // vertex array, may grow the buffer past kChunk.
        buffer_.insert(buffer_.end(), p, p + size);
        if (buffer_.size() >= kChunk) {
            flush();
        }
    }
    bool flush() {
        // A failure sticks: once ok_ is false nothing more is written and later bytes are dropped.
        // put() ignores the result, so the caller must call flush() at the end, both to write the
        // remainder and to learn of an earlier error.
        ok_ = ok_ && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
        buffer_.clear();
        return ok_;
    }

private:
    static constexpr std::size_t kChunk = std::size_t(8) << 20;
    std::FILE* file_;
    std::vector<char> buffer_;
    bool ok_ = true;
};

/* Writes the file once: `write` fills a temporary file renamed to path
 * when it succeeds; an existing file of the size expected is taken as is. */
template <typename Write>
std::string generated(const std::string& name, std::uintmax_t expectedSize, Write write) {
    const std::string path = largeModelFolder() + "/" + name;
    std::error_code error;
    // Size is the only test of a cached file. A change to the shape that keeps the byte count is
    // not picked up until the old file is deleted or the name changes.
    if (std::filesystem::file_size(path, error) == expectedSize && !error) {
        return path;
    }
    std::fprintf(stderr, "generating %s\n", path.c_str());
    const std::string partial = path + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "%s: %s\n", partial.c_str(), std::strerror(errno));
        return "";
    }
    Output out(file);
    write(out);
    const bool ok = out.flush() && std::fclose(file) == 0;
    // Comparing the real size with the predicted one also catches a callback that emits a
    // different number of records than the header promises. The rename comes last, so the final
    // name never holds a half-written model.
    if (!ok || std::filesystem::file_size(partial, error) != expectedSize ||
        std::rename(partial.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "%s: could not be written\n", path.c_str());
        std::remove(partial.c_str());
        return "";
    }
    return path;
}

void putText(Output& out, const std::string& text) {
    out.put(text.data(), text.size());
}

}  // namespace

std::string largeModelFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // A relative or empty XDG_CACHE_HOME is ignored in favour of HOME.
    const std::string base = cache != nullptr && *cache == '/' ? cache
                             : home != nullptr                 ? std::string(home) + "/.cache"
                                                               : "/tmp";
    const std::string folder = base + "/model_viewer_bench";
    std::error_code error;
    // The error is not reported here; a folder that could not be made shows up when generated()
    // fails to open its file.
    std::filesystem::create_directories(folder, error);
    return folder;
}

std::string bumpySpherePly(std::size_t triangles) {
    const Grid grid = gridFor(triangles);
    const std::size_t vertices = grid.rings * grid.columns + 2;
    const std::string header =
        "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(vertices) +
        "\nproperty float x\nproperty float y\nproperty float z\n"
        "element face " +
        std::to_string(triangles) + "\nproperty list uchar int vertex_indices\nend_header\n";
    // A vertex is three 4-byte floats; a face is a one-byte corner count and three 4-byte indices,
    // 13 bytes. Values are written as they lie in memory, which matches the header on a
    // little-endian machine.
    const std::uintmax_t size = header.size() + vertices * 12 + triangles * 13;
    return generated("sphere-" + std::to_string(triangles) + ".ply", size, [&](Output& out) {
        putText(out, header);
        const std::vector<float> v = sphereVertices(grid);
        out.put(v.data(), v.size() * sizeof(float));
        sphereTriangles(grid, [&out](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            const std::uint8_t three = 3;
            const std::uint32_t corners[3] = {a, b, c};
            out.put(&three, 1);
            out.put(corners, sizeof corners);
        });
    });
}

std::string bumpySphereStl(std::size_t triangles) {
    const Grid grid = gridFor(triangles);
    // An 80-byte header and a 4-byte count, then 50 bytes per triangle: twelve floats and a 2-byte
    // attribute field. 1000 triangles take 50084 bytes.
    const std::uintmax_t size = 84 + std::uintmax_t(triangles) * 50;
    return generated("sphere-" + std::to_string(triangles) + ".stl", size, [&](Output& out) {
        char header[80] = "bumpy sphere, generated by the model viewer's benchmarks";
        out.put(header, sizeof header);
        const std::uint32_t count = std::uint32_t(triangles);
        out.put(&count, 4);
        const std::vector<float> v = sphereVertices(grid);
        sphereTriangles(grid, [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            const float* p[3] = {&v[3 * a], &v[3 * b], &v[3 * c]};
            float e1[3], e2[3], record[12];
            for (int r = 0; r < 3; ++r) {
                e1[r] = p[1][r] - p[0][r];
                e2[r] = p[2][r] - p[0][r];
            }
            // The cross product of the two edges points outward because sphereTriangles winds its
            // corners counter-clockwise.
            float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                          e1[0] * e2[1] - e1[1] * e2[0]};
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            for (int r = 0; r < 3; ++r) {
                // A triangle without area gets a zero normal instead of a division by zero.
                record[r] = length > 0.0f ? n[r] / length : 0.0f;
                for (int k = 0; k < 3; ++k) {
                    record[3 + 3 * k + r] = p[k][r];
                }
            }
            const std::uint16_t attributes = 0;
            out.put(record, sizeof record);
            out.put(&attributes, 2);
        });
    });
}

std::string pointCloudPly(std::size_t points) {
    const std::string header = "ply\nformat binary_little_endian 1.0\nelement vertex " +
                               std::to_string(points) +
                               "\nproperty float x\nproperty float y\nproperty float z\n"
                               "property uchar red\nproperty uchar green\nproperty uchar blue\n"
                               "end_header\n";
    const std::uintmax_t size = header.size() + std::uintmax_t(points) * 15;
    return generated("cloud-" + std::to_string(points) + ".ply", size, [&](Output& out) {
        putText(out, header);
        // The fixed seed repeats the same cloud from run to run. Directions and radii draw from
        // this one generator, so adding or reordering draws changes all later points.
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (std::size_t i = 0; i < points; ++i) {
            float p[3], length2 = 0.0f;
            do {
                length2 = 0.0f;
                for (float& x : p) {
                    x = unit(random);
                    length2 += x * x;
                }
            } while (length2 > 1.0f || length2 < 1e-6f);
            // Scales the point onto a shell of radius 0.97 to 1.03.
            const float radius = (1.0f + 0.03f * unit(random)) / std::sqrt(length2);
            std::uint8_t rgb[3];
            for (int r = 0; r < 3; ++r) {
                p[r] *= radius;
                // Colour follows the distance from the axis planes, so 0.5 and -0.5 both give 128.
                // The clamp is needed because a coordinate can reach 1.03, which would overflow
                // the byte.
                rgb[r] = std::uint8_t(std::lround(std::fmin(1.0f, std::fabs(p[r])) * 255.0f));
            }
            out.put(p, sizeof p);
            out.put(rgb, sizeof rgb);
        }
    });
}
