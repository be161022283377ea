# Cross-build for 64-bit Windows (x64) with mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(RQ_MINGW_PREFIX x86_64-w64-mingw32)
set(RQ_MINGW_DEPS_FOLDER mingw64)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
