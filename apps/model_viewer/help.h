// SPDX-License-Identifier: MIT
/*
 * help.h: the command line and the keys, in one place for --help, the usage
 * line of a wrong command line and the window's key overlay (H, F1).
 */
#ifndef MODEL_VIEWER_HELP_H
#define MODEL_VIEWER_HELP_H

// One string, joined from adjacent literals and ending in a newline, so it can be printed as it
// stands. The continuation lines are indented by 20 columns to stand under the first option, and
// the --thumbnail form by 7 to stand under the program's name. Each option named here has its
// entry in kOptionsText and the other way round; nothing ties the two together, so an option
// added, renamed or dropped must be changed in both.
constexpr const char* kUsageLine =
    "usage: model_viewer [--size WxH] [--up AXIS] [--view \"LINE\"] [--camera N]\n"
    "                    [--animation N] [--time T]\n"
    "                    [--point-size N] [--background COLOUR] [--full-screen]\n"
    "                    [--no-reload] [--print-view] [--snapshot OUT.png] [-v]\n"
    "                    [--help] FILE...\n"
    "       model_viewer --thumbnail SIZE IN OUT.png\n";

// Descriptions start at column 22, counted from 0; a name too long for that, as with --thumbnail,
// puts its description on the next line. The defaults and ranges are typed in as text: changing
// kSmallestPointSize or kLargestPointSize, which scalePoints clamps to, does not change the "1 to
// 64" here. Cameras and animations count from 0 on the command line. The window's camera message
// does too, but its animation message counts from 1, so --animation 0 shows there as "animation 1
// of 3" in a file with three.
constexpr const char* kOptionsText =
    "Options:\n"
    "  --size WxH          window (or picture) size, default 1024x768\n"
    "  --up AXIS           the model's up axis: +x -x +y -y +z -z\n"
    "                      (default: the file's own, else +y)\n"
    "  --view \"LINE\"       start from this view (a line --print-view wrote)\n"
    "  --camera N          start from the file's camera N (0 the first)\n"
    "  --animation N       pose the model in the file's animation N (0 the first)\n"
    "  --time T            ... at T seconds into it (animation 0 if none given)\n"
    "  --point-size N      points N pixels across (1 to 64), default 3\n"
    "  --background COLOUR the colour behind the model, #rrggbb\n"
    "  --full-screen       open the window full screen\n"
    "  --no-reload         do not read the file again when it changes on disk\n"
    "  --print-view        print the view's line on standard output on exit\n"
    "  --snapshot OUT.png  draw the first file's start view into a PNG and exit\n"
    "  --thumbnail SIZE IN OUT.png\n"
    "                      draw IN's start view, SIZE pixels square, into OUT.png\n"
    "  -v                  say what is read, and how far, on standard error\n"
    "  --help              print this and exit\n"
    "Defaults of --size, --point-size, --background, --full-screen and reload\n"
    "come from $XDG_CONFIG_HOME/model_viewer/config (\"name = value\" lines).\n";

/* Also the text of the overlay: short lines, in the order a user needs them.
 * Within the first column words are one space apart: two or more spaces end
 * it (the overlay sets the columns apart). */
constexpr const char* kKeysText =
    "Mouse\n"
    "  Left drag            orbit (turntable about the up axis)\n"
    "  Shift+Left drag      pan\n"
    "  Right drag           twist (trackball)\n"
    "  Ctrl+Left drag       zoom the view window\n"
    "  Ctrl+Right drag      dolly\n"
    "  Wheel                zoom at the pointer\n"
    "  Double click         make the point the centre of rotation\n"
    "Keys\n"
    "  H, F1               show or hide these keys\n"
    "  N                    show or hide the file's figures\n"
    "  E, G, X             edges, ground grid, axes marker\n"
    "  T                    trackball or turntable orbit\n"
    "  Shift+D, Shift+F    start view, fit the model\n"
    "  Ctrl+O, Ctrl+P      orthographic, perspective\n"
    "  +, -                zoom in, out\n"
    "  Arrows, Shift+Arrows, Ctrl+Arrows, W A S D  step the camera\n"
    "  Shift+S W O, Shift+R T  scene, walk, object model; rotate, translate\n"
    "  PageDown, PageUp    next, previous file\n"
    "  C                    the file's next camera, then the start view\n"
    "  [, ]                 smaller, larger points\n"
    "  F11                  full screen, or back to the window\n"
    "  Space, K             play or pause the animation, the next animation\n"
    "  P, F12               write a picture NAME-N.png here\n"
    "  1-9, Ctrl+1-9       fly to, store a bookmark\n"
    "  Esc                  quit\n";

#endif
