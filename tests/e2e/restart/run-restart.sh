#!/bin/sh
# The sound switch survives a restart: two runs of the game on one stored-settings folder, then a
# run on a damaged settings file, which must start with sound on and be repaired by the next write.
#   run-restart.sh QUILTORA SCRIPT_FOLDER
set -u
quiltora=$1
scripts=$2
data=$(mktemp -d) || exit 1
trap 'rm -rf "$data"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86"
run() { "$quiltora" --headless --strict-assets --data "$data" --script "$scripts/$1" || exit 1; }

run music-off.txt
run starts-silent.txt
settings=$(find "$data" -name 'settings*' -type f | head -n 1)
[ -n "$settings" ] || { echo "no settings file was written under $data" >&2; exit 1; }
printf 'garbage\0\377 not settings\n' > "$settings"
run damaged-settings.txt
run music-off.txt
grep -q sound_flag "$settings" || { echo "the damaged settings file was not rewritten" >&2; exit 1; }
