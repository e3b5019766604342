/*
 * Decodes and encodes UTF-8 one code point at a time, and builds counting, columns, padding and
 * trimming on that one decoder. decodeCodePoint checks the lead with sequenceLength, the second
 * byte with canFollowLead and the rest as continuations. Any failure gives U+FFFD with a width of
 * one byte, so every loop that advances by width moves forward and covers each byte. appendEncoded
 * goes the other way.
 */
#include "text/utf8.h"

namespace text {

namespace {

// Unicode's White_Space property.
bool isSpace(char32_t rune) {
  switch (rune) {
    case U'\t': case U'\n': case U'\v': case U'\f': case U'\r': case U' ':
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      // U+2000 to U+200A is the only range; the other spaces are listed one by one.
      return rune >= 0x2000 && rune <= 0x200A;
  }
}

}  // namespace

std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 are left out because they could only lead overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool canFollowLead(unsigned char lead, unsigned char second) {
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // After E0 the second byte starts at A0, which rejects E0 9F BF, an overlong U+07FF. After ED it
  // stops at 9F, which keeps out the surrogates.
  if (lead == 0xE0) low = 0xA0;
  else if (lead == 0xED) high = 0x9F;
  else if (lead == 0xF0) low = 0x90;
  else if (lead == 0xF4) high = 0x8F;
  return second >= low && second <= high;
}

CodePoint decodeCodePoint(std::string_view text) {
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (b0 < 0x80) return {b0, 1, true};
  const std::size_t length = sequenceLength(b0);
  // A sequence cut off by the end of the text gives one bad byte, and each byte after it is then
  // decoded on its own.
  if (length == 0 || text.size() < length) return {kReplacement, 1, false};
  static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  // The second byte's range rules out overlong forms, surrogates and values
  // past U+10FFFF; the others need only be continuations.
  if (!canFollowLead(b0, static_cast<unsigned char>(text[1]))) return {kReplacement, 1, false};
  // For E2 82 AC: E2 & 0F = 2, then (2 << 6) | 02 = 0x82, then (0x82 << 6) | 2C = 0x20AC.
  char32_t rune = b0 & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // Only the lead byte is consumed here, so the bytes after it are read again as characters of
    // their own.
    if (!isContinuation(b)) return {kReplacement, 1, false};
    rune = (rune << 6) | (b & 0x3F);
  }
  return {rune, length, true};
}

std::size_t codePointCount(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    text.remove_prefix(decodeCodePoint(text).width);
    ++count;
  }
  return count;
}

ColumnWalk walkColumns(std::string_view text, std::size_t from, std::size_t offset) {
  ColumnWalk walk{from, 0};
  while (walk.at < offset && walk.at < text.size()) {
    const std::size_t next = walk.at + codePointAt(text, walk.at).width;
    // Because this character is not counted, an offset inside é (C3 A9) stops the walk at its
    // first byte.
    if (next > offset) break;  // offset is inside this character
    walk.at = next;
    ++walk.characters;
  }
  return walk;
}

// For "é!", offsets 0 and 1 give column 1, and offset 2 gives column 2.
std::size_t columnOf(std::string_view line, std::size_t offset) { return 1 + walkColumns(line, 0, offset).characters; }

void appendEncoded(std::string& out, char32_t point) {
  // The replacement happens before encoding, so the bytes written are always valid UTF-8.
  if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) point = kReplacement;
  if (point < 0x80) {
    out.push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (point >> 6)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

std::string encode(char32_t point) {
  std::string out;
  appendEncoded(out, point);
  return out;
}

std::string padRight(std::string_view text, std::size_t width) {
  std::string out(text);
  // The count is of code points, not terminal columns, so a wide character counts as one.
  const std::size_t have = codePointCount(text);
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
    // Invalid bytes are never white space, so they are kept.
    if (!d.valid || !isSpace(d.value)) {
      if (first == text.size()) first = at;
      last = at + d.width;
    }
    at += d.width;
  }
  // An empty text or one made only of white space gives an empty view at its start.
  if (first == text.size()) return text.substr(0, 0);
  return text.substr(first, last - first);
}

}  // namespace text
