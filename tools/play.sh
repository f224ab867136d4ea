#!/usr/bin/env bash
# Builds the optimised game and plays it in a window, with the publisher web service stand-in answering
# its requests on a free local port. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup-debian.sh
source tools/env.sh

cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build/play

publisher_out="$(mktemp)"
# QUILTORA_PUBLISHER_OPTIONS: the stand-in's failures to play (see README.md), split into words.
# shellcheck disable=SC2086
build/play/quiltora-publisher --port 0 --log build/play/publisher.log ${QUILTORA_PUBLISHER_OPTIONS:-} >"$publisher_out" &
publisher_pid=$!
trap 'kill "$publisher_pid" 2>/dev/null || true; rm -f "$publisher_out"' EXIT

# It prints its address once it answers.
api=""
for _ in $(seq 50); do
  api="$(sed -n 's/^quiltora-publisher: listening on //p' "$publisher_out")"
  [ -n "$api" ] && break
  kill -0 "$publisher_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -n "$api" ]; then
  echo "publisher stand-in: $api (requests logged to build/play/publisher.log)"
else
  echo "the publisher stand-in did not start; the game runs without its web service" >&2
fi

build/play/quiltora ${api:+--api "$api"} "$@"
