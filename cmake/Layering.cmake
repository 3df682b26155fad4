# The layering, checked as part of the build: a target's files may include only its own folder,
# the folders it names, and the system's headers, so that a wrong include (the console reaching
# into the game, one host into another, anything into the tests) fails the build at its line.
# Every file includes from the top of the tree (`#include "console/Screen.h"`), so the compiler
# sees the real paths; which folders a target may use is its own `restrict_includes` rule, and
# cmake/CheckIncludes.cmake checks the target's sources and its folder's headers against it
# before they are compiled.

set(check_includes_script ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake)

# restrict_includes(target MAY_INCLUDE folder...): folders relative to the top of the tree;
# "host" is host/'s own files (host/Hosts.h), not its subfolders.
function(restrict_includes target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "MAY_INCLUDE")
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(files)
  set(folders)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${source} NORMALIZE in_tree)
    if(in_tree)
      list(APPEND files ${source})
      cmake_path(GET source PARENT_PATH folder)
      list(APPEND folders ${folder})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(GET folders 0 own_folder)
  cmake_path(RELATIVE_PATH own_folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
  set(allowed ${arg_MAY_INCLUDE})
  foreach(folder IN LISTS folders)
    file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
    list(APPEND files ${headers})
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    list(APPEND allowed ${folder})
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(REMOVE_DUPLICATES allowed)

  set(rules ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes.cmake)
  file(CONFIGURE OUTPUT ${rules} CONTENT [=[
set(target "@target@")
set(root "@PROJECT_SOURCE_DIR@")
set(own_folder "@own_folder@")
set(allowed "@allowed@")
set(files "@files@")
]=] @ONLY)
  set_property(TARGET ${target} PROPERTY MOLVENTARIK_INCLUDE_RULES ${rules})

  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DRULES=${rules} -P ${check_includes_script}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${rules} ${check_includes_script}
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()
