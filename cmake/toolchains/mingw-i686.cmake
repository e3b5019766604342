# Cross build for Windows x86 (32-bit) with Debian's mingw-w64 (posix threads),
# run under Wine.  Install with scripts/install-cross.sh.
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)

set(_triple i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER  ${_triple}-windres)

include(${CMAKE_CURRENT_LIST_DIR}/cross-common.cmake)

# Tests (ctest, gtest_discover_tests) run through Wine.
get_filename_component(_runner "${CMAKE_CURRENT_LIST_DIR}/../../scripts/run-wine32.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_runner})
