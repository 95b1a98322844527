// SPDX-License-Identifier: MIT
/*
 * vtk_peers.cpp: the camera steps done by VTK's vtkCamera (see
 * vtk_peers.h). Relies on VTK's CommonCore, CommonMath, CommonTransforms
 * and RenderingCore; no render window is made.
 */
#include "vtk_peers.h"

#include "camera/numeric.h"

#include <benchmark/benchmark.h>
#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

/* The drag steps: 40 pixels right and 30 up, then back. */
constexpr int kStepX = 40;
constexpr int kStepY = 30;
/* A drag across the full canvas width turns by half a turn, as the
 * camera's drags do. */
constexpr double kDegreesPerDrag = 180.0;
/* Every so often the view is put back outside the timed region, as the
 * camera's steps are framed afresh. */
constexpr int kRefreshEvery = 4096;

/* A vtkCamera with the start view: position, focal point, view up, the
 * vertical angle of the window and the clip range. */
void place(vtkCamera* camera, const PeerStart& start) {
    const CamView& v = start.view;
    camera->SetPosition(v.eye[0], v.eye[1], v.eye[2]);
    camera->SetFocalPoint(v.center[0], v.center[1], v.center[2]);
    camera->SetViewUp(v.up[0], v.up[1], v.up[2]);
    camera->SetViewAngle(2.0 * std::atan(0.5 * (v.winTop - v.winBottom) / v.zNear) *
                         kDegreesPerRadian);
    camera->SetParallelScale(0.5 * (v.winTop - v.winBottom));
    camera->SetParallelProjection(v.projection == 'p' ? 0 : 1);
    camera->SetWindowCenter(0.0, 0.0);
    camera->SetClippingRange(v.zNear, v.zFar);
}

/* The camera's right, up and backward directions, from VTK's own. */
struct Frame {
    double u[3];
    double v[3];
    double w[3];
};

Frame frameOf(vtkCamera* camera) {
    Frame f;
    camera->GetDirectionOfProjection(f.w);
    for (double& c : f.w) {
        c = -c;
    }
    camera->GetViewUp(f.v);
    vtkMath::Cross(f.v, f.w, f.u);
    vtkMath::Normalize(f.u);
    vtkMath::Cross(f.w, f.u, f.v);
    return f;
}

/* Position and focal point moved together by `t`. */
void translate(vtkCamera* camera, const double t[3]) {
    double p[3];
    double f[3];
    camera->GetPosition(p);
    camera->GetFocalPoint(f);
    camera->SetPosition(p[0] + t[0], p[1] + t[1], p[2] + t[2]);
    camera->SetFocalPoint(f[0] + t[0], f[1] + t[1], f[2] + t[2]);
}

/* A pan by a share (dx, dy) of the window, `sign` the way the view moves. */
void pan(vtkCamera* camera, const PeerStart& start, double sign, double dx, double dy) {
    const Frame f = frameOf(camera);
    const double ww = start.view.winRight - start.view.winLeft;
    const double wh = start.view.winTop - start.view.winBottom;
    double t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = sign * (ww * dx * f.u[i] + wh * dy * f.v[i]);
    }
    translate(camera, t);
}

void advance(vtkCamera* camera, const PeerStart& start, double sign, double dy) {
    const Frame f = frameOf(camera);
    const double wh = start.view.winTop - start.view.winBottom;
    double t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = sign * wh * dy * f.w[i];
    }
    translate(camera, t);
}

/* The angle the pointer sweeps about the canvas centre in one step. */
double swept(const PeerStart& start, int x0, int y0, int x1, int y1) {
    const double cx = start.width * 0.5;
    const double cy = start.height * 0.5;
    return (std::atan2(y1 - cy, x1 - cx) - std::atan2(y0 - cy, x0 - cx)) * kDegreesPerRadian;
}

/* One drag step of the operation `name`, from pixel (x0, y0) by (sx, sy)
 * pixels, y up. */
void dragStep(const std::string& name, vtkCamera* camera, const PeerStart& start, int x0, int y0,
              int sx, int sy) {
    const double dx = static_cast<double>(sx) / start.width;
    const double dy = static_cast<double>(sy) / start.height;
    if (name == "zoom_window") {
        camera->Zoom(1.0 + dx);
    } else if (name == "pan_window") {
        double c[2];
        camera->GetWindowCenter(c);
        camera->SetWindowCenter(c[0] - 2.0 * dx, c[1] - 2.0 * dy);
    } else if (name == "dolly") {
        camera->Dolly(1.0 + dx);
    } else if (name == "scene_rotate") {
        camera->Azimuth(-kDegreesPerDrag * dx);
        camera->Elevation(kDegreesPerDrag * dy);
        camera->OrthogonalizeViewUp();
    } else if (name == "walk_rotate") {
        camera->Yaw(-kDegreesPerDrag * dx);
        camera->Pitch(kDegreesPerDrag * dy);
        camera->OrthogonalizeViewUp();
    } else if (name == "scene_twist" || name == "walk_twist") {
        camera->Roll(swept(start, x0, y0, x0 + sx, y0 + sy));
    } else if (name == "scene_pan") {
        pan(camera, start, -1.0, dx, dy);
    } else if (name == "walk_pan") {
        pan(camera, start, 1.0, dx, dy);
    } else if (name == "scene_advance") {
        advance(camera, start, 1.0, dy);
    } else if (name == "walk_advance") {
        advance(camera, start, -1.0, dy);
    }
}

