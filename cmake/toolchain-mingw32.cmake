# Cross-build for 32-bit Windows (x86) with mingw-w64; the programs run in WoW64 prefixes.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(RQ_MINGW_PREFIX i686-w64-mingw32)
set(RQ_MINGW_DEPS_FOLDER mingw32)

# Floating point in SSE2 registers as on x64, not on the x87 stack, whose 80-bit intermediates
# would round the image steps differently. With SSE enabled, the compiler also realigns the stack
# where it needs more than the 4 bytes that 32-bit Windows callers guarantee.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
