// The Windows console's text as it is read and written in UTF-16 chunks:
// what reaches the session from each read, and how much of a write to hand
// over at once. Kept apart from the console calls so that it can be tested
// anywhere. Char16 is wchar_t on Windows, char16_t elsewhere.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "text/utf16.h"

namespace platform {

inline constexpr char16_t kCtrlZ = 0x1A;

// Old console hosts refuse very long writes.
inline constexpr std::size_t kMaxConsoleWrite = 8192;

template <class Char16>
bool isHighSurrogate(Char16 unit) {
  const auto value = static_cast<char16_t>(unit);
  return value >= 0xD800 && value <= 0xDBFF;
}

// How many units of text to write next: at most kMaxConsoleWrite, and never
// the first half of a surrogate pair without its second.
template <class Char16>
std::size_t nextConsoleWrite(std::basic_string_view<Char16> text) {
  std::size_t count = std::min(kMaxConsoleWrite, text.size());
  if (count < text.size() && isHighSurrogate(text[count - 1])) --count;
  return count;
}

// What one read of the console gives the session.
struct ConsoleRead {
  std::string bytes;   // UTF-8
  bool ended = false;  // a line began with Ctrl+Z: the input ends after bytes
};

// Console reads, one after the other, as UTF-8 for the session. A read may
// stop inside a line, even between the two halves of a surrogate pair: the
// first half waits for the next read. A line that begins with Ctrl+Z ends the
// input; a Ctrl+Z anywhere else is a character like any other.
template <class Char16>
class ConsoleInputText {
 public:
  ConsoleRead decode(std::basic_string_view<Char16> chunk) {
    std::basic_string<Char16> text = std::move(carried);
    carried.clear();
    text.append(chunk);
    ConsoleRead read;
    bool lineStart = atLineStart;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (lineStart && static_cast<char16_t>(text[i]) == kCtrlZ) {
        text.resize(i);
        read.ended = true;
        break;
      }
      lineStart = static_cast<char16_t>(text[i]) == u'\n';
    }
    atLineStart = lineStart;
    if (!read.ended && !text.empty() && isHighSurrogate(text.back())) {
      carried.assign(1, text.back());
      text.pop_back();
    }
    read.bytes = text::utf16ToUtf8(text);
    return read;
  }

  // The input ended with no Ctrl+Z line: a first half still waiting will
  // never have its second and becomes U+FFFD.
  std::string finish() {
    std::string bytes = text::utf16ToUtf8(carried);
    carried.clear();
    return bytes;
  }

  // The line under way is dropped: the next read starts a new one.
  void discard() {
    carried.clear();
    atLineStart = true;
  }

 private:
  std::basic_string<Char16> carried;
  bool atLineStart = true;
};

}  // namespace platform
