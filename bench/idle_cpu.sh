#!/bin/sh
# CPU the window costs, in seconds of CPU per second, on the home screen once its opening has played
# (its start button pulses, stars cross it) and on the map (something small moves), beside SDL's bare clear-and-present loop; each under
# its own Xvfb. Timing on a shared machine is noisy: run it a few times, alternating.
#   bench/idle_cpu.sh BUILD_DIR [WxH] [SECONDS] [REDRAW...]
#   e.g. bench/idle_cpu.sh build/rel 540x960 10 full changes
# PROGRAM=FILE plays another build of the game on BUILD_DIR's assets (a before/after pair).
set -eu
build=$1 program=${PROGRAM:-$1/quiltora} size=${2:-540x960} seconds=${3:-10}
shift $(($# < 3 ? $# : 3))
ways=${*:-full changes}
width=${size%x*} height=${size#*x}
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# CPU seconds a second of process $1 over the next $seconds.
measure() {
  a=$(cpu_ticks "$1"); sleep "$seconds"; b=$(cpu_ticks "$1")
  echo "$a $b" | awk -v t="$ticks" -v s="$seconds" '{printf "%.3f", ($2 - $1) / t / s}'
}
tap() {  # x y in points of a 1080 x 1920 window
  xdotool mousemove "$(($1 * width / 1080))" "$(($2 * height / 1920))" mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

display=:$((200 + $$ % 500))
Xvfb "$display" -screen 0 "${width}x${height}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT INT TERM
export DISPLAY=$display
sleep 1

"$build/bench/bench_idle_loop" "$size" "$seconds" | awk -v s="$seconds" '{printf "bare loop        %.3f\n", $4 / s}'
for way in $ways; do
  data=$(mktemp -d)
  "$program" --window "$size" --data "$data" --assets "$build/assets" --redraw "$way" >/dev/null 2>&1 &
  game=$!
  sleep 10  # the logo, the home screen under its curtain
  home=$(measure $game)
  tap 540 1090; sleep 8
  map=$(measure $game)
  kill $game; wait $game 2>/dev/null || true
  rm -rf "$data"
  printf '%-16s home %s map %s\n' "$way" "$home" "$map"
done
