// What the parser writes in a failure log: every place where a rule failed, and
// what it expected there. The parser itself reports nothing and changes no
// parse for being logged; only the checker keeps a log.
#pragma once

#include <cstddef>
#include <cstdint>

#include "token/token.h"

namespace parser {

enum class Failure : std::uint8_t {
  NoExpression,     // the token starts no expression: no prefix rule
  IntegerRejected,  // a literal with a digit outside base 8, or above 64 bits
  TooDeep,          // nesting past kMaxNestingDepth
  NoClosingParen,   // "(" ... and no ")"
  NoAlors,          // SI condition and no ALORS
  NoFin,            // SI ... ALORS consequence and neither SINON nor FIN
  NoFinAfterSinon,  // SI ... SINON alternative and no FIN
  NoCounter,        // BOUCLE and no name
  NoDe,             // BOUCLE name and no DE
  NoA,              // BOUCLE name DE start and no A
  LoopUnclosed,     // a loop body that ran into the end of the text: not a
                    // failure of the parse, but rarely what was meant
};

// A byte offset that stands for no token.
inline constexpr std::size_t kNoOpener = SIZE_MAX;

struct ParseFailure {
  Failure failure;
  // Where it failed: the token with no prefix rule, or the rejected literal,
  // or the token found where a keyword or ")" was expected, or the end of
  // the text for a loop left open.
  token::Token at;
  // The offset of the "(", SI or BOUCLE whose rule failed; kNoOpener for the
  // first three failures.
  std::size_t openedAt = kNoOpener;
};

class FailureLog {
 public:
  virtual void record(const ParseFailure& failure) = 0;

 protected:
  ~FailureLog() = default;
};

}  // namespace parser
