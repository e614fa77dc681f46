# Helpers every module's CMakeLists.txt uses, so a module is a few lines.

set(FURROW_WARNINGS -Wall -Wextra)

# ccache speeds up rebuilds where it is installed; a fresh machine builds without it.
find_program(FURROW_CCACHE ccache)
if(FURROW_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${FURROW_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${FURROW_CCACHE})
endif()
if(FURROW_SANITIZE)
  set(FURROW_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${FURROW_SANITIZER_FLAGS})
  add_link_options(${FURROW_SANITIZER_FLAGS})
endif()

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

# furrow_module(<target> [DEPS ...]): a library from every .cpp under the current folder.
# Header-only folders become INTERFACE libraries. Includes are rooted at the repository.
function(furrow_module target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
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

# furrow_test(<name> [DEPS ...]): one GoogleTest binary from the folder's .cpp files.
function(furrow_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${sources})
  target_compile_options(test_${name} PRIVATE ${FURROW_WARNINGS})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} furrow_testsupport GTest::gmock GTest::gtest_main)
  # The authored content tests check, also for runs outside ctest (FURROW_CONTENT_DIR wins when set).
  target_compile_definitions(test_${name} PRIVATE FURROW_SOURCE_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
  # One variable only: discovered tests flatten a list of variables into property names.
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${name}" ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()

# furrow_bench(<name> [DEPS ...]): one Google Benchmark binary from the folder's .cpp files.
function(furrow_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${name} ${sources})
  target_compile_options(bench_${name} PRIVATE ${FURROW_WARNINGS})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
endfunction()
