#!/usr/bin/env bash
# Builds everything under AddressSanitizer + UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup-debian.sh
source tools/env.sh

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILTORA_SANITIZE=ON -DQUILTORA_REQUIRE_JNI=ON
cmake --build build/test
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Every test takes seconds; the timeout keeps a hung one from using up a CI run.
ctest --test-dir build/test --output-on-failure --timeout 300 -j"$(nproc)" "$@"
