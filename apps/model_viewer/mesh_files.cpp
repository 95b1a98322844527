// SPDX-License-Identifier: MIT
/*
 * mesh_files.cpp: the PLY and STL reader (see mesh_files.h).
 *
 * A file's counts are claims: nothing is reserved for more elements than
 * the bytes left in the file could hold, so a short file that claims a
 * billion vertices costs what it holds. Vertices with a coordinate that is
 * not finite are skipped and counted, with the faces that use them, and
 * faces without area are dropped, as the assimp path does.
 */
#include "mesh_files.h"

#include <assimp/material.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "materials.h"

namespace {

constexpr std::size_t kChunkBytes = std::size_t(4) << 20;
/* A header line or a text token longer than this is not one of ours. */
constexpr std::size_t kLongestLine = 4096;
constexpr std::uint32_t kSkipped = std::numeric_limits<std::uint32_t>::max();

/* The file, read forward in chunks: at most a chunk and a line of it in
 * memory at once. */
class Source {
public:
    explicit Source(int fd) : fd_(fd), buffer_(kChunkBytes + kLongestLine) {}
    ~Source() {
        close(fd_);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    /* At least n bytes (n at most kLongestLine) from data(), or false at
     * the end of the file. */
    bool need(std::size_t n) {
        if (end_ - at_ >= n) {
            return true;
        }
        std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
        end_ -= at_;
        at_ = 0;
        while (end_ < n) {
            const ssize_t got = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return false;
            }
            end_ += std::size_t(got);
            consumed_ += std::size_t(got);
        }
        return true;
    }
    const char* data() const {
        return buffer_.data() + at_;
    }
    int fd() const {
        return fd_;
    }
    std::size_t available() const {
        return end_ - at_;
    }
    void skip(std::size_t n) {
        at_ += n;
    }
    /* Bytes of the file not yet handed out. */
    std::size_t remaining(std::size_t fileSize) const {
        const std::size_t handed = consumed_ - (end_ - at_);
        return fileSize > handed ? fileSize - handed : 0;
    }
    /* The next line without its end (LF or CRLF); false at the end of the
     * file or past kLongestLine. */
    bool line(std::string* text) {
        for (;;) {
            const void* newline = std::memchr(data(), '\n', available());
            if (newline == nullptr) {
                if (available() >= kLongestLine) {
                    return false;
                }
                if (need(available() + 1)) {
                    continue;
                }
                if (available() == 0) {
                    return false;
                }
            }
            const std::size_t length = newline != nullptr
                                           ? std::size_t(static_cast<const char*>(newline) - data())
                                           : available();
            text->assign(data(), length);
            if (!text->empty() && text->back() == '\r') {
                text->pop_back();
            }
            skip(std::min(available(), length + 1));
            return true;
        }
    }

private:
    int fd_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    std::size_t consumed_ = 0;
};

bool finite3(const float p[3]) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

/* A box that any point widens. */
void emptyBox(Model* model) {
    const double inf = std::numeric_limits<double>::infinity();
    for (int r = 0; r < 3; ++r) {
        model->box[2 * r] = inf;
        model->box[2 * r + 1] = -inf;
    }
}

void widenBox(Model* model, const float p[3]) {
    for (int r = 0; r < 3; ++r) {
        model->box[2 * r] = std::min(model->box[2 * r], double(p[r]));
        model->box[2 * r + 1] = std::max(model->box[2 * r + 1], double(p[r]));
    }
}

/* The normal of a triangle, in double: zero for one without area. */
void faceNormal(const float* a, const float* b, const float* c, double n[3]) {
    double e1[3], e2[3];
    for (int r = 0; r < 3; ++r) {
        e1[r] = double(b[r]) - double(a[r]);
        e2[r] = double(c[r]) - double(a[r]);
    }
    n[0] = e1[1] * e2[2] - e1[2] * e2[1];
    n[1] = e1[2] * e2[0] - e1[0] * e2[2];
    n[2] = e1[0] * e2[1] - e1[1] * e2[0];
}

bool hasArea(const std::vector<float>& positions, std::uint32_t a, std::uint32_t b,
             std::uint32_t c) {
    double n[3];
    faceNormal(&positions[3 * std::size_t(a)], &positions[3 * std::size_t(b)],
               &positions[3 * std::size_t(c)], n);
    return n[0] != 0.0 || n[1] != 0.0 || n[2] != 0.0;
}

/* Makes the sums of the triangles' normals at each vertex (each as long
 * as twice the triangle's area) unit length; zero where they sum to
 * nothing. */
void normalizeSums(std::vector<float>* normals) {
    for (std::size_t v = 0; v < normals->size(); v += 3) {
        float* n = &(*normals)[v];
        const double length =
            std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
        const bool usable = std::isfinite(length) && length > 0.0;
        for (int r = 0; r < 3; ++r) {
            n[r] = usable ? float(n[r] / length) : 0.0f;
        }
    }
}

/* ---- PLY ----------------------------------------------------------------- */

enum class Type { Int8, Uint8, Int16, Uint16, Int32, Uint32, Float32, Float64, None };

Type typeNamed(const std::string& name) {
    static const struct {
        const char* name;
        Type type;
    } kTypes[] = {{"char", Type::Int8},      {"int8", Type::Int8},       {"uchar", Type::Uint8},
                  {"uint8", Type::Uint8},    {"short", Type::Int16},     {"int16", Type::Int16},
                  {"ushort", Type::Uint16},  {"uint16", Type::Uint16},   {"int", Type::Int32},
                  {"int32", Type::Int32},    {"uint", Type::Uint32},     {"uint32", Type::Uint32},
                  {"float", Type::Float32},  {"float32", Type::Float32}, {"double", Type::Float64},
                  {"float64", Type::Float64}};
    for (const auto& t : kTypes) {
        if (name == t.name) {
            return t.type;
        }
    }
    return Type::None;
}

inline std::size_t sizeOf(Type type) {
    switch (type) {
        case Type::Int8:
        case Type::Uint8:
            return 1;
        case Type::Int16:
        case Type::Uint16:
            return 2;
        case Type::Int32:
        case Type::Uint32:
        case Type::Float32:
            return 4;
        case Type::Float64:
            return 8;
        case Type::None:
            break;
    }
    return 0;
}

template <typename T>
double read(const char* bytes) {
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return double(v);
}

/* One binary value as a double; bigEndian swaps its bytes first. */
inline double valueAt(const char* bytes, Type type, bool bigEndian) {
    char swapped[8];
    if (bigEndian) {
        const std::size_t size = sizeOf(type);
        for (std::size_t i = 0; i < size; ++i) {
            swapped[i] = bytes[size - 1 - i];
        }
        bytes = swapped;
    }
    switch (type) {
        case Type::Int8:
            return read<std::int8_t>(bytes);
        case Type::Uint8:
            return read<std::uint8_t>(bytes);
        case Type::Int16:
            return read<std::int16_t>(bytes);
        case Type::Uint16:
            return read<std::uint16_t>(bytes);
        case Type::Int32:
            return read<std::int32_t>(bytes);
        case Type::Uint32:
            return read<std::uint32_t>(bytes);
        case Type::Float32:
            return read<float>(bytes);
        case Type::Float64:
            return read<double>(bytes);
        case Type::None:
            break;
    }
    return 0.0;
}

/* What a vertex property is to the viewer. */
enum Role { kX, kY, kZ, kNx, kNy, kNz, kRed, kGreen, kBlue, kRoles, kIgnored = kRoles };

struct Property {
    Type type = Type::None;
    Type countType = Type::None; /* a list's count; None for a scalar */
    Role role = kIgnored;
    bool isList() const {
        return countType != Type::None;
    }
};

struct Element {
    std::string name;
    std::size_t count = 0;
    std::vector<Property> properties;
};

struct PlyHeader {
    enum Format { Ascii, Little, Big } format = Ascii;
    std::vector<Element> elements;
};

Role vertexRole(const std::string& name) {
    static const struct {
        const char* name;
        Role role;
    } kNames[] = {{"x", kX},
                  {"y", kY},
                  {"z", kZ},
                  {"nx", kNx},
                  {"ny", kNy},
                  {"nz", kNz},
                  {"red", kRed},
                  {"green", kGreen},
                  {"blue", kBlue},
                  {"r", kRed},
                  {"g", kGreen},
                  {"b", kBlue},
                  {"diffuse_red", kRed},
                  {"diffuse_green", kGreen},
                  {"diffuse_blue", kBlue}};
    for (const auto& n : kNames) {
        if (name == n.name) {
            return n.role;
        }
    }
    return kIgnored;
}

bool texCoordName(const std::string& name) {
    static const char* const kNames[] = {"s",         "t",         "u",         "v",
                                         "texture_u", "texture_v", "texture_s", "texture_t"};
    return std::find_if(std::begin(kNames), std::end(kNames),
                        [&name](const char* n) { return name == n; }) != std::end(kNames);
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

/* The header, or false when it is not a PLY this reader takes: one vertex
 * element of scalar properties with x, y and z, then at most one face
 * element whose only property is the list of its corners; no texture
 * coordinates and no texture named. */
bool readPlyHeader(Source& source, PlyHeader* header) {
    std::string line;
    if (!source.line(&line) || line != "ply") {
        return false;
    }
    bool formatSeen = false;
    while (source.line(&line)) {
        const std::vector<std::string> w = words(line);
        if (w.empty()) {
            continue;
        }
        if (w[0] == "end_header") {
            break;
        }
        if (w[0] == "comment" || w[0] == "obj_info") {
            if (line.find("TextureFile") != std::string::npos) {
                return false;
            }
        } else if (w[0] == "format" && w.size() >= 2) {
            formatSeen = true;
            if (w[1] == "ascii") {
                header->format = PlyHeader::Ascii;
            } else if (w[1] == "binary_little_endian") {
                header->format = PlyHeader::Little;
            } else if (w[1] == "binary_big_endian") {
                header->format = PlyHeader::Big;
            } else {
                return false;
            }
        } else if (w[0] == "element" && w.size() == 3) {
            Element element;
            element.name = w[1];
            const auto [end, status] =
                std::from_chars(w[2].data(), w[2].data() + w[2].size(), element.count);
            if (status != std::errc() || end != w[2].data() + w[2].size()) {
                return false;
            }
            header->elements.push_back(element);
        } else if (w[0] == "property" && !header->elements.empty()) {
            Element& element = header->elements.back();
            Property property;
            std::string name;
            if (w.size() == 5 && w[1] == "list") {
                property.countType = typeNamed(w[2]);
                property.type = typeNamed(w[3]);
                name = w[4];
            } else if (w.size() == 3) {
                property.type = typeNamed(w[1]);
                name = w[2];
            } else {
                return false;
            }
            if (property.type == Type::None ||
                (property.isList() && property.countType == Type::None)) {
                return false;
            }
            if (element.name == "vertex") {
                if (texCoordName(name) || property.isList()) {
                    return false;
                }
                property.role = vertexRole(name);
            }
            element.properties.push_back(property);
        } else {
            return false;
        }
    }
    if (!formatSeen || header->elements.empty() || header->elements[0].name != "vertex" ||
        header->elements.size() > 2) {
        return false;
    }
    if (header->elements.size() == 2) {
        const Element& faces = header->elements[1];
        if (faces.name != "face" || faces.properties.size() != 1 || !faces.properties[0].isList() ||
            faces.properties[0].type == Type::Float32 ||
            faces.properties[0].type == Type::Float64) {
            return false;
        }
    }
    bool has[kRoles] = {};
    for (const Property& p : header->elements[0].properties) {
        if (p.role != kIgnored) {
            has[p.role] = true;
        }
    }
    return has[kX] && has[kY] && has[kZ];
}

/* The values of one record of scalar properties, by role. */
struct VertexValues {
    double value[kRoles] = {};
};

class PlyReader {
public:
    PlyReader(Source& source, const PlyHeader& header, std::size_t fileSize, Model* model)
        : source_(source), header_(header), fileSize_(fileSize), model_(model) {
        for (const Property& p : header.elements[0].properties) {
            if (p.role != kIgnored) {
                has_[p.role] = true;
            }
        }
    }

    /* Failed with *error set when the file is corrupt; NotMine when it is
     * cut short, which assimp's reader forgives as far as it can. */
    MeshFileResult read(std::string* error) {
        const Element& vertices = header_.elements[0];
        const bool binary = header_.format != PlyHeader::Ascii;
        std::size_t record = 0;
        for (const Property& p : vertices.properties) {
            record += sizeOf(p.type);
        }
        const std::size_t least = binary ? record : 2 * vertices.properties.size();
        const std::size_t room = source_.remaining(fileSize_) / std::max<std::size_t>(1, least);
        const std::size_t expected = std::min(vertices.count, room);
        model_->positions.reserve(3 * expected);
        hasNormals_ = has_[kNx] && has_[kNy] && has_[kNz];
        hasColors_ = has_[kRed] && has_[kGreen] && has_[kBlue];
        if (hasNormals_) {
            model_->normals.reserve(3 * expected);
        }
        if (hasColors_) {
            model_->colors.reserve(3 * expected);
            colorScale_ = colourScale(vertices);
        }
        remap_.clear();
        for (std::size_t v = 0; v < vertices.count; ++v) {
            VertexValues values;
            if (!(binary ? binaryVertex(vertices, record, &values)
                         : textVertex(vertices, &values))) {
                return MeshFileResult::NotMine;
            }
            keepVertex(values, v);
        }
        if (header_.elements.size() == 2) {
            /* Where the file has no normals, each vertex gets the
             * area-weighted mean of its faces', summed as they are read. */
            summingNormals_ = !hasNormals_;
            if (summingNormals_) {
                model_->normals.assign(model_->positions.size(), 0.0f);
            }
            const MeshFileResult faces = readFaces(error);
            if (faces != MeshFileResult::Read) {
                return faces;
            }
        }
        if (model_->indices.empty() && model_->lineIndices.empty() &&
            model_->pointIndices.empty()) {
            model_->pointCloud = true; /* vertices and no faces */
        } else if (summingNormals_) {
            normalizeSums(&model_->normals);
        }
        return MeshFileResult::Read;
    }

private:
    /* Colours of integer types are taken against their largest value,
     * those of floating types as they are (0 to 1). */
    static double colourScale(const Element& vertices) {
        for (const Property& p : vertices.properties) {
            if (p.role == kRed) {
                switch (p.type) {
                    case Type::Uint8:
                    case Type::Int8:
                        return 1.0 / 255.0;
                    case Type::Uint16:
                    case Type::Int16:
                        return 1.0 / 65535.0;
                    case Type::Uint32:
                    case Type::Int32:
                        return 1.0 / 4294967295.0;
                    default:
                        return 1.0;
                }
            }
        }
        return 1.0;
    }

    bool binaryVertex(const Element& vertices, std::size_t record, VertexValues* values) {
        if (!source_.need(record)) {
            return false;
        }
        const char* at = source_.data();
        const bool big = header_.format == PlyHeader::Big;
        for (const Property& p : vertices.properties) {
            if (p.role != kIgnored) {
                values->value[p.role] = valueAt(at, p.type, big);
            }
            at += sizeOf(p.type);
        }
        source_.skip(record);
        return true;
    }

    bool textVertex(const Element& vertices, VertexValues* values) {
        if (!nextTextLine()) {
            return false;
        }
        for (const Property& p : vertices.properties) {
            double value = 0.0;
            if (!textNumber(&value)) {
                return false;
            }
            if (p.role != kIgnored) {
                values->value[p.role] = value;
            }
        }
        return true;
    }

    void keepVertex(const VertexValues& values, std::size_t v) {
        const float p[3] = {float(values.value[kX]), float(values.value[kY]),
                            float(values.value[kZ])};
        if (!finite3(p)) {
            /* From here on vertex numbers need a map to the kept ones. */
            if (remap_.empty()) {
                remap_.resize(v);
                for (std::size_t i = 0; i < v; ++i) {
                    remap_[i] = std::uint32_t(i);
                }
            }
            remap_.push_back(kSkipped);
            ++model_->skippedVertices;
            return;
        }
        if (!remap_.empty()) {
            remap_.push_back(std::uint32_t(model_->vertexCount()));
        }
        model_->positions.insert(model_->positions.end(), p, p + 3);
        widenBox(model_, p);
        if (hasNormals_) {
            double n[3] = {values.value[kNx], values.value[kNy], values.value[kNz]};
            const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            const bool usable = std::isfinite(length) && length > 0.0;
            for (double& c : n) {
                model_->normals.push_back(usable ? float(c / length) : 0.0f);
            }
        }
        if (hasColors_) {
            for (const Role role : {kRed, kGreen, kBlue}) {
                const double c = values.value[role] * colorScale_;
                model_->colors.push_back(std::uint8_t(
                    std::lround(std::isfinite(c) ? std::clamp(c, 0.0, 1.0) * 255.0 : 255.0)));
            }
        }
    }

    MeshFileResult readFaces(std::string* error) {
        const Element& faces = header_.elements[1];
        const Property& list = faces.properties[0];
        const bool binary = header_.format != PlyHeader::Ascii;
        const bool big = header_.format == PlyHeader::Big;
        const std::size_t countSize = sizeOf(list.countType), indexSize = sizeOf(list.type);
        const std::size_t declared = remap_.empty() ? model_->vertexCount() : remap_.size();
        const std::size_t least = binary ? countSize + 3 * indexSize : 6;
        const std::size_t room = source_.remaining(fileSize_) / least;
        model_->indices.reserve(3 * std::min(faces.count, room));
        std::vector<std::uint32_t> corners;
        for (std::size_t f = 0; f < faces.count; ++f) {
            double count = 0.0;
            if (binary) {
                if (!source_.need(countSize)) {
                    return MeshFileResult::NotMine;
                }
                count = valueAt(source_.data(), list.countType, big);
                source_.skip(countSize);
            } else if (!nextTextLine() || !textNumber(&count)) {
                return MeshFileResult::NotMine;
            }
            if (!(count >= 0.0 && count <= double(kLongestLine))) {
                *error = "not shown, the file is corrupt: face " + std::to_string(f) + " has " +
                         (count >= 0.0 ? "more corners than a face may have here"
                                       : "a negative corner count");
                return MeshFileResult::Failed;
            }
            corners.resize(std::size_t(count));
            for (std::uint32_t& corner : corners) {
                double index = 0.0;
                if (binary) {
                    if (!source_.need(indexSize)) {
                        return MeshFileResult::NotMine;
                    }
                    index = valueAt(source_.data(), list.type, big);
                    source_.skip(indexSize);
                } else if (!textNumber(&index)) {
                    return MeshFileResult::NotMine;
                }
                if (!(index >= 0.0 && index < double(declared))) {
                    *error = "not shown, the file is corrupt: face " + std::to_string(f) +
                             " refers to vertex " + std::to_string(std::int64_t(index)) + " of " +
                             std::to_string(declared) + " (index out of range)";
                    return MeshFileResult::Failed;
                }
                corner = remap_.empty() ? std::uint32_t(index) : remap_[std::size_t(index)];
            }
            keepFace(corners);
        }
        return MeshFileResult::Read;
    }

    /* A point, a line, or a polygon as a fan of triangles from its first
     * corner; a face that uses a skipped vertex goes with it. */
    void keepFace(const std::vector<std::uint32_t>& corners) {
        if (std::find(corners.begin(), corners.end(), kSkipped) != corners.end()) {
            return;
        }
        if (corners.size() == 1) {
            model_->pointIndices.push_back(corners[0]);
        } else if (corners.size() == 2) {
            model_->lineIndices.insert(model_->lineIndices.end(), {corners[0], corners[1]});
        }
        const std::vector<float>& p = model_->positions;
        for (std::size_t k = 2; k < corners.size(); ++k) {
            const std::uint32_t triangle[3] = {corners[0], corners[k - 1], corners[k]};
            double n[3];
            faceNormal(&p[3 * std::size_t(triangle[0])], &p[3 * std::size_t(triangle[1])],
                       &p[3 * std::size_t(triangle[2])], n);
            if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0) {
                continue; /* no area: it draws nothing and nothing can hit it */
            }
            model_->indices.insert(model_->indices.end(), triangle, triangle + 3);
            if (summingNormals_) {
                for (const std::uint32_t v : triangle) {
                    float* sum = &model_->normals[3 * std::size_t(v)];
                    for (int r = 0; r < 3; ++r) {
                        sum[r] += float(n[r]);
                    }
                }
            }
        }
    }

    /* The text format: one element a line. */
    bool nextTextLine() {
        do {
            if (!source_.line(&text_)) {
                return false;
            }
            textAt_ = 0;
        } while (text_.find_first_not_of(" \t") == std::string::npos);
        return true;
    }

    bool textNumber(double* value) {
        while (textAt_ < text_.size() && (text_[textAt_] == ' ' || text_[textAt_] == '\t')) {
            ++textAt_;
        }
        const char* start = text_.data() + textAt_;
        const char* end = text_.data() + text_.size();
        const auto [next, status] = std::from_chars(start, end, *value);
        if (status == std::errc::result_out_of_range) {
            *value = std::strtod(start, nullptr); /* an infinity or a zero, signed */
        } else if (status != std::errc()) {
            return false;
        }
        textAt_ = std::size_t(next - text_.data());
        return true;
    }

    Source& source_;
    const PlyHeader& header_;
    std::size_t fileSize_;
    Model* model_;
    bool has_[kRoles] = {};
    bool hasNormals_ = false;
    bool hasColors_ = false;
    bool summingNormals_ = false;
    double colorScale_ = 1.0;
    /* Empty while every vertex so far was kept: then a vertex's number in
     * the file is its number in the model. */
    std::vector<std::uint32_t> remap_;
    std::string text_;
    std::size_t textAt_ = 0;
};

/* ---- STL ----------------------------------------------------------------- */

/* Corners joined by position among the vertices met last: a table of
 * recent vertices keyed by the bits of the position (-0 taken as 0), each
 * key in one of a few slots. Neighbouring triangles come near each other
 * in a file, so nearly every shared corner is found there, in memory that
 * stays in the processor's cache; a corner whose vertex has left the table
 * becomes a vertex of its own at the same place, which draws and picks the
 * same and costs 12 bytes. No table grows with the file. */
class PositionJoin {
public:
    explicit PositionJoin(Model* model) : model_(model), recent_(kSets * kWays) {
        for (Recent& r : recent_) {
            r.vertex = kSkipped;
        }
    }

