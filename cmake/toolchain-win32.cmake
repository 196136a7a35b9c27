# Cross toolchain: i686 Windows executables built with Debian's mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ZELMORA_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
