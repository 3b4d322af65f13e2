# orbitra_library(NAME [DIRS dir...] [EXCLUDE dir...] DEPS target...)
#
# Builds a static library from every non-test .cc file below the given folders and, when tests are
# on, a test program NAME_tests from every *_test.cc file below them. Files below an EXCLUDE folder
# (a nested library's) belong to another library and are skipped. Headers are included from src/.
#
# Every library compiles against one precompiled header, built once by `orbitra_pch`, and every
# test program against one with GoogleTest added, built once by `orbitra_test_pch`. All targets
# share the compile options of this tree (the test programs' own options are the header's too), so
# the header built for one fits them all.
set(ORBITRA_PCH
  <algorithm> <array> <chrono> <cstddef> <cstdint> <functional> <map> <memory> <mutex>
  <optional> <span> <string> <string_view> <utility> <vector> <nlohmann/json.hpp>)

function(orbitra_pch_targets)
  if(TARGET orbitra_pch)
    return()
  endif()
  set(unit ${CMAKE_BINARY_DIR}/stubs/orbitra_pch.cc)
  file(WRITE ${unit} "// The unit that builds the shared precompiled header.\n")
  add_library(orbitra_pch STATIC ${unit})
  # The options every library compiles with come with these (-pthread), and the header must match.
  target_link_libraries(orbitra_pch PRIVATE nlohmann_json::nlohmann_json PkgConfig::RE2 Threads::Threads)
  target_precompile_headers(orbitra_pch PRIVATE ${ORBITRA_PCH})
  if(ORBITRA_TESTS)
    add_library(orbitra_test_pch STATIC ${unit})
    target_link_libraries(orbitra_test_pch PRIVATE nlohmann_json::nlohmann_json PkgConfig::RE2
                          Threads::Threads GTest::gtest)
    target_precompile_headers(orbitra_test_pch PRIVATE ${ORBITRA_PCH} <gtest/gtest.h>)
    target_compile_options(orbitra_test_pch PRIVATE ${ORBITRA_TEST_COMPILE_OPTIONS}
                           ${ORBITRA_TEST_WARNING_OPTIONS})
  endif()
endfunction()

# What every test program on the shared precompiled header compiles with: that header, unity units
# where ORBITRA_UNITY_TESTS asks for them, and the options of ORBITRA_TEST_COMPILE_OPTIONS and
# ORBITRA_TEST_WARNING_OPTIONS (which the header is built with too).
function(orbitra_test_program target)
  orbitra_pch_targets()
  target_precompile_headers(${target} REUSE_FROM orbitra_test_pch)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${ORBITRA_UNITY_TESTS})
  target_compile_options(${target} PRIVATE ${ORBITRA_TEST_COMPILE_OPTIONS} ${ORBITRA_TEST_WARNING_OPTIONS})
endfunction()

function(orbitra_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources "")
  set(tests "")
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cc)
    foreach(excluded ${ARG_EXCLUDE})
      list(FILTER found EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${excluded}/")
    endforeach()
    foreach(f ${found})
      if(f MATCHES "_test\\.cc$")
        list(APPEND tests ${f})
      elseif(f MATCHES "_fuzz\\.cc$")
      else()
        list(APPEND sources ${f})
      endif()
    endforeach()
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cc)
    file(WRITE ${stub} "// ${name} has no sources yet.\n")
    list(APPEND sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  # The shared precompiled header is built with -pthread (RE2's compile flags), so every library
  # compiles with it, those that do not use RE2 too.
  target_compile_options(${name} PRIVATE -pthread)
  orbitra_pch_targets()
  target_precompile_headers(${name} REUSE_FROM orbitra_pch)
  set_property(GLOBAL APPEND PROPERTY ORBITRA_LIBRARIES ${name})
  if(ORBITRA_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} orbitra_test_support GTest::gmock_main)
    orbitra_test_program(${name}_tests)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# The build-time tool tools/embed/embed.cc, defined once for every step that embeds files.
function(orbitra_embed_tool)
  if(NOT TARGET orbitra_embed)
    add_executable(orbitra_embed ${CMAKE_SOURCE_DIR}/tools/embed/embed.cc)
    target_link_libraries(orbitra_embed PRIVATE base ZLIB::ZLIB)
  endif()
endfunction()

# orbitra_embed_assets(TARGET target NAME table DIR folder PREFIX prefix [PATTERN glob])
#
# Embeds every file of the folder that matches the pattern (default *.all.json), gzip-compressed at
# build time, into the target as the asset table `assets::<table>()`, declared in the generated
# header "assets/<table>.h". Each asset is named by the prefix followed by the file name; a
# catalogue file also carries its messages as a sorted table of constant data (tools/embed).
function(orbitra_embed_assets)
  cmake_parse_arguments(ARG "" "TARGET;NAME;DIR;PREFIX;PATTERN" "" ${ARGN})
  if(NOT ARG_PATTERN)
    set(ARG_PATTERN "*.all.json")
  endif()
  orbitra_embed_tool()
  get_filename_component(dir ${ARG_DIR} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  file(GLOB files CONFIGURE_DEPENDS ${dir}/${ARG_PATTERN})
  list(SORT files)
  set(out_dir ${CMAKE_BINARY_DIR}/generated/assets)
  file(CONFIGURE OUTPUT ${out_dir}/${ARG_NAME}.h CONTENT
"// Generated from ${ARG_DIR}; do not edit.
#pragma once
#include \"base/catalog/asset.h\"

namespace assets {

// The files of ${ARG_DIR}, named \"${ARG_PREFIX}<file name>\".
base::AssetTable ${ARG_NAME}();

}  // namespace assets
")
  add_custom_command(
    OUTPUT ${out_dir}/${ARG_NAME}.cc
    COMMAND orbitra_embed ${out_dir}/${ARG_NAME}.cc ${ARG_NAME} ${ARG_PREFIX} ${files}
    DEPENDS orbitra_embed ${files}
    COMMENT "Embedding ${ARG_DIR} as assets::${ARG_NAME}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${out_dir}/${ARG_NAME}.cc)
endfunction()