    std::uint32_t vertexAt(const float p[3]) {
        const float key[3] = {p[0] + 0.0f, p[1] + 0.0f, p[2] + 0.0f};
        Recent* set = &recent_[(hash(key) & (kSets - 1)) * kWays];
        for (std::size_t way = 0; way < kWays; ++way) {
            if (set[way].vertex != kSkipped && std::memcmp(set[way].key, key, sizeof key) == 0) {
                return set[way].vertex;
            }
        }
        /* The oldest of the set leaves. */
        std::memmove(set + 1, set, (kWays - 1) * sizeof(Recent));
        std::memcpy(set[0].key, key, sizeof key);
        set[0].vertex = std::uint32_t(model_->vertexCount());
        model_->positions.insert(model_->positions.end(), key, key + 3);
        widenBox(model_, key);
        return set[0].vertex;
    }

private:
    static constexpr std::size_t kSets = std::size_t(1) << 15;
    static constexpr std::size_t kWays = 4;
    struct Recent {
        float key[3];
        std::uint32_t vertex;
    };

    static std::size_t hash(const float p[3]) {
        std::uint32_t bits[3];
        std::memcpy(bits, p, sizeof bits);
        std::uint64_t h = bits[0] * 0x9E3779B97F4A7C15ull;
        h = (h ^ bits[1]) * 0xC2B2AE3D27D4EB4Full;
        h = (h ^ bits[2]) * 0x165667B19E3779F9ull;
        return std::size_t(h ^ (h >> 29));
    }

