#!/usr/bin/env bash
# Fuzzes one target for a while:  tools/fuzz.sh TARGET SECONDS [libFuzzer options…]
# TARGET is a file name in fuzz/ without ".cpp" (app_list, picture, settings…). Builds the targets
# with Clang, libFuzzer, ASan and UBSan in build/fuzz, starts from the seed corpus fuzz/corpus/TARGET
# and keeps what it finds in build/fuzz/grown/TARGET. An input that crashes, hangs or leaks is written
# to build/fuzz/found/TARGET/; once mended, move it to fuzz/crashes/TARGET/ so every test run
# replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ] || [ ! -f "fuzz/$1.cpp" ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options]; targets: $(cd fuzz && ls *.cpp | grep -v ReplayMain | sed 's/\.cpp$//' | tr '\n' ' ')" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2
./tools/setup-debian.sh
source tools/env.sh

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILTORA_SANITIZE=ON -DQUILTORA_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz --target "fuzz_$target"

work=build/fuzz/grown/$target found=build/fuzz/found/$target
mkdir -p "$work" "$found"
source tools/sanitizers.sh
# A single input taking over 10 s is a hang; over 2 GB of memory is a fault as well.
exec "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix="$found/" "$@" "$work" "fuzz/corpus/$target"
