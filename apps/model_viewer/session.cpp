// SPDX-License-Identifier: MIT
/*
 * session.cpp: the model shown and how it is first seen (start_view.h).
 */
#include "session.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "camera/camera.h"
#include "coarse_mesh.h"
#include "start_view.h"

// Takes a model from file to screen: readModel loads it and reports on it, startModelWork computes
// its derived data on other threads, and showModel sets up the camera, the grid and the first
// pose. Both background tasks hold references into the session, so it must stay in place, its
// model unchanged, until finishModelWork returns. Camera and grid agree on the up axis because
// both take it from sessionUp.
void startModelWork(Session& session) {
    const Model& model = session.model;
    session.bvhBuilt = std::async(std::launch::async, [&session] {
        session.bvh.build(session.model.positions.data(), session.model.indices.data(),
                          session.model.triangleCount());
    });
    session.coarseBuilt = std::async(std::launch::async, [&model] {
        return coarseTriangles(model.positions.data(), model.box, model.indices.data(),
                               model.triangleCount());
    });
}

// A future is valid only from the time a task is stored in it until get takes its result, so this
// may be called before any work has started. Waiting leaves the coarse triangles in their future.
void finishModelWork(Session& session) {
    if (session.bvhBuilt.valid()) {
        session.bvhBuilt.wait();
    }
    if (session.coarseBuilt.valid()) {
        session.coarseBuilt.wait();
    }
}

UpAxis sessionUp(const Session& session) {
    return chosenUp(session.upGiven, session.model.fileUp);
}

bool readModel(const Session& session, const std::string& path, Model* model, std::string* error) {
    if (session.verbose) {
        std::fprintf(stderr, "%s: reading\n", path.c_str());
    }
    if (!loadModel(path, model, error, session.verbose)) {
        return false;
    }
    if (model->skippedVertices > 0) {
        const std::size_t skipped = model->skippedVertices;
        std::fprintf(stderr, "%s: skipped %zu %s with a non-finite coordinate\n", path.c_str(),
                     skipped, skipped == 1 ? "vertex" : "vertices");
    }
    for (const std::string& warning : model->warnings) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), warning.c_str());
    }
    if (session.verbose) {
        std::fprintf(stderr, "%s: %zu triangles, %zu lines, %zu points, %zu textures\n",
                     path.c_str(), model->triangleCount(), model->lineIndices.size() / 2,
                     model->pointCount(), model->textures.size());
    }
    return true;
}

void startView(const Session& session) {
    double direction[3], upward[3];
    startDirection(sessionUp(session), direction, upward);
    camResetFrom(session.window, direction, upward);
}

void showModel(Session& session) {
    void* canvas = session.window;
    const Model& model = session.model;
    camSetBox(canvas, model.box[0], model.box[1], model.box[2], model.box[3], model.box[4],
              model.box[5]);
    const UpAxis up = sessionUp(session);
    double direction[3], upward[3];
    startDirection(up, direction, upward);
    camSetWorldUp(canvas, upward);
    camSetOrbitStyle(canvas, CAM_ORBIT_TURNTABLE);
    if (session.overlay != nullptr) {
        /* The grid is drawn as the model is, in its frame. */
        double box[6];
        for (int i = 0; i < 6; ++i) {
            // The box holds two entries per axis, so i / 2 picks the axis. With centre 4 and scale
            // 2, an extent of 2 to 6 becomes -1 to 1.
            box[i] = (model.box[i] - session.frame.centre[i / 2]) / session.frame.scale;
        }
        session.overlay->setGrid(box, up.axis, up.sign);
    }
    startView(session);
    /* A model that moves is first seen as its first animation begins: a
     * skinned glTF mesh is drawn by its joints even at rest. */
    if (session.renderer != nullptr && model.animation != nullptr) {
        // poseModel leaves this flag alone, so playback begun with an earlier model is stopped
        // here.
        session.playing = false;
        poseModel(session, 0, 0.0);
    }
}

void poseModel(Session& session, std::size_t clip, double seconds) {
    const Model& model = session.model;
    // The index is checked before duration and pose use it; with no clips at all, even clip 0 is
    // turned away.
    if (model.animation == nullptr || clip >= model.animation->count()) {
        return;
    }
    session.clip = clip;
    // In a clip of 2 seconds, -1 becomes 0 and 7 becomes 2. A NaN time becomes 0, as fmax then
    // returns its other argument.
    session.clipTime = std::fmin(std::fmax(seconds, 0.0), model.animation->duration(clip));
    /* Every vertex of a model with animations belongs to a placed mesh the
     * pose writes (the model's own buffers are gone once uploaded). */
    const std::size_t floats = session.counts.vertices * 3;
    std::vector<float> positions(floats, 0.0f), normals(floats, 0.0f);
    model.animation->pose(clip, session.clipTime, &positions, &normals);
    // Needs session.renderer set; showModel tests it before calling.
    session.renderer->updateVertices(positions, normals);
}
