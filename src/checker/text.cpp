/*
 * Decodes UTF-8 characters and turns words into names a learner can type, replacing accented
 * letters from a fixed table and spelling runs of digits as French number names joined by
 * underscores. It also renders text for messages, writing bytes that are not UTF-8 as "\x" escapes
 * and control or concealing characters in the text library's escaped or named forms. characterAt
 * wraps text::codePointAt, and the loops here advance by the byte count it reports.
 */
#include "checker/text.h"

#include <array>
#include <utility>

#include "text/utf8.h"
#include "text/visible.h"

namespace checker {

namespace {

// Writes the low 4*digits bits, most significant first, and drops any higher bits: value 0xE9 with
// 2 digits gives "E9".
std::string hex(unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return out;
}

// The Latin letters beyond ASCII that French and its neighbours use, with
// what a learner types instead.
constexpr std::pair<char32_t, std::string_view> kPlainLetters[] = {
    {U'à', "a"}, {U'â', "a"}, {U'ä', "a"}, {U'á', "a"}, {U'ã', "a"}, {U'å', "a"}, {U'æ', "ae"},
    {U'ç', "c"}, {U'é', "e"}, {U'è', "e"}, {U'ê', "e"}, {U'ë', "e"}, {U'î', "i"}, {U'ï', "i"},
    {U'í', "i"}, {U'ì', "i"}, {U'ñ', "n"}, {U'ô', "o"}, {U'ö', "o"}, {U'ó', "o"}, {U'ò', "o"},
    {U'õ', "o"}, {U'ø', "o"}, {U'œ', "oe"}, {U'ù', "u"}, {U'û', "u"}, {U'ü', "u"}, {U'ú', "u"},
    {U'ÿ', "y"}, {U'ß', "ss"}, {U'À', "A"}, {U'Â', "A"}, {U'Ä', "A"}, {U'Á', "A"}, {U'Æ', "AE"},
    {U'Ç', "C"}, {U'É', "E"}, {U'È', "E"}, {U'Ê', "E"}, {U'Ë', "E"}, {U'Î', "I"}, {U'Ï', "I"},
    {U'Í', "I"}, {U'Ñ', "N"}, {U'Ô', "O"}, {U'Ö', "O"}, {U'Ó', "O"}, {U'Ø', "O"}, {U'Œ', "OE"},
    {U'Ù', "U"}, {U'Û', "U"}, {U'Ü', "U"}, {U'Ú', "U"}, {U'Ÿ', "Y"}, {U'ã', "a"}, {U'Ã', "A"},
    {U'Õ', "O"}, {U'Å', "A"},
};

constexpr std::array<std::string_view, 21> kNumberNames{
    "zero",   "un",     "deux",     "trois",  "quatre",   "cinq",  "six",
    "sept",   "huit",   "neuf",     "dix",    "onze",     "douze", "treize",
    "quatorze", "quinze", "seize", "dix_sept", "dix_huit", "dix_neuf", "vingt",
};

// Leading zeros are stripped but one digit is always kept: "007" gives "sept" and "00" gives
// "zero". Ten to nineteen and twenty index the table directly ("14" gives "quatorze"); any other
// number is spelled digit by digit ("42" gives "quatre_deux"). Expects only '0' to '9', as asName
// passes.
std::string spelled(std::string_view digits) {
  std::size_t first = 0;
  while (first + 1 < digits.size() && digits[first] == '0') ++first;
  const std::string_view number = digits.substr(first);
  if (number.size() == 1) return std::string(kNumberNames[static_cast<std::size_t>(number[0] - '0')]);
  if (number.size() == 2 && (number[0] == '1' || number == "20")) {
    return std::string(kNumberNames[static_cast<std::size_t>((number[0] - '0') * 10 + (number[1] - '0'))]);
  }
  std::string out;
  for (const char d : number) {
    if (!out.empty()) out += '_';
    out += kNumberNames[static_cast<std::size_t>(d - '0')];
  }
  return out;
}

}  // namespace

Character characterAt(std::string_view source, std::size_t at) {
  const text::CodePoint point = text::codePointAt(source, at);
  return {point.value, point.width, point.valid};
}

// Linear search of the table; any code point not in it, including U+FFFD from a bad byte, gives an
// empty view.
std::string_view plainLetters(char32_t codePoint) {
  for (const auto& [letter, plain] : kPlainLetters) {
    if (letter == codePoint) return plain;
  }
  return {};
}

bool isAccentedLetter(char32_t codePoint) { return !plainLetters(codePoint).empty(); }

std::string asName(std::string_view word) {
  std::string out;
  for (std::size_t at = 0; at < word.size();) {
    const unsigned char c = static_cast<unsigned char>(word[at]);
    if (c >= '0' && c <= '9') {
      std::size_t end = at;
      while (end < word.size() && word[end] >= '0' && word[end] <= '9') ++end;
      // Underscores go on both sides of the spelled number unless one is already there: "a2b"
      // gives "a_deux_b".
      if (!out.empty() && out.back() != '_') out += '_';
      out += spelled(word.substr(at, end - at));
      if (end < word.size() && word[end] != '_') out += '_';
      at = end;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++at;
      continue;
    }
    // A non-ASCII character outside the table adds nothing to the name but is still skipped by its
    // full byte width.
    const Character ch = characterAt(word, at);
    out += plainLetters(ch.codePoint);
    at += ch.bytes;
  }
  return out;
}

std::string shownCharacter(std::string_view text, std::size_t at) {
  const Character ch = characterAt(text, at);
  // A bad byte is shown as its own value in hex: byte 0xE9 gives "\xE9".
  if (!ch.valid) return "\\x" + hex(static_cast<unsigned char>(text[at]), 2);
  if (text::isConcealing(ch.codePoint)) return text::namedCodePoint(ch.codePoint);
  return std::string(text.substr(at, ch.bytes));
}

std::string visibleText(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const Character c = characterAt(text, at);
    if (!c.valid) {
      out += shownCharacter(text, at);
    } else if (c.codePoint < 0x20 || text::isConcealing(c.codePoint)) {
      out += text::escapedCodePoint(c.codePoint);
    } else {
      out += text.substr(at, c.bytes);
    }
    // The width is at least 1, so the loop always moves forward, even over bad bytes.
    at += c.bytes;
  }
  return out;
}

}  // namespace checker
