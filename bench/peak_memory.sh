#!/bin/sh
# Peak memory of the game playing a driver script headless: resident anonymous memory (the game's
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
"$program" --headless --strict-assets --script "$script" --data "$data/data" --shots "$data" >/dev/null 2>&1 &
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
echo "peak resident: anonymous $((anon / 1024)) MB, file-backed $((file / 1024)) MB, whole (VmHWM) $((hwm / 1024)) MB"
