# Compiler settings shared by every target of our own (third-party code is built without them).

option(RQ_BUILD_TESTS "Build the unit and integration tests" ON)
option(RQ_BUILD_BENCHMARKS "Build the benchmarks (on Windows the frame-read, imaging and module ones)" OFF)
set(RQ_SANITIZE "" CACHE STRING "Sanitizers for the host build: address,undefined or thread")

if(WIN32)
  set(RQ_TARGET_WINDOWS ON)
else()
  set(RQ_TARGET_WINDOWS OFF)
endif()

# 32-bit Windows: its tests run in WoW64 prefixes, beside what a 64-bit build of the same tree
# provides there (the simulated kernel driver, since Wine loads 64-bit drivers only).
if(RQ_TARGET_WINDOWS AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(RQ_TARGET_WINDOWS_X86 ON)
  set(RQ_X64_BUILD_DIR "" CACHE PATH "The build tree of a 64-bit Windows build of the same sources")
  if(NOT RQ_X64_BUILD_DIR)
    message(FATAL_ERROR "A 32-bit Windows build needs RQ_X64_BUILD_DIR (the windows-x86 preset "
                        "sets it to the windows preset's build tree)")
  endif()
else()
  set(RQ_TARGET_WINDOWS_X86 OFF)
endif()

# The host has no camera driver, so the simulated camera is its device; a Windows build can take
# it too (end-to-end runs under Wine). The option only chooses the driver library that programs such
# as rq5500 link (and whether they offer simulated cameras); tests always link the simulated one,
# and the production Windows module always the real one.
option(RQ_SIM_DEVICE "Link the simulated camera into the programs of a Windows build" OFF)
if(NOT RQ_TARGET_WINDOWS)
  set(RQ_SIM_DEVICE ON CACHE BOOL "" FORCE)
endif()

if(RQ_SANITIZE)
  add_compile_options(-fsanitize=${RQ_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${RQ_SANITIZE})
endif()

if(RQ_TARGET_WINDOWS)
  # The module and the programs must run on a bare system: no MinGW run-time DLLs beside them.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
endif()

# Applies warnings-as-errors and the common definitions to one of our targets. A target sees no
# headers but its own room's and those of the targets it links (rq_room_headers).
function(rq_target_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -Werror)
endfunction()

# Publishes the headers of the room whose folder defines target: the folder's include/ (holding
# include/ROOM/*.h, included as "ROOM/NAME.h") to every target that links it, and the folder itself
# to the room's own sources, for the headers only they use.
function(rq_room_headers target)
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# A GoogleTest executable whose cases ctest runs one by one (through Wine on the Windows build).
# SIMULATED_DRIVER: its cases use the simulated camera driver, loaded as a kernel service. They
# run in a Wine prefix of their own, where the cameras they attach are seen by no other test, one
# at a time, after the driver was loaded afresh (the rq5500sim test fixture).
# TEST_PREFIX: put before each case's name, for cases that another program runs too.
# RESOURCE_LOCK: a name the cases hold while they run, for cases that change what other programs
# of the same Wine prefix see (its registry, for example).
# FIXTURE: a ctest fixture that the cases need (set up before the first, cleaned up after the last).
# With SIMULATED_DRIVER it takes the place of the driver's fixture, since the cases hold one fixture
# list: its own setup and cleanup tests require rq5500sim, which loads the driver before them and
# unloads it after them.
# SHOWS_WINDOWS: its cases show windows. Under Wine all programs of a prefix share one display,
# where a window shown by one takes the activation, the focus and the pointer from another's, so
# on Windows these cases take turns (they hold the lock wine_display, besides a RESOURCE_LOCK).
function(rq_add_test_executable target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SIMULATED_DRIVER;SHOWS_WINDOWS"
                        "TEST_PREFIX;RESOURCE_LOCK;FIXTURE" "")
  set(display_lock "")
  if(arg_SHOWS_WINDOWS AND RQ_TARGET_WINDOWS)
    if(arg_RESOURCE_LOCK)
      set(display_lock wine_display)
    else()
      set(arg_RESOURCE_LOCK wine_display)
    endif()
  endif()
  add_executable(${target} ${arg_UNPARSED_ARGUMENTS})
  rq_target_settings(${target})
  target_link_libraries(${target} PRIVATE rq_test_main)
  set(properties "")
  if(arg_TEST_PREFIX)
    set(properties TEST_PREFIX ${arg_TEST_PREFIX})
  endif()
  set(fixture ${arg_FIXTURE})
  if(arg_SIMULATED_DRIVER)
    rq_use_driver_prefix(${target})
    list(APPEND properties PROPERTIES RESOURCE_LOCK rq5500sim)
    if(NOT fixture)
      set(fixture rq5500sim)
    endif()
  elseif(arg_RESOURCE_LOCK)
    list(APPEND properties PROPERTIES RESOURCE_LOCK ${arg_RESOURCE_LOCK})
  endif()
  if(fixture)
    if(NOT properties MATCHES "PROPERTIES")
      list(APPEND properties PROPERTIES)
    endif()
    list(APPEND properties FIXTURES_REQUIRED ${fixture})
  endif()
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 ${properties})
  if(display_lock)
    rq_hold_both_locks(${target} ${arg_RESOURCE_LOCK} ${display_lock})
  endif()
endfunction()

# The cases that rq_add_test_executable discovered for the program hold both locks. A case's
# properties cannot carry a list through the discovery, so a script that ctest reads after the
# discovery's own gives the cases it found the whole list.
function(rq_hold_both_locks target first_lock second_lock)
  set(locks_script ${CMAKE_CURRENT_BINARY_DIR}/${target}_locks.cmake)
  file(WRITE ${locks_script} "set_tests_properties(\${${target}_TESTS} PROPERTIES RESOURCE_LOCK "
                             "\"${first_lock};${second_lock}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${locks_script})
endfunction()

# Runs a Windows program in the simulated driver's Wine prefix instead of the common one.
function(rq_use_driver_prefix target)
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
                        "${PROJECT_SOURCE_DIR}/tools/wine-run.sh;--retry-silent-failure;--prefix;${CMAKE_BINARY_DIR}/driverprefix")
endfunction()

# Floating-point results of the image steps must not depend on the processor: no fused
# multiply-add. On Windows the assembler also turns aligned vector moves into unaligned ones,
# because the compiler cannot align 32-byte stack spills there.
function(rq_exact_float target)
  target_compile_options(${target} PRIVATE -ffp-contract=off)
  if(RQ_TARGET_WINDOWS)
    target_compile_options(${target} PRIVATE -Wa,-muse-unaligned-vector-move)
  endif()
endfunction()

# UBSan's vptr check rejects member access on the camera engine: the engine's second base lies past
# the 1.4 MB of transfer buffers in its first, further from the object's start than the sanitizer
# runtime accepts as a plausible vtable offset. Only the files that reach into an engine lose the
# check (call from the folder whose targets compile them); everything else keeps it.
function(rq_without_vptr_check)
  if(RQ_SANITIZE MATCHES "undefined")
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=vptr)
  endif()
endfunction()
