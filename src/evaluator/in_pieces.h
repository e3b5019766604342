// A program evaluated a statement at a time, as a file run does it: each
// statement is compiled as soon as it is parsed and its tree dropped, and
// the code runs in pieces of a bounded size, so that a large file never holds
// more than one piece of code and one statement's tree. Parsing has no
// effects, so this cannot be told apart from Evaluate of the whole program; a
// run that fails simply never reads what follows.
#pragma once

#include <chrono>
#include <cstddef>

#include "parser/parser.h"
#include "runtime/environment.h"
#include "runtime/object.h"

namespace evaluator {

// About this many instructions a piece.
inline constexpr std::size_t kPieceInstructions = 1 << 14;

// The value of the program p reads, run against env. elapsed, when given,
// receives the time spent running the code, reading and compiling left out.
runtime::ObjectRef EvaluateInPieces(parser::Parser& p, runtime::Environment& env,
                                    std::size_t pieceInstructions = kPieceInstructions,
                                    std::chrono::nanoseconds* elapsed = nullptr);

}  // namespace evaluator
