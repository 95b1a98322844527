// SPDX-License-Identifier: MIT
/*
 * vtk_absent.cpp: the VTK peers of a build without VTK (see vtk_peers.h):
 * nothing is registered, and the table of ratios says VTK is missing.
 */
#include "vtk_peers.h"

bool vtkPeersBuilt() {
    return false;
}

void registerVtkDrag(const char*, const PeerStart&) {}

void registerVtkDial(const char*, const PeerStart&, double) {}

void registerVtkReset(const char*, const PeerStart&, bool) {}
