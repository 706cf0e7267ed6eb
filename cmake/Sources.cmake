# Sources are picked up by folder so that adding a file never needs a CMake edit.
function(jg_glob_sources out_var)
  set(collected)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND collected ${found})
  endforeach()
  set(${out_var} ${collected} PARENT_SCOPE)
endfunction()
