#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs this build's camera package into a temporary prefix and builds
# against it from outside the tree, as its users do:
#   1. the install tree holds the two public headers, the window-system
#      adapters' beside camera.h when they were built, and nothing internal;
#   2. the FLTK example (examples/) and the C program view_from_c build with
#      find_package(ViewerCamera);
#   3. view_from_c builds again with the flags pkg-config gives;
#   4. view_from_c builds a third time in a project that adds the source tree
#      with add_subdirectory, with every other package the tree could look
#      for made unfindable;
#   5. the three builds of view_from_c run headless and print the same finite
#      view;
#   6. own_helpers, a program with functions of its own under the helper
#      names of the transformation library, builds with find_package and
#      keeps its own while the camera library keeps its;
#   7. the version in camera.h, in the CMake package and in the pkg-config
#      file is the project's.
#   8. with the SDL2 adapter installed, sdl2_from_c builds through the
#      package's sdl2 component and turns a view by a pushed key;
#   9. each adapter installed builds through its own pkg-config file
#      (viewer-camera-glfw, -sdl2, -qt): sdl2_from_c, run again, and the GLFW
#      and Qt examples.
#
#   consumer_test.sh SOURCE_DIR BUILD_DIR CMAKE CC CXX VERSION EXAMPLES [FLAGS]
# EXAMPLES is ON when the examples are to be built too (they need the
# viewer's packages). FLAGS (one word list) go to every consumer compile and
# link: the sanitizer build's libraries need its runtime in the programs that
# link them.
set -euo pipefail

source_dir=$1 build_dir=$2 cmake=$3 cc=$4 cxx=$5 version=$6 examples=$7 flags=${8:-}
warnings="-Wall -Wextra -Wpedantic -Wshadow -Werror"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
    echo "consumer_test: $*" >&2
    exit 1
}

# Output only on failure: each step's log is shown when it fails.
run() {
    local log=$work/step.log
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        fail "failed: $*"
    fi
}

# Installs from one build folder write files in it (the pkg-config file):
# tests that install at the same time take turns.
run flock "$build_dir/install.lock" "$cmake" --install "$build_dir" --prefix "$prefix"

pc_file=$(find "$prefix" -name viewer-camera.pc)
[[ -n "$pc_file" ]] || fail "no viewer-camera.pc in the install tree"
[[ -n $(find "$prefix" -name ViewerCameraConfig.cmake) ]] ||
    fail "no ViewerCameraConfig.cmake in the install tree"
export PKG_CONFIG_PATH=${pc_file%/*}
includedir=$(pkg-config --variable=includedir viewer-camera)
libdir=$(pkg-config --variable=libdir viewer-camera)
# The window-system adapters' headers and libraries are there when this
# build found their window system.
headers=$(find "$prefix" -name '*.h' ! -name 'camera_glfw.h' ! -name 'camera_sdl2.h' ! -name 'camera_qt.h' |
    sort)
[[ "$headers" == "$includedir/camera/camera.h"$'\n'"$includedir/xform/xform.h" ]] ||
    fail "installed headers are not exactly camera/camera.h and xform/xform.h:"$'\n'"$headers"
adapter_headers=$(find "$prefix" -name 'camera_glfw.h' -o -name 'camera_sdl2.h' -o -name 'camera_qt.h')
for header in $adapter_headers; do
    [[ "$header" == "$includedir/camera/${header##*/}" ]] ||
        fail "an adapter's header is not beside camera.h: $header"
done
others=$(find "$prefix" ! -type d -name 'lib*' ! -name 'libviewer-camera.*' ! -name 'libviewer-xform.*' \
    ! -name 'libviewer-camera-glfw.*' ! -name 'libviewer-camera-sdl2.*' ! -name 'libviewer-camera-qt.*')
[[ -z "$others" ]] || fail "libraries besides the camera, xform and the adapters installed:"$'\n'"$others"

configure_and_build() {
    local src=$1 bin=$2
    run "$cmake" -S "$src" -B "$bin" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_C_FLAGS="$warnings $flags" -DCMAKE_CXX_FLAGS="$warnings $flags" \
        -DCMAKE_EXE_LINKER_FLAGS="$flags"
    run "$cmake" --build "$bin"
}
if [[ "$examples" == ON ]]; then
    configure_and_build "$source_dir/examples" "$work/example"
    [[ -x "$work/example/scene_window" ]] || fail "the example built no scene_window"
fi
configure_and_build "$source_dir/tests/package/consumer" "$work/c-cmake"
# The SDL2 adapter, when installed, through the package's sdl2 component.
if [[ -f "$includedir/camera/camera_sdl2.h" ]]; then
    [[ -x "$work/c-cmake/sdl2_from_c" ]] || fail "the sdl2 component of the package was not found"
    LD_LIBRARY_PATH="$libdir" "$work/c-cmake/sdl2_from_c" >"$work/sdl2.out" ||
        fail "sdl2_from_c: the installed SDL2 adapter did not turn the view: $(cat "$work/sdl2.out")"
