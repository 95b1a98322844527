// SPDX-License-Identifier: MIT
/*
 * plugin_host.c: a host linked with the static camera library, with a
 * record of its own, that loads a plug-in built on the shared library.
 * The host exports the nine entry points the library calls from its other
 * entry points (host_exports.list): the plug-in's own calls reach the shared
 * library, and the library's calls between its entry points must stay in
 * it rather than run the host's copy, which has no record of the plug-in's
 * canvas. The host's record must not change either.
 *
 *   plugin_host PLUGIN.so
 */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "camera/camera.h"

static int hostCanvas;

int main(int argc, char** argv) {
    void* plugin = NULL;
    void* found = NULL;
    int (*runPluginProbe)(void) = NULL;
    int failures = 0;
    char projection = '?';

    if (argc != 2) {
        fprintf(stderr, "usage: plugin_host PLUGIN.so\n");
        return 2;
    }
    camCreate(&hostCanvas);
    camReset(&hostCanvas);

    plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (plugin == NULL) {
        fprintf(stderr, "plugin_host: %s\n", dlerror());
        return 1;
    }
    found = dlsym(plugin, "runPluginProbe");
    if (found == NULL) {
        fprintf(stderr, "plugin_host: %s\n", dlerror());
        return 1;
    }
    memcpy(&runPluginProbe, &found, sizeof found);
    failures = runPluginProbe();

    camGetProjection(&hostCanvas, &projection);
    if (projection != 'p') {
        fprintf(stderr, "plugin_host: the plug-in's commands changed the host's record\n");
        ++failures;
    }
    camDestroy(&hostCanvas);
    /* The plug-in stays loaded: its record lives in the shared library's
     * registry, which only the library's own camDestroy, hidden from the
     * plug-in by the host's, could free. */
    return failures == 0 ? 0 : 1;
}
