#!/usr/bin/env bash
# Sets everything up, builds and starts the program. Without a USB serial adapter
# attached (and without --device) it runs on the built-in simulated sensor.
# Usage: scripts/run.sh [program options, e.g. --device /dev/ttyUSB0]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
args=("$@")
if [ ${#args[@]} -eq 0 ] && ! ls /dev/serial/by-id/* >/dev/null 2>&1; then
  echo "No serial adapter found: starting on the simulated sensor."
  args=(--simulate)
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: starting under Xvfb."
  exec xvfb-run -a -s "-screen 0 1280x800x24" build/T-VEK-LT-Zazir "${args[@]}"
fi
exec build/T-VEK-LT-Zazir "${args[@]}"