/* Runs `step(camera, away)` in the timed loop, away and back in turn. */
template <typename Step>
void timeSteps(benchmark::State& state, const PeerStart& start, Step&& step) {
    vtkNew<vtkCamera> camera;
    place(camera, start);
    int count = 0;
    for (auto _ : state) {
        step(camera.GetPointer(), count);
        if (++count == kRefreshEvery * 6) {
            state.PauseTiming();
            place(camera, start);
            count = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(camera->GetPosition());
}

}  // namespace

bool vtkPeersBuilt() {
    return true;
}

void registerVtkDrag(const char* name, const PeerStart& start) {
    const std::string operation = name;
    benchmark::RegisterBenchmark(
        ("vtk/drag/" + operation).c_str(), [operation, start](benchmark::State& state) {
            const int x0 = start.width / 2 + 40;
            const int y0 = start.height / 2 - 20;
            timeSteps(state, start, [&](vtkCamera* camera, int count) {
                const bool away = (count & 1) == 0;
                dragStep(operation, camera, start, away ? x0 : x0 + kStepX, away ? y0 : y0 + kStepY,
                         away ? kStepX : -kStepX, away ? kStepY : -kStepY);
            });
        });
}

void registerVtkDial(const char* name, const PeerStart& start, double amount) {
    const std::string mode = name;
    benchmark::RegisterBenchmark(("vtk/dial/" + mode).c_str(), [mode, start,
                                                                amount](benchmark::State& state) {
        vtkNew<vtkTransform> turn;
        const double* b = start.box;
        const double centre[3] = {(b[0] + b[1]) * 0.5, (b[2] + b[3]) * 0.5, (b[4] + b[5]) * 0.5};
        const double smaller = std::fmin(start.view.winRight - start.view.winLeft,
                                         start.view.winTop - start.view.winBottom);
        timeSteps(state, start, [&](vtkCamera* camera, int count) {
            const int axis = (count >> 1) % 3;
            const double a = (count & 1) ? -amount : amount;
            if (mode == "scene_rotate") {
                axis == 0 ? camera->Azimuth(a) : axis == 1 ? camera->Elevation(a) : camera->Roll(a);
                if (axis == 1) {
                    camera->OrthogonalizeViewUp();
                }
            } else if (mode == "walk_rotate") {
                axis == 0 ? camera->Yaw(a) : axis == 1 ? camera->Pitch(a) : camera->Roll(a);
                if (axis == 1) {
                    camera->OrthogonalizeViewUp();
                }
            } else if (mode == "object_rotate") {
                double w[3] = {0.0, 0.0, 0.0};
                w[axis] = 1.0;
                turn->Identity();
                turn->PostMultiply();
                turn->Translate(-centre[0], -centre[1], -centre[2]);
                turn->RotateWXYZ(a, w);
                turn->Translate(centre);
                camera->ApplyTransform(turn);
            } else {
                /* The translations: along the view's axes, or the
                 * world's for the object model. */
                const Frame f = frameOf(camera);
                const double* along[3] = {f.u, f.v, f.w};
                double world[3] = {0.0, 0.0, 0.0};
                world[axis] = 1.0;
                const double* d = mode == "object_translate" ? world : along[axis];
                const double t[3] = {a * smaller * d[0], a * smaller * d[1], a * smaller * d[2]};
                translate(camera, t);
            }
        });
    });
}

void registerVtkReset(const char* name, const PeerStart& start, bool perspective) {
    benchmark::RegisterBenchmark((std::string("vtk/") + name).c_str(),
                                 [start, perspective](benchmark::State& state) {
                                     vtkNew<vtkCamera> camera;
                                     place(camera, start);
                                     camera->SetParallelProjection(perspective ? 0 : 1);
                                     vtkNew<vtkRenderer> renderer;
                                     renderer->SetActiveCamera(camera);
                                     double bounds[6];
                                     std::memcpy(bounds, start.box, sizeof bounds);
                                     for (auto _ : state) {
                                         renderer->ResetCamera(bounds);
                                     }
                                     benchmark::DoNotOptimize(camera->GetPosition());
                                 });
}
