// The Windows API as every Windows-only file here includes it: without the
// min and max macros that break the standard library, and without the rarely
// used parts that slow every build.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
