# Tests of the asset generator (assets/generator) and of the assets it writes into QUILTORA_ASSET_DIR.
find_package(pugixml REQUIRED CONFIG)
find_package(RapidJSON REQUIRED CONFIG)
quiltora_add_test(NAME test_assets LABEL hosts
  SOURCES assets_generator_test.cpp assets_content_test.cpp girl_wardrobe_test.cpp picture_trim_test.cpp atlas_generator_test.cpp
    toy_outfit_test.cpp
    assets_test_support.cpp
  LIBS engine_core engine_render pugixml::pugixml)
target_include_directories(test_assets PRIVATE ${RAPIDJSON_INCLUDE_DIRS})
target_compile_definitions(test_assets PRIVATE
  QUILTORA_ASSETGEN="$<TARGET_FILE:quiltora-assetgen>"
  QUILTORA_ASSET_MANIFEST="${QUILTORA_ASSET_MANIFEST}"
  QUILTORA_ASSET_DIR="${QUILTORA_ASSET_DIR}")
add_dependencies(test_assets game_assets)
