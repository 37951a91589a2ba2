#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test under them; any report fails the run. Reports that lie inside Qt or the
# system's libraries are suppressed by scripts/sanitizer-suppressions/ (one reason each).
# Usage: scripts/test-sanitizers.sh [build-dir]   (default build-sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-sanitize}
suppressions="$PWD/scripts/sanitizer-suppressions"

packages=(cmake make g++ qt6-base-dev libqt6opengl6-dev qt6-serialport-dev qt6-tools-dev
  libqcustomplot-dev libgtest-dev libgmock-dev python3 python3-pandas)
scripts/install-packages.sh "${packages[@]}"

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  ${LT_CMAKE_ARGS:-}
cmake --build "$build_dir" -j"$(nproc)"

# Every process the tests start (the program, the emulator) inherits these. Reports go to
# files as well as failing their process, so that a report in a process whose exit code
# no test looks at fails the run too.
reports="$(realpath -m "$build_dir")/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="detect_leaks=1:exitcode=23:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:log_path=$reports/asan"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$suppressions/ubsan.supp:log_path=$reports/ubsan"
export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
status=0
# The package's checks run in the plain suite: a package of sanitized programs is none a
# user gets.
ctest --output-on-failure -j"$(nproc)" -LE 'e2e|package' || status=1
# The end-to-end tests run in real time against the emulator, and the sanitizers slow
# the program down: on a busy machine a test can miss its timing, so each gets three
# tries (a sanitizer report fails the run all the same, through its file).
# The line-speed test measures the program's own rate, which the sanitizers slow down;
# the plain suite holds it to the line's speed.
ctest --output-on-failure -L e2e -E 'RunEmulator\.RunsForASecondAtTheSpeedOfTheLine' \
  --repeat until-pass:3 || status=1
if compgen -G "$reports/*" >/dev/null; then
  echo "Sanitizer reports:"
  cat "$reports"/*
  status=1
fi
exit $status
