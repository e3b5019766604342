// Memory the program must not touch, marked for AddressSanitizer so that a
// stray read or write of it is reported. Without the sanitizer the marks
// cost nothing.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define SORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVANE_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef SORVANE_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace runtime::detail {

inline void poison([[maybe_unused]] const void* memory, [[maybe_unused]] std::size_t size) noexcept {
#ifdef SORVANE_ADDRESS_SANITIZER
  ASAN_POISON_MEMORY_REGION(memory, size);
#endif
}

inline void unpoison([[maybe_unused]] const void* memory, [[maybe_unused]] std::size_t size) noexcept {
#ifdef SORVANE_ADDRESS_SANITIZER
  ASAN_UNPOISON_MEMORY_REGION(memory, size);
#endif
}

}  // namespace runtime::detail
