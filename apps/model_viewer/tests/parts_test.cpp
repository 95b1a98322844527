// SPDX-License-Identifier: MIT
/*
 * parts_test.cpp: the model viewer's loader, picking hierarchy, bookmark
 * file, texture lookup, configuration file, animation poses and the
 * file's cameras, in-process (no display). The program as a whole is driven by
 * viewer_test.cpp.
 *
 * Models come from the assimp-testmodels package; small fixtures that show
 * one fault each are written into a temporary folder.
 */
#include <gtest/gtest.h>

#include <assimp/anim.h>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "animation.h"
#include "bookmarks.h"
#include "bvh.h"
#include "coarse_mesh.h"
#include "file_views.h"
#include "gltf_fixture.h"
#include "large_stack.h"
#include "materials.h"
#include "mesh_files.h"
#include "mipmaps.h"
#include "model.h"
#include "ray_reference.h"
#include "settings.h"
#include "studio.h"
#include "test_models.h"
#include "texture_paths.h"
#include "textures.h"

namespace {

// A fresh folder for one test's fixtures, made on construction and removed with everything in it
// on destruction. Tests declare it before the models that read from it, and since locals are
// destroyed in reverse order the folder is still there while those models exist.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the six letters it picks over the X's, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/model_viewer_parts.XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() {
        // The removal goes to any depth, which the texture lookup test needs for its nested
        // folders. A symbolic link inside is removed as a link and not followed.
        std::system(("rm -rf '" + path_ + "'").c_str());
    }
    // Writes text as a file of that name and returns its full path. Binary mode keeps NUL bytes
    // and CRLF as the caller gave them. The stream is a temporary closed at the end of its
    // statement, so the file is complete before the path is returned. A name used again replaces
    // the earlier file, which the loops over cases rely on.
    std::string file(const std::string& name, const std::string& text) const {
        const std::string path = path_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    const std::string& path() const {
        return path_;
    }

private:
    std::string path_;
};

// The whole file as bytes, with no conversion of line ends; a file that cannot be opened gives an
// empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/* The bytes of base64 text (no white space in it). */
std::string bytesOfBase64(const std::string& text) {
    static const std::string digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned bits = 0;
    // Count of the low bits of the accumulator not yet written out. It stays below 8 between
    // characters, so one more digit makes at most 13 and never more than one byte falls due at a
    // time.
    int held = 0;
    for (const char c : text) {
        const std::size_t value = digits.find(c);
        if (value == std::string::npos) {
            // Bits still held when the padding is met are dropped. For "TQ==" the digits 19 and 16
            // make 12 bits, the top 8 give 77, the letter M, and the last 4 are no byte.
            break; /* the padding */
        }
        // Each digit pushes six bits in from the right. Older bits run off the top of the unsigned
        // value, which does no harm because only the lowest 14 matter.
        bits = bits << 6 | unsigned(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            // Takes the eight bits just above those still held. For "TWFu" the first two digits
            // are 19 and 22, so the value is 19 * 64 + 22 = 1238 with 12 bits held; shifted right
            // by 4 it is 77, the letter M. The mask removes bits of bytes already written.
            bytes += char(bits >> held & 255);
        }
    }
    return bytes;
}

/* One triangle (0,0,0) (1,0,0) (0,1,0) in a mesh placed by a child node
 * (scaled by 2, then moved by 10 along x) under a parent moved by 5 along z. */
std::string placedTriangleGltf() {
    const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Nine floats of four bytes are the 36 bytes that both byteLength values below declare; a
    // change to the corners has to change those, the count and the accessor's bounds too.
    const std::string data(reinterpret_cast<const char*>(corners), sizeof corners);
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
 "nodes": [{"translation": [0, 0, 5], "children": [1]},
           {"translation": [10, 0, 0], "scale": [2, 2, 2], "mesh": 0}],
 "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
 "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                "min": [0, 0, 0], "max": [1, 1, 0]}],
 "bufferViews": [{"buffer": 0, "byteLength": 36}],
 "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,)" +
           base64Of(data) + R"("}]})";
}

TEST(ModelLoader, PlacesMeshesByTheirNodesAndBoxesThePlacedVertices) {
    TempDir dir;
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(dir.file("placed.gltf", placedTriangleGltf()), &model, &error)) << error;
    ASSERT_EQ(model.triangleCount(), 1u);
    // Bounds come in pairs, lowest then highest, for x, y and z. The child's scale acts before its
    // move: x from 0 to 1 becomes 0 to 2, then 10 to 12; y becomes 0 to 2; the parent's move puts
    // z at 5. Small whole numbers are exact in floating point, so the comparison is for equality.
    const double expected[6] = {10, 12, 0, 2, 5, 5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(model.box[i], expected[i]) << "box bound " << i;
    }
}

TEST(ModelLoader, SkipsNonFiniteVerticesWithTheirTrianglesAndDropsTrianglesWithoutArea) {
    TempDir dir;
    /* Vertex 4 is infinite and 5 undefined; the fourth face has no area but
     * its far vertex still counts for the box. */
    const std::string obj =
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nv inf 0 0\nv 0 0 -nan\nv 5 5 5\n"
        "f 1 2 3\nf 1 2 4\nf 1 5 3\nf 1 1 6\n";
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(dir.file("partly.obj", obj), &model, &error)) << error;
    // Face indices in OBJ count from 1. The second face uses the infinite vertex 4, the third the
    // undefined vertex 5, and the fourth names vertex 1 twice, so only the first is left.
    EXPECT_EQ(model.triangleCount(), 1u);
    EXPECT_EQ(model.skippedVertices, 2u);
    const double expected[6] = {0, 5, 0, 5, 0, 5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(model.box[i], expected[i]) << "box bound " << i;
    }
    // A skipped vertex must be gone from the array and not merely unused, since anything that
    // walks all positions would still meet it.
    for (float v : model.positions) {
        EXPECT_TRUE(std::isfinite(v));
    }
}

/* ---- The PLY and STL reader --------------------------------------------- */

/* Values as a file stores them, least significant byte first unless `big`. */
template <typename T>
std::string bytesOf(std::initializer_list<T> values, bool big = false) {
    std::string bytes;
    for (const T value : values) {
        char b[sizeof(T)];
        // The copy has the byte order of the machine that runs the test, so the default output is
        // least significant byte first on a little-endian machine, and reversing each value gives
        // the big-endian form. The element type is named at each call because it fixes how many
        // bytes a value takes.
        std::memcpy(b, &value, sizeof b);
        if (big) {
            std::reverse(b, b + sizeof b);
        }
        bytes.append(b, sizeof b);
    }
    return bytes;
}

/* A binary STL: its 80-byte header, the count, and each triangle as its
 * (unused) normal, three corners and an attribute word. */
std::string binaryStl(const std::string& header, const std::vector<std::array<float, 9>>& corners) {
    std::string bytes = header;
    // Pads a short header with spaces, or cuts a long one, to exactly the 80 bytes the format sets
    // before the count.
    bytes.resize(80, ' ');
    bytes += bytesOf<std::uint32_t>({std::uint32_t(corners.size())});
    for (const std::array<float, 9>& c : corners) {
        // The same normal is written for each triangle whatever way it faces. With it a triangle
        // takes 12 + 36 + 2 = 50 bytes, so a file is 84 bytes plus 50 a triangle.
        bytes += bytesOf<float>({0, 0, 1});
        for (const float v : c) {
            bytes += bytesOf<float>({v});
        }
        bytes += std::string(2, '\0');
    }
    return bytes;
}

// Pieces of PLY headers, kept apart so that a case can put properties or elements between them.
// They are built at start-up in the order they are defined, so they must stay above the table of
// cases that is put together from them.
const std::string kPlyXyz = "property float x\nproperty float y\nproperty float z\n";
const std::string kPlyFaces = "element face ";
const std::string kPlyCorners = "property list uchar int vertex_indices\nend_header\n";

// Puts a text PLY together from its vertex and face lines. The counts are given separately and not
// taken from the text, so that a case can promise more than it supplies: one declares 4 vertices
// and lists 2. Both texts bring their own line ends, which lets another case leave out the last.
std::string textPly(const std::string& vertices, int vertexCount, const std::string& faces,
                    int faceCount) {
    return "ply\nformat ascii 1.0\nelement vertex " + std::to_string(vertexCount) + "\n" + kPlyXyz +
           kPlyFaces + std::to_string(faceCount) + "\n" + kPlyCorners + vertices + faces;
}

// A unit square in the plane z = 0, its corners counter-clockwise seen from +z, which is why faces
// that follow this order are expected to have the normal 0 0 1.
const std::string kSquare = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n";

/* What a reader's model holds, in one line. */
std::string summaryOf(const Model& m) {
    // The stream's default of six significant digits shapes the expected strings, as in the tilted
    // triangle's -0.0297351. Changing the precision would break those literals and not the reader.
    std::ostringstream out;
    out << m.vertexCount() << " vertices, " << m.triangleCount() << " triangles, "
        << m.lineIndices.size() / 2 << " lines, " << m.pointCount() << " points, "
        << m.skippedVertices << " skipped; box";
    for (const double b : m.box) {
        out << " " << b;
    }
    // Only the first vertex's normal is shown, and nothing at all when the model has none. The
    // expected lines of the STL cases end after the box, which thereby checks that the reader
    // leaves their normals empty.
    if (m.normals.size() >= 3) {
        out << "; normal " << m.normals[0] << " " << m.normals[1] << " " << m.normals[2];
    }
    // The first vertex's colour as six hexadecimal digits, left out when the file gave none; this
    // is how the case with blue alone shows that no colour was made from it.
    if (m.colors.size() >= 3) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "%02x%02x%02x", m.colors[0], m.colors[1], m.colors[2]);
        out << "; colour " << colour;
    }
    return out.str();
}

// One file given to readMeshFile and what must come of it. The bytes are a std::string because
// binary files contain NULs. The name matters too: its extension, in either case, is part of what
// is tested, and the case of OBJ text named square.obj must be declined.
struct MeshFileCase {
    const char* what;
    const char* name;
    std::string bytes;
    MeshFileResult result;
    // For a Failed case this is only the end of the message, after the path and the fixed words
    // the test puts before it. For a NotMine case it is empty and not looked at.
    const char* expected; /* summaryOf the model read, or what the error says */
};

