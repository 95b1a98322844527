// SPDX-License-Identifier: MIT
/*
 * sdl2_from_c.c: the installed SDL2 adapter from strict C99, without a
 * display: a window of SDL's dummy video driver whose camera an arrow key,
 * pushed onto SDL's queue, turns. Prints how many events the adapter took
 * and the view's line; status 0 when it took the key and the view turned.
 */
#include <SDL.h>

#include <stdio.h>
#include <string.h>

#include "camera/camera.h"
#include "camera/camera_sdl2.h"

static void viewLine(void* canvas, char line[CAM_VIEW_TEXT_SIZE]) {
    CamView view;
    camGetView(canvas, &view);
    camFormatView(&view, line, CAM_VIEW_TEXT_SIZE);
}

int main(void) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "sdl2_from_c: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("sdl2_from_c", 0, 0, 320, 240, 0);
    static int canvas;
    if (window == NULL || !camCreate(&canvas)) {
        fprintf(stderr, "sdl2_from_c: no window or camera\n");
        return 1;
    }
    camSetBox(&canvas, -1.0, 1.0, 0.0, 2.0, -1.5, 1.5);
    camSdl2Init(window, &canvas);
    camReset(&canvas);
    char before[CAM_VIEW_TEXT_SIZE], after[CAM_VIEW_TEXT_SIZE];
    viewLine(&canvas, before);

    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.keysym.sym = SDLK_LEFT;
    SDL_PushEvent(&event);
    int used = 0;
    while (SDL_PollEvent(&event)) {
        used += camSdl2ProcessEvent(&event);
    }
    viewLine(&canvas, after);
    printf("%d %s\n", used, after);

    camSdl2Shutdown(window);
    camDestroy(&canvas);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return used == 1 && strcmp(before, after) != 0 ? 0 : 1;
}
