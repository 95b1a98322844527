// SPDX-License-Identifier: MIT
/*
 * atomic_file.h: replacing a file the user keeps (a picture, the bookmarks)
 * so that it is either the old file or the new one, never half of either.
 *
 * The new content goes into a temporary file in the target's folder, is
 * flushed to the disk and renamed over the target. A symbolic link is
 * followed: the file it leads to is replaced and the link stays. Whatever
 * fails, the old file is left as it was and the reason is the system's
 * (strerror). Relies on POSIX file calls only.
 */
#ifndef MODEL_VIEWER_ATOMIC_FILE_H
#define MODEL_VIEWER_ATOMIC_FILE_H

#include <cstddef>
#include <string>

/* Where writing to path lands: path itself when nothing is there yet, else
 * the regular file it names or a symbolic link leads to. False with *reason
 * set when something else is there (a FIFO, a device, a directory), when a
 * link leads nowhere, or when the folder cannot take a new file. Looks at
 * the file without opening it, so a FIFO or a device is never touched. */
bool writableTarget(const std::string& path, std::string* target, std::string* reason);

/* One replacement of a file: open, write, commit. A replacement that is not
 * committed (a failure, or the object going out of scope) removes its
 * temporary file and leaves the target alone. */
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /* Checks path as writableTarget does and makes the temporary file, with
     * the permissions (and, where allowed, the owner) of the file it will
     * replace, or those of a new file. False with *reason set. */
    bool open(const std::string& path, std::string* reason);
    /* Appends bytes. False once a write has failed; reason() then says why. */
    bool write(const void* bytes, std::size_t size);
    /* Flushes the temporary file to the disk and renames it over the target.
     * False with *reason set, the target untouched, when it could not. */
    bool commit(std::string* reason);
    /* Why the last failed call failed. */
    const std::string& reason() const {
        return reason_;
    }

private:
    void discard();

    int fd_ = -1;
    std::string target_;
    std::string temporary_;
    std::string reason_;
};

#endif
