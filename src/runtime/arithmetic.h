// Integer arithmetic as the language defines it: it wraps modulo 2^64, so it
// is done on the unsigned bit patterns, and nothing traps.
#pragma once

#include <cstdint>

namespace runtime::arithmetic {

inline std::int64_t wrap(std::uint64_t bits) { return static_cast<std::int64_t>(bits); }
inline std::uint64_t bitsOf(std::int64_t n) { return static_cast<std::uint64_t>(n); }

inline std::int64_t add(std::int64_t l, std::int64_t r) { return wrap(bitsOf(l) + bitsOf(r)); }
inline std::int64_t subtract(std::int64_t l, std::int64_t r) { return wrap(bitsOf(l) - bitsOf(r)); }
inline std::int64_t multiply(std::int64_t l, std::int64_t r) { return wrap(bitsOf(l) * bitsOf(r)); }
// r is not 0. The smallest integer divided by -1 would trap; negation wraps instead.
inline std::int64_t divide(std::int64_t l, std::int64_t r) { return r == -1 ? wrap(0 - bitsOf(l)) : l / r; }

}  // namespace runtime::arithmetic
