// SPDX-License-Identifier: MIT
/*
 * bookmarks.cpp: reading FILE.views and storing one bookmark in it.
 *
 * The file is read whole, up to kLargestFile: no bookmark file comes near
 * it, and a stray huge file costs nothing. It is split at LF only, so a
 * NUL byte or a stray CR cannot move a line to another number; each line
 * keeps its own ending, which is what lets a store write back every line it
 * does not change exactly as it was.
 */
#include "bookmarks.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "atomic_file.h"

namespace {

constexpr off_t kLargestFile = off_t(1) << 20;

/* How long a store waits for another viewer's store to finish; a lock held
 * longer than this belongs to a program that is stuck, and the store gives
 * up rather than freeze the window. */
constexpr auto kLockPatience = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(10);

/* A file descriptor closed on every path. */
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const {
        return fd_;
    }

private:
    int fd_;
};

/* The whole of an open regular file; false with *reason set. */
bool readOpenFile(int fd, std::string* text, std::string* reason) {
    struct stat info;
    if (fstat(fd, &info) != 0) {
        *reason = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *reason = "not a regular file";
        return false;
    }
    if (info.st_size > kLargestFile) {
        *reason = "larger than 1 MiB, which no bookmark file is";
        return false;
    }
    text->assign(std::size_t(info.st_size), '\0');
    std::size_t done = 0;
    while (done < text->size()) {
        const ssize_t n = read(fd, &(*text)[done], text->size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            *reason = std::strerror(errno);
            return false;
        }
        if (n == 0) {
            break; /* shrunk while read: what is there is the file */
        }
        done += std::size_t(n);
    }
    text->resize(done);
    return true;
}

/* Opens without blocking (a FIFO put there after a check would otherwise
 * wait for a writer); readOpenFile refuses what is not a regular file. */
int openForReading(const std::string& path, int extraFlags = 0) {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | extraFlags, 0666);
}

/* The lines of text, each with its own ending ("\n", "\r\n", or none for a
 * last line without one). */
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

std::string lineEnding(const std::string& line) {
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) {
        return "\r\n";
    }
    return !line.empty() && line.back() == '\n' ? "\n" : "";
}

/* The ending a new line gets: that of the file's first line, else LF. */
std::string fileLineEnding(const std::vector<std::string>& lines) {
    const std::string first = lines.empty() ? "" : lineEnding(lines.front());
    return first.empty() ? "\n" : first;
}

Bookmarks parseLines(const std::vector<std::string>& lines, const std::string& path,
                     std::vector<std::string>* messages) {
    Bookmarks bookmarks;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string where = path + ":" + std::to_string(i + 1) + ": ";
        if (i == std::size_t(kBookmarkCount)) {
            messages->push_back(where + "only bookmarks 1 to 9 exist; the rest is kept unread");
            break;
        }
        const std::string text = lines[i].substr(0, lines[i].size() - lineEnding(lines[i]).size());
        if (text.empty()) {
            continue;
        }
        if (text.find('\0') != std::string::npos) {
            messages->push_back(where + "holds a NUL byte; kept as it is, not read");
        } else if (text.size() >= CAM_VIEW_TEXT_SIZE) {
            messages->push_back(where + "line too long for a view; kept as it is, not read");
        } else if (camParseView(text.c_str(), &bookmarks.views[i]) == 1) {
            bookmarks.present[i] = true;
        } else {
            messages->push_back(where + "not a view; kept as it is, not read");
        }
    }
    return bookmarks;
}

/* True when the line holds anything but nothing or a view, its ending
 * aside. */
bool holdsOtherThanView(const std::string& line) {
    const std::string text = line.substr(0, line.size() - lineEnding(line).size());
    CamView view;
    return !text.empty() &&
           (text.find('\0') != std::string::npos || text.size() >= CAM_VIEW_TEXT_SIZE ||
            camParseView(text.c_str(), &view) != 1);
}

/* Why the file may not take a view in slot: "" when it may. The slot's
 * line must be empty, absent or a view: anything else may be another
 * program's, whatever file a link leads to. */
std::string refusalToStore(const std::vector<std::string>& lines, int slot,
                           const std::string& path) {
    const std::size_t at = std::size_t(slot);
    if (at < lines.size() && holdsOtherThanView(lines[at])) {
        return path + ":" + std::to_string(slot + 1) +
               ": holds something other than a view, left as it is";
    }
    return "";
}

/* Line slot + 1 of lines becomes line, every other line as it was. */
void replaceLine(std::vector<std::string>* lines, int slot, const std::string& line) {
    const std::string ending = fileLineEnding(*lines);
    if (std::size_t(slot) < lines->size()) {
        const std::string own = lineEnding((*lines)[std::size_t(slot)]);
        (*lines)[std::size_t(slot)] = line + (own.empty() ? ending : own);
        return;
    }
    if (!lines->empty() && lineEnding(lines->back()).empty()) {
        lines->back() += ending;
    }
    lines->resize(std::size_t(slot), ending);
    lines->push_back(line + ending);
}

/* Waits (a bounded time) for the exclusive lock on fd. */
bool lockWithPatience(int fd) {
    const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= giveUp) {
            return false;
        }
        std::this_thread::sleep_for(kLockRetry);
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

