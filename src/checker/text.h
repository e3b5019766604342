// Small text helpers of the checker: characters decoded from UTF-8, names
// rewritten without accents or digits, the French names of numbers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace checker {

struct Character {
  char32_t codePoint;  // U+FFFD for a byte that starts no valid character
  std::size_t bytes;   // at least 1
  bool valid;
};

Character characterAt(std::string_view text, std::size_t at);

// A letter of a Latin alphabet beyond ASCII: é, À, ç, œ, ...
bool isAccentedLetter(char32_t codePoint);

// The character as a learner can type it in a name: "e" for é, "oe" for œ;
// empty for a character that is no letter.
std::string_view plainLetters(char32_t codePoint);

// A word made a name: accented letters without their accents, and each run of
// digits spelled in French after a "_": "élève2" gives "eleve_deux".
std::string asName(std::string_view word);

// How a character is shown in a message: itself when printable, "U+000C"
// for a control character, "U+202E (RIGHT-TO-LEFT OVERRIDE)" for one that
// hides or turns text, "\xE9" for a byte that is no character.
std::string shownCharacter(std::string_view text, std::size_t at);

// The text with every control character and every character that hides or
// turns text written as "<U+001B>", as paths and quoted lines show them, and
// every byte that is no UTF-8 as "\xE9": what a program prints or is told
// reaches the terminal only so.
std::string visibleText(std::string_view text);

}  // namespace checker