// Cases by outcome, PLY first, then STL. Some expected values are worked out by hand. The tilted
// triangle's edges (2,3,5) and (7,2,3) have the cross product (-1,29,-17), of length 33.63, hence
// the normal -0.0297 0.8623 -0.5055. A 16-bit colour of 32768 becomes 80 in hexadecimal, half of
// full, and so does a float of 0.5; floats of 2 and -1 are held to ff and 00. A face of four
// corners is split into two triangles.
const MeshFileCase kMeshFileCases[] = {
    {"text PLY: a quad as two triangles, normals from the faces", "square.ply",
     textPly(kSquare, 4, "4 0 1 2 3\n", 1), MeshFileResult::Read,
     "4 vertices, 2 triangles, 0 lines, 0 points, 0 skipped; box 0 1 0 1 0 0; normal 0 0 1"},
    {"text PLY: tabs, runs of spaces, CRLF, blank lines, comments", "spaced.PLY",
     "ply\r\nformat ascii 1.0\r\ncomment made by hand\r\nobj_info a square\r\n"
     "element vertex 4\r\n" +
         kPlyXyz + "element face 1\r\n" + kPlyCorners +
         "\t0  0 0\r\n\r\n1\t0 0\r\n  1 1 0  \r\n0 1 0\r\n4  0 1\t2 3\r\n",
     MeshFileResult::Read,
     "4 vertices, 2 triangles, 0 lines, 0 points, 0 skipped; box 0 1 0 1 0 0; normal 0 0 1"},
    {"binary PLY: its own normals (made unit) and byte colours", "lit.ply",
     "ply\nformat binary_little_endian 1.0\nelement vertex 3\n" + kPlyXyz +
         "property float nx\nproperty float ny\nproperty float nz\nproperty uchar red\n"
         "property uchar green\nproperty uchar blue\nelement face 1\n"
         "property list uchar uint vertex_indices\nend_header\n" +
         bytesOf<float>({0, 0, 0, 0, 0, -2}) + "\xff\x80" + std::string(1, '\0') +
         bytesOf<float>({1, 0, 0, 0, 0, -2}) + std::string(3, '\0') +
         bytesOf<float>({0, 1, 0, 0, 0, -2}) + std::string(3, '\0') + "\3" +
         bytesOf<std::uint32_t>({0, 1, 2}),
     MeshFileResult::Read,
     "3 vertices, 1 triangles, 0 lines, 0 points, 0 skipped; box 0 1 0 1 0 0; normal 0 0 -1; "
     "colour ff8000"},
    {"binary PLY, big-endian doubles and 16-bit colours", "big.ply",
     "ply\nformat binary_big_endian 1.0\nelement vertex 3\nproperty double x\n"
     "property double y\nproperty double z\nproperty ushort red\nproperty ushort green\n"
     "property ushort blue\nproperty int confidence\nelement face 1\n"
     "property list int int vertex_indices\nend_header\n" +
         bytesOf<double>({0, 0, -1}, true) + bytesOf<std::uint16_t>({65535, 0, 32768}, true) +
         bytesOf<std::int32_t>({7}, true) + bytesOf<double>({2, 0, -1}, true) +
         bytesOf<std::uint16_t>({0, 0, 0}, true) + bytesOf<std::int32_t>({7}, true) +
         bytesOf<double>({0, 3, -1}, true) + bytesOf<std::uint16_t>({0, 0, 0}, true) +
         bytesOf<std::int32_t>({7}, true) + bytesOf<std::int32_t>({3, 0, 1, 2}, true),
     MeshFileResult::Read,
     "3 vertices, 1 triangles, 0 lines, 0 points, 0 skipped; box 0 2 0 3 -1 -1; normal 0 0 1; "
     "colour ff0080"},
    {"text PLY: a tilted triangle's normal", "tilted.ply",
     textPly("0 0 0\n2 3 5\n7 2 3\n", 3, "3 0 1 2\n", 1), MeshFileResult::Read,
     "3 vertices, 1 triangles, 0 lines, 0 points, 0 skipped; box 0 7 0 3 0 5; "
     "normal -0.0297351 0.862316 -0.505496"},
    {"text PLY: colours in floats taken as 0 to 1, held there", "tinted.ply",
     "ply\nformat ascii 1.0\nelement vertex 3\n" + kPlyXyz +
         "property float red\nproperty float green\nproperty float blue\nelement face 1\n" +
         kPlyCorners + "0 0 0 0.5 2 -1\n1 0 0 0 0 0\n0 1 0 0 0 0\n3 0 1 2\n",
     MeshFileResult::Read,
     "3 vertices, 1 triangles, 0 lines, 0 points, 0 skipped; box 0 1 0 1 0 0; normal 0 0 1; "
     "colour 80ff00"},
    {"text PLY: blue alone is no colour", "blue.ply",
     "ply\nformat ascii 1.0\nelement vertex 3\n" + kPlyXyz +
         "property uchar blue\nelement face 1\n" + kPlyCorners +
         "0 0 0 9\n1 0 0 9\n0 1 0 9\n3 0 1 2\n",
     MeshFileResult::Read,
     "3 vertices, 1 triangles, 0 lines, 0 points, 0 skipped; box 0 1 0 1 0 0; normal 0 0 1"},
    {"text PLY: a last line without its line end", "unended.ply",
     textPly(kSquare, 4, "4 0 1 2 3", 1), MeshFileResult::Read,
     "4 vertices, 2 triangles, 0 lines, 0 points, 0 skipped; box 0 1 0 1 0 0; normal 0 0 1"},
    {"a vertex not finite goes with its faces", "holed.ply",
     textPly("0 0 0\nnan 0 0\n1 0 0\n0 1 0\n", 4, "3 0 1 2\n3 0 2 3\n", 2), MeshFileResult::Read,
     "3 vertices, 1 triangles, 0 lines, 0 points, 1 skipped; box 0 1 0 1 0 0; normal 0 0 1"},
    {"a coordinate past double range is not finite", "far.ply",
     textPly("0 0 0\n1e400 0 0\n1 0 0\n0 1 0\n", 4, "3 0 2 3\n", 1), MeshFileResult::Read,
     "3 vertices, 1 triangles, 0 lines, 0 points, 1 skipped; box 0 1 0 1 0 0; normal 0 0 1"},
    {"faces of one and two corners are a point and a line", "sparse.ply",
     textPly("0 0 0\n1 0 0\n0 2 0\n", 3, "1 0\n2 1 2\n", 2), MeshFileResult::Read,
     "3 vertices, 0 triangles, 1 lines, 1 points, 0 skipped; box 0 1 0 2 0 0; normal 0 0 0"},
    {"a face without area is dropped", "thin.ply", textPly(kSquare, 4, "3 0 1 2\n3 0 0 1\n", 2),
     MeshFileResult::Read,
     "4 vertices, 1 triangles, 0 lines, 0 points, 0 skipped; box 0 1 0 1 0 0; normal 0 0 1"},
    {"vertices alone are a point cloud", "cloud.ply",
     "ply\nformat ascii 1.0\nelement vertex 2\n" + kPlyXyz + "end_header\n1 2 3\n3 4 5\n",
     MeshFileResult::Read,
     "2 vertices, 0 triangles, 0 lines, 2 points, 0 skipped; box 1 3 2 4 3 5"},
    {"a property before any element: assimp's", "early.ply",
     "ply\nformat ascii 1.0\nproperty float x\nelement vertex 1\n" + kPlyXyz +
         "end_header\n0 0 0\n",
     MeshFileResult::NotMine, ""},
    {"a face past the vertices", "wild.ply", textPly(kSquare, 4, "3 0 1 7\n", 1),
     MeshFileResult::Failed, "face 0 refers to vertex 7 of 4 (index out of range)"},
    {"a negative corner count", "negative.ply", textPly(kSquare, 4, "-1 0 1 2\n", 1),
     MeshFileResult::Failed, "face 0 has a negative corner count"},
    {"more corners than a face may have", "huge.ply", textPly(kSquare, 4, "5000 0 1 2\n", 1),
     MeshFileResult::Failed, "face 0 has more corners than a face may have here"},
    {"cut short in the vertices: assimp's", "short.ply", textPly("0 0 0\n1 0 0\n", 4, "", 1),
     MeshFileResult::NotMine, ""},
    {"cut short in the faces: assimp's", "shortfaces.ply", textPly(kSquare, 4, "3 0 1\n", 1),
     MeshFileResult::NotMine, ""},
    {"texture coordinates: assimp's", "uv.ply",
     "ply\nformat ascii 1.0\nelement vertex 1\n" + kPlyXyz +
         "property float s\nend_header\n0 0 0 0\n",
     MeshFileResult::NotMine, ""},
    {"a texture named: assimp's", "named.ply",
     "ply\nformat ascii 1.0\ncomment TextureFile wood.png\nelement vertex 1\n" + kPlyXyz +
         "end_header\n0 0 0\n",
     MeshFileResult::NotMine, ""},
    {"faces with a property besides their corners: assimp's", "flagged.ply",
     "ply\nformat ascii 1.0\nelement vertex 3\n" + kPlyXyz + kPlyFaces +
         "1\nproperty list uchar int vertex_indices\nproperty uchar flags\nend_header\n0 0 0\n1 0 "
         "0\n"
         "0 1 0\n3 0 1 2 7\n",
     MeshFileResult::NotMine, ""},
    {"corners numbered in floats: assimp's", "floaty.ply",
     "ply\nformat ascii 1.0\nelement vertex 3\n" + kPlyXyz + kPlyFaces +
         "1\nproperty list uchar float vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
     MeshFileResult::NotMine, ""},
    {"an element besides vertices and faces: assimp's", "edges.ply",
     textPly(kSquare, 4, "3 0 1 2\n", 1).replace(0, 4, "ply\nformat ascii 1.0\nelement edge 0\n"),
     MeshFileResult::NotMine, ""},
    {"no z: assimp's", "flat.ply",
     "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\nend_header\n0 "
     "0\n",
     MeshFileResult::NotMine, ""},
    {"no format line: assimp's", "unformatted.ply",
     "ply\nelement vertex 1\n" + kPlyXyz + "end_header\n0 0 0\n", MeshFileResult::NotMine, ""},
    {"an unknown format: assimp's", "middle.ply",
     "ply\nformat binary_middle_endian 1.0\nelement vertex 1\n" + kPlyXyz + "end_header\n0 0 0\n",
     MeshFileResult::NotMine, ""},
    {"a count that is not a number: assimp's", "count.ply",
     "ply\nformat ascii 1.0\nelement vertex 1x\n" + kPlyXyz + "end_header\n0 0 0\n",
     MeshFileResult::NotMine, ""},
    {"not a PLY at all: assimp's to refuse", "text.ply", "hello\n", MeshFileResult::NotMine, ""},
    {"a header without its first line: assimp's", "headless.ply",
     "plyish\nformat ascii 1.0\nelement vertex 1\n" + kPlyXyz + "end_header\n0 0 0\n",
     MeshFileResult::NotMine, ""},

    {"binary STL, its header begun by solid: corners joined", "joined.stl",
     binaryStl("solid exported", {{0, 0, 0, 1, 0, 0, 1, 1, 0}, {0, 0, 0, 1, 1, 0, 0, 1, 0}}),
     MeshFileResult::Read,
     "4 vertices, 2 triangles, 0 lines, 0 points, 0 skipped; box 0 1 0 1 0 0"},
    {"binary STL: -0 is 0, a corner not finite drops its triangle", "signed.STL",
     binaryStl("", {{0, 0, 0, 1, 0, 0, 0, 1, 0},
                    {-0.0f, 0, 0, 0, 1, 0, 1, 0, -0.0f},
                    {0, 0, 0, INFINITY, 0, 0, 0, 0, 1}}),
     MeshFileResult::Read,
     "3 vertices, 2 triangles, 0 lines, 0 points, 1 skipped; box 0 1 0 1 0 0"},
    {"binary STL: a triangle upright in each axis's plane", "walls.stl",
     binaryStl("", {{0, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 1, 0, 0, 0, 0, 1}}),
     MeshFileResult::Read,
     "4 vertices, 2 triangles, 0 lines, 0 points, 0 skipped; box 0 1 0 1 0 1"},
    {"binary STL with colours: assimp's", "coloured.stl",
     binaryStl("COLOR=\xff\0\0\xff", {{0, 0, 0, 1, 0, 0, 0, 1, 0}}), MeshFileResult::NotMine, ""},
    {"binary STL cut short: assimp's", "cut.stl",
     binaryStl("binary", {{0, 0, 0, 1, 0, 0, 0, 1, 0}}).substr(0, 100), MeshFileResult::NotMine,
     ""},
    {"text STL: a loop of four corners is two triangles", "quad.stl",
     "solid t\nfacet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n"
     "  vertex 1 1 0\n  vertex 0 1 0\n endloop\nendfacet\nendsolid t\n",
     MeshFileResult::Read,
     "4 vertices, 2 triangles, 0 lines, 0 points, 0 skipped; box 0 1 0 1 0 0"},
    {"text STL: tabs, CRLF, a coordinate past float range", "wide.stl",
     "solid t\r\n\tfacet normal 0 0 1\r\n\t\touter loop\r\n\t\t\tvertex\t0 0  0\r\n"
     "\t\t\tvertex 1\t0 0\r\n\t\t\tvertex 0 1 0\r\n\t\tendloop\r\n\tendfacet\r\n"
     "facet normal 0 0 1\nouter loop\nvertex 1e39 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
     "endfacet\nendsolid t\r\n",
     MeshFileResult::Read,
     "3 vertices, 1 triangles, 0 lines, 0 points, 1 skipped; box 0 1 0 1 0 0"},
    {"text STL ending inside a loop: assimp's", "open.stl",
     "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n",
     MeshFileResult::NotMine, ""},
    {"text STL with a line it does not know: assimp's", "odd.stl",
     "solid t\ncolor 1 0 0\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
     "vertex 0 1 0\nendloop\nendfacet\nendsolid t\n",
     MeshFileResult::NotMine, ""},
    {"text STL with a word for a number: assimp's", "word.stl",
     "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 zero 0\nvertex 1 0 0\nvertex 0 1 0\n"
     "endloop\nendfacet\nendsolid t\n",
     MeshFileResult::NotMine, ""},
    {"neither form of STL: assimp's to refuse", "junk.stl", "junk", MeshFileResult::NotMine, ""},
    {"another format: assimp's", "square.obj", "v 0 0 0\n", MeshFileResult::NotMine, ""},
};

TEST(MeshFiles, PlyAndStlAreReadHereWhatTheyHoldOrLeftToAssimpWhole) {
    TempDir dir;
    for (const MeshFileCase& c : kMeshFileCases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file(c.name, c.bytes);
        Model model;
        std::string error;
        const MeshFileResult result = readMeshFile(path, &model, &error);
        // Compared as integers so that a failure prints the number of the result; a scoped
        // enumeration has no output of its own. The check is fatal because the branches below
        // depend on the result.
        ASSERT_EQ(int(result), int(c.result));
        if (result == MeshFileResult::Read) {
            EXPECT_EQ(summaryOf(model), c.expected);
            // Triangles are drawn as one part. A model of points and lines alone has no triangle
            // indices and so no part, though it still has its one material.
            ASSERT_EQ(model.parts.size(), model.indices.empty() ? 0u : 1u);
            EXPECT_EQ(model.materials.size(), 1u);
        } else if (result == MeshFileResult::Failed) {
            EXPECT_EQ(error, path + ": not shown, the file is corrupt: " + c.expected);
        } else {
            // A reader may find only deep in the file that it is not one for it, as with a file
            // cut short in its faces. The model must then show the counts, skipped vertices and
            // box of a new one, so nothing read so far may remain there.
            EXPECT_EQ(summaryOf(model), summaryOf(Model{})) << "a model left half read";
        }
    }
}

TEST(MeshFiles, AnStlGridsSharedCornersBecomeOneVertexEach) {
    /* 200 x 200 corners, row by row as exporters write them: each corner
     * is met again up to a row later, after some 800 others. */
    constexpr int kSide = 200;
    // 199 x 199 squares of two triangles each are 79,202 triangles with 237,606 corners written
    // out, which must come down to the 40,000 distinct ones. Both triangles of a square use the
    // same diagonal, so an inner corner is met six times.
    std::vector<std::array<float, 9>> triangles;
    for (int y = 0; y + 1 < kSide; ++y) {
        for (int x = 0; x + 1 < kSide; ++x) {
            const float x0 = float(x), x1 = float(x + 1), y0 = float(y), y1 = float(y + 1);
            triangles.push_back({x0, y0, 0, x1, y0, 0, x1, y1, 0});
            triangles.push_back({x0, y0, 0, x1, y1, 0, x0, y1, 0});
        }
    }
    TempDir dir;
    Model model;
    std::string error;
    ASSERT_EQ(int(readMeshFile(dir.file("grid.stl", binaryStl("grid", triangles)), &model, &error)),
              int(MeshFileResult::Read))
        << error;
    EXPECT_EQ(model.triangleCount(), triangles.size());
    EXPECT_EQ(model.vertexCount(), std::size_t(kSide * kSide));
}

/* Large enough to be read in runs on threads of their own: the runs' seams
 * must lose, repeat and misplace nothing. */
