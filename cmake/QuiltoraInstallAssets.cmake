# Installs the generated assets, all but the single files of the pictures packed on atlas pages: the
# game finds those through atlas/index.txt and draws and reads them from their pages, so each picture
# is installed once. Run by `cmake --install` (and so by the package) with
#   QUILTORA_ASSETS_FROM   the build's asset folder
#   QUILTORA_ASSETS_TO     the folder under the prefix
file(GLOB_RECURSE assets LIST_DIRECTORIES false RELATIVE "${QUILTORA_ASSETS_FROM}" "${QUILTORA_ASSETS_FROM}/*")
set(index "${QUILTORA_ASSETS_FROM}/atlas/index.txt")
if(NOT EXISTS "${index}")
  message(FATAL_ERROR "${index} is missing: build the assets first")
endif()
# The picture is the first field of each line; one on several pages has a line each.
file(STRINGS "${index}" lines)
list(TRANSFORM lines REPLACE " .*" "")
list(REMOVE_DUPLICATES lines)
list(REMOVE_ITEM assets ${lines})
list(SORT assets)

# One install call a folder, as file(INSTALL FILES) puts every file into one destination.
set(folder "")
set(batch "")
macro(install_batch)
  if(NOT batch STREQUAL "")
    file(INSTALL DESTINATION "${QUILTORA_ASSETS_TO}/${folder}" TYPE FILE FILES ${batch})
  endif()
  set(batch "")
endmacro()
foreach(asset IN LISTS assets)
  get_filename_component(next "${asset}" DIRECTORY)
  if(NOT next STREQUAL folder)
    install_batch()
    set(folder "${next}")
  endif()
  list(APPEND batch "${QUILTORA_ASSETS_FROM}/${asset}")
endforeach()
install_batch()
