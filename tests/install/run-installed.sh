#!/bin/sh
# The game as a user gets it, from what a build folder built (nothing is rebuilt):
#   run-installed.sh moved-prefix BUILD SCRIPT     cmake --install into a prefix, move the prefix, play;
#                                                  then take its assets away: a one-line error, status 2
#   run-installed.sh debian-package BUILD SCRIPT   cpack the .deb, read its fields, unpack it into a
#                                                  scratch root (dpkg -x) and play from there
#   run-installed.sh desktop-metadata BUILD        the installed menu entry, icons and AppStream data
# Playing runs the driver SCRIPT with --strict-assets for a user who has never played: the settings
# folder under $XDG_DATA_HOME does not exist yet.
set -u
mode=$1
build=$2
script=${3:-}
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
# Sanitizer reports get a status of their own, so they can never pass for a clean run.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=86"

fail() {
  echo "$*" >&2
  exit 1
}

install_into() {
  cmake --install "$build" --prefix "$1" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }
}

# play PROGRAM [ARGS...]: a first start for a fresh user; the run must pass, store its settings in
# $XDG_DATA_HOME/quiltora and write nothing else into the user's home but the shots asked for.
play() {
  program=$1
  shift
  user=$(mktemp -d "$work/user.XXXXXX") || exit 1
  env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$user" XDG_DATA_HOME="$user/data" \
    "$program" --headless --script "$script" --shots "$user/shots" --strict-assets "$@" >"$work/play.log"
  status=$?
  cat "$work/play.log"
  [ $status -eq 0 ] || fail "$program exited with status $status"
  [ -f "$user/shots/map.png" ] || fail "no shot of the map"
  find "$user/data/quiltora" -type f 2>/dev/null | grep -q . ||
    fail "the first start stored nothing in \$XDG_DATA_HOME/quiltora"
  elsewhere=$(files "$user" | grep -v -e '^shots/' -e '^data/quiltora/')
  [ -z "$elsewhere" ] || fail "the game wrote outside its settings folder: $elsewhere"
}

# files ROOT: every file and link under ROOT, relative to it, sorted.
files() {
  (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
}

# expect_only ROOT PREFIX: the program, its assets and the desktop files, nothing else (no tests,
# no benchmarks, no publisher stand-in), each picture once.
expect_only() {
  unexpected=$(files "$1" | grep -v -e "^$2bin/quiltora\$" -e "^$2share/quiltora/" \
    -e "^$2share/applications/com\.brimble\.Quiltora\.desktop\$" \
    -e "^$2share/metainfo/com\.brimble\.Quiltora\.metainfo\.xml\$" \
    -e "^$2share/icons/hicolor/[0-9a-z]*/apps/com\.brimble\.Quiltora\.\(png\|svg\)\$")
  [ -z "$unexpected" ] || fail "installed beyond the game: $unexpected"
  [ -f "$1/${2}share/quiltora/kaichang.csb" ] || fail "the assets are not installed under share/quiltora"
  # Each picture once: a packed one only on its atlas pages, which are there.
  assets="$1/${2}share/quiltora"
  [ -s "$assets/atlas/index.txt" ] || fail "no atlas index is installed"
  doubled=$(cut -d' ' -f1 "$assets/atlas/index.txt" | sort -u | while read -r picture; do
    [ ! -e "$assets/$picture" ] || echo "$picture"
  done)
  [ -z "$doubled" ] || fail "packed pictures are installed as files too: $(echo "$doubled" | head -3)"
  pages=$(cut -d' ' -f2 "$assets/atlas/index.txt" | sort -u | while read -r page; do
    [ -f "$assets/atlas/$page" ] || echo "$page"
  done)
  [ -z "$pages" ] || fail "atlas pages are not installed: $pages"
  grep -q 'lang="zh"' "$1/${2}share/quiltora/privacy.html" ||
    fail "the privacy page (English and Chinese) is not installed beside the assets"
}

case $mode in
moved-prefix)
  install_into "$work/first"
  expect_only "$work/first" ""
  mv "$work/first" "$work/moved" || exit 1
  play "$work/moved/bin/quiltora"

  # Without its assets the installed game says so in one line; it never reads the build tree's.
  mv "$work/moved/share/quiltora" "$work/assets" || exit 1
  "$work/moved/bin/quiltora" --headless --script "$script" >"$work/out" 2>"$work/err"
  status=$?
  [ $status -eq 2 ] || fail "without assets: status $status, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "without assets: not one line: $(cat "$work/err")"
  grep -q "$work/moved/share/quiltora" "$work/err" || fail "the error names another folder: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "without assets the game still ran: $(cat "$work/out")"
  cat "$work/err"
  # --assets still points the game anywhere.
  play "$work/moved/bin/quiltora" --assets "$work/assets"
  ;;
debian-package)
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
  deb=$(ls "$work"/package/quiltora_*.deb) || fail "no quiltora_*.deb was written"
  dpkg-deb --info "$deb" | tee "$work/info"
  depends=$(sed -n 's/^ Depends: //p' "$work/info")
  for needed in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libcurl4 \
    libfontconfig1 libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core fonts-wqy-microhei; do
    echo ", $depends," | grep -q ", $needed[ ,]" || fail "Depends lacks $needed: $depends"
  done
  dpkg -x "$deb" "$work/root" || fail "dpkg -x failed"
  expect_only "$work/root" "usr/"
  play "$work/root/usr/bin/quiltora"
  ;;
desktop-metadata)
  install_into "$work/prefix"
  desktop-file-validate "$work/prefix/share/applications/com.brimble.Quiltora.desktop" ||
    fail "desktop-file-validate refused the menu entry"
  # The metadata, the entry it launches and the icon it names, as a software centre reads them.
  appstreamcli validate-tree --no-net "$work/prefix" || fail "appstreamcli refused the metadata"
  # Every size drawn is the size its folder says; 48 px is the one every icon theme looks for.
  icons="$work/prefix/share/icons/hicolor"
  [ -f "$icons/48x48/apps/com.brimble.Quiltora.png" ] || fail "no 48 px icon"
  [ -f "$icons/scalable/apps/com.brimble.Quiltora.svg" ] || fail "no scalable icon"
  for icon in "$icons"/*x*/apps/com.brimble.Quiltora.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w3 w2 w1 w0 h3 h2 h1 h0 <<EOF_SIZE
$(od -An -tu1 -j16 -N8 "$icon")
EOF_SIZE
    [ "$(((w3 << 24) + (w2 << 16) + (w1 << 8) + w0))x$(((h3 << 24) + (h2 << 16) + (h1 << 8) + h0))" = "$size" ] ||
      fail "$icon is not $size"
  done
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
