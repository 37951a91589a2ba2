#!/usr/bin/env bash
# Sets everything up, builds what it runs and starts the program (scripts/test.sh builds
# the tests). Without a USB serial adapter attached (and without --device) it runs on the
# built-in simulated sensor.
# Usage: scripts/run.sh [program options, e.g. --device /dev/ttyUSB0]
set -euo pipefail
cd "$(dirname "$0")/.."
# The program with its panel file (and logo), the emulator and lt-cli.
scripts/setup.sh build T-VEK-LT-Zazir lt_emulator lt-cli
args=("$@")
if [ ${#args[@]} -eq 0 ] && ! ls /dev/serial/by-id/* >/dev/null 2>&1; then
  echo "No serial adapter found: starting on the simulated sensor."
  args=(--simulate)
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat <<TEXT
No display: starting under Xvfb, where the window runs but nobody can see it.
Stop it with Ctrl+C. Without a display, lt-cli does the window's jobs, for example:
  build/lt-cli identify --simulate
  build/lt-cli measure -n 10 --simulate
  build/lt-cli --help
(--simulate is the built-in sensor; --device PATH a real one.)
TEXT
  exec xvfb-run -a -s "-screen 0 1280x800x24" build/T-VEK-LT-Zazir "${args[@]}"
fi
exec build/T-VEK-LT-Zazir "${args[@]}"
