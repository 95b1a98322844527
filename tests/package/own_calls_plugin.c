// SPDX-License-Identifier: MIT
/*
 * own_calls_plugin.c: a plug-in built on the shared camera library, loaded
 * by plugin_host. Its one function runs the own-calls probe on a canvas of
 * its own and returns how many commands failed.
 */
#include "own_calls_probe.h"

static int canvasKey;

int runPluginProbe(void) {
    return probeOwnCalls(&canvasKey);
}
