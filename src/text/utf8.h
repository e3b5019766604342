// The one reading of UTF-8 every stage shares: code points decoded from
// bytes, counted, padded and trimmed. A byte that starts no valid sequence is
// a character of its own everywhere, so any byte string has a length and a
// column for each of its bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

inline constexpr char32_t kReplacement = 0xFFFD;
// U+FFFD written in UTF-8.
inline constexpr std::string_view kReplacementText = "\xEF\xBF\xBD";

struct CodePoint {
  char32_t value;     // kReplacement when not valid
  std::size_t width;  // bytes taken: the sequence, or the one bad byte
  bool valid;
};

// The code point at the start of a UTF-8 text (not empty). Overlong forms,
// surrogates, values past U+10FFFF and cut sequences are invalid and take a
// single byte.
CodePoint decodeCodePoint(std::string_view text);

// The code point that starts at byte `at` of text (at < text.size()).
inline CodePoint codePointAt(std::string_view text, std::size_t at) { return decodeCodePoint(text.substr(at)); }

// Bytes of the sequence a lead byte announces, 0 for a byte that can lead
// none (ASCII is 1).
std::size_t sequenceLength(unsigned char lead);

// Whether a character that starts with lead can go on with second: the
// second byte's range is narrower after some leads, which would otherwise
// start overlong forms, surrogates or values past U+10FFFF.
bool canFollowLead(unsigned char lead, unsigned char second);

inline bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Code points in a UTF-8 text; each byte that starts no valid sequence counts
// as one.
std::size_t codePointCount(std::string_view text);

// The column of byte `offset` on a line, from 1: one more than the code
// points before it, a bad byte and a tab counting as one each. A byte inside
// a character has that character's column.
std::size_t columnOf(std::string_view line, std::size_t offset);

// The characters from byte `from` (where one starts) that end at or before
// byte `offset`: how many, and where the walk stopped (the start of the
// character that holds `offset`, or `offset`). Columns grow by this count,
// so that a place met on a long line costs no walk from its start.
struct ColumnWalk {
  std::size_t at;
  std::size_t characters;
};
ColumnWalk walkColumns(std::string_view text, std::size_t from, std::size_t offset);

// The code point written in UTF-8 (U+FFFD for a surrogate or a value past
// U+10FFFF).
std::string encode(char32_t codePoint);
void appendEncoded(std::string& out, char32_t codePoint);

// text followed by spaces up to width code points; a wider text is kept whole.
std::string padRight(std::string_view text, std::size_t width);

// text without the Unicode white space at either end.
std::string_view trimSpace(std::string_view text);

}  // namespace text
