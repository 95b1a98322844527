// SPDX-License-Identifier: MIT
/*
 * file_views.h: a camera of the model file as a view of the camera library.
 *
 * Relies on the camera library's view record (camera/camera.h) and the
 * model's cameras (model.h); draws nothing.
 */
#ifndef MODEL_VIEWER_FILE_VIEWS_H
#define MODEL_VIEWER_FILE_VIEWS_H

#include <cstddef>

#include "camera/camera.h"
#include "model.h"

/* The view of the model's camera `index` on a canvas of width x height
 * pixels: its eye, direction and up, its angle (across or up, as the file
 * gives it; a width across when orthographic), the canvas's proportions
 * giving the other. The centre of rotation is where the line of sight passes the
 * model's box centre nearest; near and far are the file's where they are
 * usable, else made to hold the whole box. False when there is no such
 * camera or its numbers make no view; the canvas is not touched either way
 * (camSetView judges the view). */
bool fileCameraView(const Model& model, std::size_t index, int width, int height, CamView* view);

#endif
