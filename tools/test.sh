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
# intercept_tls_get_addr=0: the leak check of these runtimes (GCC 12, Clang 14) guesses the bounds of
# a dynamic TLS block from the 16 bytes before it when the block starts 16 bytes into a page, as
# glibc 2.19 laid them out; glibc now mallocs them, so those bytes are the allocator's chunk header,
# and the check scans a garbage range and dies ("Tracer caught signal 11") whenever the GL driver's
# block lands there. Without the guess the check has fewer roots, so it can only report more, never
# hide a leak.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Every test takes seconds; the timeout keeps a hung one from using up a CI run.
status=0
for build in build/test build/test-clang; do
  echo "== tests of $build"
  ctest --test-dir "$build" --output-on-failure --timeout 300 -j"$(nproc)" "$@" || status=$?
done
exit $status
