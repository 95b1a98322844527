// SPDX-License-Identifier: MIT
/*
 * model_io.cpp: the read-only file stream given to assimp, and the checks
 * made before a file is handed over.
 */
#include "model_io.h"

#include <assimp/IOStream.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/* A regular file open for reading; reads go straight to the descriptor. */
class FileStream : public Assimp::IOStream {
public:
    /* files is null for the model file itself: assimp's format detection
     * reads it several times over, and its size already bounds it. */
    FileStream(ModelFiles* files, std::string path, int fd, std::size_t size)
        : files_(files), path_(std::move(path)), fd_(fd), size_(size) {}
    ~FileStream() override {
        close(fd_);
    }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::size_t Read(void* buffer, std::size_t size, std::size_t count) override {
        if (size == 0 || count == 0) {
            return 0;
        }
        std::size_t wanted = count > SIZE_MAX / size ? SIZE_MAX / size * size : size * count;
        if (files_ != nullptr) {
            const std::size_t at = Tell();
            wanted = std::min(wanted, at < size_ ? size_ - at : 0);
            if (!files_->mayRead(path_, wanted)) {
                return 0;
            }
        }
        char* next = static_cast<char*>(buffer);
        std::size_t done = 0;
        while (done < wanted) {
            const ssize_t n = read(fd_, next + done, wanted - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            done += std::size_t(n);
        }
        return done / size;
    }
    std::size_t Write(const void*, std::size_t, std::size_t) override {
        return 0;
    }
    aiReturn Seek(std::size_t offset, aiOrigin origin) override {
        const int whence = origin == aiOrigin_SET   ? SEEK_SET
                           : origin == aiOrigin_CUR ? SEEK_CUR
                                                    : SEEK_END;
        /* assimp passes a step back from the end or the current place as
         * an unsigned wrap-around, which the cast turns back into it. */
        return lseek(fd_, off_t(offset), whence) < 0 ? aiReturn_FAILURE : aiReturn_SUCCESS;
    }
    std::size_t Tell() const override {
        const off_t at = lseek(fd_, 0, SEEK_CUR);
        return at < 0 ? 0 : std::size_t(at);
    }
    std::size_t FileSize() const override {
        return size_;
    }
    void Flush() override {}

private:
    ModelFiles* files_;
    std::string path_;
    int fd_;
    std::size_t size_;
};

bool opensForWriting(const char* mode) {
    return mode != nullptr && (std::strpbrk(mode, "wa+") != nullptr);
}

}  // namespace

ModelFiles::ModelFiles(const std::string& modelPath, AllocationBudget* budget,
                       std::size_t bytesPerModelByte, std::size_t bytesPerOtherByte)
    : budget_(budget),
      bytesPerModelByte_(bytesPerModelByte),
      bytesPerOtherByte_(bytesPerOtherByte) {
    struct stat info;
    if (stat(modelPath.c_str(), &info) == 0) {
        model_ = {info.st_dev, info.st_ino};
    }
}

bool ModelFiles::Exists(const char* path) const {
    struct stat info;
    return path != nullptr && stat(path, &info) == 0;
}

char ModelFiles::getOsSeparator() const {
    return '/';
}

/* The file is looked at before it is opened, so a device is never opened at
 * all, and again on the descriptor, so what is read is what was checked. */
Assimp::IOStream* ModelFiles::Open(const char* path, const char* mode) {
    if (path == nullptr || opensForWriting(mode)) {
        return nullptr;
    }
    struct stat info;
    if (stat(path, &info) != 0) {
        return nullptr; /* a missing file is the loader's to report */
    }
    int fd = -1;
    if (S_ISREG(info.st_mode)) {
        fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 || fstat(fd, &info) != 0) {
            if (fd >= 0) {
                close(fd);
            }
            return nullptr; /* unreadable: the loader's to report too */
        }
    }
    if (!S_ISREG(info.st_mode)) {
        if (fd >= 0) {
            close(fd);
        }
        if (refusal_.empty()) {
            refusal_ = std::string(path) + ": " +
                       (S_ISDIR(info.st_mode) ? "is a directory" : "not a regular file");
        }
        return nullptr;
    }
    const FileId id{info.st_dev, info.st_ino};
    const bool isModel = id == model_;
    const std::size_t size = std::size_t(info.st_size);
    if (counted_.insert(id).second) {
        const std::size_t perByte = isModel ? bytesPerModelByte_ : bytesPerOtherByte_;
        budget_->grow(size > SIZE_MAX / perByte ? SIZE_MAX : size * perByte);
        distinctBytes_ += isModel ? 0 : size;
    }
    return new FileStream(isModel ? nullptr : this, path, fd, size);
}

bool ModelFiles::mayRead(const std::string& path, std::size_t bytes) {
    const std::size_t allowed =
        distinctBytes_ > SIZE_MAX / kReadsPerByte ? SIZE_MAX : distinctBytes_ * kReadsPerByte;
    if (bytes > allowed - std::min(allowed, bytesRead_)) {
        if (refusal_.empty()) {
            refusal_ = path + ": read over and over (more than " + std::to_string(kReadsPerByte) +
                       " times the size of the model's files)";
        }
        return false;
    }
    bytesRead_ += bytes;
    return true;
}

void ModelFiles::Close(Assimp::IOStream* stream) {
    delete stream;
}
