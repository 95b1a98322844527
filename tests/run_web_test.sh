#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the camera library, the GLFW adapter and minimal_glfw for the
# browser with emscripten (in BUILD_DIR/web, kept between runs) and runs
# TEST_PROGRAM, which serves the page and drives headless Chromium, with
# WEB_PAGE_DIR naming the page's folder. Without emscripten or Chromium it
# says which is missing and the test is skipped.
#
#   run_web_test.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM
set -euo pipefail

source_dir=$1 build_dir=$2 test_program=$3
for tool in emcmake emcc chromium; do
    if ! command -v "$tool" >/dev/null; then
        echo "run_web_test: skipped: $tool not found (install emscripten and chromium)"
        exit 0
    fi
done
# Debian keeps emscripten's Node modules in /usr/share/nodejs, where a
# Node.js from elsewhere does not look.
if [[ -d /usr/share/nodejs ]]; then
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
fi

web=$build_dir/web
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run() {
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        echo "run_web_test: failed: $*" >&2
        exit 1
    fi
}
# One build at a time in the folder.
run flock "$build_dir/web.lock" emcmake cmake -S "$source_dir" -B "$web" -DCMAKE_BUILD_TYPE=Release
run flock "$build_dir/web.lock" cmake --build "$web" --parallel 2 --target minimal_glfw

WEB_PAGE_DIR=$web/examples CHROMIUM=$(command -v chromium) "$test_program"
