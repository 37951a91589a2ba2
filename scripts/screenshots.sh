#!/usr/bin/env bash
# Makes the README's screenshots of the window on the simulated sensor, into
# docs/screenshots/: RUN, VIDEO and DATA in a light and a dark desktop theme, on a
# 1366x768 laptop screen and at twice the scale, and the other sub-panels (light, laptop).
# The dark theme is qt6ct's "darker" colour scheme, as a desktop without a Qt theme of its
# own gives it to Qt programs.
# Usage: scripts/screenshots.sh [build-dir]   (installs xvfb, xdotool, imagemagick, qt6ct)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
out=$(realpath docs/screenshots)
mkdir -p "$out"

scripts/install-packages.sh xvfb xdotool imagemagick qt6ct

work=$(mktemp -d)
xvfb="" program=""
cleanup() {
  [ -z "$program" ] || kill "$program" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/dark/qt6ct"
cat >"$work/dark/qt6ct/qt6ct.conf" <<EOF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion

[Fonts]
general="Sans Serif,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
fixed="Monospace,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
EOF

# Places in a 1340x650 window (logical pixels); the dark theme keeps the default font.
run=(490 87) stop=(635 87) video=(781 87) data=(928 87)
para2=(121 86) recorder=(198 86) calib=(281 86) statistics=(369 86)
trigger_mode=(300 266)

# start SCALE THEME: the program on an X server of its own, the window at 1340x650.
start() {
  local scale=$1 theme=$2
  local fd="$work/display"
  : >"$fd"
  Xvfb -displayfd 3 -screen 0 "$((1366 * scale))x$((768 * scale))x24" -nolisten tcp \
    3>"$fd" 2>/dev/null &
  xvfb=$!
  while [ ! -s "$fd" ]; do sleep 0.1; done
  export DISPLAY=":$(cat "$fd")"
  rm -rf "$work/app" && mkdir "$work/app"
  cp "$build/T-VEK-LT-Zazir" "$build/T-VEK-LT-RevazA314.uir" "$build/logo_zu.bmp" "$work/app/"
  if [ "$theme" = dark ]; then
    (cd "$work/app" && XDG_CONFIG_HOME="$work/dark" QT_QPA_PLATFORMTHEME=qt6ct \
      QT_SCALE_FACTOR=$scale exec ./T-VEK-LT-Zazir --simulate >/dev/null 2>&1) &
  else
    (cd "$work/app" && QT_SCALE_FACTOR=$scale exec ./T-VEK-LT-Zazir --simulate \
      >/dev/null 2>&1) &
  fi
  program=$!
  window=$(xdotool search --sync --onlyvisible --name 'T-VEK-LT-Zazir' | head -1)
  xdotool windowsize "$window" $((1340 * scale)) $((650 * scale))
  current_scale=$scale
  sleep 3
}

stop_program() {
  kill "$program" && wait "$program" 2>/dev/null || true
  kill "$xvfb" && wait "$xvfb" 2>/dev/null || true
  program="" xvfb=""
}

# click X Y: a left click at a place of the window (logical pixels).
click() {
  xdotool mousemove --window "$window" $(($1 * current_scale)) $(($2 * current_scale)) click 1
  sleep "${3:-1}"
}

shot() {
  import -window "$window" "$out/$1.png"
  echo "docs/screenshots/$1.png"
}

for scale in 1 2; do
  for theme in light dark; do
    size=$([ "$scale" = 1 ] && echo 1366x768 || echo 2x)
    start "$scale" "$theme"
    click "${run[@]}" 3 && shot "main-run-$theme-$size" && click "${stop[@]}"
    click "${video[@]}" 3 && shot "main-video-$theme-$size" && click "${stop[@]}"
    # DATA reads the trigger buffer: the sensor must trigger on its threshold first.
    click "${para2[@]}"
    click "${trigger_mode[@]}"
    xdotool key Down Down Down Return
    sleep 1
    click "${data[@]}" 4 && shot "main-data-$theme-$size" && click "${stop[@]}"
    if [ "$scale" = 1 ] && [ "$theme" = light ]; then
      shot "para2-$size"
      click "${recorder[@]}" && shot "recorder-$size"
      click "${calib[@]}" && shot "calib-$size"
      # The statistics of the sweeping sensor, live during RUN.
      click "${statistics[@]}" && click "${run[@]}" 4 && shot "statistics-$size" &&
        click "${stop[@]}"
    fi
    stop_program
  done
done
