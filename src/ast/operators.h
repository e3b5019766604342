// The infix operators: eight operations, twelve written forms. The parser
// knows an operator's form from its token; a text is looked up only for a
// tree built by hand, the one way to hold a text outside the language.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "token/token.h"

namespace ast {

// X(operation). ORDER OPERATION: the compiler's opcode families follow it.
#define SORVANE_OPERATIONS(X) X(Add) X(Subtract) X(Multiply) X(Divide) X(Less) X(Greater) X(Equal) X(NotEqual)

enum class Operation : std::uint8_t {
#define SORVANE_OPERATION(OP) OP,
  SORVANE_OPERATIONS(SORVANE_OPERATION)
#undef SORVANE_OPERATION
};

constexpr bool isComparison(Operation op) { return op >= Operation::Less; }

// A written form: a row of kSpellings, or kUnknownSpelling.
using Spelling = std::uint8_t;

struct SpellingRow {
  std::string_view text;
  Operation op;
};

inline constexpr std::array<SpellingRow, 12> kSpellings{{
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
}};

inline constexpr Spelling kUnknownSpelling = kSpellings.size();

// The form of an operator token: its type, and for the four operators that
// have a word and a symbol, which of the two it was written as.
Spelling spellingOfToken(const token::Token& operatorToken);

// The form of a text, kUnknownSpelling for one outside the language.
Spelling spellingOfText(std::string_view text);

}  // namespace ast
