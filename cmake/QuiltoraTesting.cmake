# quiltora_add_test(NAME <target> LABEL <area> SOURCES <files...> LIBS <targets...> [PROPERTIES <name value...>])
# One GoogleTest binary; each of its tests becomes a CTest test labelled by the top folder it covers.
# PROPERTIES are further CTest properties of every test (an ENVIRONMENT_MODIFICATION, say).
include(GoogleTest)
find_package(GTest REQUIRED)

function(quiltora_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${T_LABEL} ${T_PROPERTIES})
endfunction()
