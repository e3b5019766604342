/*
 * Decides a source's level from its first line alone, and reads a level given as text. Any line
 * that does not match exactly means level 1.
 */
#include "token/level.h"

namespace token {

namespace {

bool sameLetters(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerWord[i]) return false;
  }
  return true;
}

}  // namespace

Level levelOfSource(std::string_view source) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (source.substr(0, bom.size()) == bom) source.remove_prefix(bom.size());
  std::string_view line = source.substr(0, source.find('\n'));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  constexpr std::string_view prefix = "# ";
  constexpr std::string_view suffix = " 2";
  // The line must be 10 bytes: "# ", six letters and " 2".
  if (line.size() != prefix.size() + 6 + suffix.size()) return Level::One;
  if (line.substr(0, prefix.size()) != prefix || line.substr(line.size() - suffix.size()) != suffix) {
    return Level::One;
  }
  // Only ASCII letters are folded to lower case.
  return sameLetters(line.substr(prefix.size(), 6), "niveau") ? Level::Two : Level::One;
}

std::optional<Level> levelFromText(std::string_view text) {
  if (text == "1") return Level::One;
  if (text == "2") return Level::Two;
  return std::nullopt;
}

}  // namespace token
