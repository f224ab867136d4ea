#!/bin/sh
# The game in a real window under Xvfb, played with the mouse as a family would: home, the start
# button, the map, the first level (whose entry asks for an interstitial when the host has adverts).
# Writes home.png, map.png and level.png of the window into OUT; the rest of the line goes to the game.
# CARD is whether the level may show the desktop host's advert card (`no` by default, `yes` with
# `--adverts simulated`), seen by the card's own colour filling much of the window. Fails also when
# the window does not come up, the game stops early, or it does not end cleanly when the window is
# closed.
#   play-window.sh QUILTORA OUT CARD [GAME OPTIONS...]
set -eu
if [ "${1:-}" != "--inside" ]; then
  exec xvfb-run -a -s "-screen 0 540x960x24" sh "$0" --inside "$@"
fi
shift
program=$1 out=$2 card=$3
shift 3
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

shot() {
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$out/$1.png"
  [ -s "$out/$1.png" ] || { echo "no shot $1"; exit 1; }
}
alive() {
  kill -0 "$game" 2>/dev/null || { echo "the game stopped before $1"; exit 1; }
}
# Points of the 540 x 960 window, y down: the home screen's start button and level 1 on the map.
click() {
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

XDG_PICTURES_DIR="$data" "$program" --window 540x960 --data "$data" "$@" &
game=$!
timeout 30 xdotool search --sync --name '^Quiltora$' > /dev/null || { echo "no window"; exit 1; }
# The logo, then the home screen under its curtain.
sleep 8
alive home
shot home
click 270 545
sleep 8
alive map
shot map
click 135 648
sleep 8
alive level
shot level
kill -TERM "$game"
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || { echo "the game ended with status $status"; exit 1; }
# The card's colour (hosts/desktop/overlays/AdvertOverlay.cpp) on more than a tenth of the window.
cardPixels=$(pngtopnm "$out/level.png" | ppmhist -noheader | awk '$1 == 250 && $2 == 247 && $3 == 238 { print $NF }')
shown=no
[ "${cardPixels:-0}" -gt 51840 ] && shown=yes
[ "$shown" = "$card" ] || { echo "advert card on the level: $shown (${cardPixels:-0} pixels), expected $card"; exit 1; }
echo "window shots in $out, advert card: $shown"
