# The browser build (emscripten): the libraries the desktop finds as Debian packages come from the cache
# tools/web/build-deps fills, under the same target names, so module CMakeLists.txt files only skip their
# find_package lines. Window, GL, audio and the file system come with emscripten itself.
set(FURROW_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web/deps" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${FURROW_WEB_DEPS}/.built")
  message(FATAL_ERROR "${FURROW_WEB_DEPS}: no browser libraries; run tools/web/build-deps (make web does)")
endif()

function(furrow_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDE;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARG_LIBS})
    list(APPEND libs "${FURROW_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDE}"
                                           INTERFACE_LINK_LIBRARIES "${libs}"
                                           INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

set(inc "${FURROW_WEB_DEPS}/include")
furrow_web_library(glm::glm INCLUDE ${inc})
furrow_web_library(nlohmann_json::nlohmann_json INCLUDE ${inc})
furrow_web_library(PkgConfig::BULLET INCLUDE ${inc}/bullet LIBS BulletDynamics BulletCollision LinearMath)
furrow_web_library(PkgConfig::STB INCLUDE ${inc}/stb LIBS stb)
furrow_web_library(PkgConfig::IMGUI INCLUDE ${inc}/imgui LIBS imgui)
furrow_web_library(SQLite::SQLite3 INCLUDE ${inc} LIBS sqlite3)
# WebGL 2 through the GL ES 3 headers; GLFW for the canvas and its events; OpenAL over Web Audio.
furrow_web_library(furrow_web_gl OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
furrow_web_library(furrow_web_glfw OPTIONS -sUSE_GLFW=3)
furrow_web_library(furrow_web_openal OPTIONS -lopenal)
furrow_web_library(furrow_web_idbfs OPTIONS -lidbfs.js)

# Coroutines: clang 14 resumes one from another by a tail call, which WebAssembly has as a feature
# (every current browser runs it); its libc++ has them only as <experimental/coroutine>.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)
# The game catches what it throws (a broken content file, a damaged save): emscripten turns that off
# unless asked. These are its JavaScript-assisted exceptions, whose libraries ship prebuilt.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The linker here keeps more than one type_info for a pointer type (typeid(T*), the injection keys), so
# types compare by their mangled names, not by address.
add_compile_definitions(_LIBCPP_TYPEINFO_COMPARISON_IMPLEMENTATION=2)

# A whole module in one unit: the page's build cares for CPU time, not for many cores, and a module's
# sources share most of their templates (a quarter less CPU than batches of 8). The file-local name
# check already holds for any batch size.
set(FURROW_UNITY_BATCH 0 CACHE STRING "Sources per unity batch (0: the whole module)")
