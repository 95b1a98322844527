#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the model viewer example against a temporary install of this build
# and runs the viewer's tests on it under a virtual X server
# (tests/run_example_test.sh), once the test models are known to be there.
#
#   run_viewer_tests.sh SOURCE_DIR BUILD_DIR CMAKE CC CXX TEST_PROGRAM [FLAGS]
set -euo pipefail

source_dir=$1 build_dir=$2 cmake=$3 cc=$4 cxx=$5 test_program=$6 flags=${7:-}

models=${ASSIMP_TEST_MODELS:-/usr/share/assimp/models}
if [[ ! -d "$models" ]]; then
    echo "run_viewer_tests: no test models in $models (Debian package assimp-testmodels)" >&2
    exit 1
fi

exec "$source_dir/tests/run_example_test.sh" "$source_dir" "$build_dir" "$cmake" "$cc" "$cxx" \
    apps/model_viewer model_viewer MODEL_VIEWER "$test_program" "$flags"
