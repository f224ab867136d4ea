#!/bin/sh
# Runs quiltora on one driver script against the publisher-service stand-in on a free local port,
# then checks the stand-in's request log.
#   run-with-publisher.sh RUN_SCRIPT PUBLISHER SCRIPT QUILTORA ARGS...
# The script's comment lines say how:
#   # publisher: --apps 10 --fail icon=1   options of the stand-in ("down": stop it before the game)
#   # log: <= 4 /icons/1.png               the number of log lines that contain the text after the
#                                          count is at most 4 (also == and >=)
#   # expect-output: the game ended       a line the run must print
# PUBLISHER_OPTIONS, when set, stands for the "# publisher:" line (one script under several faults).
set -u
run_script=$1 publisher=$2 script=$3
shift 3
work=$(mktemp -d) || exit 1
publisher_pid=""
trap '[ -n "$publisher_pid" ] && kill "$publisher_pid" 2>/dev/null; rm -rf "$work"' EXIT

options=${PUBLISHER_OPTIONS-$(sed -n 's/^# publisher: //p' "$script" | head -n 1)}
down=false
[ "$options" = "down" ] && { down=true; options=""; }
# shellcheck disable=SC2086  # the options are words
"$publisher" --port 0 --log "$work/publisher.log" $options >"$work/publisher.out" 2>&1 &
publisher_pid=$!
api=""
for _ in $(seq 100); do
  api=$(sed -n 's/^quiltora-publisher: listening on //p' "$work/publisher.out")
  [ -n "$api" ] && break
  kill -0 "$publisher_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$api" ]; then
  echo "the publisher stand-in did not start:" >&2
  cat "$work/publisher.out" >&2
  exit 1
fi
if $down; then
  kill "$publisher_pid"
  wait "$publisher_pid" 2>/dev/null
  publisher_pid=""
fi

sh "$run_script" "" "$@" --script "$script" --api "$api" >"$work/run.out"
status=$?
cat "$work/run.out"
grep '^# expect-output: ' "$script" | sed 's/^# expect-output: //' | while IFS= read -r text; do
  grep -qxF -- "$text" "$work/run.out" || { echo "FAIL output: no line \"$text\"" >&2; exit 1; }
done || status=1

# Stopped first: it has logged every request once it has ended.
if [ -n "$publisher_pid" ]; then
  kill "$publisher_pid"
  wait "$publisher_pid" 2>/dev/null
  publisher_pid=""
fi
failed=0
grep '^# log: ' "$script" | while IFS= read -r line; do
  rest=${line#\# log: }
  op=${rest%% *}; rest=${rest#* }
  count=${rest%% *}; text=${rest#* }
  seen=$(grep -cF -- "$text" "$work/publisher.log")
  case $op in
    "==") [ "$seen" -eq "$count" ] ;;
    "<=") [ "$seen" -le "$count" ] ;;
    ">=") [ "$seen" -ge "$count" ] ;;
    *) echo "bad log check: $line" >&2; false ;;
  esac || { echo "FAIL log: $op $count \"$text\" (seen $seen)" >&2; exit 1; }
done || failed=1
if [ $failed -ne 0 ] || [ $status -ne 0 ]; then
  echo "publisher log:" >&2
  cat "$work/publisher.log" >&2
  exit 1
fi
exit 0
