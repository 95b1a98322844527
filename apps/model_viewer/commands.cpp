// SPDX-License-Identifier: MIT
/*
 * commands.cpp: pictures, files and figures.
 */
#include "commands.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <vector>

#include <sys/stat.h>

#include "camera/camera.h"
#include "png_file.h"

namespace {

// Cuts after the last slash: "parts/gear.stl" gives "gear.stl", and a path without a slash comes
// back whole.
std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/* A figure with four significant digits. */
std::string figure(double value) {
    // 12345.6 comes out as "1.235e+04", so the text stays short at any magnitude.
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

}  // namespace

bool writePicture(const Session& session, int width, int height, const std::string& path,
                  std::string* error) {
    OffscreenTarget target;
    if (!target.create(width, height, error)) {
        return false;
    }
    target.bind();
    if (!drawView(session, width, height)) {
        // Both ways out after bind() go back to the window's framebuffer: drawFrame binds none
        // itself before a moving frame.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        *error = kNoFloatView;
        return false;
    }
    std::vector<std::uint8_t> rgb;
    target.read(&rgb);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The pixels are in rgb by now, so encoding and writing need no framebuffer.
    return writePng(path, width, height, rgb, error);
}

std::string nextPictureName(const Session& session) {
    std::string name = session.modelName;
    const std::size_t dot = name.find_last_of('.');
    // A dot in first place begins the name and is no extension: ".stl" stays whole, while
    // "gear.v2.stl" becomes "gear.v2".
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    for (unsigned n = 1;; ++n) {
        const std::string candidate = name + "-" + std::to_string(n) + ".png";
        struct stat info;
        // lstat does not follow links, so a dangling symbolic link also counts as a taken name.
        // Gaps are filled: with -1 and -3 present the result is -2.
        if (lstat(candidate.c_str(), &info) != 0) {
            return candidate;
        }
    }
}

// Everything that can fail works on local objects; the session's model, renderer and names change
// only after the last return of false.
bool openFile(Session& session, std::size_t index, std::string* error) {
    const std::string& path = session.files[index];
    Model model;
    if (!readModel(session, path, &model, error)) {
        return false;
    }
    /* The picking hierarchy and the coarse mesh of the model shown are
     * being built from its buffers: they must be done before those go. */
    finishModelWork(session);
    const ModelFrame frame = frameOf(model.box);
    Renderer renderer;
    if (!renderer.initReleasing(model, frame, true, error)) {
        *error = path + ": " + *error;
        return false;
    }
    session.renderer->swap(renderer);
    // Counted before the next line moves the model away.
    session.counts = model.counts();
    session.model = std::move(model);
    session.frame = frame;
    session.fileIndex = index;
    session.modelPath = path;
    session.modelName = baseName(path);
    // The old tree points into the previous model's buffers. An empty one finds no hit, and the
    // new build may start only once session.model holds the new buffers.
    session.bvh = Bvh();
    startModelWork(session);
    showModel(session);
    return true;
}

std::string modelFigures(const Session& session) {
    const Model& m = session.model;
    const ModelCounts& n = session.counts;
    std::string text = session.modelName;
    if (session.files.size() > 1) {
        text += "  (file " + std::to_string(session.fileIndex + 1) + " of " +
                std::to_string(session.files.size()) + ")";
    }
    // The box holds a low and high pair per axis, so each size is one pair's difference. The
    // closing newline lets panelText set a blank line before what follows.
    text += "\n" + std::to_string(n.triangles) + " triangles, " + std::to_string(n.vertices) +
            " vertices, " + std::to_string(n.lines) + " lines, " + std::to_string(n.points) +
            " points\n" + "size " + figure(m.box[1] - m.box[0]) + " x " +
            figure(m.box[3] - m.box[2]) + " x " + figure(m.box[5] - m.box[4]) + "\n";
    return text;
}
