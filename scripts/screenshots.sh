#!/usr/bin/env bash
# Makes the README's screenshots of the main window on the simulated sensor: RUN and
# VIDEO on a 1366x768 laptop screen, and RUN at twice the scale, into docs/.
# Usage: scripts/screenshots.sh [build-dir]   (installs xvfb, xdotool and imagemagick)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs/screenshots
mkdir -p "$out"

scripts/install-packages.sh xvfb xdotool imagemagick

# shot NAME SCALE BUTTON_X BUTTON_Y: starts the program on its own X server, presses the
# button at (x, y) of the window (none when x is 0), waits for a few cycles, saves the window.
shot() {
  local name=$1 scale=$2 x=$3 y=$4
  local display=":$((90 + RANDOM % 100))"
  local width=$((1340 * scale)) height=$((650 * scale))
  Xvfb "$display" -screen 0 "$((1366 * scale))x$((768 * scale))x24" >/dev/null 2>&1 &
  local xvfb=$!
  sleep 1
  local dir
  dir=$(mktemp -d)
  cp "$build/T-VEK-LT-Zazir" "$build/T-VEK-LT-RevazA314.uir" "$build/logo_zu.bmp" "$dir/"
  (cd "$dir" && DISPLAY=$display QT_SCALE_FACTOR=$scale ./T-VEK-LT-Zazir --simulate \
    >/dev/null 2>&1 &)
  sleep 3
  local window
  window=$(DISPLAY=$display xdotool search --sync --onlyvisible --name 'T-VEK-LT-Zazir' | head -1)
  DISPLAY=$display xdotool windowsize "$window" "$width" "$height"
  sleep 1
  if [ "$x" -gt 0 ]; then
    DISPLAY=$display xdotool mousemove --window "$window" $((x * scale)) $((y * scale)) click 1
    sleep 3
  fi
  DISPLAY=$display import -window "$window" "$out/$name.png"
  pkill -f "$dir/T-VEK-LT-Zazir" || true
  kill "$xvfb"
  rm -rf "$dir"
  echo "$out/$name.png"
}

# Button places in a 1340x650 window (logical pixels).
shot main-run-1366x768 1 490 87
shot main-video-1366x768 1 781 87
shot main-run-2x 2 490 87
