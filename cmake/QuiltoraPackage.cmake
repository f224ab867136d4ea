# The Debian package: `cpack -G DEB` in a build folder packs what `cmake --install` installs
# (tools/package.sh builds a release package). The shared libraries the program links are found by
# dpkg-shlibdeps; what it loads by other means is named here: the GL and EGL libraries SDL opens at
# run time with Mesa's drivers behind them, the fonts fontconfig looks up, and the certificates that
# TLS checks the publisher's service against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quiltora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Brimble)
set(QUILTORA_PACKAGE_MAINTAINER "Quiltora developers <quiltora@example.com>" CACHE STRING
  "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${QUILTORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch game for young children: sew a stuffed toy, dress up a girl")
set(CPACK_PACKAGE_DESCRIPTION "Build a stuffed toy animal step by step (cut the fabric along the dots, sew,
fluff the cotton, stuff it, give it a face) and dress it; then bathe, make up and
dress a girl and save a photo of the look. Played with the mouse as a finger.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libgl1, libegl1, libgles2, libgl1-mesa-dri, libegl-mesa0, fonts-dejavu-core, fonts-wqy-microhei, ca-certificates")
# Links open with the desktop's opener; without it the game says it cannot open them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_STRIP_FILES ON)
include(CPack)
