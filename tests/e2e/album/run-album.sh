#!/bin/sh
# The album across runs on one data folder: the first run takes a photo and finishes a toy, the
# second finds both (the toy newest), prints the toy's pattern and removes the photo behind the
# parental gate, the third finds only the toy, with the photo's files gone, and skips an entry whose
# thumbnail is damaged. A last run scrolls an album of 60 entries.
#   run-album.sh QUILTORA SCRIPT_FOLDER
set -u
quiltora=$1
scripts=$2
base=$(mktemp -d) || exit 1
trap 'rm -rf "$base"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86"
run() { "$quiltora" --headless --strict-assets --data "$base/data" --shots "$base/shots" --script "$scripts/$1" || exit 1; }

run take.txt
run look.txt
album="$base/data/album"
[ "$(ls "$album" | sort | tr '\n' ' ')" = "2-small.png 2.png index.txt " ] ||
  { echo "the album folder holds: $(ls "$album")" >&2; exit 1; }
echo "3 photo 1 8 0 0 0 1 1 1" >>"$album/index.txt"
head -c 60 "$album/2.png" >"$album/3.png"
head -c 60 "$album/2-small.png" >"$album/3-small.png"
run kept.txt

# 60 entries, copies of the toy's files.
echo "quiltora-album 1" >"$album/index.txt"
for i in $(seq 1 60); do
  cp "$album/2.png" "$album/$((i + 10)).png" && cp "$album/2-small.png" "$album/$((i + 10))-small.png" || exit 1
  echo "$((i + 10)) toy 2 3 1 0 0 1 1 1" >>"$album/index.txt"
done
run many.txt
