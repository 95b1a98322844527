#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs this build's camera package into a temporary prefix, builds one
# program of an example folder against it from outside the tree (as its
# users do), and runs the program's tests on that build under a virtual X
# server, with an environment variable naming the program.
#
#   run_example_test.sh SOURCE_DIR BUILD_DIR CMAKE CC CXX EXAMPLE TARGET VARIABLE TEST_PROGRAM [FLAGS]
# EXAMPLE is the example's folder in the source tree (apps/model_viewer),
# TARGET the program it builds, VARIABLE the variable that names it for
# TEST_PROGRAM. FLAGS (one word list) go to every compile and link of the
# example: the sanitizer build's libraries need its runtime in the programs
# that link them.
set -euo pipefail

source_dir=$1 build_dir=$2 cmake=$3 cc=$4 cxx=$5 example=$6 target=$7 variable=$8
test_program=$9 flags=${10:-}
warnings="-Wall -Wextra -Wpedantic -Wshadow -Werror"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Output only on failure: each step's log is shown when it fails.
run() {
    if ! "$@" >"$work/step.log" 2>&1; then
        cat "$work/step.log" >&2
        echo "run_example_test: failed: $*" >&2
        exit 1
    fi
}

# Installs from one build folder write files in it (the pkg-config file):
# tests that install at the same time take turns.
run flock "$build_dir/install.lock" "$cmake" --install "$build_dir" --prefix "$work/prefix"
run "$cmake" -S "$source_dir/$example" -B "$work/build" \
    -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$warnings $flags" -DCMAKE_CXX_FLAGS="$warnings $flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags"
run "$cmake" --build "$work/build" --parallel 2 --target "$target"

env "$variable=$work/build/$target" "$source_dir/scripts/with-xvfb.sh" "$test_program"
