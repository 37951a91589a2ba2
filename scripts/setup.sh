#!/usr/bin/env bash
# Installs what the build and the tests need (Debian 12), then configures and builds:
# everything, or only the targets named.
# Usage: scripts/setup.sh [build-dir [target...]]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
targets=()
[ $# -lt 2 ] || targets=(--target "${@:2}")

packages=(cmake make g++ qt6-base-dev libqt6opengl6-dev qt6-serialport-dev qt6-tools-dev
  libqcustomplot-dev pkgconf libgtest-dev libgmock-dev xvfb xauth dbus-daemon python3
  python3-pandas libmosquitto-dev mosquitto mosquitto-clients openssl)
# The package: icons drawn at build time, bash-completion's folder, and the checks of the
# built package (docs/packaging.md).
packages+=(librsvg2-bin bash-completion dpkg-dev file lintian desktop-file-utils appstream
  man-db)

scripts/install-packages.sh "${packages[@]}"

# LT_CMAKE_ARGS: extra configure options (the CI turns warnings into errors).
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${LT_CMAKE_ARGS:-}
cmake --build "$build_dir" -j"$(nproc)" "${targets[@]}"
