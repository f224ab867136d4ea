#!/usr/bin/env bash
# Builds everything under AddressSanitizer + UndefinedBehaviorSanitizer twice, with GCC (build/test)
# and with Clang (build/test-clang, whose UBSan also checks float-to-int conversions that GCC's
# cannot), and runs every test in both. Arguments go to both ctest runs.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup-debian.sh
source tools/env.sh

configure() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILTORA_SANITIZE=ON -DQUILTORA_REQUIRE_JNI=ON "${@:2}"
}
configure build/test
configure build/test-clang -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build/test
cmake --build build/test-clang
source tools/sanitizers.sh
# Every test takes seconds; the timeout keeps a hung one from using up a CI run.
status=0
for build in build/test build/test-clang; do
  echo "== tests of $build"
  ctest --test-dir "$build" --output-on-failure --timeout 300 -j"$(nproc)" "$@" || status=$?
done
exit $status
