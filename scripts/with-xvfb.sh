#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a virtual X server of its own and returns its status.
#   scripts/with-xvfb.sh COMMAND [ARGS...]
# Xvfb picks a free display number itself (-displayfd), so several of these can
# run at once. XVFB_SCREEN sets the screen (WxHxDEPTH); XVFB_DPI its
# resolution in dots per inch (programs that scale read the Xft.dpi resource,
# which the tests and the snapshot tool set themselves); XVFB_NO_GLX=1 starts
# a server without OpenGL.
set -u
screen=${XVFB_SCREEN:-1920x1200x24}
dpi=()
if [[ -n "${XVFB_DPI:-}" ]]; then
    dpi=(-dpi "$XVFB_DPI")
fi
glx=+extension
if [[ -n "${XVFB_NO_GLX:-}" ]]; then
    glx=-extension
fi
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "$screen" "${dpi[@]}" -nolisten tcp -noreset $glx GLX 3>"$fifo" 2>/dev/null &
xvfb=$!
# The server writes its display number and a line feed once it accepts clients.
read -r -t 20 display <"$fifo"
rm -f "$fifo"
if [[ -z "${display:-}" ]]; then
    echo "with-xvfb: the virtual X server did not start" >&2
    kill "$xvfb" 2>/dev/null
    exit 1
fi
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
DISPLAY=":$display" "$@"
