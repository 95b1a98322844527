// SPDX-License-Identifier: MIT
/*
 * textures.cpp: reading and decoding the materials' textures, found on
 * disk by texture_paths.h.
 *
 * A texture is a second file a model pulls in, so it is opened with the
 * same care as the model: never blocking (a FIFO or a device is refused
 * before a byte is read), only regular files, and a bound on its size and on
 * the pixels it may decode to, checked from its header before decoding.
 */
#include "textures.h"

#include <assimp/material.h>
#include <assimp/scene.h>
#include <stb_image.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "texture_paths.h"

namespace {

/* A texture file larger than this is refused unread. */
constexpr std::size_t kLargestFileBytes = std::size_t(256) << 20;

std::string oneLine(const std::string& text) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

/* Reads a whole regular file. The open does not wait on a FIFO or a device
 * (O_NONBLOCK), and what is not a regular file is refused before reading. */
bool readRegularFile(const std::string& path, std::vector<std::uint8_t>* bytes,
                     std::string* reason) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    struct stat info;
    bool ok = fstat(fd, &info) == 0;
    if (!ok) {
        *reason = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        *reason = "is a directory";
        ok = false;
    } else if (!S_ISREG(info.st_mode)) {
        *reason = "not a regular file";
        ok = false;
    } else if (std::size_t(info.st_size) > kLargestFileBytes) {
        *reason = "larger than " + std::to_string(kLargestFileBytes >> 20) + " MiB";
        ok = false;
    }
    if (ok) {
        bytes->resize(std::size_t(info.st_size));
        std::size_t done = 0;
        while (ok && done < bytes->size()) {
            const ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                *reason = got < 0 ? std::strerror(errno) : "shorter than its size";
                ok = false;
            } else {
                done += std::size_t(got);
            }
        }
    }
    close(fd);
    return ok;
}

}  // namespace

/* False with *reason set when width x height texels may not be decoded
 * within *budgetLeft; else the budget takes them. */
bool reserveTexels(long long width, long long height, std::size_t* budgetLeft,
                   std::string* reason) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 1 || height < 1 || width * height > kLargestTexels) {
        *reason = size + " texels, more than the " + std::to_string(1LL << 12) + " x " +
                  std::to_string(1LL << 12) + " a texture may have here";
        return false;
    }
    const std::size_t bytes = std::size_t(width * height) * 4;
    if (bytes > *budgetLeft) {
        *reason = size + " texels would decode to " + std::to_string(bytes >> 20) +
                  " MiB, more than the model's memory budget has left";
        return false;
    }
    *budgetLeft -= bytes;
    return true;
}

bool decodeImage(const std::uint8_t* bytes, std::size_t size, Image* image, std::string* reason,
                 std::size_t* budgetLeft) {
    if (size > std::size_t(0x7fffffff)) {
        *reason = "too large to decode";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(bytes, int(size), &width, &height, &channels) != 1) {
        *reason = std::string("not an image this viewer reads (") + stbi_failure_reason() + ")";
        return false;
    }
    if (!reserveTexels(width, height, budgetLeft, reason)) {
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        *reason = std::string("cannot be decoded (") + stbi_failure_reason() + ")";
        return false;
    }
    image->width = width;
    image->height = height;
    image->rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    return true;
}

TextureSet::TextureSet(const aiScene* scene, const std::string& modelPath, std::size_t budgetBytes)
    : scene_(scene), modelPath_(modelPath), budgetLeft_(budgetBytes) {}

int TextureSet::indexFor(const aiMaterial* material, int kind, bool colour) {
    aiString name;
    if (material == nullptr ||
        material->GetTexture(aiTextureType(kind), 0, &name) != aiReturn_SUCCESS) {
        return -1;
    }
    const std::string file = name.C_Str();
    if (file.empty()) {
        return -1;
    }
    /* An image used both for colours and for data is kept once for each. */
    const std::string key = file + (colour ? "" : "\n(data)");
    const auto known = byName_.find(key);
    if (known != byName_.end()) {
        return known->second;
    }
    const bool embedded = scene_->GetEmbeddedTexture(file.c_str()) != nullptr;
    const int index = embedded ? decodeEmbedded(file, colour) : decodeFile(file, colour);
    byName_[key] = index;
    return index;
}

int TextureSet::keep(Image image, bool colour) {
    image.colour = colour;
    images_.push_back(std::move(image));
    return int(images_.size()) - 1;
}

int TextureSet::decodeEmbedded(const std::string& name, bool colour) {
    const aiTexture* texture = scene_->GetEmbeddedTexture(name.c_str());
    Image image;
    std::string reason;
    if (texture->mHeight == 0) {
        /* Compressed: mWidth bytes of an image file. */
        if (texture->pcData != nullptr &&
            decodeImage(reinterpret_cast<const std::uint8_t*>(texture->pcData),
                        std::size_t(texture->mWidth), &image, &reason, &budgetLeft_)) {
            return keep(std::move(image), colour);
        }
        if (texture->pcData == nullptr) {
            reason = "no data";
        }
    } else if (texture->pcData == nullptr) {
        reason = "no data";
    } else if (reserveTexels(texture->mWidth, texture->mHeight, &budgetLeft_, &reason)) {
        image.width = int(texture->mWidth);
        image.height = int(texture->mHeight);
        image.rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
        for (std::size_t i = 0; i < image.rgba.size() / 4; ++i) {
            const aiTexel& t = texture->pcData[i];
            image.rgba[4 * i + 0] = t.r;
            image.rgba[4 * i + 1] = t.g;
            image.rgba[4 * i + 2] = t.b;
            image.rgba[4 * i + 3] = t.a;
        }
        return keep(std::move(image), colour);
    }
    warnings_.push_back("embedded texture " + oneLine(name) + ": " + reason + "; drawn without it");
    return -1;
}

int TextureSet::decodeFile(const std::string& name, bool colour) {
    const std::string path = findTextureFile(modelPath_, name);
    std::vector<std::uint8_t> bytes;
    Image image;
    std::string reason;
    bool read = readRegularFile(path, &bytes, &reason);
    if (read) {
        const std::size_t more = bytes.size() * kBytesPerTextureByte;
        budgetLeft_ = more > SIZE_MAX - budgetLeft_ ? SIZE_MAX : budgetLeft_ + more;
    }
    if (read && decodeImage(bytes.data(), bytes.size(), &image, &reason, &budgetLeft_)) {
        return keep(std::move(image), colour);
    }
    warnings_.push_back("texture " + oneLine(path) + ": " + reason + "; drawn without it");
    return -1;
}
