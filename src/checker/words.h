// The words a learner expects to find in the language and does not: words of
// other languages, of algorithm books, and the keywords typed in the wrong
// case. Each says which diagnostic explains it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "checker/catalogue.h"
#include "token/level.h"

namespace checker {

struct LearnerWord {
  std::string_view word;  // upper case; compared without regard to case
  Code code;
};

// The row for a word, in any case; null for a word no learner expects.
const LearnerWord* learnerWord(std::string_view word);

// The keyword a word would be in upper case, when the word is not already
// that keyword: "si" and "Si" give "SI", "SI" and "x" give nothing. Level
// 2's words count at level 2 only.
std::optional<std::string_view> keywordInOtherCase(std::string_view word, token::Level level = token::Level::One);

// At level 2, what the language writes for a word of another language or of
// an algorithm book, and an example; null for a word without one.
struct LevelTwoWord {
  std::string_view word;     // upper case
  std::string_view keyword;  // what to write instead
  std::string_view example;
};
const LevelTwoWord* levelTwoWordFor(std::string_view word);

std::string upperCase(std::string_view word);

}  // namespace checker
