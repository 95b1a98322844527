/*
 * session.cpp: the model shown and how it is first seen.
 *
 * The start view is a three-quarter view about the model's up axis, the way
 * a turntable shows an object: from its front, a little to its right and
 * above, so that a cube shows three faces and an animal its side.
 */
#include "session.h"

#include <cstdio>

#include "camera/camera.h"

namespace {

/* Where the start view's eye lies from the model, in the model's own
 * right, up and front directions (about 32 degrees round from the front and
 * 24 degrees up). */
constexpr double kStartRight = 1.0;
constexpr double kStartUp = 0.8;
constexpr double kStartFront = 1.6;

void unitAxis(int axis, int sign, double v[3]) {
    v[0] = v[1] = v[2] = 0.0;
    v[axis] = sign;
}

void cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

UpAxis sessionUp(const Session& session) {
    if (session.upGiven.axis >= 0) {
        return session.upGiven;
    }
    if (session.model.fileUp.axis >= 0) {
        return session.model.fileUp;
    }
    return UpAxis{1, 1};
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
    // A line is two indices, hence the halving.
    if (session.verbose) {
        std::fprintf(stderr, "%s: %zu triangles, %zu lines, %zu points, %zu textures\n",
                     path.c_str(), model->triangleCount(), model->lineIndices.size() / 2,
                     model->pointIndices.size(), model->textures.size());
    }
    return true;
}

void startView(const Session& session) {
    const UpAxis up = sessionUp(session);
    double upward[3], right[3], front[3];
    unitAxis(up.axis, up.sign, upward);
    /* Right is +x, or +y where x is the up axis; front completes the
     * right-handed frame (+z when y is up, -y when z is up). */
    unitAxis(up.axis == 0 ? 1 : 0, 1, right);
    cross(right, upward, front);
    double direction[3];
    for (int r = 0; r < 3; ++r) {
        direction[r] = -(kStartRight * right[r] + kStartUp * upward[r] + kStartFront * front[r]);
    }
    camResetFrom(session.window, direction, upward);
}

void showModel(Session& session) {
    void* canvas = session.window;
    const Model& model = session.model;
    camSetBox(canvas, model.box[0], model.box[1], model.box[2], model.box[3], model.box[4],
              model.box[5]);
    const UpAxis up = sessionUp(session);
    double upward[3];
    unitAxis(up.axis, up.sign, upward);
    camSetWorldUp(canvas, upward);
    camSetOrbitStyle(canvas, CAM_ORBIT_TURNTABLE);
    if (session.overlay != nullptr) {
        session.overlay->setGrid(model.box, up.axis, up.sign);
    }
    startView(session);
}
