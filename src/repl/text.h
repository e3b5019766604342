// Small text helpers shared by the session and the file report: console
// columns are counted in code points, not bytes, and both name value kinds
// the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace repl {

inline constexpr char32_t kReplacement = 0xFFFD;

struct CodePoint {
  char32_t value;     // kReplacement when not valid
  std::size_t width;  // bytes taken: the sequence, or the one bad byte
  bool valid;
};

// The code point at the start of a UTF-8 text (not empty). Overlong forms,
// surrogates, values past U+10FFFF and cut sequences are invalid and take a
// single byte.
CodePoint decodeCodePoint(std::string_view text);

// Code points in a UTF-8 text; each byte that starts no valid sequence counts
// as one, so any byte string has a width.
std::size_t codePointCount(std::string_view text);

// text followed by spaces up to width code points; a wider text is kept whole.
std::string padRight(std::string_view text, std::size_t width);

// text without the Unicode white space at either end.
std::string_view trimSpace(std::string_view text);

// French name of a value kind, from its type name.
std::string_view getTypeName(std::string_view typeName);

}  // namespace repl
