# Cross toolchain: x86_64 Windows executables built with Debian's mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZELMORA_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