namespace {

/* Folders of the system's own files: a model there is the system's, even
 * to root, who could write beside it. */
bool inSystemFolder(const std::string& path) {
    static const char* const kSystem[] = {"/usr/", "/opt/",  "/etc/", "/var/",  "/boot/",
                                          "/srv/", "/snap/", "/bin/", "/sbin/", "/lib"};
    for (const char* prefix : kSystem) {
        if (path.compare(0, std::strlen(prefix), prefix) == 0) {
            return true;
        }
    }
    return false;
}

/* The model's absolute path as one file name: '%' and '/' written as %25
 * and %2F, so that two models never share a name. */
std::string escapedName(const std::string& absolute) {
    std::string name;
    for (const char c : absolute) {
        if (c == '%') {
            name += "%25";
        } else if (c == '/') {
            name += "%2F";
        } else {
            name += c;
        }
    }
    return name;
}

std::string stateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return std::string(state) + "/model_viewer";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && home[0] == '/' ? home : "/tmp") +
           "/.local/state/model_viewer";
}

}  // namespace

std::string bookmarkPath(const std::string& modelPath) {
    char* resolved = realpath(modelPath.c_str(), nullptr);
    const std::string absolute = resolved != nullptr ? resolved : modelPath;
    std::free(resolved);
    const std::size_t slash = absolute.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : absolute.substr(0, slash + 1);
    if (!inSystemFolder(absolute) && access(folder.c_str(), W_OK) == 0) {
        return modelPath + ".views";
    }
    return stateFolder() + "/" + escapedName(absolute) + ".views";
}

bool makeBookmarkFolder(const std::string& bookmarkFile, std::string* error) {
    const std::size_t slash = bookmarkFile.find_last_of('/');
    if (slash == std::string::npos || slash == 0) {
        return true;
    }
    /* Each missing folder of the path in turn, private to the user. */
    for (std::size_t end = bookmarkFile.find('/', 1); end != std::string::npos && end <= slash;
         end = bookmarkFile.find('/', end + 1)) {
        const std::string folder = bookmarkFile.substr(0, end);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = folder + ": " + std::strerror(errno) + "; bookmark not stored";
            return false;
        }
    }
    return true;
}

Bookmarks readBookmarks(const std::string& path, std::vector<std::string>* messages) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            messages->push_back(path + ": " + std::strerror(errno) + "; no bookmarks read");
        }
        return Bookmarks{};
    }
    if (!S_ISREG(info.st_mode)) {
        messages->push_back(path + ": not a regular file; no bookmarks read");
        return Bookmarks{};
    }
    const Descriptor file(openForReading(path));
    std::string text, reason;
    if (file.get() < 0 || !readOpenFile(file.get(), &text, &reason)) {
        messages->push_back(path + ": " + (file.get() < 0 ? std::strerror(errno) : reason) +
                            "; no bookmarks read");
        return Bookmarks{};
    }
    return parseLines(splitLines(text), path, messages);
}

/* The lock is on the bookmark file itself. A store replaces the file, so
 * a viewer that was waiting may hold the lock of a file no longer there:
 * it checks that the name still leads to the file it locked, and starts
 * again when not. A missing file is made (empty, as a new file) to have
 * something to lock; an empty file holds no bookmarks. */
bool storeBookmark(const std::string& path, int slot, const CamView& view, Bookmarks* bookmarks,
                   std::string* error) {
    const std::string notSaved = "; bookmark not saved";
    char line[CAM_VIEW_TEXT_SIZE];
    if (slot < 0 || slot >= kBookmarkCount || camFormatView(&view, line, sizeof line) != 1) {
        *error = path + ": not a view that can be written" + notSaved;
        return false;
    }
    std::string target, reason;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!writableTarget(path, &target, &reason)) {
            *error = path + ": " + reason + notSaved;
            return false;
        }
        const Descriptor locked(openForReading(target, O_CREAT));
        if (locked.get() < 0) {
            *error = path + ": " + std::strerror(errno) + notSaved;
            return false;
        }
        if (!lockWithPatience(locked.get())) {
            *error =
                path + ": " +
                (errno == EWOULDBLOCK ? "another program holds its lock" : std::strerror(errno)) +
                notSaved;
            return false;
        }
        struct stat lockedInfo, current;
        if (fstat(locked.get(), &lockedInfo) != 0 || stat(target.c_str(), &current) != 0 ||
            !sameFile(lockedInfo, current)) {
            continue;
        }
        std::string text;
        if (!readOpenFile(locked.get(), &text, &reason)) {
            *error = path + ": " + reason + notSaved;
            return false;
        }
        std::vector<std::string> lines = splitLines(text);
        const std::string refusal = refusalToStore(lines, slot, path);
        if (!refusal.empty()) {
            *error = refusal + notSaved;
            return false;
        }
        replaceLine(&lines, slot, line);
        text.clear();
        for (const std::string& each : lines) {
            text += each;
        }
        AtomicFile file;
        if (!file.open(target, &reason) || !file.write(text.data(), text.size()) ||
            !file.commit(&reason)) {
            *error = path + ": " + file.reason() + notSaved;
            return false;
        }
        std::vector<std::string> ignored;
        *bookmarks = parseLines(lines, path, &ignored);
        return true;
    }
    *error = path + ": replaced by other programs while waiting for it" + notSaved;
    return false;
}