TEST(MeshFiles, ABinaryStlReadInRunsKeepsEachTriangleInOrder) {
    constexpr std::size_t kTriangles = (std::size_t(1) << 20) + 5;
    // Each of the two spoiled triangles sits where a mistake at the joins would show: this one by
    // the middle of the file, the flat one second to last. What follows a dropped triangle has to
    // move up by one, across the seams too.
    constexpr std::size_t kInfinite = (std::size_t(1) << 19) + 1; /* just past the first seam */
    constexpr std::size_t kFlat = kTriangles - 2;
    std::vector<std::array<float, 9>> triangles(kTriangles);
    for (std::size_t t = 0; t < kTriangles; ++t) {
        // The triangles lie in rows of 1000, so that each has a place of its own: number 524,289
        // starts at (289, 524). Swapped, lost or repeated triangles therefore cannot compare
        // equal. The coordinates are whole numbers far below float's limit for exact integers.
        const float x = float(t % 1000), y = float(t / 1000);
        // For the flat triangle the third corner falls on the first, which leaves it no area; all
        // its coordinates are finite, so it counts as dropped and not as a skipped vertex.
        triangles[t] = {x, y, 0, x + 1, y, 0, x, t == kFlat ? y : y + 1, 0};
    }
    // Element 2 is the z of the first corner, so exactly one corner of this triangle is not
    // finite, and the count of skipped vertices is expected to be 1.
    triangles[kInfinite][2] = std::numeric_limits<float>::infinity();
    triangles[3][5] = 5.0f; /* the box's top, in the first run */
    TempDir dir;
    Model model;
    std::string error;
    ASSERT_EQ(
        int(readMeshFile(dir.file("strip.stl", binaryStl("strip", triangles)), &model, &error)),
        int(MeshFileResult::Read))
        << error;
    ASSERT_EQ(model.triangleCount(), kTriangles - 2);
    EXPECT_EQ(model.skippedVertices, 1u);
    // Position in the model's triangle list, which falls behind the position in the file by one
    // for each dropped triangle passed.
    std::size_t kept = 0;
    for (std::size_t t = 0; t < kTriangles; ++t) {
        if (t == kInfinite || t == kFlat) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            // Goes through the index because equal corners are joined into one vertex, so corners
            // do not lie in the position array in file order.
            const float* p = &model.positions[3 * std::size_t(model.indices[3 * kept + k])];
            // Fatal, so that one misplaced run ends the test at its first triangle and does not
            // print about a million failures.
            ASSERT_TRUE(std::equal(p, p + 3, &triangles[t][3 * k]))
                << "triangle " << t << " corner " << k;
        }
        ++kept;
    }
    // The largest column is 999, and a triangle reaches one further, to 1000. The last row is
    // 1048581 / 1000 = 1048 in whole numbers, and its triangles reach 1049. The 5 comes from the
    // raised corner in the first run, so the runs' boxes have to be merged.
    const double box[6] = {0, 1000, 0, double(kTriangles / 1000) + 1, 0, 5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(model.box[i], box[i]) << "box bound " << i;
    }
}

// One model of the test package and how to aim at it.
struct PickCase {
    const char* model;
    bool axisAligned; /* rays along the axes: boxes of no thickness, zero direction parts */
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const PickCase& pick, std::ostream* out) {
    *out << pick.model;
}

class BvhPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(BvhPick, FindsTheNearestHitThatTestingEveryTriangleFinds) {
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(testModel(GetParam().model), &model, &error)) << error;
    Bvh bvh;
    bvh.build(model.positions.data(), model.indices.data(), model.triangleCount());
    // The seed is fixed, so a failure's ray number names the same ray when the test is run again.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        double origin[3], target[3], dir[3];
        for (int r = 0; r < 3; ++r) {
            const double lo = model.box[2 * r], size = model.box[2 * r + 1] - lo;
            // The origin lies in a box three times the size of the model's, from one size below
            // its low side to one size above its high side. Some rays thus start inside the model,
            // where hits behind the origin must not count.
            origin[r] = lo + size * (unit(random) * 3.0 - 1.0);
            // The target lies within the model's box, so a ray at least passes through the box
            // even when it misses each triangle.
            target[r] = lo + size * unit(random);
        }
        if (GetParam().axisAligned) {
            const int axis = i % 3;
            for (int r = 0; r < 3; ++r) {
                // Sharing the target's other two coordinates makes those direction parts exactly
                // zero, as their differences are, and the third positive. The start one unit
                // before the low side puts the whole model ahead of the ray.
                origin[r] = r == axis ? model.box[2 * r] - 1.0 : target[r];
            }
        }
        double length = 0.0;
        for (int r = 0; r < 3; ++r) {
            dir[r] = target[r] - origin[r];
            length += dir[r] * dir[r];
        }
        for (double& d : dir) {
            // With a direction of unit length the distance along the ray is in the model's own
            // units, which the tolerances below take for granted.
            d /= std::sqrt(length);
        }
        double expected = 0.0;
        // The reference answer, found without the hierarchy, so that an error in building or
        // walking the tree cannot hide in both results.
        const bool expectHit = bruteForceHit(model, origin, dir, &expected);
        RayHit hit;
        // Hits and misses are both compared: a tree that prunes too much loses hits, and one that
        // takes a box for a surface invents them.
        ASSERT_EQ(bvh.nearestHit(origin, dir, &hit), expectHit) << "ray " << i;
        if (expectHit) {
            ++hits;
            // The tolerance is relative for far hits and absolute near the origin: at a distance
            // of 99 it is 1e-7, at 0 it is 1e-9.
            EXPECT_NEAR(hit.distance, expected, 1e-9 * (1.0 + expected)) << "ray " << i;
            for (int r = 0; r < 3; ++r) {
                EXPECT_NEAR(hit.point[r], origin[r] + expected * dir[r], 1e-6) << "ray " << i;
            }
            /* A limit on the distance (the far plane) cuts the ray short. */
            EXPECT_FALSE(bvh.nearestHit(origin, dir, &hit, expected * (1 - 1e-6))) << "ray " << i;
            // The limit just beyond the hit must still find it; with the check before, this pins
            // the limit to within a millionth of the distance on either side.
            EXPECT_TRUE(bvh.nearestHit(origin, dir, &hit, expected * (1 + 1e-6))) << "ray " << i;
        }
    }
    // The loop compares hits only where there are some, so without this a model that nearly all
    // 400 rays miss would pass having shown very little.
    EXPECT_GT(hits, 100) << "too few rays hit the model to show anything";
}

INSTANTIATE_TEST_SUITE_P(Models, BvhPick,
                         ::testing::Values(PickCase{"OFF/Wuson.off", false},
                                           PickCase{"PLY/cube.ply", true},
                                           PickCase{"OBJ/spider.obj", true}),
                         [](const ::testing::TestParamInfo<PickCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so the folder is cut off and the rest replaced: OFF/Wuson.off
                             // becomes Wuson_off.
                             std::string name = param.param.model;
                             name = name.substr(name.find_last_of('/') + 1);
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

/* ---- The coarse mesh drawn while the view moves ------------------------- */

/* A torus about z (radii 2 and 0.5) squashed to 0.6 of its size along y,
 * so that its box's sides all differ, `around` quads along the ring by
 * `across` around the tube, each two triangles wound outward. */
constexpr double kSquash = 0.6;
struct Torus {
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
    // The outermost reach is the ring's radius plus the tube's, 2 + 0.5 = 2.5, squashed along y to
    // 1.5; along z only the tube's 0.5 counts.
    double box[6] = {-2.5, 2.5, -2.5 * kSquash, 2.5 * kSquash, -0.5, 0.5};
    Torus(int around, int across) {
        const double kTau = 6.283185307179586;
        for (int i = 0; i < around; ++i) {
            for (int j = 0; j < across; ++j) {
                // u runs round the ring and v round the tube. Neither reaches the full turn, so
                // the first row of vertices is not repeated at the end.
                const double u = kTau * i / around, v = kTau * j / across;
                const double ring = 2.0 + 0.5 * std::cos(v);
                positions.insert(positions.end(),
                                 {float(ring * std::cos(u)), float(kSquash * ring * std::sin(u)),
                                  float(0.5 * std::sin(v))});
            }
        }
        const auto at = [&](int i, int j) {
            // Vertices are stored ring step by ring step, each with its whole tube circle. The
            // remainders close the surface: for 1000 by 400, at(1000, 0) is vertex 0 again, so the
            // last quads share the first ones' vertices and leave no seam.
            return std::uint32_t((i % around) * across + j % across);
        };
        for (int i = 0; i < around; ++i) {
            for (int j = 0; j < across; ++j) {
                // Stepping along the ring and then round the tube winds the triangles outward. At
                // u = v = 0 the steps go along +y and +z, whose cross product is +x, away from the
                // tube.
                indices.insert(indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j),
                                               at(i + 1, j + 1), at(i, j + 1)});
            }
        }
    }
    std::size_t triangles() const {
        return indices.size() / 3;
    }
};

/* The area of each triangle of `indices` and whether it faces away from
 * the torus's ring (taken unsquashed). */
void areaAndOutward(const std::vector<float>& p, const std::vector<std::uint32_t>& indices,
                    double* area, std::size_t* outward) {
    *area = 0.0;
    *outward = 0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const float* a = &p[3 * std::size_t(indices[t])];
        const float* b = &p[3 * std::size_t(indices[t + 1])];
        const float* c = &p[3 * std::size_t(indices[t + 2])];
        double e1[3], e2[3], centre[3];
        for (int r = 0; r < 3; ++r) {
            e1[r] = double(b[r]) - a[r];
            e2[r] = double(c[r]) - a[r];
            centre[r] = (double(a[r]) + b[r] + c[r]) / 3.0;
        }
        // The cross product of two edges: its length is twice the triangle's area and its
        // direction is the side the winding faces, so one calculation serves both results.
        const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
        *area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2.0;
        // The centre's distance from the z axis with the squash undone. The ring is a circle of
        // radius 2 only in that form, so dividing 2 by this distance finds the ring point in the
        // same direction.
        const double reach = std::hypot(centre[0], centre[1] / kSquash);
        // From the ring's point beside the triangle to the triangle's centre. A centre at (2.5, 0,
        // 0) has a reach of 2.5, its ring point is (2, 0, 0) and the vector is (0.5, 0, 0). The
        // ring point's y is squashed again simply because the centre's y already is.
        const double away[3] = {centre[0] - 2.0 * centre[0] / reach,
                                centre[1] - 2.0 * centre[1] / reach, centre[2]};
        *outward += n[0] * away[0] + n[1] * away[1] + n[2] * away[2] > 0.0;
    }
}

TEST(CoarseMesh, IsTheLargeModelsShapeInAFractionOfItsTrianglesWoundAsItIs) {
    // 1000 x 400 quads are 800,000 triangles on 400,000 vertices, enough for a coarse mesh to be
    // made, as the small torus further down is not.
    const Torus torus(1000, 400);
    const std::vector<std::uint32_t> coarse =
        coarseTriangles(torus.positions.data(), torus.box, torus.indices.data(), torus.triangles());
    const std::size_t count = coarse.size() / 3;
    ASSERT_GT(count, 0u);
    EXPECT_EQ(coarse.size() % 3, 0u);
    // At most a quarter of the triangles may be left, here 200,000.
    EXPECT_LE(count * 4, torus.triangles());
    std::vector<std::array<std::uint32_t, 3>> seen;
    for (std::size_t t = 0; t < coarse.size(); t += 3) {
        std::array<std::uint32_t, 3> corners = {coarse[t], coarse[t + 1], coarse[t + 2]};
        // The coarse mesh has indices only and refers to the fine mesh's own vertices, so each
        // index must lie within that array.
        ASSERT_LT(*std::max_element(corners.begin(), corners.end()), torus.positions.size() / 3);
        ASSERT_TRUE(corners[0] != corners[1] && corners[1] != corners[2] &&
                    corners[0] != corners[2]);
        // Turning the smallest index to the front makes the three ways of writing a triangle equal
        // and keeps its winding: (7,2,5) becomes (2,5,7), while the opposite (2,7,5) stays
        // different. Sorting the three would lose that difference.
        std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()),
                    corners.end());
        seen.push_back(corners);
    }
    std::sort(seen.begin(), seen.end());
    // Sorted triangles have equals side by side, so unique returns the end only if there are none.
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "a triangle kept twice";
    /* A mesh that lists every triangle twice, as some scans do, gives the
     * same coarse mesh. */
    std::vector<std::uint32_t> twice = torus.indices;
    // The second copy follows the whole first one, so a repeat is 800,000 triangles from its
    // original and cannot be found by looking at neighbours alone. The comparison includes the
    // order of the indices.
    twice.insert(twice.end(), torus.indices.begin(), torus.indices.end());
    EXPECT_EQ(
        coarseTriangles(torus.positions.data(), torus.box, twice.data(), 2 * torus.triangles()),
        coarse);
    double fineArea = 0.0, coarseArea = 0.0;
    std::size_t fineOutward = 0, coarseOutward = 0;
    areaAndOutward(torus.positions, torus.indices, &fineArea, &fineOutward);
    areaAndOutward(torus.positions, coarse, &coarseArea, &coarseOutward);
    // Proves the fixture and the measure on the fine mesh before the coarse one is judged by them;
    // if one were wrong, the next check would blame the wrong code.
    ASSERT_EQ(fineOutward, torus.triangles()) << "the fixture is wound inward";
    // A tenth may face otherwise, since a triangle joined over a curved tube need not follow the
    // surface exactly. Reversed winding would leave almost none outward and fail by far.
    EXPECT_GE(coarseOutward, count * 9 / 10) << "the coarse triangles' winding turned";
    EXPECT_NEAR(coarseArea / fineArea, 1.0, 0.05) << coarseArea / fineArea;

    /* A flat grid of 500 x 500 corners standing in the x-z plane, half as
     * wide as it is tall: one cell deep, a quarter of the triangles or
     * fewer, at most three a cell of a grid of 160 cells along its height,
     * its area kept. */
    std::vector<float> grid;
    std::vector<std::uint32_t> quads;
    constexpr std::uint32_t kSide = 500;
    for (std::uint32_t y = 0; y < kSide; ++y) {
        for (std::uint32_t x = 0; x < kSide; ++x) {
            // Columns are 0.5 apart and rows 1 apart, so the sheet is 249.5 wide and 499 tall, and
            // has no thickness along y.
            grid.insert(grid.end(), {0.5f * float(x), 0.0f, float(y)});
            if (x + 1 < kSide && y + 1 < kSide) {
                // The quad's first corner; adding 1 goes to the next column and adding 500 to the
                // next row. The condition above leaves out the last column and row, which start no
                // quad.
                const std::uint32_t a = y * kSide + x;
                quads.insert(quads.end(), {a, a + 1, a + kSide + 1, a, a + kSide + 1, a + kSide});
            }
        }
    }
    // The box has no size along y, which a clustering grid must take as a single layer of cells
    // and not divide by.
    const double gridBox[6] = {0, 0.5 * (kSide - 1), 0, 0, 0, kSide - 1};
    const std::vector<std::uint32_t> flat =
        coarseTriangles(grid.data(), gridBox, quads.data(), quads.size() / 3);
    ASSERT_FALSE(flat.empty());
    EXPECT_LE(flat.size() * 4, quads.size());
    // 160 cells along the height and, at half the width, 80 across; one more each way allows for
    // corners on the far sides. That makes 81 * 161 = 13,041 cells and at most 39,123 triangles
    // out of 498,002.
    EXPECT_LE(flat.size() / 3, std::size_t(3 * 81 * 161)) << "a grid finer than its box asks";
    double flatArea = 0.0;
    std::size_t facingUp = 0;
    areaAndOutward(grid, flat, &flatArea, &facingUp);
    // The true area is 249.5 * 499. Overlapping triangles would raise the sum and holes would
    // lower it, so one ratio watches for both.
    EXPECT_NEAR(flatArea / (0.5 * (kSide - 1.0) * (kSide - 1.0)), 1.0, 0.05);

    /* Drawn whole: a smaller mesh, a box without size, and one whose
     * triangles span many cells each, which clustering cannot thin. */
    const Torus small(400, 400);
    // 400 x 400 quads are 320,000 triangles, and one fewer is passed. An empty result means that
    // no coarse mesh was made.
    EXPECT_TRUE(coarseTriangles(small.positions.data(), small.box, small.indices.data(),
                                small.triangles() - 1)
                    .empty());
    // A box of no size at all and one with an infinite side give no usable cell size. Both are
    // tried with the large torus, so that the answer is due to the box and not to the number of
    // triangles.
    const double empty[6] = {0, 0, 0, 0, 0, 0}, unbounded[6] = {0, INFINITY, 0, 1, 0, 1};
    for (const double* box : {empty, unbounded}) {
        EXPECT_TRUE(
            coarseTriangles(torus.positions.data(), box, torus.indices.data(), torus.triangles())
                .empty());
    }
    // As many indices as the torus has, but pointing at random vertices, so the triangles reach
    // right across the model. Size and box are the ones that gave a coarse mesh above, which
    // leaves the triangles' spread as the cause of the empty result.
    std::vector<std::uint32_t> across(torus.indices.size());
    std::mt19937 random(3);
    std::uniform_int_distribution<std::uint32_t> vertex(
        0, std::uint32_t(torus.positions.size() / 3 - 1));
    for (std::uint32_t& v : across) {
        v = vertex(random);
    }
    EXPECT_TRUE(coarseTriangles(torus.positions.data(), torus.box, across.data(), torus.triangles())
                    .empty());
}

