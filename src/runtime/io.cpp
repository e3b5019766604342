/*
 * Parses LIRE replies into a 64-bit integer, or into nothing when malformed.
 */
#include "runtime/io.h"

namespace runtime {

std::optional<std::int64_t> integerReply(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // Only spaces, or a lone minus sign, are refused.
  if (text.empty()) return std::nullopt;
  // Counted in the negative range, which holds the smallest integer too.
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Keeps value*10-digit at or above INT64_MIN: with value -922337203685477580, the digit 9 is
    // refused and the digit 8 reaches INT64_MIN exactly.
    if (value < (INT64_MIN + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (!negative) {
    // Without a minus sign, INT64_MIN (9223372036854775808 typed) has no positive counterpart.
    if (value == INT64_MIN) return std::nullopt;
    value = -value;
  }
  return value;
}

}  // namespace runtime
