#!/usr/bin/env bash
# Installs this build's camera package into a temporary prefix, builds the
# model viewer example against it from outside the tree (as its users do),
# and runs the viewer's tests on that build under a virtual X server.
#
#   run_viewer_tests.sh SOURCE_DIR BUILD_DIR CMAKE CC CXX TEST_PROGRAM [FLAGS]
# FLAGS (one word list) go to every compile and link of the example: the
# sanitizer build's libraries need its runtime in the programs that link them.
set -euo pipefail

source_dir=$1 build_dir=$2 cmake=$3 cc=$4 cxx=$5 test_program=$6 flags=${7:-}
warnings="-Wall -Wextra -Wpedantic -Wshadow -Werror"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Output only on failure: each step's log is shown when it fails.
run() {
    if ! "$@" >"$work/step.log" 2>&1; then
        cat "$work/step.log" >&2
        echo "run_viewer_tests: failed: $*" >&2
        exit 1
    fi
}

models=${ASSIMP_TEST_MODELS:-/usr/share/assimp/models}
if [[ ! -d "$models" ]]; then
    echo "run_viewer_tests: no test models in $models (Debian package assimp-testmodels)" >&2
    exit 1
fi

run "$cmake" --install "$build_dir" --prefix "$work/prefix"
run "$cmake" -S "$source_dir/examples/model_viewer" -B "$work/build" \
    -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="$warnings $flags" -DCMAKE_EXE_LINKER_FLAGS="$flags"
run "$cmake" --build "$work/build" --parallel 2

MODEL_VIEWER="$work/build/model_viewer" "$source_dir/scripts/with-xvfb.sh" "$test_program"
