# Cross compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads model):
#   cmake -S windows -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LT_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${LT_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Executables carry their C++ runtime and thread library, so Wine (or a Windows PC)
# needs no MinGW DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests run under Wine on the build machine.
find_program(LT_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(LT_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LT_WINE64})
endif()
