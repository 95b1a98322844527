// SPDX-License-Identifier: MIT
/*
 * bookmarks.h: nine stored views of a model, in FILE.views beside it, or
 * under $XDG_STATE_HOME where its folder is not the user's to write in.
 *
 * Line k of the file holds bookmark k as one camFormatView line; an empty
 * line is an empty bookmark. Lines end in LF or CRLF. A line this version
 * cannot read (not a view, too long, a NUL byte, a line after the ninth) is
 * no bookmark here but is kept byte for byte when a bookmark is stored, in
 * its place, so every line keeps its number. Relies on the camera library
 * for the text of a view and on atomic_file.h for replacing the file.
 */
#ifndef MODEL_VIEWER_BOOKMARKS_H
#define MODEL_VIEWER_BOOKMARKS_H

#include <array>
#include <string>
#include <vector>

#include "camera/camera.h"

constexpr int kBookmarkCount = 9;

struct Bookmarks {
    std::array<CamView, kBookmarkCount> views{};
    std::array<bool, kBookmarkCount> present{};
};

/* The bookmark file of a model: its path with ".views" appended, where its
 * folder is writable and not one of the system's (/usr, /opt, /etc, /var,
 * ...); else a file in $XDG_STATE_HOME/model_viewer (by default
 * ~/.local/state/model_viewer) named after the model's absolute path. */
std::string bookmarkPath(const std::string& modelPath);

/* Makes the folders above a bookmark file that are missing (mode 0700).
 * False with *error set (one line, naming the folder) when it could not. */
bool makeBookmarkFolder(const std::string& bookmarkFile, std::string* error);

/* Reads the file when there is one. A line that is not a view leaves its
 * bookmark empty and adds a message naming the file and the line; so does
 * a tenth line. A missing file gives no bookmark and no message; one that
 * cannot be read, is not a regular file (it is not opened then) or is
 * larger than any bookmark file gives a message. */
Bookmarks readBookmarks(const std::string& path, std::vector<std::string>* messages);

/* Stores view as bookmark slot (0 to 8): under an advisory lock on the
 * file, reads it again, replaces that one line (adding empty lines up to it
 * when the file is shorter) and replaces the file atomically, keeping its
 * permissions; a symbolic link is followed. So two viewers storing
 * different bookmarks keep both. *bookmarks becomes what the file now
 * holds. False with *error set (one line naming the file), the file
 * untouched, when it could not: a FIFO or other non-regular file is
 * refused without being opened; a slot whose line holds anything but a
 * view is refused naming the line, however the file was reached. */
bool storeBookmark(const std::string& path, int slot, const CamView& view, Bookmarks* bookmarks,
                   std::string* error);

#endif
