# Every include of the program's own code runs downward: a folder includes only the folders
# below it (docs/ARCHITECTURE.md, "Layers"). The logic sees the runtime only through the
# API headers at the top of platform/, and no Qt header. Run as
#   cmake -DLT_SOURCE_DIR=<source tree> -P tests/layering.cmake
# It prints every include that runs upward or sideways and fails when there is one.

# Folder: the folders it may include, top to bottom.
set(LT_ALLOWED_app connect recorder display params link panels platform ini)
set(LT_ALLOWED_connect params link panels platform ini)
set(LT_ALLOWED_recorder display params link panels platform ini)
set(LT_ALLOWED_display params link panels platform ini)
set(LT_ALLOWED_params link panels platform ini)
set(LT_ALLOWED_link panels platform ini)
set(LT_ALLOWED_panels platform)
set(LT_ALLOWED_platform sensor)
set(LT_ALLOWED_ini)
set(LT_ALLOWED_sensor)
set(LT_LOGIC app connect recorder display params link panels ini)
# The one file of the logic that reaches Qt: the command line, before the runtime exists.
set(LT_QT_EXCEPTIONS app/main.cpp)

set(LT_FOLDERS app connect recorder display params link panels platform ini sensor)
if(NOT LT_SOURCE_DIR)
  message(FATAL_ERROR "LT_SOURCE_DIR is not set")
endif()

set(violations 0)
foreach(folder ${LT_FOLDERS})
  file(GLOB_RECURSE files RELATIVE ${LT_SOURCE_DIR}
    ${LT_SOURCE_DIR}/${folder}/*.h ${LT_SOURCE_DIR}/${folder}/*.cpp)
  list(FIND LT_LOGIC ${folder} logic)
  foreach(file ${files})
    file(STRINGS ${LT_SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" target
        "${line}")
      set(why "")
      if(line MATCHES "include[ \t]*\"")
        string(REGEX MATCH "^[^/]+" to "${target}")
        if(NOT target MATCHES "/")
          set(why "an include names its folder")
        elseif(NOT to STREQUAL folder)
          list(FIND LT_FOLDERS ${to} known)
          list(FIND LT_ALLOWED_${folder} ${to} allowed)
          if(known GREATER -1 AND allowed EQUAL -1)
            string(REPLACE ";" " " below "${LT_ALLOWED_${folder}}")
            set(why "upward or sideways: ${folder}/ may include only ${below}")
          elseif(logic GREATER -1 AND to STREQUAL "platform" AND target MATCHES "^platform/.*/")
            set(why "the logic sees only the runtime's API headers (platform/*.h)")
          endif()
        endif()
      elseif(logic GREATER -1 AND target MATCHES "^(Q[A-Za-z]|qcustomplot)")
        list(FIND LT_QT_EXCEPTIONS ${file} exception)
        if(exception EQUAL -1)
          set(why "the logic includes no Qt header")
        endif()
      endif()
      if(why)
        message("${file}: #include ${target}: ${why}")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) run upward or sideways")
endif()
message("Every include runs downward")