/* A view line the camera library takes: the reset view of a unit box. */
std::string resetViewLine(char projection) {
    // The camera library tells canvases apart by address, so the address of a local will do. The
    // camera is created, used and destroyed within the call, before that address can belong to
    // something else.
    int canvas = 0;
    camCreate(&canvas);
    camSetBox(&canvas, 0, 1, 0, 1, 0, 1);
    camSetProjection(&canvas, projection);
    // The box and projection are set first because the reset view is made from them.
    camReset(&canvas);
    CamView view;
    camGetView(&canvas, &view);
    camDestroy(&canvas);
    char line[CAM_VIEW_TEXT_SIZE];
    camFormatView(&view, line, sizeof line);
    return line;
}

TEST(BookmarkFile, ReadsEachLineAsItsBookmarkAndNamesTheLinesItSkips) {
    TempDir dir;
    // Real lines in the library's own text form, so the test does not copy that format. The two
    // projections tell bookmark 5 from the others.
    const std::string p = resetViewLine('p'), o = resetViewLine('o');
    const std::string path = dir.file("m.views", p + "\n\nnot a view\n" + std::string(2000, 'x') +
                                                     "\n" + o + "\n\n\n\n\n" + p + "\n");
    std::vector<std::string> messages;
    const Bookmarks bookmarks = readBookmarks(path, &messages);
    const bool present[kBookmarkCount] = {true,  false, false, false, true,
                                          false, false, false, false};
    for (int i = 0; i < kBookmarkCount; ++i) {
        EXPECT_EQ(bookmarks.present[i], present[i]) << "bookmark " << i + 1;
    }
    EXPECT_EQ(bookmarks.views[4].projection, 'o');
    ASSERT_EQ(messages.size(), 3u);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // message begins with the file and line. The words after that are left free.
    EXPECT_EQ(messages[0].rfind(path + ":3: ", 0), 0u) << messages[0];
    EXPECT_EQ(messages[1].rfind(path + ":4: ", 0), 0u) << messages[1];
    EXPECT_EQ(messages[2].rfind(path + ":10: ", 0), 0u) << messages[2];
}

TEST(BookmarkFile, StoresWhatItReadsBackBitForBitAndLeavesNoTemporaryFile) {
    TempDir dir;
    CamView view;
    ASSERT_EQ(camParseView(resetViewLine('o').c_str(), &view), 1);
    const std::string path = dir.path() + "/m.views";
    Bookmarks stored;
    std::string error;
    // The file does not exist yet, so storing has to start from an empty set and create it. Index
    // 2 is the third bookmark and thus the third line.
    ASSERT_TRUE(storeBookmark(path, 2, view, &stored, &error)) << error;
    std::vector<std::string> messages;
    const Bookmarks back = readBookmarks(path, &messages);
    EXPECT_TRUE(messages.empty());
    // Both the set handed back by the store and the one read from the file must have this bookmark
    // and no other.
    for (int i = 0; i < kBookmarkCount; ++i) {
        EXPECT_EQ(back.present[i], i == 2) << "bookmark " << i + 1;
        EXPECT_EQ(stored.present[i], i == 2) << "bookmark " << i + 1;
    }
    // The view went through text and back; equality here means that the text carries enough digits
    // to restore it exactly.
    EXPECT_TRUE(sameView(back.views[2], view));
    std::ifstream listing(path);
    std::string first;
    std::getline(listing, first);
    EXPECT_EQ(first, "") << "bookmark 1 is empty, so is line 1";
    // ls -A lists hidden names too, so a temporary file whose name begins with a dot would be
    // counted. Only the bookmark file itself may be there.
    EXPECT_EQ(std::system(("test $(ls -A '" + dir.path() + "' | wc -l) -eq 1").c_str()), 0)
        << "a temporary file was left beside the bookmarks";
}

TEST(BookmarkFile, AFailedStoreSaysWhyNamingTheFile) {
    TempDir dir;
    CamView view;
    ASSERT_EQ(camParseView(resetViewLine('p').c_str(), &view), 1);
    Bookmarks bookmarks;
    std::string error;
    // The folder does not exist, so nothing can be written in it; the store must report this and
    // not create the folder or claim success.
    EXPECT_FALSE(storeBookmark(dir.path() + "/missing/m.views", 0, view, &bookmarks, &error));
    EXPECT_NE(error.find(dir.path() + "/missing/m.views: "), std::string::npos) << error;
}

/* ---- Texture lookup ----------------------------------------------------- */

struct LookupCase {
    const char* what;
    const char* model;    /* the model's file name */
    const char* named;    /* as the model names its texture */
    const char* expected; /* what is found, under the model's folder; "-" for none */
};

// clang-format off
const LookupCase kLookupCases[] = {
    {"as written",                         "m.obj", "maps/wood.png",        "maps/wood.png"},
    {"the exact spelling before another",  "m.obj", "Twin.png",             "Twin.png"},
    {"another case, part by part",         "m.obj", "MAPS/WOOD.PNG",        "maps/wood.png"},
    {"the path in another case, not a twin", "m.obj", "MAPS/TWIN.PNG",      "maps/twin.png"},
    {"the same, two folders down",         "m.obj", "MAPS/MORE/TWIN.PNG",   "maps/more/twin.png"},
    {"a file taken for a folder",          "m.obj", "maps/wood.png/x.png",  "-"},
    {"a dot in a path in another case",    "m.obj", "./MAPS/MORE/TWIN.PNG", "maps/more/twin.png"},
    {"a folder of two letters is no drive", "m.obj", "ab/twin.png",          "ab/twin.png"},
    {"backslashes",                        "m.obj", "maps\\wood.png",       "maps/wood.png"},
    {"by name, a folder down",             "m.obj", "C:\\art\\deep.png",    "maps/more/deep.png"},
    {"by name, the nearest folder first",  "m.obj", "/elsewhere/twin.png",  "twin.png"},
    {"never a file of the folder above",   "m.obj", "/tmp/above.png",       "-"},
    {"nor a folder named as the texture",  "m.obj", "folder.png",           "-"},
    {"a made-up name: the model's",        "model.obj", "$texture_dummy.bmp", "model.bmp"},
    {"an MD2 skin: the model's name",      "model.md2", "skin.pcx",         "model.bmp"},
    {"an MD2 skin, never another model",   "model.md2", "",                 "model.bmp"},
    {"an MD2 skin: the one it begins",     "mod.md2", "skin.pcx",           "model.bmp"},
    {"an MD2 skin: none of two it begins", "mo.md2", "skin.pcx",            "-"},
    {"by name, three folders down",        "m.obj", "C:\\x\\deep3.png",     "a/b/c/deep3.png"},
    {"but not four",                       "m.obj", "deep4.png",            "-"},
    {"never through a link to a folder",   "m.obj", "outside.png",          "-"},
};
// clang-format on

TEST(TextureLookup, FindsTheFileAUserExpectsAndNothingOutsideTheModelsTree) {
    TempDir dir;
    const std::string root = dir.path() + "/";
    // The model gets a folder of its own inside the temporary one, so that there is a place above
    // it and beside it which still belongs to the test.
    mkdir((root + "model").c_str(), 0700);
    const std::string folder = root + "model/";
    // Parents come before their children because mkdir makes one level at a time. One folder is
    // named like an image, to show that a matching name is not enough.
    for (const char* sub :
         {"maps", "maps/more", "folder.png", "a", "a/b", "a/b/c", "a/b/c/d", "ab"}) {
        mkdir((folder + sub).c_str(), 0700);
    }
    // The names are chosen to compete. Twin.png and twin.png differ by case, and more of the same
    // name lie in folders below. model.bmp and mole.png both begin with "mo", so a skin for mo.md2
    // is ambiguous, while "mod" fits only model.bmp; model.3ds shares that beginning but is not
    // the expected answer.
    for (const char* name : {"maps/wood.png", "maps/more/deep.png", "maps/twin.png",
                             "maps/more/twin.png", "Twin.png", "twin.png", "model.3ds", "model.bmp",
                             "mole.png", "a/b/c/deep3.png", "a/b/c/d/deep4.png", "ab/twin.png"}) {
        std::ofstream(folder + name) << "x";
    }
    std::ofstream(root + "above.png") << "x";
    mkdir((root + "outside").c_str(), 0700);
    std::ofstream(root + "outside/outside.png") << "x";
    // A link's relative target is taken from the folder that holds the link, so this leads to the
    // folder beside the model's. The file there can be reached from the model's tree only through
    // this link.
    ASSERT_EQ(symlink("../outside", (folder + "ln").c_str()), 0);
    for (const LookupCase& c : kLookupCases) {
        SCOPED_TRACE(c.what);
        const std::string found = findTextureFile(folder + c.model, c.named);
        if (std::string(c.expected) == "-") {
            struct stat info;
            // When nothing is found the function may still return some path, so the test asks only
            // that it does not lead to a regular file. The check of the file type is what makes
            // the folder named folder.png count as not found.
            EXPECT_FALSE(stat(found.c_str(), &info) == 0 && S_ISREG(info.st_mode)) << found;
        } else {
            EXPECT_EQ(found, folder + c.expected);
        }
    }
}

/* ---- The configuration file --------------------------------------------- */

/* The settings that differ from the defaults, "name=value" each, in the
 * order the file's example lists them. */
std::string changedSettings(const Settings& s) {
    // Compares with a newly made Settings and not with written-out values, so a changed default
    // moves with the code. It also means a line that sets a default gives an empty string, as
    // full-screen = no does.
    const Settings defaults;
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02x%02x%02x", s.background[0], s.background[1],
                  s.background[2]);
    std::string changed;
    // Adds one entry when its setting differs, with a space before each but the first.
    const auto note = [&changed](bool differs, const std::string& what) {
        if (differs) {
            changed += (changed.empty() ? "" : " ") + what;
        }
    };
    // A stream writes 5 as 5 and 1.5 as 1.5, which keeps the table readable; std::to_string would
    // write six decimals.
    std::ostringstream size;
    size << s.pointSize;
    note(s.pointSize != defaults.pointSize, "point-size=" + size.str());
    note(!std::equal(s.background, s.background + 3, defaults.background),
         std::string("background=") + colour);
    note(s.fullScreen != defaults.fullScreen, s.fullScreen ? "full-screen=yes" : "full-screen=no");
    note(s.reload != defaults.reload, s.reload ? "reload=yes" : "reload=no");
    // Width and height are one setting in the file, so a change in either prints both.
    note(s.width != defaults.width || s.height != defaults.height,
         "size=" + std::to_string(s.width) + "x" + std::to_string(s.height));
    return changed;
}

// One line of a configuration file, what it changes and what is said about it. Refused lines must
// have an empty change, which shows that a bad value is not taken in part, as in 640x480x2.
struct ConfigLine {
    const char* line;
    const char* changed; /* as changedSettings gives it after the line */
    // Only the beginning of the warning is needed, so the list of known settings can grow without
    // a change to the table.
    const char* warning; /* what the line's warning says; nullptr: taken */
};

// clang-format off
const ConfigLine kConfigLines[] = {
    {"point-size = 5",                  "point-size=5",      nullptr},
    {"  point-size=1.5   ",             "point-size=1.5",    nullptr},
    {"  point-size = 2  ",              "point-size=2",      nullptr},
    {"point-size = 0.5",                "",                  "not a size of 1 to 64 pixels"},
    {"point-size = 65",                 "",                  "not a size of 1 to 64 pixels"},
    {"point-size = 5px",                "",                  "not a size of 1 to 64 pixels"},
    {"point-size = nan",                "",                  "not a size of 1 to 64 pixels"},
    {"point-size = 5#x",                "",                  "not a size of 1 to 64 pixels"},
    {"background = #102030",            "background=102030", nullptr},
    {"background = A0b0C0 # a comment", "background=a0b0c0", nullptr},
    {"background=#102030#",             "",                  "not a colour #rrggbb"},
    {"background = #10203",             "",                  "not a colour #rrggbb"},
    {"background = red",                "",                  "not a colour #rrggbb"},
    {"background = #10203g",            "",                  "not a colour #rrggbb"},
    {"full-screen = yes",               "full-screen=yes",   nullptr},
    {"full-screen = 1",                 "full-screen=yes",   nullptr},
    {"full-screen = on",                "full-screen=yes",   nullptr},
    {"full-screen = no",                "",                  nullptr},
    {"reload = off",                    "reload=no",         nullptr},
    {"reload = maybe",                  "",                  "not yes or no"},
    {"size = 640x480",                  "size=640x480",      nullptr},
    {"size = 16384X1",                  "size=16384x1",      nullptr},
    {"size = 1x16384",                  "size=1x16384",      nullptr},
    {"size = 16385x10",                 "",                  "not WxH with sides 1 to 16384"},
    {"size = 10x16385",                 "",                  "not WxH with sides 1 to 16384"},
    {"size = 0x10",                     "",                  "not WxH with sides 1 to 16384"},
    {"size = 640x",                     "",                  "not WxH with sides 1 to 16384"},
    {"size = 640x480x2",                "",                  "not WxH with sides 1 to 16384"},
    {"# point-size = 9",                "",                  nullptr},
    {"colour = red",                    "",                  "not a setting (point-size, background"},
    {"point-size",                      "",                  "not \"name = value\""},
};
// clang-format on

