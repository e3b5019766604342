# Cross build for Windows x86 (32-bit) with Debian's mingw-w64 (posix threads),
# run under Wine.  Install with scripts/install-cross.sh.
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)

set(_triple i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER  ${_triple}-windres)

# Look for libraries, headers and packages of the target only, never the
# host x86-64 Linux ones (find_package(GTest) must fail so the project
# builds GoogleTest from source); programs come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Fully static: without it Wine cannot find libstdc++/libgcc/libwinpthread
# DLLs and the program exits 53 without printing anything.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests (ctest, gtest_discover_tests) run through Wine.
get_filename_component(_runner "${CMAKE_CURRENT_LIST_DIR}/../../scripts/run-wine32.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_runner})
