# Helpers every module's CMakeLists.txt uses, so a module is a few lines. They also carry the build-speed
# settings (precompiled headers, unity batches, linker), so a new module gets them without a line of its own.

option(FURROW_PCH "Precompile the headers most units include" ON)
option(FURROW_UNITY "Compile each module in batches of sources (unity build)" ON)
set(FURROW_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

set(FURROW_WARNINGS -Wall -Wextra)
# A unity batch includes the sources, so GCC takes their anonymous-namespace types for a header's.
if(FURROW_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND FURROW_WARNINGS -Wno-subobject-linkage)
endif()

# Test code is glue around the engine, which keeps its optimisation; unoptimised, a test unit compiles a third
# faster while the tests run as fast (their time is spent in the code they drive).
set(FURROW_TEST_OPTIONS ${FURROW_WARNINGS} -O0)
# Options for the game's own code (game/, app/, the tools built into the game, benchmarks) after the common
# flags. The debug preset unoptimises it: under the sanitizers a game unit compiles in a quarter of the
# time at -O0, and the tests' time goes to the engine (scene, UI layout, rendering maths), which keeps -O1.
set(FURROW_GAME_OPTIONS "" CACHE STRING "Compile options for game code (game/, app/, tools/, bench/)")

# ccache speeds up rebuilds where it is installed; a fresh machine builds without it. The sloppiness lets
# it cache units that use the precompiled headers.
find_program(FURROW_CCACHE ccache)
if(FURROW_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(furrow_ccache env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${FURROW_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${furrow_ccache})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${furrow_ccache})
endif()
if(FURROW_SANITIZE)
  set(FURROW_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Clang's undefined set adds a function-type check GCC does not have; clang 14 cannot assemble some of
  # our units with it ("cannot represent a difference across sections").
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    list(APPEND FURROW_SANITIZER_FLAGS -fno-sanitize=function)
  endif()
  add_compile_options(${FURROW_SANITIZER_FLAGS})
  add_link_options(${FURROW_SANITIZER_FLAGS})
endif()

# mold links the many sanitizer test binaries in a fraction of ld's time; without it the default linker does.
include(CheckLinkerFlag)
if(NOT EMSCRIPTEN)
  check_linker_flag(CXX -fuse-ld=mold FURROW_HAVE_MOLD)
endif()
if(FURROW_HAVE_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# A static library needs no other library built first, so all of them compile side by side; only links wait.
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
set(CMAKE_UNITY_BUILD ${FURROW_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${FURROW_UNITY_BATCH})

# Where the source tree's content is, for runs from the build tree. Link it where a source needs it.
add_library(furrow_source_content INTERFACE)
target_compile_definitions(furrow_source_content INTERFACE FURROW_SOURCE_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

# The precompiled headers: one per layer, compiled once and reused by every target of the layer. Engine
# modules see the standard library and glm; game code and tests also the engine headers most of them
# include; tests also GoogleTest and gmock.
set(FURROW_PCH_STD <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
    <stdexcept> <string> <string_view> <unordered_map> <utility> <vector> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
set(FURROW_PCH_ENGINE engine/base/Log.h engine/base/Math.h engine/core/Component.h engine/core/Handle.h
    engine/core/SceneManager.h engine/core/SceneObject.h engine/content/ContentFields.h
    engine/content/ContentLibrary.h)
function(furrow_pch_carrier name)
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Carries the precompiled header the other targets reuse.\n")
  endif()
  add_library(${name} STATIC ${source})
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${FURROW_WARNINGS})
  target_precompile_headers(${name} PRIVATE ${ARGN})
  # Without its timestamp clang's header can be cached by ccache.
  target_compile_options(${name} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endfunction()
if(FURROW_PCH)
  if(NOT EMSCRIPTEN)
    find_package(glm REQUIRED CONFIG)
  endif()
  furrow_pch_carrier(furrow_pch_engine ${FURROW_PCH_STD})
  target_link_libraries(furrow_pch_engine PRIVATE glm::glm)
  set(engine_headers)
  foreach(header ${FURROW_PCH_ENGINE})
    list(APPEND engine_headers ${PROJECT_SOURCE_DIR}/${header})
  endforeach()
  furrow_pch_carrier(furrow_pch_game ${FURROW_PCH_STD} ${engine_headers})
  target_compile_options(furrow_pch_game PRIVATE ${FURROW_GAME_OPTIONS})
  target_link_libraries(furrow_pch_game PRIVATE glm::glm)
  if(FURROW_TESTS)
    find_package(GTest REQUIRED CONFIG)
    furrow_pch_carrier(furrow_pch_test ${FURROW_PCH_STD} ${engine_headers} <gmock/gmock.h> <gtest/gtest.h>)
    target_compile_options(furrow_pch_test PRIVATE ${FURROW_TEST_OPTIONS})
    target_link_libraries(furrow_pch_test PRIVATE glm::glm GTest::gmock GTest::gtest)
  endif()
endif()

# furrow_use_pch(<target> engine|game|test): reuse that layer's precompiled header.
function(furrow_use_pch target layer)
  if(FURROW_PCH)
    target_precompile_headers(${target} REUSE_FROM furrow_pch_${layer})
  endif()
endfunction()

# furrow_unity_names(<target>): the build fails when two of the target's sources declare the same
# file-local name (tools/unity-names), whichever batches they fall in today.
function(furrow_unity_names target)
  if(NOT FURROW_UNITY)
    return()
  endif()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.unity-names)
  set(sources "$<FILTER:$<TARGET_PROPERTY:${target},SOURCES>,INCLUDE,\\.cpp$>")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${PROJECT_SOURCE_DIR}/tools/unity-names ${target} ${sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/unity-names ${sources}
    # Sources listed by hand are relative to the folder that lists them.
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} COMMAND_EXPAND_LISTS VERBATIM
    COMMENT "Checking ${target}'s file-local names for unity batches")
  # A target of its own: a generated source in the library would tie it to every library it links, which
  # stops the dependency optimisation above and builds the layers one after another.
  add_custom_target(${target}_unity_names ALL DEPENDS ${stamp})
endfunction()

# add_subdirectory for each folder under `parent` (at any depth) that has a CMakeLists.txt, in path order.
# A module may hold a nested module of its own (game/frame/startup inside game/frame).
function(furrow_add_subdirectories parent)
  file(GLOB_RECURSE lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${parent}
       ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list ${lists})
    get_filename_component(child ${list} DIRECTORY)
    add_subdirectory(${parent}/${child})
  endforeach()
endfunction()

# furrow_module(<target> [DEPS ...] [EXCLUDE file.cpp ...]): a library from every .cpp under the current
# folder but the excluded ones (another platform's backend).
# Header-only folders become INTERFACE libraries. Includes are rooted at the repository.
function(furrow_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  # A sub-folder with a CMakeLists.txt of its own is a module of its own.
  file(GLOB_RECURSE nested RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list ${nested})
    get_filename_component(folder ${list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${FURROW_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    if(target MATCHES "^engine_")
      furrow_use_pch(${target} engine)
    else()
      target_compile_options(${target} PRIVATE ${FURROW_GAME_OPTIONS})
      furrow_use_pch(${target} game)
    endif()
    furrow_unity_names(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  # For the layer check of game/CMakeLists.txt: the module's folder under game/ and what it links.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/game ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES FURROW_FOLDER "${folder}" FURROW_DEPS "${ARG_DEPS}")
  set_property(GLOBAL APPEND PROPERTY FURROW_MODULES ${target})
endfunction()

# furrow_engine_copies_first(<target>): the engine's archives go first on the target's link line as well as in
# their place. mold keeps an inline function's copy (glm's maths, a string's members) from the first object or
# archive on the line that has one; the engine keeps -O1 where the game's code and the tests are unoptimised in
# the debug build, and its hot loops should run its own copies. Only mold resolves archives in any order.
# Only the archives the target links: another one's members could be taken in and want its libraries.
function(furrow_engine_copies_first target)
  if(NOT FURROW_HAVE_MOLD)
    return()
  endif()
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen)
  while(pending)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(deps ${item} INTERFACE_LINK_LIBRARIES)
    if(deps)
      list(APPEND pending ${deps})
    endif()
  endwhile()
  foreach(module ${seen})
    get_target_property(type ${module} TYPE)
    if(module MATCHES "^engine_" AND type STREQUAL "STATIC_LIBRARY")
      target_link_options(${target} PRIVATE $<TARGET_FILE:${module}>)
    endif()
  endforeach()
endfunction()

# furrow_test(<name> [DEPS ...] [LONG Suite.Test ...]): one GoogleTest binary from the folder's .cpp files.
# LONG names (gtest filters) the tests that take many seconds, the longest first: ctest starts them before
# the rest, in that order, so the run does not end on one of them alone.
function(furrow_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;LONG" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${sources})
  target_compile_options(test_${name} PRIVATE ${FURROW_TEST_OPTIONS})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} furrow_testsupport GTest::gmock GTest::gtest_main)
  furrow_use_pch(test_${name} test)
  furrow_unity_names(test_${name})
  furrow_engine_copies_first(test_${name})
  # One variable only: discovered tests flatten a list of variables into property names.
  if(NOT ARG_LONG)
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${name}" ENVIRONMENT "SDL_AUDIODRIVER=dummy")
    return()
  endif()
  string(JOIN ":" long ${ARG_LONG})
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "-${long}"
    PROPERTIES LABELS "${name}" ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  # A fresh clone has no timings for ctest to order by; a cost stands in for them.
  list(LENGTH ARG_LONG cost)
  foreach(filter ${ARG_LONG})
    math(EXPR cost "${cost} - 1")
    math(EXPR value "1000 + 100 * ${cost}")
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "${filter}"
      PROPERTIES LABELS "${name}" ENVIRONMENT "SDL_AUDIODRIVER=dummy" COST ${value})
  endforeach()
endfunction()

# furrow_bench(<name> [DEPS ...]): one Google Benchmark binary from the folder's .cpp files.
function(furrow_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${name} ${sources})
  target_compile_options(bench_${name} PRIVATE ${FURROW_WARNINGS} ${FURROW_GAME_OPTIONS})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
  furrow_use_pch(bench_${name} game)
endfunction()
