#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Python package installed the three ways docs/python.md gives, each
# from a copy of the source tree (nothing is written into the tree itself)
# and imported from where it went:
#   1. CMake: a library-and-module configure, the viewer_camera_python
#      target, `cmake --install --component python` under a prefix;
#   2. pip: `pip install --no-build-isolation --no-index .` into a venv with
#      the system's site packages; mypy --strict passes a sample program
#      against the installed package and refuses one with a wrong argument;
#   3. `pip wheel --no-build-isolation --no-index .`: a wheel holding the
#      package, its extension, stubs and py.typed;
#   4. a source distribution (MANIFEST.in) that pip builds and installs on
#      its own, away from the tree.
# Exits 77 (skipped) when venv or mypy is missing.
#
#   install_test.sh SOURCE_DIR PYTHON
set -euo pipefail
source_dir=$1
python=$2
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "install_test: $*" >&2
    exit 1
}

"$python" -c 'import ensurepip, venv' 2>/dev/null ||
    { echo "install_test: skipped, needs python3-venv"; exit 77; }
command -v mypy >/dev/null || { echo "install_test: skipped, needs mypy"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/source
mkdir "$copy"
tar -C "$source_dir" --exclude=./.git --exclude='./build*' --exclude='*.egg-info' -cf - . |
    tar -C "$copy" -xf -
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
export PYTHONDONTWRITEBYTECODE=1
unset PYTHONPATH
cd "$work"

# Imports the package with `interpreter` from outside the tree and prints
# where from.
imports() {
    "$1" -c 'import viewer_camera, viewer_camera._camera as c
with viewer_camera.Camera() as cam:
    cam.set_box(0, 1, 0, 1, 0, 1)
    cam.reset()
    assert cam.project([0.5, 0.5, 0.5])[1]
print(c.__file__)'
}

# 1. CMake
(cd "$copy" && cmake -S . -B build-cmake -DCMAKE_BUILD_TYPE=Release -DVIEWER_PYTHON=ON \
    -DBUILD_TESTING=OFF -DVIEWER_BUILD_VIEWER=OFF -DVIEWER_BUILD_EXAMPLES=OFF >/dev/null &&
    cmake --build build-cmake --target viewer_camera_python >/dev/null &&
    cmake --install build-cmake --component python --prefix "$work/prefix" >/dev/null) ||
    fail "the CMake build and install of the module failed"
site=$(find "$work/prefix" -name dist-packages -type d)
where=$(PYTHONPATH=$site imports "$python") || fail "the CMake-installed package does not import"
[[ $where == "$site"/viewer_camera/_camera.* ]] || fail "imported $where, not from $site"
echo "install_test: cmake --install: $where"

# 2. pip into a venv
"$python" -m venv --system-site-packages "$work/venv"
(cd "$copy" && "$work/venv/bin/pip" install -q --no-build-isolation --no-index .) ||
    fail "pip install failed"
where=$(imports "$work/venv/bin/python") || fail "the pip-installed package does not import"
[[ $where == "$work/venv/"* ]] || fail "imported $where, not from the venv"
echo "install_test: pip install: $where"
mypy --python-executable "$work/venv/bin/python" --strict --no-incremental \
    "$here/typing/sample.py" || fail "mypy refuses the sample program"
if mypy --python-executable "$work/venv/bin/python" --no-incremental \
    "$here/typing/wrong_argument.py" >"$work/mypy.out"; then
    fail "mypy passes a program that gives set_viewport a string"
fi
grep -q 'Argument 1 to "set_viewport" of "Camera" has incompatible type "str"' "$work/mypy.out" ||
    fail "mypy said: $(cat "$work/mypy.out")"
"$work/venv/bin/python" "$here/typing/sample.py" >/dev/null || fail "the sample program fails"

# 3. a wheel
(cd "$copy" && "$work/venv/bin/pip" wheel -q --no-build-isolation --no-index --no-deps -w "$work/wheels" .) ||
    fail "pip wheel failed"
wheel=$(ls "$work"/wheels/viewer_camera-*.whl) || fail "pip wheel made no viewer_camera wheel"
contents=$("$python" -m zipfile -l "$wheel")
for file in __init__.py _camera.pyi _keys.pyi py.typed pyglet.py qt.py; do
    grep -q "viewer_camera/$file" <<<"$contents" || fail "the wheel lacks viewer_camera/$file"
done
grep -q "viewer_camera/_camera\..*\.so" <<<"$contents" || fail "the wheel lacks the extension"
echo "install_test: pip wheel: $(basename "$wheel")"

# 4. a source distribution
(cd "$copy" && "$python" setup.py -q sdist -d "$work/sdist" >/dev/null 2>&1) || fail "setup.py sdist failed"
mkdir "$work/unpacked"
tar -C "$work/unpacked" -xzf "$work"/sdist/viewer-camera-*.tar.gz
(cd "$work"/unpacked/viewer-camera-* &&
    "$work/venv/bin/pip" install -q --force-reinstall --no-deps --no-build-isolation --no-index .) ||
    fail "pip does not build the source distribution"
where=$(imports "$work/venv/bin/python") || fail "the package built from the sdist does not import"
echo "install_test: sdist: $where"
