#!/bin/sh
# Runs quiltora on one driver script with a fresh temporary data folder, removed afterwards.
#   run-script.sh EXPECTED_FAILURE QUILTORA ARGS...
# With an empty EXPECTED_FAILURE the run must pass. Otherwise it must fail as a script does (exit
# status 1, so not a crash or a sanitizer report) and end with the line EXPECTED_FAILURE.
set -u
expected=$1
shift
data=$(mktemp -d) || exit 1
log=$(mktemp) || exit 1
trap 'rm -rf "$data" "$log"' EXIT
# Sanitizer reports get a status of their own, so they can never pass for a failing script.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=86"

# The pictures of an earlier run go first, so that the pictures a script reads (its shots, the
# photos the game writes there) are its own.
previous=""
for arg in "$@"; do
  if [ "$previous" = "--shots" ] && [ -d "$arg" ]; then
    find "$arg" -maxdepth 1 -type f -name '*.png' -delete
  fi
  previous=$arg
done

"$@" --data "$data" >"$log"
status=$?
cat "$log"
[ -z "$expected" ] && exit $status

last=$(tail -n 1 "$log")
if [ $status -eq 1 ] && [ "$last" = "$expected" ]; then exit 0; fi
echo "expected exit status 1 and the last line \"$expected\"; got $status and \"$last\"" >&2
exit 1
