# The game on a Linux desktop: a menu entry, AppStream metadata and the icon in the sizes the icon
# theme asks for. The entry and the metadata are plain files in desktop/; the icon is one drawing,
# assets/art/desktop/quiltora.svg, drawn by the asset generator at each size.
set(QUILTORA_DESKTOP_ID com.brimble.Quiltora)
set(desktop_entry ${PROJECT_SOURCE_DIR}/desktop/${QUILTORA_DESKTOP_ID}.desktop)
set(desktop_metainfo ${PROJECT_SOURCE_DIR}/desktop/${QUILTORA_DESKTOP_ID}.metainfo.xml)
set(desktop_icon_source ${PROJECT_SOURCE_DIR}/assets/art/desktop/quiltora.svg)

# The newest release the metadata lists is the version being built.
file(READ ${desktop_metainfo} metainfo)
string(REGEX MATCH "<release version=\"([^\"]+)\"" newest_release "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${desktop_metainfo} lists release '${CMAKE_MATCH_1}' first; the project is "
    "version ${PROJECT_VERSION}: add a <release> for it")
endif()

set(QUILTORA_ICON_SIZES 16 24 32 48 64 128 256 512)
set(icon_root ${PROJECT_BINARY_DIR}/desktop-icons)
set(icon_outputs "")
foreach(size ${QUILTORA_ICON_SIZES})
  set(icon ${icon_root}/${size}x${size}/apps/${QUILTORA_DESKTOP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND quiltora-assetgen picture ${desktop_icon_source} ${icon} --size ${size}x${size}
    DEPENDS ${desktop_icon_source} quiltora-assetgen
    COMMENT "Drawing the ${size} px desktop icon" VERBATIM)
  list(APPEND icon_outputs ${icon})
endforeach()
add_custom_target(desktop_icons ALL DEPENDS ${icon_outputs})

set(icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(DIRECTORY ${icon_root}/ DESTINATION ${icon_theme} COMPONENT game)
install(FILES ${desktop_icon_source} DESTINATION ${icon_theme}/scalable/apps
  RENAME ${QUILTORA_DESKTOP_ID}.svg COMPONENT game)
install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${desktop_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
