#!/usr/bin/env bash
# Builds the portable core (no Qt) and its unit tests for 64-bit Windows with MinGW-w64
# and runs them under Wine, headless. Installs the missing Debian packages first.
# Usage: scripts/test-windows.sh [build-dir]   (default build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-windows}

packages=(cmake make g++-mingw-w64-x86-64-posix wine64 googletest)

scripts/install-packages.sh "${packages[@]}"

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S windows -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" ${LT_CMAKE_ARGS:-}
cmake --build "$build_dir" -j"$(nproc)"

# Wine must not look for a display: the tests have no window.
unset DISPLAY WAYLAND_DISPLAY
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)"
