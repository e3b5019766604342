// UTF-8 and UTF-16, both ways, for the Windows console, whose API speaks
// UTF-16. Written without the system's converters so that they can be tested
// anywhere; the UTF-8 side is utf8.h's. Char16 is wchar_t on Windows, char16_t elsewhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace text {

// The length of the longest prefix of text that ends on a whole character:
// all of it, unless it ends in the first bytes of a character whose other
// bytes have not come yet. Bytes that can never form a character count as
// whole: they are shown as they are.
inline std::size_t wholeCharactersPrefix(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if (isContinuation(byte)) continue;  // a continuation byte: look further back
    const std::size_t length = sequenceLength(byte);
    if (length <= back) return text.size();
    const bool canComplete =
        back == 1 || canFollowLead(byte, static_cast<unsigned char>(text[text.size() - back + 1]));
    return canComplete ? text.size() - back : text.size();
  }
  return text.size();
}

// Each byte that starts no valid sequence becomes U+FFFD.
template <class Char16 = char16_t>
std::basic_string<Char16> utf8ToUtf16(std::string_view text) {
  static_assert(sizeof(Char16) == 2);
  std::basic_string<Char16> out;
  out.reserve(text.size());
  while (!text.empty()) {
    const CodePoint point = decodeCodePoint(text);
    text.remove_prefix(point.width);
    if (point.value < 0x10000) {
      out.push_back(static_cast<Char16>(point.value));
    } else {
      const char32_t above = point.value - 0x10000;
      out.push_back(static_cast<Char16>(0xD800 + (above >> 10)));
      out.push_back(static_cast<Char16>(0xDC00 + (above & 0x3FF)));
    }
  }
  return out;
}

// A surrogate without its pair becomes U+FFFD.
template <class Char16>
std::string utf16ToUtf8(std::basic_string_view<Char16> text) {
  static_assert(sizeof(Char16) == 2);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t point = static_cast<char16_t>(text[i]);
    if (point >= 0xD800 && point <= 0xDFFF) {
      const bool paired = point <= 0xDBFF && i + 1 < text.size() && static_cast<char16_t>(text[i + 1]) >= 0xDC00 &&
                          static_cast<char16_t>(text[i + 1]) <= 0xDFFF;
      if (paired) {
        point = 0x10000 + ((point - 0xD800) << 10) + (static_cast<char16_t>(text[i + 1]) - 0xDC00);
        ++i;
      } else {
        point = kReplacement;
      }
    }
    appendEncoded(out, point);
  }
  return out;
}

template <class Char16>
std::string utf16ToUtf8(const std::basic_string<Char16>& text) {
  return utf16ToUtf8(std::basic_string_view<Char16>(text));
}

}  // namespace text
