// The infix operators and their written forms. The parser
// knows an operator's form from its token; a text is looked up only for a
// tree built by hand, the one way to hold a text outside the language.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "token/token.h"

namespace ast {

// X(operation). ORDER OPERATION: the compiler's opcode families follow it;
// comparisons come last. The Checked forms are level 2's arithmetic, which
// ends the run where level 1's wraps; Modulo is level 2's only.
#define SORVANE_OPERATIONS(X)                                                                                  \
  X(Add) X(Subtract) X(Multiply) X(Divide) X(CheckedAdd) X(CheckedSubtract) X(CheckedMultiply) X(CheckedDivide) \
  X(Modulo) X(Less) X(Greater) X(Equal) X(NotEqual) X(LessEqual) X(GreaterEqual)

enum class Operation : std::uint8_t {
#define SORVANE_OPERATION(OP) OP,
  SORVANE_OPERATIONS(SORVANE_OPERATION)
#undef SORVANE_OPERATION
};

#define SORVANE_OPERATION_ONE(OP) +1
inline constexpr std::size_t kOperationCount = 0 SORVANE_OPERATIONS(SORVANE_OPERATION_ONE);
#undef SORVANE_OPERATION_ONE

// Level 2's form of an operation: arithmetic that cannot wrap.
constexpr Operation checkedForm(Operation op) {
  switch (op) {
    case Operation::Add: return Operation::CheckedAdd;
    case Operation::Subtract: return Operation::CheckedSubtract;
    case Operation::Multiply: return Operation::CheckedMultiply;
    case Operation::Divide: return Operation::CheckedDivide;
    default: return op;
  }
}

constexpr bool isComparison(Operation op) { return op >= Operation::Less; }

// The written forms only level 2 has: at level 1 their texts stay outside
// the language, as they always were.
constexpr bool isLevelTwoOnly(Operation op) {
  return op == Operation::Modulo || op == Operation::LessEqual || op == Operation::GreaterEqual;
}

// A written form: a row of kSpellings, or kUnknownSpelling.
using Spelling = std::uint8_t;

struct SpellingRow {
  std::string_view text;
  Operation op;
};

inline constexpr std::array<SpellingRow, 18> kSpellings{{
    {"+", Operation::Add},
    {"-", Operation::Subtract},
    {"*", Operation::Multiply},
    {"/", Operation::Divide},
    {"<", Operation::Less},
    {"PLUS_PETIT", Operation::Less},
    {">", Operation::Greater},
    {"PLUS_GRAND", Operation::Greater},
    {"==", Operation::Equal},
    {"EGAL", Operation::Equal},
    {"!=", Operation::NotEqual},
    {"DIFFERENT", Operation::NotEqual},
    {"%", Operation::Modulo},
    {"MOD", Operation::Modulo},
    {"<=", Operation::LessEqual},
    {"PLUS_PETIT_OU_EGAL", Operation::LessEqual},
    {">=", Operation::GreaterEqual},
    {"PLUS_GRAND_OU_EGAL", Operation::GreaterEqual},
}};

inline constexpr Spelling kUnknownSpelling = kSpellings.size();

// The form of an operator token: its type, and for the four operators that
// have a word and a symbol, which of the two it was written as.
Spelling spellingOfToken(const token::Token& operatorToken);

// The form of a text, kUnknownSpelling for one outside the language.
Spelling spellingOfText(std::string_view text);

}  // namespace ast