TEST(ConfigFile, TakesEachGoodLineAndNamesEachOtherOnce) {
    TempDir dir;
    for (const ConfigLine& c : kConfigLines) {
        SCOPED_TRACE(c.line);
        const std::string path = dir.file("config", std::string("\n") + c.line + "\n");
        // Starts from the defaults for each line, so that one case's change cannot be taken for
        // the next one's.
        Settings settings;
        std::vector<std::string> warnings;
        readConfig(path, &settings, &warnings);
        ASSERT_EQ(warnings.size(), c.warning != nullptr ? 1u : 0u);
        if (c.warning != nullptr) {
            EXPECT_EQ(warnings[0].rfind(path + ":2: " + c.warning, 0), 0u) << warnings[0];
        }
        EXPECT_EQ(changedSettings(settings), c.changed);
    }
    Settings untouched;
    std::vector<std::string> warnings;
    readConfig(dir.path() + "/none", &untouched, &warnings);
    EXPECT_TRUE(warnings.empty()) << "a missing file is no error";
}

TEST(ConfigFile, IsLookedForInTheXdgFolderOrElseInHome) {
    struct Case {
        const char* xdgConfigHome; /* nullptr: not set */
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/conf", "/home/u", "/x/conf/model_viewer/config"},
        {nullptr, "/home/u", "/home/u/.config/model_viewer/config"},
        {"conf", "/home/u", "/home/u/.config/model_viewer/config"},
        {nullptr, "home/u", ""},
        {nullptr, nullptr, ""},
    };
    // Copies the value, because the text getenv points to may be replaced or freed once the
    // variable is set anew. An empty optional keeps a variable that was not set apart from one set
    // to nothing.
    const auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> xdg = saved("XDG_CONFIG_HOME"), home = saved("HOME");
    // A null value removes the variable, which is not the same as setting it to an empty string;
    // both the cases and the restoring at the end use this.
    const auto put = [](const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdgConfigHome ? c.xdgConfigHome : "-") + " " +
                     (c.home ? c.home : "-"));
        put("XDG_CONFIG_HOME", c.xdgConfigHome);
        put("HOME", c.home);
        // A relative XDG folder is passed over in favour of the home folder, and a relative or
        // missing home gives no path at all. The check does not end the test when it fails, so the
        // variables below are still put back.
        EXPECT_EQ(configPath(), c.expected);
    }
    // The environment belongs to the whole process, so tests that run later would otherwise look
    // for their files in the made-up folders.
    put("XDG_CONFIG_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}

/* ---- Animation poses ----------------------------------------------------- */

/* The y of each vertex of `model` posed at `seconds` of its first clip. */
std::vector<float> posedHeights(const Model& model, double seconds) {
    // The pose is written into arrays already as large as the model's. The normals are needed for
    // the call and then dropped.
    std::vector<float> positions(model.positions.size()), normals(model.positions.size());
    model.animation->pose(0, seconds, &positions, &normals);
    std::vector<float> heights;
    // Starts at 1 and steps by 3 to take the y of each x, y, z triple.
    for (std::size_t v = 1; v < positions.size(); v += 3) {
        heights.push_back(positions[v]);
    }
    // Sorted, so that the first is the lowest and the last the highest whatever order the loader
    // gives the vertices.
    std::sort(heights.begin(), heights.end());
    return heights;
}

TEST(Animation, AMorphWeightsKeysAndASkinsBonesPlaceTheVerticesAsTheFileSays) {
    TempDir dir;
    /* A square 0.5 wide from y = 0 to 0.5 whose target raises its top
     * edge by 0.5 and turns its normals from +z to +x, its weight keyed 0
     * at 0 s and 1 at 2 s, the node moved 3 along y. */
    GltfMesh square = gltfSquare(0.5f);
    // The square is centred on its node, so the lower edge is at 3.25 - 0.25 = 3 and the upper one
    // at 3.5 before any morph.
    square.at[1] = 3.25f;
    // Offsets for the four corners, three numbers each. Only the last two corners, the upper edge,
    // have one, of 0.5 along y.
    square.targets = {{0, 0, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0}};
    // An offset and not a normal: (1, 0, -1) added to the resting (0, 0, 1) gives (1, 0, 0) at
    // full weight.
    square.targetNormals = {{1, 0, -1, 1, 0, -1, 1, 0, -1, 1, 0, -1}};
    const std::string path =
        dir.file("rising.gltf",
                 gltfText({square},
                          ",\"animations\":[{\"channels\":[{\"sampler\":0,\"target\":{\"node\":0,"
                          "\"path\":\"weights\"}}],\"samplers\":[{\"input\":@0,\"output\":@1}]}]",
                          "", {{0.0f, 2.0f}, {0.0f, 1.0f}}));
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(path, &model, &error)) << error;
    ASSERT_NE(model.animation, nullptr);
    EXPECT_DOUBLE_EQ(model.animation->duration(0), 2.0);
    // The weight runs evenly from 0 at 0 s to 1 at 2 s, so at 0.5 s it is 0.25 and the top is at
    // 3.5 + 0.25 * 0.5 = 3.625. After the last key the last pose is held.
    struct Case {
        double seconds, top;
    };
    /* Times before the clip and times that are no number pose its start. */
    for (const Case& c : {Case{0, 3.5}, Case{0.5, 3.625}, Case{1, 3.75}, Case{2, 4}, Case{9, 4},
                          Case{-1, 3.5}, Case{NAN, 3.5}}) {
        SCOPED_TRACE(c.seconds);
        const std::vector<float> heights = posedHeights(model, c.seconds);
        EXPECT_NEAR(heights.front(), 3.0, 1e-6) << "the bottom edge moved";
        EXPECT_NEAR(heights.back(), c.top, 1e-5);
        /* The normal, blended as the positions are, made unit. */
        std::vector<float> positions(model.positions.size()), normals(model.normals.size());
        model.animation->pose(0, c.seconds, &positions, &normals);
        // The undefined time is handled first because clamp compares, and comparisons with it are
        // false, so it would pass straight through.
        const double weight = std::isnan(c.seconds) ? 0.0 : std::clamp(c.seconds / 2.0, 0.0, 1.0);
        // The blend of the two normals is (w, 0, 1 - w), which is shorter than 1 between the keys:
        // at 1 s it is 0.707 long, and the unit normal has 0.707 along x and z.
        const double length = std::hypot(weight, 1.0 - weight);
        EXPECT_NEAR(normals[0], weight / length, 1e-5);
        EXPECT_NEAR(normals[1], 0.0, 1e-6);
        EXPECT_NEAR(normals[2], (1.0 - weight) / length, 1e-5);
    }
    /* The box holds the highest pose. */
    const double sweptBox[6] = {-0.25, 0.25, 3.0, 4.0, 0.0, 0.0};
    // The file's resting square reaches only to 3.5, so a top of 4 shows that the box was taken
    // over the whole clip and not from the first pose.
    for (int b = 0; b < 6; ++b) {
        EXPECT_NEAR(model.box[b], sweptBox[b], 1e-5) << "bound " << b;
    }
    /* A second square with a target of its own that no channel keys stays
     * as it is while the first moves. */
    GltfMesh still = gltfSquare(0.5f);
    still.at[1] = -10.0f;
    still.targets = {{0, 0, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0}};
    Model pair;
    ASSERT_TRUE(loadModel(
        dir.file("pair.gltf",
                 gltfText({square, still},
                          ",\"animations\":[{\"channels\":[{\"sampler\":0,\"target\":{\"node\":0,"
                          "\"path\":\"weights\"}}],\"samplers\":[{\"input\":@0,\"output\":@1}]}]",
                          "", {{0.0f, 2.0f}, {0.0f, 1.0f}})),
        &pair, &error))
        << error;
    ASSERT_NE(pair.animation, nullptr);
    const std::vector<float> pairHeights = posedHeights(pair, 2.0);
    EXPECT_NEAR(pairHeights.back(), 4.0, 1e-5);
    EXPECT_NEAR(pairHeights.front(), -10.25, 1e-5);
    // At 2 s the heights are -10.25, -9.75, 3 and 4, two of each. The first one not below -10 is
    // thus the still square's upper edge; had it moved with the other, -9.25 would be found here.
    EXPECT_NEAR(*std::lower_bound(pairHeights.begin(), pairHeights.end(), -10.0f), -9.75, 1e-5)
        << "the still square's top moved";
    /* Vertices without a normal (zero) keep one that is a number. */
    GltfMesh unlit = gltfSquare(0.5f);
    // Without a direction there is nothing to make unit; dividing by the length 0 would give
    // values that are no number, which the check below would catch.
    std::fill(unlit.normals.begin(), unlit.normals.end(), 0.0f);
    unlit.targets = square.targets;
    Model dark;
    ASSERT_TRUE(loadModel(
        dir.file("dark.gltf",
                 gltfText({unlit},
                          ",\"animations\":[{\"channels\":[{\"sampler\":0,\"target\":{\"node\":0,"
                          "\"path\":\"weights\"}}],\"samplers\":[{\"input\":@0,\"output\":@1}]}]",
                          "", {{0.0f, 2.0f}, {0.0f, 1.0f}})),
        &dark, &error))
        << error;
    ASSERT_NE(dark.animation, nullptr);
    std::vector<float> darkPositions(dark.positions.size()), darkNormals(dark.positions.size());
    dark.animation->pose(0, 1.0, &darkPositions, &darkNormals);
    for (const float n : darkNormals) {
        EXPECT_TRUE(std::isfinite(n)) << n;
    }
    /* A clip the file does not have poses nothing. */
    std::vector<float> untouched = model.positions, untouchedNormals = model.normals;
    // The model has one clip, so index 1 is one past the last. The arrays go in holding the
    // resting vertices and must come out the same.
    model.animation->pose(1, 1.0, &untouched, &untouchedNormals);
    EXPECT_EQ(untouched, model.positions);

    /* simple_skin: a strip 2 high whose joints' inverse bind matrices
     * shift it 0.5 along -x at rest; the upper joint turns about z. */
    Model skin;
    ASSERT_TRUE(loadModel(testModel("glTF2/simple_skin/simple_skin.gltf"), &skin, &error)) << error;
    ASSERT_NE(skin.animation, nullptr);
    std::vector<float> rest(skin.positions.size()), normals(skin.positions.size());
    skin.animation->pose(0, 0.0, &rest, &normals);
    // The pose differs from the stored positions even at the start, because the bind matrices and
    // the joints do not cancel out. The shift is the same for each vertex while the weights add up
    // to 1.
    for (std::size_t v = 0; v < rest.size(); v += 3) {
        EXPECT_NEAR(rest[v], skin.positions[v] - 0.5f, 1e-5) << "vertex " << v / 3;
        EXPECT_NEAR(rest[v + 1], skin.positions[v + 1], 1e-5) << "vertex " << v / 3;
    }
    // The strip's top is at 2 at rest, and leaning over lowers it. The limit of 1.95 asks only for
    // a clear turn and not for a certain angle.
    const std::vector<float> turned = posedHeights(skin, 1.5);
    EXPECT_LT(turned.back(), 1.95f) << "the upper joint did not turn the strip's top down";

    /* The same strip with its second vertex's (1, 0, 0) one weight halved:
     * the half its bones leave is placed by the mesh's node, so it moves
     * half as far at rest. The weights are floats from byte 160 of buffer
     * 1, four a vertex. */
    std::string text = readText(testModel("glTF2/simple_skin/simple_skin.gltf"));
    const std::string prefix = "data:application/gltf-buffer;base64,";
    std::size_t at = 0;
    // Steps through the file's embedded buffers; after the second pass the position is the first
    // base64 character of buffer 1, and the closing quote ends it.
    for (int b = 0; b < 2; ++b) {
        at = text.find(prefix, at) + prefix.size();
    }
    const std::size_t end = text.find('"', at);
    std::string weights = bytesOfBase64(text.substr(at, end - at));
    // The second vertex's weights start at 160 + 4 * 4 = 176, and the first of them ends at 180.
    // The check that it is 1 guards against changing something else should the sample file be laid
    // out differently.
    ASSERT_GE(weights.size(), 180u);
    float first = 0.0f;
    std::memcpy(&first, &weights[176], 4);
    ASSERT_FLOAT_EQ(first, 1.0f);
    first = 0.5f;
    // Only this one weight is changed, so the vertex's weights add up to 0.5. The number of bytes
    // stays the same, and with it the byteLength the file declares for the buffer.
    std::memcpy(&weights[176], &first, 4);
    text.replace(at, end - at, base64Of(weights));
    Model partial;
    ASSERT_TRUE(loadModel(dir.file("partial.gltf", text), &partial, &error)) << error;
    ASSERT_NE(partial.animation, nullptr);
    std::vector<float> half(partial.positions.size()), halfNormals(partial.positions.size());
    partial.animation->pose(0, 0.0, &half, &halfNormals);
    int halfway = 0;
    for (std::size_t v = 0; v < half.size(); v += 3) {
        const float shift = half[v] - partial.positions[v];
        // Half the vertex follows the bones by -0.5 and half stays with the node, which makes
        // -0.25. If the weights were scaled up to 1 it would be -0.5; if the missing half were
        // dropped the vertex would shrink towards the origin, which the check on y would show too.
        EXPECT_TRUE(std::fabs(shift + 0.5f) < 1e-5f || std::fabs(shift + 0.25f) < 1e-5f) << shift;
        EXPECT_NEAR(half[v + 1], partial.positions[v + 1], 1e-5);
        halfway += std::fabs(shift + 0.25f) < 1e-5f;
    }
    // Exactly the one changed vertex takes the half shift, so the others are not affected by it.
    EXPECT_EQ(halfway, 1);
}

/* An animation of node 0 by one channel of `path`, its times accessor @0
 * and its values @1. */
std::string nodeAnimation(const char* path) {
    return std::string(
               ",\"animations\":[{\"channels\":[{\"sampler\":0,\"target\":{\"node\":0,"
               "\"path\":\"") +
           path + "\"}}],\"samplers\":[{\"input\":@0,\"output\":@1}]}]";
}

