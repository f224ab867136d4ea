#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only when some are missing.
set -euo pipefail

packages=(
  build-essential clang libclang-rt-dev cmake ninja-build ccache pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libfontconfig1-dev fonts-dejavu-core fonts-wqy-microhei
  fonts-comfortaa fonts-noto-ui-core  # the words pictures: Latin, Cyrillic, Vietnamese; Arabic, Thai
  libcurl4-openssl-dev ca-certificates rapidjson-dev libpugixml-dev libcpp-httplib-dev
  libcairo2-dev libpango1.0-dev librsvg2-dev libmp3lame-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsfml-dev  # only the sprite benchmark's peer in bench/; the build skips it when absent
  default-jdk-headless
  xvfb xauth xdg-utils
  xdotool x11-apps netpbm  # the window test clicks, takes shots of the screen and reads their colours
  poppler-utils  # the sewing pattern tests read the PDF back
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
# Set on the command itself: sudo drops the caller's environment.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
[ "$(id -u)" -eq 0 ] || apt=(sudo "${apt[@]}")
"${apt[@]}" update -q
"${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
