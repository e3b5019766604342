# Cross build for Linux i686 with Debian's cross compiler
# (g++-i686-linux-gnu), run through qemu-i386.  Install with
# scripts/install-cross.sh.
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-i686.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(_triple i686-linux-gnu)
set(CMAKE_C_COMPILER   ${_triple}-gcc)
set(CMAKE_CXX_COMPILER ${_triple}-g++)

include(${CMAKE_CURRENT_LIST_DIR}/cross-common.cmake)

# Run through qemu-i386 explicitly (works even where binfmt_misc is not set up).
find_program(SORVANE_QEMU_I386 qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SORVANE_QEMU_I386})