/* `point` turned by `degrees` about the unit `axis`. */
std::array<double, 3> turned(const double point[3], const double axis[3], double degrees) {
    // The rotation formula of Rodrigues, an independent way to the result the animation code gets
    // from quaternions. The axis must have unit length.
    const double a = degrees * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    const double along = axis[0] * point[0] + axis[1] * point[1] + axis[2] * point[2];
    const double cross[3] = {axis[1] * point[2] - axis[2] * point[1],
                             axis[2] * point[0] - axis[0] * point[2],
                             axis[0] * point[1] - axis[1] * point[0]};
    std::array<double, 3> out;
    for (int r = 0; r < 3; ++r) {
        // The point's part along the axis stays while the rest turns. (1, 0, 0) by 90 degrees
        // about z has cosine 0, sine 1 and the cross product (0, 1, 0), so it goes to (0, 1, 0).
        out[std::size_t(r)] = point[r] * c + cross[r] * s + axis[r] * along * (1.0 - c);
    }
    return out;
}

TEST(Animation, ARotationTurnsTheShortWayRoundBetweenItsKeys) {
    /* About the axis (2, 1, 2) / 3: 60 degrees at 0 s, -60 at 2 s written
     * with the sign that makes it the long way (the quaternions' dot
     * product negative), so the short way passes through no turn at 1 s;
     * -60 again at 3 s with the other sign, which is no turn at all. */
    TempDir dir;
    const double axis[3] = {2.0 / 3, 1.0 / 3, 2.0 / 3};
    // A quaternion in glTF's order x, y, z, w, which holds half the angle, hence the division by
    // 360. For 60 degrees it is 0.5 times the axis and 0.866. A sign of -1 gives the same rotation
    // by its opposite quaternion, and 3 gives one that is not of unit length.
    const auto key = [&axis](double degrees, double sign) {
        const double half = degrees * 3.14159265358979323846 / 360.0;
        std::vector<float> q;
        for (const double a : axis) {
            q.push_back(float(sign * std::sin(half) * a));
        }
        q.push_back(float(sign * std::cos(half)));
        return q;
    };
    std::vector<float> keys = key(60, 1);
    /* The last key three times unit length: a file's key is taken as its
     * direction. */
    for (const auto& more : {key(-60, -1), key(-60, 3)}) {
        keys.insert(keys.end(), more.begin(), more.end());
    }
    const std::string path = dir.file(
        "turning.gltf",
        gltfText({gltfSquare()}, nodeAnimation("rotation"), "", {{0.0f, 2.0f, 3.0f}}, {{4, keys}}));
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(path, &model, &error)) << error;
    ASSERT_NE(model.animation, nullptr);
    struct Case {
        double seconds, degrees;
    };
    const double corner[3] = {0.5, -0.5, 0.0}; /* vertex 1 */
    // On the short way the angle falls evenly from 60 to -60 in 2 s, 30 degrees each half second.
    // From 2 s to 3 s the keys mean the same turn, so 2.5 s must show no movement; blending them
    // without turning the sign round would pass near zero.
    for (const Case& c : {Case{0, 60}, Case{0.5, 30}, Case{1, 0}, Case{1.5, -30}, Case{2, -60},
                          Case{2.5, -60}, Case{3, -60}}) {
        SCOPED_TRACE(c.seconds);
        std::vector<float> positions(model.positions.size()), normals(model.normals.size());
        model.animation->pose(0, c.seconds, &positions, &normals);
        const std::array<double, 3> expected = turned(corner, axis, c.degrees);
        for (int r = 0; r < 3; ++r) {
            // Skips the three coordinates of vertex 0 to reach the corner the expected value was
            // turned from.
            EXPECT_NEAR(positions[3 + std::size_t(r)], expected[std::size_t(r)], 1e-5) << r;
        }
    }
}

TEST(Animation, WhatAChannelDoesNotKeyKeepsTheNodesRestAndAPoseBeyondFloatsIsLeftOut) {
    /* Two squares, each moved by a channel of its own over 2 s: the first
     * turned a quarter about z and scaled by 2 at rest, moving from 0 to 2
     * along x, the second as it is at (5, 0, 0), moving 2 along y and
     * growing from 1 to 3 times its size. At 1 s the corner (0.5, -0.5) of
     * the first is at (1, 1) moved by 1 along x, the second's at (1, -1)
     * moved to (5, 1). */
    TempDir dir;
    GltfMesh aside = gltfSquare();
    aside.at[0] = 5.0f;
    std::string text = gltfText(
        {gltfSquare(), aside},
        ",\"animations\":[{\"channels\":[{\"sampler\":0,\"target\":{\"node\":0,\"path\":"
        "\"translation\"}},{\"sampler\":1,\"target\":{\"node\":1,\"path\":\"translation\"}},"
        "{\"sampler\":2,\"target\":{\"node\":1,\"path\":\"scale\"}}],"
        "\"samplers\":[{\"input\":@0,\"output\":@1},{\"input\":@0,\"output\":@2},"
        "{\"input\":@0,\"output\":@3}]}]",
        "", {{0.0f, 2.0f}},
        {{3, {0, 0, 0, 2, 0, 0}}, {3, {5, 0, 0, 5, 2, 0}}, {3, {1, 1, 1, 3, 3, 3}}});
    // The first square's node as the fixture writes it, with six decimals. It is replaced by a
    // rotation and a scale; find gives the first match, and the second square's node stands at x =
    // 5.
    const std::string rest = "\"translation\":[0.000000,0.000000,0.000000]";
    ASSERT_NE(text.find(rest), std::string::npos);
    text.replace(text.find(rest), rest.size(),
                 "\"rotation\":[0,0,0.70710678,0.70710678],\"scale\":[2,2,2]");
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(dir.file("moving.gltf", text), &model, &error)) << error;
    ASSERT_NE(model.animation, nullptr);
    // Two squares of four corners, three coordinates each.
    ASSERT_EQ(model.positions.size(), 24u);
    std::vector<float> positions(model.positions.size()), normals(model.normals.size());
    model.animation->pose(0, 1.0, &positions, &normals);
    /* Each square's corner, found by where it is at rest. */
    const float atRest[2][3] = {{1, 1, 0}, {5.5f, -0.5f, 0}};
    // The first square's turn and scale are not keyed and must be kept: (0.5, -0.5) doubled is (1,
    // -1), turned a quarter (1, 1), moved by 1 it is (2, 1). The second's scale of 2 and place (5,
    // 1) at 1 s give (1 + 5, -1 + 1) = (6, 0).
    const float expected[2][3] = {{2, 1, 0}, {6, 0, 0}};
    for (int square = 0; square < 2; ++square) {
        SCOPED_TRACE(square);
        std::size_t v = 0;
        // Finds the vertex by its resting place and not by number, so the test does not depend on
        // which square the loader puts first.
        while (v < 8 && std::fabs(model.positions[3 * v] - atRest[square][0]) +
                                std::fabs(model.positions[3 * v + 1] - atRest[square][1]) >
                            1e-5f) {
            ++v;
        }
        ASSERT_LT(v, 8u) << "no such corner at rest";
        for (int r = 0; r < 3; ++r) {
            EXPECT_NEAR(positions[3 * v + std::size_t(r)], expected[square][r], 1e-5) << r;
        }
    }

    /* A square near float's limit scaled up fourfold along x: the
     * vertices stay where they were, finite, and so does the box. */
    GltfMesh vast = gltfSquare(2e38f);
    Model huge;
    ASSERT_TRUE(
        loadModel(dir.file("vast.gltf", gltfText({vast}, nodeAnimation("scale"), "", {{0.0f, 2.0f}},
                                                 {{3, {1, 1, 1, 4, 1, 1}}})),
                  &huge, &error))
        << error;
    ASSERT_NE(huge.animation, nullptr);
    // The arrays start out as the resting vertices because a pose that is left out does not write
    // to them. At 2 s a corner at 1e38 would be at 4e38, past float's largest value of about
    // 3.4e38.
    std::vector<float> posed = huge.positions, posedNormals = huge.normals;
    huge.animation->pose(0, 2.0, &posed, &posedNormals);
    EXPECT_EQ(posed, huge.positions);
    // The box takes in the poses of the clip, so a single overflowing one would make it infinite
    // were it not left out there too.
    for (const double b : huge.box) {
        EXPECT_TRUE(std::isfinite(b)) << b;
    }
}

TEST(Animation, AChannelWithoutSomeKindsOfKeysKeepsThoseOfTheNodesRest) {
    /* Built as a reader other than glTF's may give it: a node turned a quarter
     * about z, scaled by 2 and moved 1 along y at rest, whose one channel
     * keys only positions, from (0, 1, 0) at 0 s to (2, 1, 0) at 2 ticks of
     * one a second, under a root node moved 3 along z. At 1 s the vertex
     * (0.5, -0.5, 0) is at (1, 1) moved by (1, 1, 3). */
    aiScene scene;
    // The scene's destructor deletes its nodes and animations, so they are made with new and not
    // freed here.
    scene.mRootNode = new aiNode("base");
    aiMatrix4x4::Translation(aiVector3D(0, 0, 3), scene.mRootNode->mTransformation);
    aiNode* turned = new aiNode("turned");
    // Links have to be set both ways by hand: the parent leads from a node up to the root, whose
    // move of 3 along z must be part of the result, and the children lead down to the node.
    turned->mParent = scene.mRootNode;
    scene.mRootNode->mNumChildren = 1;
    scene.mRootNode->mChildren = new aiNode* [1] {
        turned
    };
    aiMatrix4x4 rest;
    aiMatrix4x4::RotationZ(1.5707963267948966f, rest);
    aiMatrix4x4 scale;
    aiMatrix4x4::Scaling(aiVector3D(2, 2, 2), scale);
    // The right-hand matrix acts first, so the vertex is scaled and then turned.
    rest = rest * scale;
    // Row b is y and the fourth column the translation, so this is the move by 1 along y, put in
    // after the product so that it is not scaled or turned.
    rest.b4 = 1.0f;
    turned->mTransformation = rest;
    // Stays on the stack and is not entered in the scene's mesh list, because the scene would
    // delete it as well.
    aiMesh mesh;
    mesh.mNumVertices = 1;
    mesh.mVertices = new aiVector3D[1]{aiVector3D(0.5f, -0.5f, 0.0f)};
    scene.mNumAnimations = 1;
    scene.mAnimations = new aiAnimation* [1] {
        new aiAnimation
    };
    aiAnimation& clip = *scene.mAnimations[0];
    clip.mDuration = 2.0;
    clip.mTicksPerSecond = 1.0;
    clip.mNumChannels = 2;
    clip.mChannels = new aiNodeAnim* [2] {
        new aiNodeAnim, new aiNodeAnim
    };
    /* A channel for a node the scene lacks is left out. */
    clip.mChannels[1]->mNodeName = "ghost";
    clip.mChannels[1]->mNumPositionKeys = 1;
    clip.mChannels[1]->mPositionKeys = new aiVectorKey[1]{aiVectorKey(0.0, aiVector3D(9, 9, 9))};
    // This channel has position keys and none for rotation or scaling, which a glTF reader would
    // not show as plainly. The quarter turn and the scale of 2 must then come from the node's own
    // matrix.
    aiNodeAnim& channel = *clip.mChannels[0];
    channel.mNodeName = "turned";
    channel.mNumPositionKeys = 2;
    channel.mPositionKeys = new aiVectorKey[2]{aiVectorKey(0.0, aiVector3D(0, 1, 0)),
                                               aiVectorKey(2.0, aiVector3D(2, 1, 0))};
    /* A bone whose weights name a vertex the mesh lacks and weigh no
     * number: both left out, the vertex placed by its node. */
    mesh.mNumBones = 1;
    mesh.mBones = new aiBone* [1] {
        new aiBone
    };
    aiBone& bone = *mesh.mBones[0];
    bone.mName = "turned";
    bone.mNumWeights = 2;
    // Vertex 7 does not exist in a mesh of one, and vertex 0 has a weight that is no number. With
    // both left out no bone holds the vertex, so it moves as its node does.
    bone.mWeights = new aiVertexWeight[2]{aiVertexWeight(7, 1.0f), aiVertexWeight(0, NAN)};
    Animation animation(&scene);
    animation.addInstance(&mesh, turned, {0});
    std::vector<float> positions(3), normals(3);
    animation.pose(0, 1.0, &positions, &normals);
    // (0.5, -0.5) is doubled to (1, -1) and turned to (1, 1); the keys at 1 s add (1, 1, 0),
    // halfway between the two, and the root adds 3 along z, which makes (2, 2, 3).
    EXPECT_NEAR(positions[0], 2.0, 1e-5);
    EXPECT_NEAR(positions[1], 2.0, 1e-5);
    EXPECT_NEAR(positions[2], 3.0, 1e-5);
}

/* ---- The file's cameras -------------------------------------------------- */

TEST(FileCamera, IsTheViewItsNodeAndAnglesMakeOnTheCanvas) {
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(testModel("glTF2/cameras/Cameras.gltf"), &model, &error)) << error;
    ASSERT_EQ(model.cameras.size(), 2u);
    CamView view;
    /* Camera 0: at its node (0.5, 0.5, 3), looking down -z, 0.7 rad up
     * the canvas; camera 1: orthographic, 1 either side across it. */
    ASSERT_TRUE(fileCameraView(model, 0, 400, 300, &view));
    EXPECT_EQ(view.projection, 'p');
    EXPECT_NEAR(view.eye[0], 0.5, 1e-6);
    EXPECT_NEAR(view.eye[2], 3.0, 1e-6);
    EXPECT_NEAR(view.center[0], 0.5, 1e-6);
    EXPECT_LT(view.center[2], view.eye[2]);
    // The window is measured on the near plane, so its half height divided by the near distance is
    // the tangent of half the angle, 0.35 of 0.7 rad.
    EXPECT_NEAR(view.winTop / view.zNear, std::tan(0.35), 1e-6);
    EXPECT_NEAR(view.winRight / view.winTop, 400.0 / 300.0, 1e-9);
    EXPECT_EQ(view.winLeft, -view.winRight);
    EXPECT_EQ(view.winBottom, -view.winTop);
    EXPECT_FLOAT_EQ(float(view.zNear), 0.01f);
    EXPECT_FLOAT_EQ(float(view.zFar), 100.0f);
    ASSERT_TRUE(fileCameraView(model, 1, 400, 300, &view));
    EXPECT_EQ(view.projection, 'o');
    EXPECT_NEAR(view.winRight, 1.0, 1e-6);
    // The width is kept and the height follows the canvas: 1 * 300 / 400 = 0.75.
    EXPECT_NEAR(view.winTop, 0.75, 1e-6);
    EXPECT_EQ(view.winLeft, -view.winRight);
    EXPECT_EQ(view.winBottom, -view.winTop);
    // Camera numbers count from 0, so 2 is one past the last and must be refused and not read.
    EXPECT_FALSE(fileCameraView(model, 2, 400, 300, &view));
    /* A canvas one pixel across or high has one; one with no width or no
     * height has none. */
    EXPECT_TRUE(fileCameraView(model, 0, 1, 300, &view));
    EXPECT_TRUE(fileCameraView(model, 0, 400, 1, &view));
    // Both kinds are tried, because each uses the ratio of the canvas sides in its own way and a
    // side of 0 leaves no ratio for either.
    for (std::size_t camera : {0u, 1u}) {
        EXPECT_FALSE(fileCameraView(model, camera, 400, 0, &view)) << camera;
        EXPECT_FALSE(fileCameraView(model, camera, 0, 300, &view)) << camera;
    }
}

