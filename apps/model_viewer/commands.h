// SPDX-License-Identifier: MIT
/*
 * commands.h: what the viewer's own keys do, apart from the camera: the
 * picture of the view, the next or previous file, the text the window shows.
 */
#ifndef MODEL_VIEWER_COMMANDS_H
#define MODEL_VIEWER_COMMANDS_H

#include <cstddef>
#include <string>

#include "session.h"

/* Why a view has no picture (see model_frame.h). */
constexpr const char* kNoFloatView =
    "no picture of this view: it lies too far from the model, or spans too much more than "
    "it, for single-precision floats";

/* Draws the current view off screen at width x height pixels (with the grid
 * and the axes marker where shown, as drawView draws) and writes it to path
 * as PNG. False with *error set to the reason when it could not. */
bool writePicture(const Session& session, int width, int height, const std::string& path,
                  std::string* error);

/* The first NAME-N.png (N from 1) in the working folder that does not exist
 * yet, NAME the model's file name without its extension. */
std::string nextPictureName(const Session& session);

/* Makes file `index` of the session's files the one shown, from its start
 * view. False with *error set to one line naming the file when it cannot be
 * read; the model shown stays as it was. */
bool openFile(Session& session, std::size_t index, std::string* error);

/* The model's figures for the window: file, counts and size. */
std::string modelFigures(const Session& session);

#endif
