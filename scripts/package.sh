#!/usr/bin/env bash
# Builds the Debian package into build/ (ltscope_<version>-1_<arch>.deb) from a clean
# tree: installs what the build needs, configures, builds and runs CPack.
# Usage: scripts/package.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
scripts/setup.sh "$build_dir"
cd "$build_dir"
cpack -G DEB
ls "$PWD"/ltscope_*.deb