    Model* model_;
    std::vector<Recent> recent_;
};

void keepStlTriangle(const float corner[3][3], PositionJoin& join, Model* model) {
    for (int k = 0; k < 3; ++k) {
        if (!finite3(corner[k])) {
            model->skippedVertices += 1;
            return;
        }
    }
    std::uint32_t v[3];
    for (int k = 0; k < 3; ++k) {
        v[k] = join.vertexAt(corner[k]);
    }
    if (hasArea(model->positions, v[0], v[1], v[2])) {
        model->indices.insert(model->indices.end(), v, v + 3);
    }
}

/* A binary STL: an 80-byte header, a count, then 50 bytes a triangle. */
constexpr std::size_t kStlHeader = 84;
constexpr std::size_t kStlRecord = 50;
/* Triangles a reading thread is given at the least, and threads at most
 * (a run count set by the file alone, so that a file is read alike
 * everywhere). */
constexpr std::size_t kStlTrianglesPerThread = std::size_t(1) << 19;
constexpr std::size_t kStlThreads = 8;

/* n bytes at `offset` of the file, or false where it ends before them. */
bool readAt(int fd, char* to, std::size_t n, std::size_t offset) {
    while (n > 0) {
        const ssize_t got = pread(fd, to, n, off_t(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        to += got;
        n -= std::size_t(got);
        offset += std::size_t(got);
    }
    return true;
}

/* Triangles first to first + count of a binary STL into *piece (its own
 * vertices, triangles, box and skipped count), joined among themselves;
 * false where the file ends before them. */
bool readStlTriangles(int fd, std::size_t first, std::size_t count, Model* piece) {
    PositionJoin join(piece);
    piece->positions.reserve(3 * (count / 2 + 2));
    piece->indices.reserve(3 * count);
    const std::size_t perRead = kChunkBytes / kStlRecord;
    std::vector<char> records(std::min(perRead, count) * kStlRecord);
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(perRead, count - done);
        if (!readAt(fd, records.data(), n * kStlRecord, kStlHeader + (first + done) * kStlRecord)) {
            return false;
        }
        for (std::size_t t = 0; t < n; ++t) {
            float corner[3][3];
            std::memcpy(corner, records.data() + t * kStlRecord + 12, sizeof corner);
            keepStlTriangle(corner, join, piece);
        }
        done += n;
    }
    return true;
}

/* The triangles in runs, one a thread, each joined among its own (a corner
 * shared across two runs becomes two vertices at one place, as one that
 * left the join's table does), then laid end to end, each run's storage
 * freed as it is moved: at most one run is held twice. */
bool readBinaryStl(int fd, std::size_t triangles, Model* model, std::string* error) {
    const std::size_t runs =
        std::clamp<std::size_t>(triangles / kStlTrianglesPerThread, 1, kStlThreads);
    std::vector<Model> pieces(runs);
    std::vector<char> read(runs, 0); /* whether each run was read whole */
    const auto readRun = [&](std::size_t k) {
        emptyBox(&pieces[k]);
        const std::size_t first = triangles * k / runs, end = triangles * (k + 1) / runs;
        read[k] = readStlTriangles(fd, first, end - first, &pieces[k]);
    };
    std::vector<std::thread> threads;
    std::size_t inTurn = runs; /* the runs from here on are read on this thread */
    for (std::size_t k = 1; k < runs && inTurn == runs; ++k) {
        try {
            threads.emplace_back(readRun, k);
        } catch (const std::system_error&) {
            inTurn = k;
        }
    }
    readRun(0);
    for (std::size_t k = inTurn; k < runs; ++k) {
        readRun(k);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (std::find(read.begin(), read.end(), 0) != read.end()) {
        *error = "the file ends before its " + std::to_string(triangles) + " triangles";
        return false;
    }
    std::size_t floats = 0, corners = 0;
    for (const Model& piece : pieces) {
        floats += piece.positions.size();
        corners += piece.indices.size();
    }
    model->positions.reserve(floats);
    model->indices.reserve(corners);
    for (Model& piece : pieces) {
        const std::uint32_t base = std::uint32_t(model->vertexCount());
        model->positions.insert(model->positions.end(), piece.positions.begin(),
                                piece.positions.end());
        for (const std::uint32_t v : piece.indices) {
            model->indices.push_back(base + v);
        }
        for (int r = 0; r < 3; ++r) {
            model->box[2 * r] = std::min(model->box[2 * r], piece.box[2 * r]);
            model->box[2 * r + 1] = std::max(model->box[2 * r + 1], piece.box[2 * r + 1]);
        }
        model->skippedVertices += piece.skippedVertices;
        piece = Model{};
    }
    return true;
}

/* The text form: facets of "vertex x y z" lines between "outer loop" and
 * "endloop"; a loop of more than three is a fan from its first vertex. */
MeshFileResult readTextStl(Source& source, Model* model) {
    PositionJoin join(model);
    std::string line;
    std::vector<std::array<float, 3>> loop;
    bool inLoop = false;
    while (source.line(&line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) {
            continue;
        }
        const char* p = line.data() + start;
        const char* end = line.data() + line.size();
        if (std::strncmp(p, "vertex", 6) == 0 && inLoop) {
            std::array<float, 3> v{};
            p += 6;
            for (float& c : v) {
                while (p < end && (*p == ' ' || *p == '\t')) {
                    ++p;
                }
                const auto [next, status] = std::from_chars(p, end, c);
                if (status == std::errc::result_out_of_range) {
                    c = std::strtof(p, nullptr);
                } else if (status != std::errc()) {
                    return MeshFileResult::NotMine;
                }
                p = next;
            }
            loop.push_back(v);
        } else if (std::strncmp(p, "outer loop", 10) == 0) {
            inLoop = true;
            loop.clear();
        } else if (std::strncmp(p, "endloop", 7) == 0) {
            inLoop = false;
            for (std::size_t k = 2; k < loop.size(); ++k) {
                const float corner[3][3] = {{loop[0][0], loop[0][1], loop[0][2]},
                                            {loop[k - 1][0], loop[k - 1][1], loop[k - 1][2]},
                                            {loop[k][0], loop[k][1], loop[k][2]}};
                keepStlTriangle(corner, join, model);
            }
        } else if (std::strncmp(p, "facet", 5) != 0 && std::strncmp(p, "endfacet", 8) != 0 &&
                   std::strncmp(p, "solid", 5) != 0 && std::strncmp(p, "endsolid", 8) != 0) {
            return MeshFileResult::NotMine;
        }
    }
    return inLoop ? MeshFileResult::NotMine : MeshFileResult::Read;
}

MeshFileResult readStl(Source& source, std::size_t fileSize, Model* model, std::string* error) {
    if (fileSize >= kStlHeader && source.need(kStlHeader)) {
        std::uint32_t count = 0;
        std::memcpy(&count, source.data() + 80, 4);
        if (std::uint64_t(count) * kStlRecord + kStlHeader == fileSize) {
            /* Colours are named in the header of the binary form: assimp's. */
            if (std::search(source.data(), source.data() + 80, "COLOR=", "COLOR=" + 6) !=
                source.data() + 80) {
                return MeshFileResult::NotMine;
            }
            return readBinaryStl(source.fd(), count, model, error) ? MeshFileResult::Read
                                                                   : MeshFileResult::Failed;
        }
    }
    if (!source.need(5) || std::strncmp(source.data(), "solid", 5) != 0) {
        return MeshFileResult::NotMine;
    }
    return readTextStl(source, model);
}

/* The material assimp's PLY and STL readers give a file that names none,
 * read as the assimp path reads it, so that both draw alike. */
Material plainMaterial() {
    aiMaterial material;
    const aiColor3D white(1.0f, 1.0f, 1.0f);
    material.AddProperty(&white, 1, AI_MATKEY_COLOR_DIFFUSE);
    return readMaterial(&material, false, nullptr);
}

bool endsWith(const std::string& path, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    if (path.size() < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != suffix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

MeshFileResult readMeshFile(const std::string& path, Model* model, std::string* error) {
    const bool ply = endsWith(path, ".ply");
    if (!ply && !endsWith(path, ".stl")) {
        return MeshFileResult::NotMine;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return MeshFileResult::NotMine; /* assimp's to report */
    }
    const off_t size = lseek(fd, 0, SEEK_END);
    lseek(fd, 0, SEEK_SET);
    Source source(fd);
    emptyBox(model);
    MeshFileResult result = MeshFileResult::NotMine;
    std::string reason;
    if (ply) {
        PlyHeader header;
        if (readPlyHeader(source, &header)) {
            PlyReader reader(source, header, std::size_t(size), model);
            result = reader.read(&reason);
        }
    } else {
        result = readStl(source, std::size_t(size), model, &reason);
    }
    if (result == MeshFileResult::Failed) {
        *error = path + ": " + reason;
    }
    if (result == MeshFileResult::Read) {
        model->materials.push_back(plainMaterial());
        if (!model->indices.empty()) {
            SurfacePart part{0, std::uint32_t(model->indices.size()), 0, {0, 0, 0}};
            for (int r = 0; r < 3; ++r) {
                part.centre[r] = float(model->box[2 * r] * 0.5 + model->box[2 * r + 1] * 0.5);
            }
            model->parts.push_back(part);
        }
    }
    if (result != MeshFileResult::Read) {
        *model = Model{};
    }
    return result;
}
