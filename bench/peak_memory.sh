#!/bin/sh
# Peak memory of the game playing a driver script headless, as a player plays it: the script's
# shots and the checks on them are left out, as they draw the window once more into a picture a
# player never has. Reported: resident anonymous memory (the game's
# own heap, pictures waiting for the device, and what the GL driver allocates) apart from resident
# file mappings (the program, the GL driver's and other libraries' code), sampled every 10 ms from
# /proc/PID/status, with the kernel's own high-water mark of the whole.
#
#   bench/peak_memory.sh QUILTORA [SCRIPT]      (default: tests/e2e/whole-game.txt)
set -eu
program=${1:?the quiltora program, an optimised build}
script=${2:-tests/e2e/whole-game.txt}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
grep -v -e '^shot ' -e '^expect picture .* differs ' "$script" >"$data/play.txt"
"$program" --headless --strict-assets --script "$data/play.txt" --data "$data/data" --shots "$data" >/dev/null 2>&1 &
pid=$!
anon=0 file=0 hwm=0
while [ -r "/proc/$pid/status" ]; do
  set -- $(awk '/^RssAnon:/ {a = $2} /^RssFile:/ {f = $2} /^VmHWM:/ {h = $2} END {print a + 0, f + 0, h + 0}' \
    "/proc/$pid/status" 2>/dev/null || echo 0 0 0)
  [ "$1" -gt "$anon" ] && anon=$1
  [ "$2" -gt "$file" ] && file=$2
  [ "$3" -gt "$hwm" ] && hwm=$3
  sleep 0.01
done
wait "$pid" || { echo "the game failed on $script" >&2; exit 1; }
# Samples can miss a peak that lasts a moment (a picture decoding); the kernel's mark cannot, and the
# file-backed part hardly moves, so the mark less that part bounds the anonymous peak.
echo "peak resident: anonymous $((anon / 1024)) MB sampled, $(((hwm - file) / 1024)) MB by the mark;" \
  "file-backed $((file / 1024)) MB; whole (VmHWM) $((hwm / 1024)) MB"
