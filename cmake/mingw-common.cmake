# Shared part of the two cross toolchains: Debian's mingw-w64 compilers (posix thread model)
# for ZELMORA_TRIPLE, and wine64 (through our wrapper) to run what they build.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER   /usr/bin/${ZELMORA_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER /usr/bin/${ZELMORA_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  /usr/bin/${ZELMORA_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZELMORA_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run the Windows programs under wine64 through our wrapper.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run)
