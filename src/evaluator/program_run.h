// A program run as a file run does it: each statement is compiled as soon as
// it is parsed and its tree dropped, and the code runs in pieces of a bounded
// size, so that a large file never holds more than one piece of code and one
// statement's tree. Parsing has no effects, so this cannot be told apart from
// Evaluate of the whole program; a run that fails simply never reads what
// follows. The run can pause after each statement, or when a slice of loop
// turns is spent, and go on later.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compiler/compiler.h"
#include "lexer/lexer.h"
#include "machine/machine.h"
#include "parser/parser.h"
#include "runtime/environment.h"
#include "runtime/object.h"

namespace evaluator {

// About this many instructions a piece.
inline constexpr std::size_t kPieceInstructions = 1 << 14;

class ProgramRun {
 public:
  struct Options {
    std::size_t pieceInstructions = kPieceInstructions;
    // Pause after every statement of the program and of loop bodies.
    bool steps = false;
    // Pause when about this many loop turns are spent, and between pieces;
    // 0: never.
    std::uint64_t turnsPerSlice = 0;
    std::uint32_t turnsBetweenLooks = machine::RunOptions{}.turnsBetweenLooks;
    // The language's level: read from the source's first line unless given.
    std::optional<token::Level> level;
    // Where AFFICHER writes and LIRE reads (level 2); null: nowhere.
    runtime::Io* io = nullptr;
    // At level 2, a block left open or a stray SINON or FIN ends the run
    // before anything runs (block_check.h), instead of running as nothing.
    bool blocksChecked = false;
  };

  // Runs source against env, which must outlive the run.
  ProgramRun(std::string source, runtime::Environment& env, Options options);
  explicit ProgramRun(std::string source, runtime::Environment& env) : ProgramRun(std::move(source), env, {}) {}
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Runs on, from the start the first time, until the program ends
  // (Finished, with its value) or the next pause.
  machine::Outcome resume();

  // Ends the run here, as the user's stop does: what ran stays, and the
  // value is the interruption's error.
  void stop();

  bool finished() const { return done; }
  // The program's value, once it has finished.
  const runtime::ObjectRef& result() const { return value; }
  // Where a failed run surfaced, as a source offset (see Machine).
  std::size_t failurePosition() const { return machine.failurePosition(); }
  // The time spent running code, reading and compiling left out.
  std::chrono::nanoseconds elapsed() const { return running; }
  // The source text, which every position points into.
  std::string_view source() const { return *l.source(); }
  token::Level level() const { return l.level(); }

 private:
  // Compiles the next piece and starts it.
  machine::Outcome startPiece();
  machine::Outcome timed(machine::Outcome (ProgramRun::*step)());
  machine::Outcome resumeMachine() { return machine.resume(); }
  machine::Outcome startMachine() { return machine.start(compiler.finishPiece(), runOptions); }

  const Options options;
  const machine::RunOptions runOptions;
  lexer::Lexer l;
  parser::Parser p;
  compiler::ProgramCompiler compiler;
  machine::Machine machine;
  ast::Arena arena;
  runtime::ObjectRef value = runtime::nullValue();
  std::chrono::nanoseconds running{0};
  bool pieceRunning = false;
  bool done = false;
};

// The value of source run to its end against env, in pieces of the given size.
runtime::ObjectRef EvaluateProgram(std::string source, runtime::Environment& env,
                                   std::size_t pieceInstructions = kPieceInstructions);
// The same with every option: the level, AFFICHER's and LIRE's io.
runtime::ObjectRef EvaluateProgram(std::string source, runtime::Environment& env, const ProgramRun::Options& options);

}  // namespace evaluator
