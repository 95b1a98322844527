#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages and checks them, as `make deb` does:
#   1. configures BUILD_DIR as a Debian build (shared libraries, prefix /usr,
#      dpkg-buildflags' hardened flags, the Python module and the model
#      viewer; nothing else) and runs CPack's DEB generator, leaving the
#      ldconfig calls to the library packages' trigger;
#   2. extracts every package with dpkg-deb -x into one temporary root;
#      against that root alone a C program builds with pkg-config (shared and
#      static) and with the CMake package, runs, the SDL2 adapter's package
#      serves a program through the CMake package's sdl2 component, and
#      Debian's python3 imports the package and frames a box with it;
#   3. the model viewer's package: the program runs, its desktop entry is
#      valid;
#   4. lintian: its warnings are printed, and an error fails.
# The packages are left in BUILD_DIR.
#
#   build-deb.sh BUILD_DIR
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1
python=/usr/bin/python3

fail() {
    echo "build-deb: $*" >&2
    exit 1
}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DVIEWER_DEBIAN=ON -DBUILD_SHARED_LIBS=ON -DVIEWER_PYTHON=ON -DVIEWER_BUILD_VIEWER=OFF \
    -DVIEWER_BUILD_EXAMPLES=OFF -DVIEWER_BUILD_MODEL_VIEWER=ON -DBUILD_TESTING=OFF -DVIEWER_BENCH=OFF \
    -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
    -DCMAKE_SHARED_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_TARGET_MESSAGES=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" -- --no-print-directory
rm -f "$build_dir"/*.deb
(cd "$build_dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$build_dir/cpack.log" >&2; fail "cpack failed"; }
mapfile -t debs < <(ls "$build_dir"/*.deb)

# CPack writes a postinst and a postrm that run ldconfig into every package
# with a library under /usr/lib, beside the ldconfig trigger the library
# packages declare (packaging/debian/triggers), which is how Debian runs it
# now. Those scripts do nothing else: each such package is built again
# without them.
for deb in "${debs[@]}"; do
    unpacked=$build_dir/unpacked
    rm -rf "$unpacked"
    dpkg-deb -R "$deb" "$unpacked"
    [[ -f $unpacked/DEBIAN/triggers ]] || continue
    for script in postinst postrm; do
        [[ -f $unpacked/DEBIAN/$script ]] || continue
        if grep -qvE '^(#.*|set -e|if \[ "\$1" = "(configure|remove)" \]; then|[[:space:]]*ldconfig|fi|)$' \
            "$unpacked/DEBIAN/$script"; then
            fail "$(basename "$deb")'s $script does more than run ldconfig"
        fi
        rm "$unpacked/DEBIAN/$script"
    done
    dpkg-deb --root-owner-group -b "$unpacked" "$deb" >/dev/null
done
rm -rf "$build_dir/unpacked"

# The libraries', development, Python and model viewer packages, and one
# per window-system adapter this machine builds.
packages=$(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Package; done | sort | tr '\n' ' ')
expected="libviewer-camera-dev libviewer-camera1 libviewer-xform1 model-viewer python3-viewer-camera"
for adapter in "$build_dir"/adapters/libviewer-camera-*.so.*.*; do
    [[ -e $adapter ]] || continue
    name=$(basename "$adapter" | sed 's/^libviewer-camera-\([^.]*\)\.so\.\([0-9]*\)\..*/\1 \2/')
    read -r adapter_name major <<<"$name"
    [[ $adapter_name == *[0-9] ]] && major=-$major
    expected+=" libviewer-camera-$adapter_name$major"
done
expected=$(tr ' ' '\n' <<<"$expected" | sort | tr '\n' ' ')
[[ $packages == "$expected" ]] || fail "CPack made the packages $packages, not $expected"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
for deb in "${debs[@]}"; do
    echo "build-deb: $(basename "$deb")"
    dpkg-deb -f "$deb" Package Version Depends | sed 's/^/    /'
    dpkg-deb -x "$deb" "$root"
done

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=$root/usr/lib/$multiarch
export PKG_CONFIG_PATH=$libdir/pkgconfig PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_LIBDIR=
view_from_c=$source_dir/tests/package/view_from_c.c
read -r -a shared_flags <<<"$(pkg-config --cflags --libs viewer-camera)"
read -r -a static_flags <<<"$(pkg-config --static --cflags --libs viewer-camera)"
cc -std=c99 -Wall -Werror -o "$work/c-shared" "$view_from_c" "${shared_flags[@]}"
cc -std=c99 -Wall -Werror -static-pie -o "$work/c-static" "$view_from_c" "${static_flags[@]}" ||
    cc -std=c99 -Wall -Werror -o "$work/c-static" "$view_from_c" \
        "${static_flags[@]/#-lviewer-camera/$libdir/libviewer-camera.a}"
cmake -S "$source_dir/tests/package/consumer" -B "$work/c-cmake" \
    -DCMAKE_PREFIX_PATH="$root/usr" -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF >/dev/null
cmake --build "$work/c-cmake" >/dev/null
export LD_LIBRARY_PATH=$libdir
for program in c-shared c-static c-cmake/view_from_c; do
    "$work/$program" >"$work/$program.out" || fail "$program failed"
    cmp -s "$work/c-shared.out" "$work/$program.out" || fail "$program prints another view"
done
for program in c-shared c-cmake/view_from_c; do
    [[ $(ldd "$work/$program") == *"libviewer-camera.so.1 => $libdir/"* ]] ||
        fail "$program does not load the packaged shared library"
done
[[ $(ldd "$work/c-static") != *libviewer* ]] || fail "c-static loads a shared camera library"
# The SDL2 adapter's package, through the CMake package's sdl2 component.
if [[ -e $libdir/libviewer-camera-sdl2.so.1 ]]; then
    [[ -x $work/c-cmake/sdl2_from_c ]] || fail "the CMake package has no sdl2 component"
    SDL_VIDEODRIVER=dummy "$work/c-cmake/sdl2_from_c" >"$work/sdl2.out" ||
        fail "sdl2_from_c failed: $(cat "$work/sdl2.out")"
    [[ $(ldd "$work/c-cmake/sdl2_from_c") == *"libviewer-camera-sdl2.so.1 => $libdir/"* ]] ||
        fail "sdl2_from_c does not load the packaged SDL2 adapter"
fi

PYTHONPATH=$root/usr/lib/python3/dist-packages "$python" -c '
import viewer_camera
assert viewer_camera.__file__.startswith("'"$root"'"), viewer_camera.__file__
import viewer_camera._camera, numpy
assert viewer_camera._camera.__file__.startswith("'"$root"'"), viewer_camera._camera.__file__
with viewer_camera.Camera() as cam:
    cam.set_box(0, 1, 0, 2, 0, 3)
    cam.reset()
    pixels, inside = cam.project(numpy.array([[0.5, 1.0, 1.5], [0.0, 0.0, 0.0]]))
    assert inside.all() and pixels.shape == (2, 3)
    print("build-deb: python3 imports", viewer_camera.__file__.removeprefix("'"$root"'"),
          "and frames", cam.view.to_text())
'

# The model viewer's package: the program runs from the packaged libraries,
# and its desktop entry is valid.
"$root/usr/bin/model_viewer" --help >/dev/null || fail "the packaged model_viewer does not run"
desktop-file-validate "$root/usr/share/applications/model-viewer.desktop" ||
    fail "the model viewer's desktop entry is not valid"

lintian --fail-on error --tag-display-limit 0 "${debs[@]}" || fail "lintian reports errors"
echo "build-deb: packages checked in $build_dir"
