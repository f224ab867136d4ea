#!/usr/bin/env bash
# Builds the optimised game and plays it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup-debian.sh
source tools/env.sh

cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build/play
exec build/play/quiltora "$@"
