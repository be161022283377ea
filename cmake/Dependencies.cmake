# Third-party libraries. The host takes Debian's packages; the Windows build takes the copies that
# tools/setup.sh cross-builds into its cache (found through CMAKE_FIND_ROOT_PATH of the toolchain).

if(RQ_BUILD_TESTS AND NOT TARGET GTest::gtest_main)
  # GoogleTest is built from Debian's sources so it carries our sanitizer and target flags.
  set(RQ_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${RQ_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL SYSTEM)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
    add_library(GTest::gmock ALIAS gmock)
  endif()
endif()

if(RQ_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# Decompression of the fault-pixel table in the camera's device record.
find_package(BZip2 REQUIRED)
# Deflate compression of the PNG files that the rq5500 program writes.
find_package(ZLIB REQUIRED)
