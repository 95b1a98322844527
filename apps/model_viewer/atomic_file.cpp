// SPDX-License-Identifier: MIT
/*
 * atomic_file.cpp: the temporary file, its flush and its rename.
 *
 * The temporary file is made with O_EXCL and mode 0666, so a new target gets
 * the permissions the umask gives any new file, and an existing one's are
 * copied onto it before a byte is written.
 */
#include "atomic_file.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string systemReason() {
    return std::strerror(errno);
}

/* Tries a handful of names beside target until one is free. */
int createTemporary(const std::string& target, std::string* temporary) {
    static unsigned counter = 0;
    const auto clock = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%x%04x", unsigned(getpid()),
                      unsigned(clock + ++counter) & 0xffffu);
        *temporary = target + suffix;
        const int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool writableTarget(const std::string& path, std::string* target, std::string* reason) {
    struct stat entry;
    if (lstat(path.c_str(), &entry) != 0) {
        if (errno != ENOENT) {
            *reason = systemReason();
            return false;
        }
        *target = path;
    } else {
        struct stat info;
        if (stat(path.c_str(), &info) != 0) {
            *reason =
                errno == ENOENT ? "a symbolic link to a file that does not exist" : systemReason();
            return false;
        }
        if (S_ISDIR(info.st_mode)) {
            *reason = "is a directory";
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            *reason = "not a regular file";
            return false;
        }
        if (S_ISLNK(entry.st_mode)) {
            char resolved[PATH_MAX];
            if (realpath(path.c_str(), resolved) == nullptr) {
                *reason = systemReason();
                return false;
            }
            *target = resolved;
        } else {
            *target = path;
        }
    }
    if (access(folderOf(*target).c_str(), W_OK | X_OK) != 0) {
        *reason = systemReason();
        return false;
    }
    return true;
}

AtomicFile::~AtomicFile() {
    discard();
}

bool AtomicFile::open(const std::string& path, std::string* reason) {
    discard();
    if (!writableTarget(path, &target_, &reason_)) {
        *reason = reason_;
        return false;
    }
    fd_ = createTemporary(target_, &temporary_);
    if (fd_ < 0) {
        reason_ = *reason = systemReason();
        return false;
    }
    struct stat old;
    if (stat(target_.c_str(), &old) == 0) {
        /* Only root may give the file away; for anyone else the owner is
         * already theirs or cannot be kept, and the mode still is. */
        if (fchown(fd_, old.st_uid, old.st_gid) != 0 && errno != EPERM) {
            reason_ = *reason = systemReason();
            discard();
            return false;
        }
        if (fchmod(fd_, old.st_mode & 07777) != 0) {
            reason_ = *reason = systemReason();
            discard();
            return false;
        }
    }
    return true;
}

bool AtomicFile::write(const void* bytes, std::size_t size) {
    if (fd_ < 0) {
        return false;
    }
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = ::write(fd_, next, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            reason_ = n < 0 ? systemReason() : "nothing written";
            discard();
            return false;
        }
        next += n;
        size -= std::size_t(n);
    }
    return true;
}

bool AtomicFile::commit(std::string* reason) {
    if (fd_ < 0) {
        *reason = reason_.empty() ? "no file open" : reason_;
        return false;
    }
    const bool synced = fsync(fd_) == 0;
    const int syncErrno = errno;
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed) {
        errno = synced ? errno : syncErrno;
        reason_ = *reason = systemReason();
        discard();
        return false;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        reason_ = *reason = systemReason();
        discard();
        return false;
    }
    temporary_.clear();
    /* The rename itself reaches the disk with the folder; a folder that
     * cannot be flushed (some file systems refuse) still holds the file. */
    const int folder = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}
