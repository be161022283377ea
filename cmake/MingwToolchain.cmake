# What both Windows toolchains share: mingw-w64's compilers of the POSIX thread model (so the C++
# thread library works), the libraries that tools/setup.sh cross-builds, and Wine to run the
# programs. The including toolchain file sets RQ_MINGW_PREFIX, CMAKE_SYSTEM_PROCESSOR and
# RQ_MINGW_DEPS_FOLDER first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${RQ_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RQ_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${RQ_MINGW_PREFIX}-windres)

# Libraries cross-built by tools/setup.sh, one folder per target.
if(DEFINED ENV{RQ5500_CACHE})
  set(RQ_CACHE_DIR $ENV{RQ5500_CACHE})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(RQ_CACHE_DIR $ENV{XDG_CACHE_HOME}/rq5500)
else()
  set(RQ_CACHE_DIR $ENV{HOME}/.cache/rq5500)
endif()
set(RQ_MINGW_DEPS_DIR ${RQ_CACHE_DIR}/${RQ_MINGW_DEPS_FOLDER} CACHE PATH "Cross-built third-party libraries")

set(CMAKE_FIND_ROOT_PATH /usr/${RQ_MINGW_PREFIX} ${RQ_MINGW_DEPS_DIR})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every Windows program, tests included, runs under Wine with a private prefix in the build tree.
# Prefixes are 64-bit with the 32-bit half beside it (WoW64), so programs of either target run in
# any of them. A run that fails before writing anything is started once more (see wine-run.sh).
get_filename_component(RQ_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${RQ_SOURCE_DIR}/tools/wine-run.sh --retry-silent-failure
    --prefix ${CMAKE_BINARY_DIR}/wineprefix)