fi

# The tree inside another project looks for no package. Each package it
# could want is made unfindable; CMake names every such setting that no
# search read, so each must be named.
packages=(FLTK OpenGL X11 PNG GTest GMock benchmark PkgConfig glfw3 assimp glm ViewerCamera)
unfindable=()
for package in "${packages[@]}"; do
    unfindable+=("-DCMAKE_DISABLE_FIND_PACKAGE_$package=ON")
done
run "$cmake" -S "$source_dir/tests/package/subdirectory" -B "$work/c-subdirectory" \
    -DVIEWER_SOURCE_DIR="$source_dir" "${unfindable[@]}" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$warnings $flags" -DCMAKE_CXX_FLAGS="$warnings $flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags"
for package in "${packages[@]}"; do
    grep -q "^ *CMAKE_DISABLE_FIND_PACKAGE_$package\$" "$work/step.log" ||
        fail "the tree inside another project looked for $package"
done
run "$cmake" --build "$work/c-subdirectory"

pc_version=$(pkg-config --modversion viewer-camera)
[[ "$pc_version" == "$version" ]] || fail "viewer-camera.pc says version $pc_version, not $version"
read -r -a pc_flags <<<"$(pkg-config --cflags --libs viewer-camera)"
read -r -a extra <<<"$warnings $flags"
run "$cc" -std=c99 "${extra[@]}" -o "$work/view_from_c" \
    "$source_dir/tests/package/view_from_c.c" "${pc_flags[@]}"

# The adapters through their own pkg-config files, which bring the camera
# library and the window system with them: sdl2_from_c built and run, the
# GLFW and Qt examples built (running them needs a display).
if [[ -f "$includedir/camera/camera_sdl2.h" ]]; then
    read -r -a adapter_flags <<<"$(pkg-config --cflags --libs viewer-camera-sdl2)"
    run "$cc" -std=c99 "${extra[@]}" -o "$work/sdl2_from_pc" \
        "$source_dir/tests/package/sdl2_from_c.c" "${adapter_flags[@]}"
    LD_LIBRARY_PATH="$libdir" "$work/sdl2_from_pc" >"$work/sdl2_pc.out" ||
        fail "sdl2_from_c built with viewer-camera-sdl2.pc did not turn the view"
fi
if [[ -f "$includedir/camera/camera_glfw.h" ]] && pkg-config --exists epoxy; then
    read -r -a adapter_flags <<<"$(pkg-config --cflags --libs viewer-camera-glfw epoxy)"
    run "$cc" -std=c99 "${extra[@]}" -o "$work/minimal_glfw_from_pc" \
        "$source_dir/examples/minimal_glfw.c" "${adapter_flags[@]}"
fi
if [[ -f "$includedir/camera/camera_qt.h" ]] && pkg-config --exists Qt6OpenGLWidgets epoxy; then
    read -r -a adapter_flags <<<"$(pkg-config --cflags --libs viewer-camera-qt Qt6OpenGLWidgets epoxy)"
    run "$cxx" -std=c++17 -fPIC "${extra[@]}" -o "$work/qt_window_from_pc" \
        "$source_dir/examples/qt_window.cpp" "${adapter_flags[@]}"
fi

LD_LIBRARY_PATH="$libdir" "$work/c-cmake/view_from_c" >"$work/cmake.out" ||
    fail "view_from_c built with find_package failed"
LD_LIBRARY_PATH="$libdir" "$work/view_from_c" >"$work/pkg-config.out" ||
    fail "view_from_c built with pkg-config failed"
"$work/c-subdirectory/view_from_c" >"$work/subdirectory.out" ||
    fail "view_from_c built with add_subdirectory failed"
cmp -s "$work/cmake.out" "$work/pkg-config.out" ||
    fail "the find_package and pkg-config builds of view_from_c print different views"
cmp -s "$work/cmake.out" "$work/subdirectory.out" ||
    fail "the find_package and add_subdirectory builds of view_from_c print different views"
[[ $(wc -l <"$work/cmake.out") -eq 6 ]] || fail "view_from_c printed $(cat "$work/cmake.out")"
! grep -qi 'nan\|inf' "$work/cmake.out" || fail "view_from_c printed $(cat "$work/cmake.out")"
helpers_version=$(LD_LIBRARY_PATH="$libdir" "$work/c-cmake/own_helpers") ||
    fail "own_helpers built with find_package failed"
[[ "$helpers_version" == "$version" ]] ||
    fail "camera.h's CAM_VERSION_* say $helpers_version, not $version"
config_version=$(find "$prefix" -name ViewerCameraConfigVersion.cmake)
grep -q "^set(PACKAGE_VERSION \"$version\")" "$config_version" ||
    fail "the CMake package's version is not $version"
cat "$work/cmake.out"