/* A camera 4 in front of a box from z = -2 to 0 (two unit squares), with
 * the clip planes a file gives: what the file gives is kept where it is
 * usable; otherwise the planes hold the whole box and the centre is the
 * box's middle along the line of sight, what the view turns about. */
struct ClipCase {
    const char* what;
    const char* camera; /* a glTF camera object */
    // A 0 makes the test check only the range a chosen plane may lie in, and not a value.
    double zNear, zFar; /* 0: chosen here */
};

// clang-format off
const ClipCase kClipCases[] = {
    {"the file's planes",           R"({"type":"perspective","perspective":{"yfov":0.5,"znear":0.5,"zfar":50}})",   0.5, 50},
    {"no far plane: assimp's 100",  R"({"type":"perspective","perspective":{"yfov":0.5,"znear":0.5}})",             0.5, 100},
    {"far at near",                 R"({"type":"perspective","perspective":{"yfov":0.5,"znear":1,"zfar":1}})",      1,   0},
    {"far before near",             R"({"type":"perspective","perspective":{"yfov":0.5,"znear":1,"zfar":0.5}})",    1,   0},
    {"orthographic from the eye",   R"({"type":"orthographic","orthographic":{"xmag":1,"ymag":1,"znear":0,"zfar":50}})", 0, 0},
};
// clang-format on

TEST(FileCamera, ClipPlanesThatCannotBeUsedAreChosenToHoldTheModel) {
    TempDir dir;
    GltfMesh back = gltfSquare();
    back.at[2] = -2.0f;
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.what);
        std::string text =
            gltfText({gltfSquare(), back}, std::string(",\"cameras\":[") + c.camera + "]",
                     ",{\"camera\":0,\"translation\":[0,0,4]}");
        /* The camera's node is not one the scene lists; list it. */
        text.replace(text.find("\"nodes\":[0,1]"), 13, "\"nodes\":[0,1,2]");
        const std::string path = dir.file("m.gltf", text);
        Model model;
        std::string error;
        ASSERT_TRUE(loadModel(path, &model, &error)) << error;
        ASSERT_EQ(model.cameras.size(), 1u);
        CamView view;
        ASSERT_TRUE(fileCameraView(model, 0, 400, 300, &view));
        EXPECT_GT(view.zNear, 0.0);
        EXPECT_LT(view.zNear, view.zFar);
        if (c.zNear > 0.0) {
            EXPECT_FLOAT_EQ(float(view.zNear), float(c.zNear));
        } else {
            // The eye is at z = 4 and the nearer square at 0, so a near plane at 4 or beyond would
            // cut it away.
            EXPECT_LT(view.zNear, 4.0) << "the nearest square clipped";
        }
        if (c.zFar > 0.0) {
            EXPECT_FLOAT_EQ(float(view.zFar), float(c.zFar));
        } else {
            // The farther square is at z = -2, 6 from the eye. The upper limit of 60 is there
            // because depth precision is spread over the range, and a needlessly wide one wastes
            // it.
            EXPECT_GE(view.zFar, 6.0) << "the farthest square clipped";
            EXPECT_LT(view.zFar, 60.0) << "a depth range far wider than the model";
        }
        EXPECT_NEAR(view.center[0], 0.0, 1e-9);
        EXPECT_NEAR(view.center[1], 0.0, 1e-9);
        // The box runs from z = -2 to 0 and the camera looks along its middle, so the centre of
        // turning is at -1 whichever planes were kept or chosen.
        EXPECT_NEAR(view.center[2], -1.0, 1e-6) << "not the box's middle";
    }

    /* Turned to look away from the model (down +z): the centre is the
     * box's diagonal (the square root of 6) ahead, and the far plane still
     * holds the box behind. */
    std::string text = gltfText(
        {gltfSquare(), back},
        R"(,"cameras":[{"type":"perspective","perspective":{"yfov":0.5,"znear":0.5,"zfar":0.1}}])",
        R"(,{"camera":0,"translation":[0,0,4],"rotation":[0,1,0,0]})");
    // Puts the camera's node in the scene, as in the loop above.
    text.replace(text.find("\"nodes\":[0,1]"), 13, "\"nodes\":[0,1,2]");
    Model away;
    std::string error;
    ASSERT_TRUE(loadModel(dir.file("away.gltf", text), &away, &error)) << error;
    CamView view;
    ASSERT_TRUE(fileCameraView(away, 0, 400, 300, &view));
    // The box is 1 by 1 by 2, so its diagonal is the root of 1 + 1 + 4. The camera at z = 4 is
    // given a half turn about y and looks towards +z, where there is nothing of the model to take
    // a centre from.
    EXPECT_NEAR(view.center[2], 4.0 + std::sqrt(6.0), 1e-5);
    EXPECT_GE(view.zFar, std::sqrt(6.0));
}

/* ---- Materials ------------------------------------------------------------ */

struct MaterialCase {
    const char* what;
    const char* material; /* glTF JSON */
    Shading shading;
    AlphaMode alpha;
    // The expected numbers after loading. Opacity is the fourth part of the base colour, and of
    // the emissive colour only red is compared, so the emissive case gives red a value its other
    // parts do not have.
    float opacity, metallic, roughness, emissiveRed, cutoff;
};

// clang-format off
const MaterialCase kMaterialCases[] = {
    {"metal-rough values",  R"({"pbrMetallicRoughness":{"metallicFactor":0.25,"roughnessFactor":0.75}})",
     Shading::MetalRough, AlphaMode::Opaque, 1.0f, 0.25f, 0.75f, 0.0f, 0.5f},
    {"glTF's defaults",     "{}",
     Shading::MetalRough, AlphaMode::Opaque, 1.0f, 1.0f, 1.0f, 0.0f, 0.5f},
    {"blended",             R"({"pbrMetallicRoughness":{"baseColorFactor":[1,1,1,0.4]},"alphaMode":"BLEND"})",
     Shading::MetalRough, AlphaMode::Blend, 0.4f, 1.0f, 1.0f, 0.0f, 0.5f},
    {"masked at 0.3",       R"({"alphaMode":"MASK","alphaCutoff":0.3})",
     Shading::MetalRough, AlphaMode::Mask, 1.0f, 1.0f, 1.0f, 0.0f, 0.3f},
    {"emissive",            R"({"emissiveFactor":[0.5,0.25,0]})",
     Shading::MetalRough, AlphaMode::Opaque, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f},
    {"out of range",        R"({"pbrMetallicRoughness":{"metallicFactor":7,"roughnessFactor":-2}})",
     Shading::MetalRough, AlphaMode::Opaque, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f},
};
// clang-format on

TEST(Materials, GltfKeysBecomeTheShadersNumbersAndPhongOnesTheirHighlight) {
    TempDir dir;
    for (const MaterialCase& c : kMaterialCases) {
        SCOPED_TRACE(c.what);
        GltfMesh square = gltfSquare();
        // The object is put into the file as it stands, so each case's text must be complete JSON;
        // the empty one tests the defaults.
        square.material = c.material;
        Model model;
        std::string error;
        ASSERT_TRUE(loadModel(dir.file("m.gltf", gltfText({square})), &model, &error)) << error;
        ASSERT_EQ(model.materials.size(), 1u);
        const Material& m = model.materials[0];
        EXPECT_EQ(m.shading, c.shading);
        EXPECT_EQ(m.alpha, c.alpha);
        // A metallic factor of 7 is expected back as 1 and a roughness of -2 as 0: values are held
        // to the range and the material is not refused.
        EXPECT_FLOAT_EQ(m.baseColor[3], c.opacity);
        EXPECT_FLOAT_EQ(m.metallic, c.metallic);
        EXPECT_FLOAT_EQ(m.roughness, c.roughness);
        EXPECT_FLOAT_EQ(m.emissive[0], c.emissiveRed);
        EXPECT_FLOAT_EQ(m.alphaCutoff, c.cutoff);
    }
    /* OBJ materials: Phong with its specular colour and shininess; one of
     * opacity 0.5 blends; one without Ks, or with Ns 0 (no exponent: a
     * glare over the whole surface), has no highlight. */
    dir.file("m.mtl",
             "newmtl shiny\nKd 0.5 0.5 0.5\nKs 0.25 0.5 1\nNs 64\n"
             "newmtl glass\nKd 1 1 1\nd 0.5\nnewmtl plain\nKd 1 0 0\n"
             "newmtl dull\nKd 1 1 1\nKs 1 1 1\nNs 0\n");
    // The material file has to be there before the model is loaded, which reads it by the name in
    // mtllib. Each usemtl is followed by one face, so that the four materials give four parts.
    const std::string obj =
        dir.file("m.obj",
                 "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\n"
                 "usemtl shiny\nf 1 2 3\nusemtl glass\nf 1 3 4\nusemtl plain\nf 1 2 6\n"
                 "usemtl dull\nf 1 5 6\n");
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(obj, &model, &error)) << error;
    ASSERT_EQ(model.parts.size(), 4u);
    // Reached through the part that uses it, so the test does not rest on the order of the
    // material list, where a reader may add one of its own.
    const Material& shiny = model.materials[std::size_t(model.parts[0].material)];
    const Material& glass = model.materials[std::size_t(model.parts[1].material)];
    const Material& plain = model.materials[std::size_t(model.parts[2].material)];
    const Material& dull = model.materials[std::size_t(model.parts[3].material)];
    EXPECT_EQ(dull.shading, Shading::Phong);
    // The file gives this material a white highlight, but its exponent is 0, so the colour has to
    // be cleared.
    EXPECT_EQ(dull.specular[0] + dull.specular[1] + dull.specular[2], 0.0f);
    EXPECT_EQ(shiny.shading, Shading::Phong);
    EXPECT_FLOAT_EQ(shiny.specular[2], 1.0f);
    EXPECT_FLOAT_EQ(shiny.shininess, 64.0f);
    EXPECT_EQ(glass.alpha, AlphaMode::Blend);
    EXPECT_EQ(plain.alpha, AlphaMode::Mask)
        << "an opaque OBJ material cuts out its texture's holes";
    EXPECT_FLOAT_EQ(glass.baseColor[3], 0.5f);
    EXPECT_FLOAT_EQ(plain.shininess, 0.0f);
    EXPECT_FLOAT_EQ(plain.baseColor[0], 1.0f);
}

/* A 1 x 1 TGA. */
const std::string kPixelTga("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\0\x40\x80\xc0", 21);

TEST(Materials, ATextureWithoutAColourIsShownAsItIsAndGlowsWhereItIsEmissive) {
    /* A material of a texture and an emissive texture and no colours, as
     * a reader may give one: the texture is drawn at its own colours
     * (white times it) and glows as it is; untextured, it is grey and dark. */
    TempDir dir;
    dir.file("skin.tga", kPixelTga);
    // An empty scene has no embedded textures, so the names can only be found as files beside the
    // model path given next. That model file itself is not written.
    aiScene scene;
    TextureSet textures(&scene, dir.path() + "/m.obj", std::size_t(1) << 20);
    aiMaterial material;
    const aiString name("skin.tga");
    material.AddProperty(&name, AI_MATKEY_TEXTURE(aiTextureType_DIFFUSE, 0));
    material.AddProperty(&name, AI_MATKEY_TEXTURE(aiTextureType_EMISSIVE, 0));
    // The same material is read twice, with true here and with false below, where it takes no
    // texture; only then does the grey stand in for the missing colour.
    const Material textured = readMaterial(&material, true, &textures);
    EXPECT_GE(textured.baseTexture, 0);
    EXPECT_GE(textured.emissiveTexture, 0);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(textured.baseColor[c], 1.0f) << c;
        EXPECT_EQ(textured.emissive[c], 1.0f) << c;
    }
    const Material plain = readMaterial(&material, false, &textures);
    EXPECT_LT(plain.baseTexture, 0);
    EXPECT_LT(plain.baseColor[0], 1.0f);
    EXPECT_EQ(plain.emissive[0], 0.0f);

    /* A specular colour is scaled by the shininess strength a reader gives
     * with it. */
    aiMaterial shiny;
    const aiColor3D white(1.0f, 1.0f, 1.0f);
    const float shininess = 10.0f, strength = 0.5f;
    shiny.AddProperty(&white, 1, AI_MATKEY_COLOR_SPECULAR);
    shiny.AddProperty(&shininess, 1, AI_MATKEY_SHININESS);
    shiny.AddProperty(&strength, 1, AI_MATKEY_SHININESS_STRENGTH);
    // White at full strength times 0.5.
    EXPECT_EQ(readMaterial(&shiny, false, &textures).specular[0], 0.5f);
    /* An emissive colour is scaled by the intensity a reader gives with it,
     * none below zero. */
    for (const auto& [intensity, red] : {std::pair{2.0f, 1.0f}, {-1.0f, 0.0f}}) {
        aiMaterial glowing;
        const aiColor3D colour(0.5f, 0.25f, 0.0f);
        glowing.AddProperty(&colour, 1, AI_MATKEY_COLOR_EMISSIVE);
        glowing.AddProperty(&intensity, 1, AI_MATKEY_EMISSIVE_INTENSITY);
        EXPECT_EQ(readMaterial(&glowing, false, &textures).emissive[0], red) << intensity;
    }
}

