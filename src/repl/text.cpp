/*
 * Decodes UTF-8 one code point at a time with decodeCodePoint. The counting, padding and trimming
 * of Unicode white space are built on it, and getTypeName maps type names to French.
 */
#include "repl/text.h"

namespace repl {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Unicode's White_Space property.
bool isSpace(char32_t rune) {
  switch (rune) {
    case U'\t': case U'\n': case U'\v': case U'\f': case U'\r': case U' ':
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return rune >= 0x2000 && rune <= 0x200A;
  }
}

}  // namespace

CodePoint decodeCodePoint(std::string_view text) {
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (b0 < 0x80) return {b0, 1, true};
  std::size_t need = 0;
  char32_t rune = 0;
  char32_t min = 0;
  // Lead bytes 0xC0 and 0xC1 could start only overlong forms, and 0xF5 and up would pass U+10FFFF,
  // so all of them fall to the invalid branch.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, rune = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, rune = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, rune = b0 & 0x07, min = 0x10000;
  } else {
    return {kReplacement, 1, false};
  }
  // A sequence cut short by the end of the text is invalid: 0xC3 alone gives width 1.
  if (text.size() <= need) return {kReplacement, 1, false};
  for (std::size_t i = 1; i <= need; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (!isContinuation(b)) return {kReplacement, 1, false};
    rune = (rune << 6) | (b & 0x3F);
  }
  // For example, E0 80 80 decodes to 0, which is below 0x800, so it is rejected as overlong; ED A0
  // 80 decodes to 0xD800, a surrogate.
  if (rune < min || rune > 0x10FFFF || (rune >= 0xD800 && rune <= 0xDFFF)) return {kReplacement, 1, false};
  return {rune, need + 1, true};
}

std::size_t codePointCount(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    text.remove_prefix(decodeCodePoint(text).width);
    ++count;
  }
  return count;
}

std::string padRight(std::string_view text, std::size_t width) {
  std::string out(text);
  const std::size_t have = codePointCount(text);
  // Width is counted in code points: « é » is two bytes, so padding it to 3 adds two spaces.
  if (have < width) out.append(width - have, ' ');
  return out;
}

std::string_view trimSpace(std::string_view text) {
  // Decoding forward finds the same white space as decoding backward would:
  // a white space character never begins inside another sequence.
  std::size_t first = text.size();
  std::size_t last = 0;  // one past the last byte kept
  for (std::size_t at = 0; at < text.size();) {
    const CodePoint d = decodeCodePoint(text.substr(at));
    if (!d.valid || !isSpace(d.value)) {
      if (first == text.size()) first = at;
      last = at + d.width;
    }
    at += d.width;
  }
  // Empty or all-space text gives an empty view at its start.
  if (first == text.size()) return text.substr(0, 0);
  return text.substr(first, last - first);
}

std::string_view getTypeName(std::string_view typeName) {
  if (typeName == "INTEGER") return "Entier";
  if (typeName == "BOOLEAN") return "Booléen";
  if (typeName == "NULL") return "Null";
  return typeName;
}

}  // namespace repl
