cmake_minimum_required(VERSION 3.25)

# Run by jg_check_includes at build time: fails when a file includes a project header outside the
# trees its library may use. Arguments: FILES (a file listing the files), ALLOW and ROOTS (comma
# separated path prefixes), SOURCE_DIR, TARGET, STAMP.

string(REPLACE "," ";" allow "${ALLOW}")
string(REPLACE "," ";" roots "${ROOTS}")
file(STRINGS "${FILES}" files)

set(problems)
foreach(path IN LISTS files)
  if(NOT EXISTS "${path}")
    continue()  # removed since configuring; the glob notices on the next run
  endif()
  file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" root "${header}")
    if(NOT root IN_LIST roots)
      continue()  # a system or test header, not one of the layered trees
    endif()
    set(permitted FALSE)
    foreach(prefix IN LISTS allow)
      if(header MATCHES "^${prefix}/")
        set(permitted TRUE)
        break()
      endif()
    endforeach()
    if(NOT permitted)
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${path}")
      list(APPEND problems "  ${shown}: #include \"${header}\"")
    endif()
  endforeach()
endforeach()

if(problems)
  string(REPLACE ";" "\n" listed "${problems}")
  string(REPLACE ";" ", " allowed_text "${allow}")
  message(FATAL_ERROR "${TARGET} may include only ${allowed_text}; these lines break the layering:\n${listed}")
endif()
file(TOUCH "${STAMP}")
