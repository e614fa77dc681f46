# cmake -DROOT=<repository> -DLAYERS=<a;b;...> -P CheckGameLayers.cmake
# Fails when a file under ROOT/game includes a game header of a layer above its own, when a folder under
# game/ holds code but is in no layer, or when an engine file includes a game header. LAYERS lists the
# folders under game/, lowest first (game/CMakeLists.txt owns the list); a file belongs to the longest
# listed folder that holds it.

if(NOT ROOT OR NOT LAYERS)
  message(FATAL_ERROR "CheckGameLayers: ROOT and LAYERS are required")
endif()

# The index of the layer that holds `path` (relative to game/), or -1.
function(layer_of path out)
  set(best -1)
  set(best_length 0)
  set(index 0)
  foreach(layer ${LAYERS})
    string(LENGTH "${layer}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${layer}/" AND length GREATER best_length)
      set(best ${index})
      set(best_length ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

set(failures "")
file(GLOB_RECURSE game_files RELATIVE ${ROOT}/game ${ROOT}/game/*.h ${ROOT}/game/*.cpp)
list(SORT game_files)
foreach(file ${game_files})
  layer_of("${file}" own)
  if(own EQUAL -1)
    string(APPEND failures "game/${file}: its folder is in no layer of game/CMakeLists.txt\n")
    continue()
  endif()
  list(GET LAYERS ${own} own_name)
  file(STRINGS ${ROOT}/game/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"game/([^\"]*)\".*$" "\\1" included "${line}")
    layer_of("${included}" theirs)
    if(theirs EQUAL -1)
      string(APPEND failures "game/${file}: includes game/${included}, which is in no layer\n")
    elseif(theirs GREATER own)
      list(GET LAYERS ${theirs} their_name)
      string(APPEND failures
             "game/${file}: includes game/${included}, which goes up the layer order (${own_name} < ${their_name})\n")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE engine_files RELATIVE ${ROOT} ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp)
list(SORT engine_files)
foreach(file ${engine_files})
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
  if(includes)
    string(APPEND failures "${file}: the engine includes the game\n")
  endif()
endforeach()

if(failures)
  # One line per fault, unwrapped, so an editor can jump to it.
  message(NOTICE "${failures}")
  message(FATAL_ERROR "includes against the game's layer order (game/CMakeLists.txt)")
endif()
list(LENGTH game_files count)
message(STATUS "${count} game files follow the layer order")
