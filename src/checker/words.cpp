#include "checker/words.h"

#include <array>

#include "token/token.h"

namespace checker {

namespace {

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

}  // namespace

std::string upperCase(std::string_view word) {
  std::string upper(word);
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

std::optional<std::string_view> keywordInOtherCase(std::string_view word) {
  const std::string upper = upperCase(word);
  if (upper == word) return std::nullopt;
  for (const token::Keyword& keyword : token::kKeywords) {
    if (keyword.word == upper) return keyword.word;
  }
  return std::nullopt;
}

}  // namespace checker
