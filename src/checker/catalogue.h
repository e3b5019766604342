// The list of everything the checker can say: one row per problem, with its
// stable code, its severity, its message and its suggestion, the places that
// change from one case to the next written {1}, {2}, ...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checker/diagnostic.h"

namespace checker {

// ORDER CODE: kCatalogue in catalogue.cpp has one row per code, in this order.
enum class Code : std::uint8_t {
  // What the lexer cannot read.
  AccentInName,
  DigitInName,
  NumberAgainstName,
  DecimalNumber,
  SplitNumber,
  UnknownCharacter,
  Modulo,
  Quotes,
  GreaterOrEqual,
  LessOrEqual,
  LogicalAnd,
  LogicalOr,
  LogicalNot,
  NulByte,
  UselessSemicolon,
  HiddenCharacter,
  // Numbers.
  OctalDigit,
  OctalValue,
  NumberTooLarge,
  // Words a learner expects.
  LowercaseKeyword,
  WhileLoop,
  ForLoop,
  Return,
  Print,
  Read,
  TrueFalse,
  // Constructs the parser could not build.
  MinusSign,
  MissingValue,
  MissingOperator,
  NoClosingParen,
  ExtraParen,
  ExtraEquals,
  LeadingOperator,
  MisplacedKeyword,
  NoAlors,
  EqualsInCondition,
  NoFin,
  SiOnSeveralLines,
  AssignmentInSi,
  NoCounter,
  NoDe,
  NoA,
  LoopWithoutFin,
  ExtraFin,
  TooDeep,
  // Programs that parse but rarely do what was meant.
  SiWithoutSinon,
  ReadBeforeAssigned,
  // A session line.
  SessionLineOpen,
  CommentOnly,
};

struct CatalogueRow {
  Code code;
  std::string_view slug;
  Severity severity;
  std::string_view message;
  // A suggestion that needs a place left empty falls back to the second one
  // (which may be empty: no suggestion then).
  std::string_view suggestion;
  std::string_view fallbackSuggestion;
};

const CatalogueRow& rowOf(Code code);

// All rows, for the tests and for whoever lists the codes.
const std::vector<CatalogueRow>& catalogue();

// Whether an empty argument may fill a place: a message may have an empty
// part, a suggestion built from nothing is no suggestion.
enum class Blanks { Allowed, Refused };

// pattern with {1}, {2}, ... replaced by args; empty when it needs an
// argument that is missing (or empty, when blanks are refused).
std::string fillIn(std::string_view pattern, const std::vector<std::string>& args, Blanks blanks);

}  // namespace checker
