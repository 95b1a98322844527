// SPDX-License-Identifier: MIT
/*
 * events.cpp: what a canvas is doing (camGetMotion) and its listener: the
 * outermost entry-point call on a record with a listener compares the
 * record's view and motion state at its end with those at its start, and
 * tells the listener what changed.
 *
 * Relies on internal.h: CamCall (the watch of one call, in every camRun
 * and the entry points that look their record up themselves) and the
 * inertia's camMotionToGo. Nothing here allocates.
 */
#include <cstring>

#include "camera/internal.h"

namespace {

bool sameView(const CamView& a, const CamView& b) {
    return std::memcmp(a.eye, b.eye, sizeof a.eye) == 0 &&
           std::memcmp(a.center, b.center, sizeof a.center) == 0 &&
           std::memcmp(a.up, b.up, sizeof a.up) == 0 && a.winLeft == b.winLeft &&
           a.winRight == b.winRight && a.winBottom == b.winBottom && a.winTop == b.winTop &&
           a.zNear == b.zNear && a.zFar == b.zFar && a.projection == b.projection;
}

}  // namespace

std::int32_t camMotionOf(const Camera& camera) {
    if (camera.touches.count > 0 || (camera.dragHeld != 0 && camera.operation != OP_NONE)) {
        return CAM_MOTION_DRAGGING;
    }
    return camMotionToGo(camera) ? CAM_MOTION_COASTING : CAM_MOTION_IDLE;
}

void camWatchBegin(const Camera& camera, CamWatch* watch) {
    watch->view = camCurrentView(camera);
    watch->motion = camMotionOf(camera);
}

/* While the listener runs, the record counts as inside a call: the
 * commands the listener makes act, nest, and emit nothing. */
void camWatchEnd(Camera* camera, const CamWatch& watch) {
    const CamListener listener = camera->listener;
    if (listener == nullptr) {
        return;
    }
    const std::int32_t motion = camMotionOf(*camera);
    int events[4];
    int count = 0;
    if (!sameView(watch.view, camCurrentView(*camera))) {
        events[count++] = CAM_EVENT_CHANGE;
    }
    if (watch.motion == CAM_MOTION_DRAGGING && motion != CAM_MOTION_DRAGGING) {
        events[count++] = CAM_EVENT_END;
    }
    if (watch.motion == CAM_MOTION_COASTING && motion != CAM_MOTION_COASTING) {
        events[count++] = CAM_EVENT_REST;
    }
    if (watch.motion != CAM_MOTION_DRAGGING && motion == CAM_MOTION_DRAGGING) {
        events[count++] = CAM_EVENT_START;
    }
    void* const canvas = camera->canvas;
    void* const user = camera->listenerUser;
    camera->callDepth = 1;
    camera->notifying = 1;
    for (int i = 0; i < count; ++i) {
        listener(canvas, events[i], user);
    }
    camera->notifying = 0;
    camera->callDepth = 0;
}

int camGetMotion(void* canvas) {
    int motion = CAM_MOTION_IDLE;
    camRun(canvas, CAM_FIELDS_NONE,
           [&motion](const Camera* camera) { motion = camMotionOf(*camera); });
    return motion;
}

int camSetListener(void* canvas, CamListener listener, void* user) {
    int taken = 0;
    camRun(canvas, CAM_FIELDS_NONE, [&](Camera* camera) {
        camera->listener = listener;
        camera->listenerUser = user;
        taken = 1;
    });
    return taken;
}
