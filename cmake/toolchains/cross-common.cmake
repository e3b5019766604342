# Shared by the cross toolchains: given _triple, look for libraries, headers
# and packages of the target only, never the host's x86-64 Linux ones
# (find_package(GTest) must fail so the project builds GoogleTest from
# source); programs come from the host. Link fully static: Wine then needs no
# libstdc++/libgcc/libwinpthread DLLs (without them a program exits 53 and
# prints nothing), and qemu-i386 needs no i386 loader or libraries.
set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
