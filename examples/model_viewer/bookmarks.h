/*
 * bookmarks.h: nine stored views of a model, in FILE.views beside it, or
 * under $XDG_STATE_HOME where its folder is not the user's to write in.
 *
 * Line k of the file holds bookmark k as one camFormatView line; an empty
 * line is an empty bookmark. Relies on the camera library for the text of a
 * view.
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
 * any line after the ninth. A missing file gives no bookmark and no
 * message; one that cannot be read gives a message. */
Bookmarks readBookmarks(const std::string& path, std::vector<std::string>* messages);

/* Writes every bookmark: into a new file beside the old one, then renamed
 * over it, so that a failure never leaves a half-written file. False with
 * *error set (one line, naming the file) when it could not. */
bool writeBookmarks(const std::string& path, const Bookmarks& bookmarks, std::string* error);

#endif
