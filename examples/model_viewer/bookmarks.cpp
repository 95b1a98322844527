/*
 * bookmarks.cpp: reading and writing FILE.views.
 *
 * Reading is bounded: a line is read into a buffer of a view line's size
 * (a longer one is skipped as malformed) and nothing after the ninth line is
 * kept, so a stray huge file costs one pass and no memory.
 */
#include "bookmarks.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    Bookmarks bookmarks;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            messages->push_back(path + ": " + std::strerror(errno) + "; no bookmarks read");
        }
        return bookmarks;
    }
    if (!S_ISREG(info.st_mode)) {
        messages->push_back(path + ": not a regular file; no bookmarks read");
        return bookmarks;
    }
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        messages->push_back(path + ": " + std::strerror(errno) + "; no bookmarks read");
        return bookmarks;
    }
    char line[CAM_VIEW_TEXT_SIZE + 2];
    int number = 0;
    bool complete = true; /* the previous read ended its line */
    while (std::fgets(line, sizeof line, file) != nullptr) {
        const std::size_t length = std::strlen(line);
        const bool ends = length > 0 && line[length - 1] == '\n';
        if (!complete) {
            complete = ends; /* the rest of a line too long to be a view */
            continue;
        }
        complete = ends;
        ++number;
        if (number > kBookmarkCount) {
            messages->push_back(path + ":" + std::to_string(number) +
                                ": only bookmarks 1 to 9 exist; the rest of the file is ignored");
            break;
        }
        if (!ends && !std::feof(file)) {
            messages->push_back(path + ":" + std::to_string(number) +
                                ": line too long for a view; skipped");
            continue;
        }
        line[ends ? length - 1 : length] = '\0';
        if (line[0] == '\0') {
            continue;
        }
        const int slot = number - 1;
        if (camParseView(line, &bookmarks.views[slot]) == 1) {
            bookmarks.present[slot] = true;
        } else {
            messages->push_back(path + ":" + std::to_string(number) + ": not a view; skipped");
        }
    }
    std::fclose(file);
    return bookmarks;
}

bool writeBookmarks(const std::string& path, const Bookmarks& bookmarks, std::string* error) {
    std::string text;
    int last = kBookmarkCount;
    while (last > 0 && !bookmarks.present[last - 1]) {
        --last;
    }
    for (int i = 0; i < last; ++i) {
        char line[CAM_VIEW_TEXT_SIZE];
        if (bookmarks.present[i] && camFormatView(&bookmarks.views[i], line, sizeof line) == 1) {
            text += line;
        }
        text += '\n';
    }
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) {
        *error = path + ": " + std::strerror(errno) + "; bookmarks not saved";
        return false;
    }
    /* mkstemp makes the file private; give it the mode a new file gets. */
    const mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    std::size_t written = 0;
    while (ok && written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        written += ok ? std::size_t(n) : 0;
    }
    ok = ok && fsync(fd) == 0;
    const int savedErrno = errno;
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        *error = path + ": " + std::strerror(ok ? errno : savedErrno) + "; bookmarks not saved";
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
