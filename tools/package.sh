#!/usr/bin/env bash
# Builds the optimised game without its tests in build/package and packs it as a Debian package,
# build/package/quiltora_<version>_<arch>.deb. Extra arguments go to the CMake configuration
# (say -DQUILTORA_API_BASE_URL=https://… for a release).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup-debian.sh
source tools/env.sh

# The package installs under /usr whatever the build's own install prefix is.
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@"
cmake --build build/package
(cd build/package && cpack -G DEB)
ls build/package/quiltora_*.deb
