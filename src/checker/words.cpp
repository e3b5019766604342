/*
 * Looks up the words a learner may type in place of the language's own, and the keywords typed in
 * another case. Every lookup first folds the word with upperCase, then scans a small constant
 * table in order and returns the first row whose word matches. Because learnerWord and
 * levelTwoWordFor return pointers into these static tables, the rows they give stay valid for the
 * whole run. keywordInOtherCase searches the token module's keyword tables, and searches level 2's
 * table only at level 2.
 */
#include "checker/words.h"

#include <array>

#include "token/token.h"

namespace checker {

namespace {

// Several spellings share one code, such as TANTQUE and WHILE, so a message depends on the code
// and not on the word typed.
constexpr std::array<LearnerWord, 22> kLearnerWords{{
    {"TANTQUE", Code::WhileLoop},
    {"WHILE", Code::WhileLoop},
    {"POUR", Code::ForLoop},
    {"FOR", Code::ForLoop},
    {"RETOUR", Code::Return},
    {"RETOURNER", Code::Return},
    {"RETURN", Code::Return},
    {"AFFICHER", Code::Print},
    {"ECRIRE", Code::Print},
    {"PRINT", Code::Print},
    {"LIRE", Code::Read},
    {"SAISIR", Code::Read},
    {"ET", Code::LogicalAnd},
    {"AND", Code::LogicalAnd},
    {"OU", Code::LogicalOr},
    {"OR", Code::LogicalOr},
    {"NON", Code::LogicalNot},
    {"NOT", Code::LogicalNot},
    {"VRAI", Code::TrueFalse},
    {"FAUX", Code::TrueFalse},
    {"TRUE", Code::TrueFalse},
    {"FALSE", Code::TrueFalse},
}};

// Level 2 has these constructs under its own words.
constexpr LevelTwoWord kLevelTwoWords[] = {
    {"WHILE", "TANTQUE", "TANTQUE condition, puis les instructions à répéter, puis FIN"},
    {"FOR", "POUR", "POUR i DE 1 A 10, puis les instructions à répéter, puis FIN"},
    {"ECRIRE", "AFFICHER", "AFFICHER \"x =\", x"},
    {"PRINT", "AFFICHER", "AFFICHER \"x =\", x"},
    {"SAISIR", "LIRE", "LIRE n donne à n le nombre tapé au clavier"},
    {"AND", "ET", "x > 0 ET x < 10"},
    {"OR", "OU", "x < 0 OU x > 10"},
    {"NOT", "NON", "NON (x > 3)"},
    {"TRUE", "VRAI", "fini = VRAI"},
    {"FALSE", "FAUX", "fini = FAUX"},
};

}  // namespace

// A word that has no row returns null, and so does any word at level 1 when the caller asks.
const LevelTwoWord* levelTwoWordFor(std::string_view word) {
  const std::string upper = upperCase(word);
  for (const LevelTwoWord& row : kLevelTwoWords) {
    if (row.word == upper) return &row;
  }
  return nullptr;
}

std::string upperCase(std::string_view word) {
  std::string upper(word);
  // Only the ASCII letters a to z change, so the bytes of an accented letter pass through
  // unchanged.
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

const LearnerWord* learnerWord(std::string_view word) {
  const std::string upper = upperCase(word);
  for (const LearnerWord& row : kLearnerWords) {
    if (row.word == upper) return &row;
  }
  return nullptr;
}

std::optional<std::string_view> keywordInOtherCase(std::string_view word, token::Level level) {
  const std::string upper = upperCase(word);
  // A word that is already upper case, or that holds no ASCII lower-case letter, is either the
  // keyword itself or no keyword at all: "SI" and "x" both stop here.
  if (upper == word) return std::nullopt;
  for (const token::Keyword& keyword : token::kKeywords) {
    // The view returned is the table's own spelling, so it stays valid after the word it came from
    // is gone.
    if (keyword.word == upper) return keyword.word;
  }
  if (level == token::Level::Two) {
    for (const token::Keyword& keyword : token::kLevelTwoKeywords) {
      if (keyword.word == upper) return keyword.word;
    }
  }
  return std::nullopt;
}

}  // namespace checker
