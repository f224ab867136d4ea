# cmake -DSOURCE_DIR=<repo> -P include_rules.cmake
# The dependencies that run one way stay one way: each rule names a set of files, the project headers
# their includes may name (by prefix) and, among those, the ones they may not.
cmake_minimum_required(VERSION 3.25)
set(project_folders app state toolkit workshop styling services engine hosts assets tools tests bench)

# rule: name | files | allowed prefixes | refused prefixes | files left out (lists split by ",", "-": none)
set(rules
  "engine|engine/*|engine/|-|-"
  "play state|state/DataManager.*|engine/,state/DataManager.h|-|-"
  # The game's own side of the bridge and the services' views sit in services/ but belong to the game
  # library.
  "host bridge|services/*|engine/,services/,state/DataManager.h|services/crosspromo/,services/AppGameSide.h,services/language/LanguageView,services/language/LanguagePaoPaoView,services/language/LanguagePictureView,services/privacy/,services/rateus/|services/AppGameSide,services/crosspromo/,services/language/LanguageView,services/language/LanguagePaoPaoView,services/language/LanguagePictureView,services/privacy/,services/rateus/"
  "asset generator|assets/generator/*|assets/generator/,engine/scene/SceneDocument.h,engine/core/Geometry.h|-|-")

function(starts_with_any text prefixes out)
  foreach(prefix ${prefixes})
    string(FIND "${text}" "${prefix}" at)
    if(at EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

set(failures "")
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 name)
  list(GET parts 1 pattern)
  list(GET parts 2 allowed)
  list(GET parts 3 refused)
  list(GET parts 4 leftOut)
  foreach(field allowed refused leftOut)
    string(REPLACE "," ";" ${field} "${${field}}")
    list(REMOVE_ITEM ${field} "-")
  endforeach()
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${pattern})
  list(FILTER files INCLUDE REGEX "\\.(h|cpp)$")
  foreach(skip ${leftOut})
    list(FILTER files EXCLUDE REGEX "^${skip}")
  endforeach()
  foreach(file ${files})
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
      string(REGEX MATCH "^[a-z]+/" top "${header}")
      string(REPLACE "/" "" top "${top}")
      if(NOT top IN_LIST project_folders)
        continue()  # a header of a library
      endif()
      starts_with_any("${header}" "${allowed}" ok)
      starts_with_any("${header}" "${refused}" bad)
      if(NOT ok OR bad)
        string(APPEND failures "  ${file} (${name}) includes ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes against the direction of the build:\n${failures}")
endif()
