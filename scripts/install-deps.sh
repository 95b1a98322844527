#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build, the tests and the tools need, but
# only those dpkg reports missing, and says which it installs.
#   scripts/install-deps.sh            packages for building, running and testing,
#                                      the examples and the matrix checks included
#   scripts/install-deps.sh --fuzz     adds the clang toolchain for the fuzz target
#   scripts/install-deps.sh --bench    adds f3d, the model viewer's yardstick in `make bench`,
#                                      and VTK, the camera steps' yardstick
set -euo pipefail

packages=(cmake make g++ pkg-config libfltk1.3-dev libgl-dev libglu1-mesa-dev libx11-dev
          libxtst-dev libpng-dev xvfb xauth libgtest-dev libgmock-dev libbenchmark-dev clang-format
          locales libglfw3-dev libepoxy-dev libassimp-dev assimp-testmodels assimp-utils libglm-dev
          libsdl2-dev libstb-dev python3 python3-dev pybind11-dev python3-pybind11
          python3-numpy python3-pytest python3-pyglet dpkg-dev lintian
          python3-venv python3-pip python3-setuptools python3-wheel python3-pyqt6 mypy
          python3-pyqt5 python3-moderngl python3-opengl
          libimgui-dev qt6-base-dev libqt6opengl6-dev emscripten chromium desktop-file-utils)
if [[ "${1:-}" == "--fuzz" ]]; then
    packages+=(clang libclang-rt-14-dev)
fi
if [[ "${1:-}" == "--bench" ]]; then
    packages+=(f3d libvtk9-dev)
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "install-deps: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The toolkit's tests check that case folding ignores a Turkish C locale, the
# camera's that views as text ignore a locale whose decimal separator is a
# comma.
for name in tr_TR de_DE; do
    if ! locale -a 2>/dev/null | grep -qix "$name.utf8"; then
        echo "install-deps: making the $name.UTF-8 locale"
        $sudo localedef -i "$name" -f UTF-8 "$name.UTF-8"
    fi
done
