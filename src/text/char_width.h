// How many terminal columns text takes. The editor moves the cursor over
// whole characters as they show: a letter and the accents combined with it,
// a flag made of two regional indicators, an emoji joined to others.
#pragma once

#include <cstddef>
#include <string_view>

namespace text {

// Columns of one code point on its own: 0 for marks that combine with the
// character before them, 2 for wide characters (CJK, most emoji), else 1.
int codePointColumns(char32_t codePoint);

// One character as the terminal shows it.
struct Cluster {
  std::size_t bytes;  // at least 1
  int columns;
};

// The character that starts at byte `at` of text (at < text.size()). A byte
// that starts no valid UTF-8 sequence, a control character and an invisible
// one are each a character of their own, one column wide (they show as
// U+FFFD).
Cluster clusterAt(std::string_view text, std::size_t at);

// Start of the character before byte `at` (0 when at is 0).
std::size_t previousClusterStart(std::string_view text, std::size_t at);

// Columns of a whole text laid out on one line.
int textColumns(std::string_view text);

}  // namespace text
