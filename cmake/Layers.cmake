# Layers the build enforces. Every library names the source trees its files may include; a file that
# includes anything else ("platform/core" including "platform/physics", "platform" including "game")
# stops the build with the file, the line and the rule, before anything of that library compiles.

set(JG_LAYER_ROOTS platform game app publishing tools CACHE INTERNAL "Top-level trees whose includes are checked")

# jg_check_includes(<target> DIRS <folder>... ALLOW <path prefix>...)
# Checks the headers and sources under each folder (relative to the project root) on every build in
# which one of them changed.
function(jg_check_includes target)
  cmake_parse_arguments(PARSE_ARGV 1 CHECK "" "" "DIRS;ALLOW")
  set(files)
  foreach(dir IN LISTS CHECK_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${PROJECT_SOURCE_DIR}/${dir}/*.h" "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  if(NOT files)
    return()
  endif()
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked")
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-to-check")
  string(REPLACE ";" "\n" file_lines "${files}")
  file(WRITE "${list_file}" "${file_lines}\n")
  string(REPLACE ";" "," allowed "${CHECK_ALLOW}")
  string(REPLACE ";" "," roots "${JG_LAYER_ROOTS}")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DFILES=${list_file}" "-DALLOW=${allowed}" "-DROOTS=${roots}"
            "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DTARGET=${target}" "-DSTAMP=${stamp}"
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake"
    DEPENDS ${files} "${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake" "${list_file}"
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_includes)
endfunction()
