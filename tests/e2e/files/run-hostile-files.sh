#!/bin/sh
# What stands in place of the files the game reads and writes cannot hang it, grow it or make it
# write where it should not: FIFOs, folders and endless devices as scripts, settings and assets; a
# disk that takes no photo or pattern; a photo folder that cannot be written to; a frame-times
# record that cannot be written.
#   run-hostile-files.sh QUILTORA SCRIPT_FOLDER ASSETS
set -u
quiltora=$1
scripts=$2
assets=$3
base=$(mktemp -d) || exit 1
trap 'rm -rf "$base"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=86"
failures=0
fail() {
  echo "== $1" >&2
  [ -f "$base/out" ] && cat "$base/out" >&2
  failures=$((failures + 1))
}
# Each run is bounded: a hang shows as status 124, never as a test that does not end.
run() { # EXPECTED_STATUS WHAT ARGS...
  expected=$1 what=$2
  shift 2
  timeout -s KILL 60 "$quiltora" "$@" >"$base/out" 2>&1 </dev/null
  status=$?
  [ "$status" -eq "$expected" ] || fail "$what: status $status, not $expected"
}
printf 'wait 0.1\nexpect scene == 1\n' >"$base/short.txt"

# Scripts that are not plain files are refused with status 2, without reading them.
mkfifo "$base/fifo-script"
run 2 "a FIFO as the script" --headless --script "$base/fifo-script" --data "$base/data"
run 2 "a folder as the script" --headless --script /etc --data "$base/data"
run 2 "an endless device as the script" --headless --script /dev/zero --data "$base/data"
timeout -s KILL 60 "$quiltora" --headless --data "$base/data" </dev/zero >"$base/out" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "endless standard input: status $status, not 2"

# A FIFO as the settings file: the game starts with the defaults.
mkdir "$base/fifo-data" && mkfifo "$base/fifo-data/settings.txt"
run 0 "a FIFO as the settings file" --headless --script "$base/short.txt" --data "$base/fifo-data"

# A FIFO in place of an asset read at start-up (the atlas index): the game starts and plays.
mkdir "$base/assets" "$base/assets/atlas"
for entry in "$assets"/* "$assets"/atlas/*; do
  case "$entry" in "$assets/atlas" | "$assets/atlas/index.txt") continue ;; esac
  ln -s "$entry" "$base/assets/${entry#"$assets"/}"
done
mkfifo "$base/assets/atlas/index.txt"
printf 'wait 0.1\nshot logo\n' >"$base/drawn.txt"
run 0 "a FIFO in the assets" --headless --script "$base/drawn.txt" --data "$base/data" --assets "$base/assets" \
  --shots "$base"

# A disk that takes neither the photo nor the pattern (a file-size limit far below both; the game
# ignores the limit's signal so that the writes fail): nothing is left under either name, and no
# temporary file either.
mkdir "$base/full"
(ulimit -f 8 && timeout -s KILL 120 "$quiltora" --headless --script "$scripts/photo-and-pattern.txt" \
  --data "$base/data" --shots "$base/full" >"$base/out" 2>&1)
status=$?
[ "$status" -eq 1 ] && grep -q "^ERROR line 15: pattern pattern (cannot write" "$base/out" &&
  grep -q "^5 passed, 1 failed" "$base/out" ||
  fail "a full disk: status $status, the photo and the pattern must fail as told"
[ -z "$(ls -A "$base/full")" ] || fail "a full disk left files: $(ls -A "$base/full")"

# The frame times on a device that is always full: the records are lost, so the run fails.
run 1 "frame times on /dev/full" --headless --script "$base/short.txt" --data "$base/data" --frame-times /dev/full

[ "$failures" -eq 0 ]
