/*
 * bookmarks.h: nine stored views beside the model, in FILE.views.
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

/* The bookmark file of a model: its path with ".views" appended. */
std::string bookmarkPath(const std::string& modelPath);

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
