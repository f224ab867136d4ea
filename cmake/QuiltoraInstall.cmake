# What `cmake --install` (and the package) puts under the prefix:
#   bin/quiltora                     the game
#   share/quiltora/                  its generated assets, found relative to bin/ (hosts/AssetsFolder.h;
#                                    packed pictures only on their atlas pages),
#                                    and privacy.html, the page of the privacy label
#   share/applications, share/metainfo, share/icons/hicolor   the desktop entry, AppStream data, icons
# The tests and benchmarks are never installed; the publisher-service stand-in only with
# QUILTORA_INSTALL_PUBLISHER (component "publisher").
include(GNUInstallDirs)

option(QUILTORA_INSTALL_PUBLISHER "Also install the publisher-service stand-in (component publisher)" OFF)

# The program finds its assets relative to its own folder, so the installed tree works under any
# prefix and after a move; that needs both folders inside the prefix.
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  message(FATAL_ERROR "CMAKE_INSTALL_BINDIR and CMAKE_INSTALL_DATADIR must be relative to the prefix")
endif()
set(QUILTORA_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/quiltora)
# Any root will do: only the two folders below it matter.
file(RELATIVE_PATH installed_assets /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${QUILTORA_INSTALL_ASSETS_DIR})
target_compile_definitions(quiltora PRIVATE QUILTORA_INSTALLED_ASSETS="${installed_assets}")

install(TARGETS quiltora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
# The asset folder is written by the build; packed pictures are installed only on their pages.
install(CODE "
  set(QUILTORA_ASSETS_FROM \"${QUILTORA_ASSET_DIR}\")
  set(QUILTORA_ASSETS_TO \"\${CMAKE_INSTALL_PREFIX}/${QUILTORA_INSTALL_ASSETS_DIR}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/QuiltoraInstallAssets.cmake\")
" COMPONENT game)
# The privacy page the privacy label opens (hosts/AssetsFolder.h finds it beside the assets).
install(FILES ${PROJECT_SOURCE_DIR}/desktop/privacy.html DESTINATION ${QUILTORA_INSTALL_ASSETS_DIR} COMPONENT game)

if(QUILTORA_INSTALL_PUBLISHER)
  install(TARGETS quiltora-publisher RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT publisher)
endif()
