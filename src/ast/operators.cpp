/*
 * Maps an operator to its row in kSpellings, either from a parsed token or from a free text.
 * Tokens are mapped by type, plus the literal's length for operators with two forms; texts are
 * matched by a scan of the table.
 */
#include "ast/operators.h"

namespace ast {

Spelling spellingOfToken(const token::Token& operatorToken) {
  using token::TokenType;
  // Every symbol form is one or two bytes long, every word form longer.
  const bool word = operatorToken.Literal.size() > 2;
  switch (operatorToken.Type) {
    case TokenType::Plus: return 0;
    case TokenType::Minus: return 1;
    case TokenType::Asterisk: return 2;
    case TokenType::Slash: return 3;
    case TokenType::Lt: return word ? 5 : 4;
    case TokenType::Gt: return word ? 7 : 6;
    case TokenType::Egal: return word ? 9 : 8;
    case TokenType::Different: return word ? 11 : 10;
    case TokenType::Percent: return word ? 13 : 12;
    case TokenType::LtEq: return word ? 15 : 14;
    case TokenType::GtEq: return word ? 17 : 16;
    default: return kUnknownSpelling;
  }
}

Spelling spellingOfText(std::string_view text) {
  // The scan stops at the first row whose text matches exactly.
  for (std::size_t row = 0; row < kSpellings.size(); ++row) {
    if (kSpellings[row].text == text) return static_cast<Spelling>(row);
  }
  return kUnknownSpelling;
}

}  // namespace ast
