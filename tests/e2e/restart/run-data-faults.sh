#!/bin/sh
# The game starts and plays whatever stands in place of its data folder. Where a write can land (a
# folder not made yet, a link to a folder, a damaged or linked settings file) the next run starts
# silent; where none can (a plain file, a dangling link, a folder named like the settings file, a
# disk already full) the run keeps the music off for itself and the next one starts with sound.
#   run-data-faults.sh QUILTORA SCRIPT_FOLDER
set -u
quiltora=$1
scripts=$2
base=$(mktemp -d) || exit 1
trap 'rm -rf "$base"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86"
failures=0
run() { # CASE DATA SCRIPT
  "$quiltora" --headless --strict-assets --data "$2" --script "$scripts/$3" >"$base/out" 2>&1 && return 0
  echo "== $1: $3 failed" >&2
  cat "$base/out" >&2
  failures=$((failures + 1))
}
writable() { run "$1" "$2" music-off.txt && run "$1" "$2" starts-silent.txt; }
unwritable() { run "$1" "$2" music-off.txt && run "$1" "$2" music-off.txt; }

writable "missing folders" "$base/missing/deeper"
mkdir "$base/real" && ln -s "$base/real" "$base/link"
writable "a link to a folder" "$base/link"
mkdir "$base/damaged" && head -c 3000 /dev/urandom >"$base/damaged/settings.txt"
writable "a damaged settings file" "$base/damaged"
mkdir "$base/linked" "$base/target" && ln -s "$base/target/settings.txt" "$base/linked/settings.txt"
writable "a settings file linking nowhere" "$base/linked"
[ -z "$(ls -A "$base/target")" ] || { echo "== a write went through the settings file's link" >&2; failures=$((failures + 1)); }

printf 'not a folder' >"$base/file"
unwritable "a plain file" "$base/file"
ln -s "$base/gone" "$base/dangling"
unwritable "a dangling link" "$base/dangling"
mkdir -p "$base/occupied/settings.txt/inside"
unwritable "a folder named like the settings file" "$base/occupied"
# A disk that is full: a file-size limit far below the settings file (the shell ignores the signal
# so that writes fail with EFBIG instead of ending the game).
mkdir "$base/full"
( trap '' XFSZ; ulimit -f 0; unwritable "a full disk" "$base/full" ; exit $failures ) || failures=$((failures + 1))

[ "$failures" -eq 0 ]
