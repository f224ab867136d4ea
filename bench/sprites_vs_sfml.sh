#!/bin/sh
# The sprite benchmark beside its peer: rounds of the engine's moving sprites (GL ES 2 batches and
# SDL's geometry call) and SFML's vertex array in turn, so both see the machine in the same state.
# SFML needs an X display, so it runs under xvfb-run.
#
#   bench/sprites_vs_sfml.sh BUILD_DIR [ROUNDS]      (LP_NUM_THREADS=1 for one llvmpipe thread)
set -eu
build=${1:?build directory with bench/bench_render and bench/bench_sfml_sprites}
rounds=${2:-3}
command -v xvfb-run >/dev/null || { echo "SFML needs an X display: install Debian's xvfb" >&2; exit 2; }
[ -x "$build/bench/bench_sfml_sprites" ] || { echo "no SFML peer in $build: install libsfml-dev" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
i=0
while [ "$i" -lt "$rounds" ]; do
  "$build/bench/bench_render" --benchmark_filter=BM_MovingSprites --benchmark_format=csv \
    2>/dev/null | grep '^"BM' >>"$out/engine.csv"
  xvfb-run -a -s "-screen 0 1080x1920x24" "$build/bench/bench_sfml_sprites" --benchmark_format=csv \
    2>/dev/null | grep '^"BM' >>"$out/sfml.csv"
  i=$((i + 1))
done
# name,iterations,real_time,... : the median real time of each benchmark over the rounds.
cat "$out/engine.csv" "$out/sfml.csv" | awk -F, '
  { gsub(/"/, "", $1); t[$1] = t[$1] " " $3 }
  END {
    for (name in t) {
      n = split(substr(t[name], 2), v, " ")
      for (a = 1; a <= n; a++) for (b = a + 1; b <= n; b++) if (v[b] < v[a]) { x = v[a]; v[a] = v[b]; v[b] = x }
      printf "%-36s %8.2f ms (median of %d)\n", name, v[int((n + 1) / 2)], n
    }
  }' | sort
