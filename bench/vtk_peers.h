// SPDX-License-Identifier: MIT
/*
 * vtk_peers.h: the camera steps done by VTK's vtkCamera, as a peer measured
 * in the same run. Each peer starts from the view the camera's step starts
 * from and makes the same motion from the same input, the way VTK's own
 * interactor styles make it (Azimuth, Elevation and OrthogonalizeViewUp for
 * a trackball drag, Zoom, SetWindowCenter, Dolly, Roll, Yaw and Pitch, the
 * focal point and position moved together for a pan; vtkRenderer's
 * ResetCamera of the box for a reset).
 *
 * Built with VTK when CMake finds it (Debian libvtk9-dev, which
 * scripts/install-deps.sh --bench installs); without it these register
 * nothing and vtkPeersBuilt says so.
 */
#ifndef BENCH_VTK_PEERS_H
#define BENCH_VTK_PEERS_H

#include "camera/camera.h"

/* The view a peer starts from, with the canvas it is drawn on and the box
 * a reset frames. */
struct PeerStart {
    CamView view;
    int width;
    int height;
    double box[6];
};

/* Each registers "vtk/" + `name`, doing what the camera's step of that name
 * does: the drags by their operation's name (zoom_window, pan_window, dolly,
 * scene_rotate, ...), each a step of (+-40, -+30) pixels alternating; the
 * dial modes by theirs, one step of `amount` (degrees or window shares) and
 * its opposite about x, y, z in turn; a reset of the box in perspective or
 * parallel projection. */
void registerVtkDrag(const char* name, const PeerStart& start);
void registerVtkDial(const char* name, const PeerStart& start, double amount);
void registerVtkReset(const char* name, const PeerStart& start, bool perspective);
bool vtkPeersBuilt();

#endif