TEST(Materials, MetalnessAndRoughnessMapsApartAreReadEachFromItsOwnRed) {
    /* OBJ's PBR keys: a metalness and a roughness map of their own, beside
     * glTF's packed one. Each map is a 1 x 1 TGA. */
    TempDir dir;
    dir.file("metal.tga", kPixelTga);
    dir.file("rough.tga", kPixelTga);
    // Pm and Pr are the plain values, and the map_ keys name the textures. The files exist
    // already, so a map that is not found would show up as a warning.
    dir.file("m.mtl", "newmtl m\nKd 1 1 1\nPm 1\nPr 0.5\nmap_Pm metal.tga\nmap_Pr rough.tga\n");
    const std::string obj =
        dir.file("m.obj",
                 "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nusemtl m\n"
                 "f 1/1 2/2 3/3\n");
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(obj, &model, &error)) << error;
    // The message is put together only when the check fails, and then there is a first warning to
    // show.
    EXPECT_TRUE(model.warnings.empty()) << model.warnings.front();
    const Material& m = model.materials[std::size_t(model.parts[0].material)];
    EXPECT_EQ(m.shading, Shading::MetalRough);
    EXPECT_FLOAT_EQ(m.roughness, 0.5f);
    EXPECT_FALSE(m.metalRoughPacked);
    EXPECT_GE(m.metalRoughTexture, 0);
    EXPECT_GE(m.roughnessTexture, 0);
    // Metalness is a quantity and not a colour. Marked as colour it would go through the sRGB
    // curve, and a stored half would be taken for much less.
    EXPECT_FALSE(model.textures[std::size_t(m.metalRoughTexture)].colour) << "read as colour";
    /* Either key alone makes a material metal-rough. */
    for (const char* key : {"Pr 0.25", "Pm 0.25"}) {
        SCOPED_TRACE(key);
        dir.file("one.mtl", std::string("newmtl one\nKd 1 1 1\n") + key + "\n");
        Model one;
        ASSERT_TRUE(loadModel(dir.file("one.obj",
                                       "mtllib one.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\n"
                                       "usemtl one\nf 1 2 3\n"),
                              &one, &error))
            << error;
        EXPECT_EQ(one.materials[std::size_t(one.parts[0].material)].shading, Shading::MetalRough);
    }

    GltfMesh square = gltfSquare();
    square.material = R"({"pbrMetallicRoughness":{"metallicRoughnessTexture":{"index":0}}})";
    Model gltf;
    ASSERT_TRUE(
        loadModel(dir.file("m.gltf", gltfText({square}, R"(,"textures":[{"source":0}],)"
                                                        R"("images":[{"uri":"metal.tga"}])")),
                  &gltf, &error))
        << error;
    // glTF keeps both quantities in one image, so there is a single texture, the packed flag is
    // set, and the separate roughness texture stays negative, which means none.
    EXPECT_TRUE(gltf.materials[0].metalRoughPacked);
    EXPECT_GE(gltf.materials[0].metalRoughTexture, 0);
    EXPECT_LT(gltf.materials[0].roughnessTexture, 0);

    /* The occlusion map's strength, held to 0 to 1. */
    for (const auto& [strength, kept] : {std::pair{0.25f, 0.25f}, {2.0f, 1.0f}, {-1.0f, 0.0f}}) {
        SCOPED_TRACE(strength);
        square.material =
            R"({"occlusionTexture":{"index":0,"strength":)" + std::to_string(strength) + "}}";
        Model occluded;
        ASSERT_TRUE(
            loadModel(dir.file("o.gltf", gltfText({square}, R"(,"textures":[{"source":0}],)"
                                                            R"("images":[{"uri":"metal.tga"}])")),
                      &occluded, &error))
            << error;
        EXPECT_GE(occluded.materials[0].occlusionTexture, 0);
        EXPECT_FLOAT_EQ(occluded.materials[0].occlusionStrength, kept);
    }
}

/* ---- Work on a large stack ---------------------------------------------- */

/* The levels it went down, a page of stack each, which the compiler keeps
 * since each page is read after the call below it. */
int descend(int levels, volatile int* fewest = nullptr) {
    // Volatile, so that the writes and reads are really made and each level touches its own page;
    // the guard below the stack is then met and not stepped over.
    volatile char page[4096];
    page[0] = 1;
    // Keeps the lowest level reached. It is written before going deeper, so the record is there
    // even if the next call does not return.
    if (fewest != nullptr && levels < *fewest) {
        *fewest = levels;
    }
    if (levels == 0) {
        return 0;
    }
    // The sum adds 1 on the way back, so descend(n) returns n. Reading the page after the call
    // also keeps the compiler from turning the recursion into a loop that would use no stack.
    return descend(levels - 1, fewest) + page[0];
}

// How a child process ended: the status as waitpid gives it, to be taken apart by the W macros,
// and all it wrote to standard error.
struct ChildEnd {
    int status = 0;
    std::string err;
};

/* Runs `work` in a child process whose address space is held to `room`
 * bytes past what it uses (256 MiB: the large stack is a small one there),
 * and gives its exit status and standard error. */
ChildEnd inChild(const std::function<void()>& work, rlim_t room = rlim_t(256) << 20) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 2);
        // The child only writes. Its standard error is now the pipe, so messages written there
        // reach the parent.
        close(pipeEnds[0]);
        long pages = 0;
        // The first number in this file is the size of the process's address space in pages. The
        // limit is set on the total and not on growth, so the present size must be added to the
        // room.
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t held = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + room;
        const rlimit limit{held, held};
        setrlimit(RLIMIT_AS, &limit);
        work();
        // Leaves without running exit handlers or flushing buffers copied from the parent, which
        // would otherwise print the parent's pending test output a second time.
        _exit(0);
    }
    // The parent's copy of the writing end must be closed first, or the read below would wait for
    // an end that cannot come while a writer is left.
    close(pipeEnds[1]);
    ChildEnd end;
    char buffer[256];
    // Reads to the end before waiting for the child. The other way round, a child with more to say
    // than the pipe holds would block while the parent waits for it.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        end.err.append(buffer, std::size_t(n));
    }
    close(pipeEnds[0]);
    waitpid(child, &end.status, 0);
    return end;
}

TEST(LargeStack, WorkPastItsStackEndsWithItsLineAndStatus1AndOtherFaultsAreLeftAlone) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    struct sigaction before {};
    // With no new action given the call only reports the present one, kept here to compare with
    // afterwards.
    sigaction(SIGSEGV, nullptr, &before);
    int result = 0;
    // 2000 levels of a page each are nearly 8 MiB, as much as a common main stack has in all. The
    // result of 2000 shows that the work ran to its end and that its value can be used after the
    // call.
    EXPECT_TRUE(runOnLargeStack([&result] { result = descend(2000); }, "too deep"));
    EXPECT_EQ(result, 2000) << "the work did not run";
    struct sigaction after {};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "the fault handler left in place";

    /* The levels left when the guard was reached, in memory the child
     * shares: with 256 MiB of room the stack is at least 96 MiB deep, the
     * second time as the first. */
    constexpr int kLevels = 1 << 20;
    // Memory that stays shared across fork. An ordinary variable would be copied for the child,
    // and the level it reached would be lost when it ends.
    auto* fewest = static_cast<volatile int*>(
        mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(fewest, MAP_FAILED);
    *fewest = kLevels;
    // A million pages are 4 GiB, far more than the child's 256 MiB, so the second descent must
    // reach the guard. The short first run shows that an earlier large stack is given back and
    // leaves as much room for the next.
    const ChildEnd deep = inChild([fewest] {
        runOnLargeStack([] { descend(10); }, "first");
        runOnLargeStack([fewest] { descend(kLevels, fewest); }, "m.gltf: nested too deeply");
    });
    // Levels gone down times the page size: 96 MiB are 24,576 levels. Reckoned in double, as the
    // product does not fit an int.
    EXPECT_GE(double(kLevels - *fewest) * 4096, 96.0 * (1 << 20))
        << "a stack smaller than it could be";
    munmap(const_cast<int*>(fewest), sizeof(int));
    EXPECT_TRUE(WIFEXITED(deep.status) && WEXITSTATUS(deep.status) == 1) << deep.status;
    // Only the line of the work that overflowed appears, so the first call's text must not be
    // printed although it ran before.
    EXPECT_EQ(deep.err, "m.gltf: nested too deeply\n");

    // A write through a null pointer raises the same signal as the guard does, but it is no
    // overflow. It must end the process by that signal and without the line, so that ordinary
    // faults are not reported as nesting too deep.
    const ChildEnd stray = inChild(
        [] { runOnLargeStack([] { *static_cast<volatile int*>(nullptr) = 1; }, "too deep"); });
    EXPECT_TRUE(WIFSIGNALED(stray.status) && WTERMSIG(stray.status) == SIGSEGV) << stray.status;
    EXPECT_EQ(stray.err, "");

    /* No room for even the smallest stack: no thread, and the work not run. */
    const ChildEnd cramped = inChild(
        [] { _exit(runOnLargeStack([] { _exit(4); }, "too deep") ? 0 : 3); }, rlim_t(4) << 20);
    EXPECT_TRUE(WIFEXITED(cramped.status) && WEXITSTATUS(cramped.status) == 3) << cramped.status;
}

/* ---- The studio's light ----------------------------------------------- */

TEST(Studio, EachRoughnessSpreadsTheSameLightAndAMirrorShowsTheFloorBelow) {
    const std::vector<float> layers = prefilteredStudio();
    // Three floats a texel, row by row, one image after another; all the index sums below follow
    // this order.
    const std::size_t layerSize = std::size_t(kStudioWidth) * kStudioHeight * 3;
    ASSERT_EQ(layers.size(), layerSize * kStudioLayers);
    for (const float v : layers) {
        // Fatal and first, since the ratios below would mean nothing with a zero or a value that
        // is no number in them.
        ASSERT_TRUE(std::isfinite(v) && v > 0.0f) << v;
    }
    /* The light each image holds: its texels weighted by the solid angle
     * they cover (rows run from straight up to straight down). */
    const auto lightOf = [&](int layer, int channel) {
        double sum = 0.0, area = 0.0;
        for (int y = 0; y < kStudioHeight; ++y) {
            // Rows near straight up and straight down cover less of the sphere, in proportion to
            // the sine of the angle from the vertical, taken at the middle of the row. Without the
            // weight the floor and ceiling would count far too much.
            const double weight = std::sin((y + 0.5) / kStudioHeight * 3.14159265358979323846);
            for (int x = 0; x < kStudioWidth; ++x) {
                sum += weight * layers[layerSize * std::size_t(layer) +
                                       (std::size_t(y) * kStudioWidth + std::size_t(x)) * 3 +
                                       std::size_t(channel)];
                area += weight;
            }
        }
        return sum / area;
    };
    // The highest value in an image over all texels and channels.
    const auto brightest = [&](int layer) {
        const auto first = layers.begin() + std::ptrdiff_t(layerSize * std::size_t(layer));
        return *std::max_element(first, first + std::ptrdiff_t(layerSize));
    };
    for (int layer = 1; layer < kStudioLayers; ++layer) {
        SCOPED_TRACE(layer);
        for (int c = 0; c < 3; ++c) {
            // Blurring moves light about but must not add or lose any, so each image's mean is
            // compared with the sharpest one's, to within 8 percent.
            EXPECT_NEAR(lightOf(layer, c) / lightOf(0, c), 1.0, 0.08) << "channel " << c;
        }
        // Only the roughness steps follow one another in sharpness; an image after them is not
        // part of that order and is checked for its light alone.
        if (layer < kRoughnessSteps) {
            EXPECT_LE(brightest(layer), brightest(layer - 1)) << "more roughness, a sharper light";
        }
    }
    // The order above also allows images that are all equal, so this asks for a real difference
    // between the first step and the last.
    EXPECT_LT(brightest(kRoughnessSteps - 1), brightest(0) / 4) << "roughness that does not blur";
    /* Straight down a mirror shows the floor's own colour, the lights' far
     * tails on it under a five-hundredth. */
    const float floorColour[3] = {0.035f, 0.035f, 0.04f};
    // Looks at the last row of the first image, straight down and sharpest. Lowest and highest
    // over the whole row are taken, so the colour must hold all the way round and not on average.
    for (int c = 0; c < 3; ++c) {
        float low = INFINITY, high = 0.0f;
        for (int x = 0; x < kStudioWidth; ++x) {
            const float v =
                layers[(std::size_t(kStudioHeight - 1) * kStudioWidth + std::size_t(x)) * 3 +
                       std::size_t(c)];
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // The lights can only add to the floor's own colour, which makes it the lower bound
        // exactly and leaves 0.002 above it for their tails.
        EXPECT_GE(low, floorColour[c]) << "channel " << c;
        EXPECT_LE(high, floorColour[c] + 0.002f) << "channel " << c;
    }
}

/* The chain's sizes halve down to 1 x 1 along each side on its own, and a
 * colour level averages light: black beside white is sRGB 188 (linear
 * 0.5), where data and alpha average their codes. */
TEST(Mipmaps, HalveEachSideToOneAndAverageColoursAsLight) {
    const std::vector<std::uint8_t> wide(std::size_t(5) * 2 * 4, 9);
    const std::vector<MipLevel> levels = mipmapsBelow(wide.data(), 5, 2, false);
    // 5 x 2 halves to 2 x 1, since the odd column is rounded away, and then to 1 x 1, where the
    // height stays at 1. The full-size image is not among the levels.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].width, 2);
    EXPECT_EQ(levels[0].height, 1);
    EXPECT_EQ(levels[1].width, 1);
    EXPECT_EQ(levels[1].height, 1);
    EXPECT_EQ(levels[1].rgba, std::vector<std::uint8_t>(4, 9)) << "a flat image stays flat";

    // A black pixel with no alpha beside a white one with full alpha, so colour and alpha both
    // average 0 and 255, and a difference in the results can only come from how each is averaged.
    const std::uint8_t pair[] = {0, 0, 0, 0, 255, 255, 255, 255};
    const struct {
        bool srgb;
        std::uint8_t colour, alpha;
    } cases[] = {{true, 188, 128}, {false, 128, 128}};
    for (const auto& c : cases) {
        const std::vector<MipLevel> one = mipmapsBelow(pair, 2, 1, c.srgb);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0].rgba, (std::vector<std::uint8_t>{c.colour, c.colour, c.colour, c.alpha}))
            << (c.srgb ? "sRGB" : "data");
    }
    // A 1 x 1 image is already the end of the chain, so nothing lies below it; only the first
    // pixel of the pair belongs to it.
    EXPECT_TRUE(mipmapsBelow(pair, 1, 1, true).empty());
}

}  // namespace
