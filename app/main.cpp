// SPDX-License-Identifier: MIT
/*
 * main.cpp: the viewer's entry point. The command line is ignored; the run
 * itself lives in the viewer_app library (startup.cpp) so that tests can
 * drive its steps one by one.
 */
#include "viewer.h"

int main() {
    return runViewer();
}
