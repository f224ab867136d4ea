#!/usr/bin/env bash
# The long monkey:  tools/monkey.sh EVENTS [FIRST_SEED [SEEDS [JOBS]]]
# Plays SEEDS seeds (default 10) from FIRST_SEED (default 1000), EVENTS events each, at most JOBS
# (default 4) at a time, in the ASan + UBSan build (build/test), each against its own publisher
# stand-in on 127.0.0.1. Prints each seed's line and the totals; a failing seed leaves the events up to
# its failure in build/test/monkey-long/seed-N/monkey-N.txt. 1,000,000 events: tools/monkey.sh 100000
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: $0 EVENTS [FIRST_SEED [SEEDS [JOBS]]]" >&2
  exit 2
fi
events=$1 first=${2:-1000} seeds=${3:-10} jobs=${4:-4}
./tools/setup-debian.sh
source tools/env.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILTORA_SANITIZE=ON >/dev/null
cmake --build build/test --target quiltora quiltora-publisher game_assets
source tools/sanitizers.sh

out=build/test/monkey-long
rm -rf "$out"
mkdir -p "$out"
play() {
  local seed=$1
  sh tests/e2e/publisher/run-with-publisher.sh tests/e2e/run-script.sh build/test/quiltora-publisher \
    tests/monkey/play.txt build/test/quiltora --headless --shots "$out/seed-$seed" --strict-assets \
    --monkey "$seed" --events "$events" >"$out/seed-$seed.log" 2>&1
  echo "$? $(grep '^monkey: seed' "$out/seed-$seed.log" | head -n 1)"
}
export -f play
export out events
start=$(date +%s)
seq "$first" $((first + seeds - 1)) | xargs -P "$jobs" -I{} bash -c 'play {}' | tee "$out/summary"
failed=$(grep -cv '^0 ' "$out/summary" || true)
total=$(awk '{ for (i = 1; i < NF; ++i) if ($(i + 1) == "events,") sum += $i } END { print sum + 0 }' "$out/summary")
echo "monkey: $seeds seeds from $first, $total events in $(( $(date +%s) - start )) s, $failed failed"
[ "$failed" -eq 0 ]
