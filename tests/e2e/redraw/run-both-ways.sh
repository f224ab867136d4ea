#!/bin/sh
# Plays a script twice, drawing every frame whole and then only what changed, and compares the shots.
#   run-both-ways.sh COMPARE_SHOTS QUILTORA SCRIPT SHOTS_FOLDER ARGS...
set -eu
compare=$1 quiltora=$2 script=$3 shots=$4
shift 4
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for way in full changes; do
  rm -rf "$shots/$way" "$data"/*
  mkdir -p "$shots/$way"
  "$quiltora" --headless --script "$script" --shots "$shots/$way" --data "$data" --redraw "$way" "$@" >"$shots/$way.log" ||
    { tail -n 20 "$shots/$way.log"; exit 1; }
done
# Blending rounds within a level either way; what a missed change leaves is far more.
"$compare" 2 "$shots/full" "$shots/changes"
