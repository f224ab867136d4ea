#!/bin/sh
# kill -9 at random moments while the game writes photos and sewing patterns one after another:
# every file under a final name is whole (a PNG to its IEND chunk, a PDF to its %%EOF), and anything
# else in the folder is a temporary file of one of them.
#   run-kills.sh QUILTORA ROUNDS
set -u
quiltora=$1
rounds=$2
base=$(mktemp -d) || exit 1
trap 'rm -rf "$base"' EXIT
{
  printf 'state SelectDoll 2\nscene 16\nwait 1\n'
  n=1
  while [ $n -le 40 ]; do
    printf 'tapnode @MainLayer//xiangji\nwait 0.3\ntapnode @UiLayer/@PrintScreenView//photo\nwait 0.4\n'
    printf 'tapnode @UiLayer/@PrintScreenView//close\nwait 0.2\npattern pattern-%d\n' $n
    n=$((n + 1))
  done
} >"$base/script.txt"

whole() { # FILE ENDING: whether FILE's last bytes hold ENDING
  tail -c 64 "$1" | od -An -c | tr -d ' \n' | grep -q "$2"
}
failures=0 written=0 caught=0
round=1
while [ "$round" -le "$rounds" ]; do
  shots="$base/shots-$round"
  mkdir "$shots"
  "$quiltora" --headless --script "$base/script.txt" --data "$base/data" --shots "$shots" >/dev/null 2>&1 &
  pid=$!
  # A moment from the start-up to the middle of the writing, the same ones on every run.
  sleep "$(awk -v r="$round" 'BEGIN { srand(r); printf "%.2f", 0.5 + 4 * rand() }')"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  for file in "$shots"/*; do
    [ -e "$file" ] || continue
    name=${file##*/}
    case "$name" in
      photo*.png) whole "$file" 'IEND' || { echo "== round $round: $name is cut short" >&2; failures=$((failures + 1)); }
        written=$((written + 1)) ;;
      pattern-*.pdf) whole "$file" '%%EOF' || { echo "== round $round: $name is cut short" >&2; failures=$((failures + 1)); }
        written=$((written + 1)) ;;
      photo*.png.?????? | pattern-*.pdf.??????) caught=$((caught + 1)) ;;
      *) echo "== round $round: $name should not be there" >&2; failures=$((failures + 1)) ;;
    esac
  done
  rm -rf "$shots"
  round=$((round + 1))
done
echo "$rounds kills: $written whole files, $caught kills inside a write, $failures faults"
[ "$failures" -eq 0 ]
