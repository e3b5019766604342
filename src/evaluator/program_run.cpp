/*
 * Runs a program as a resumable sequence of pieces. The constructor builds the lexer, parser,
 * compiler and machine, and can finish at once on an empty source or a block mistake. Each resume
 * either resumes a paused machine or compiles and starts the next piece, and it goes on until an
 * error, the end of the source or a pause. The flags done and pieceRunning hold where the run
 * stands between calls, and timed adds machine time to running.
 */
#include "evaluator/program_run.h"

#include <utility>

#include "evaluator/block_check.h"
#include "evaluator/evaluator.h"
#include "runtime/interruption.h"

namespace evaluator {

namespace {

// A level given in options wins over the one read from the source. The source is moved into the
// lexer, so afterwards it is reached through l.source().
lexer::Lexer lexerFor(std::string& source, const ProgramRun::Options& options) {
  const token::Level level = options.level ? *options.level : token::levelOfSource(source);
  return lexer::New(std::move(source), level);
}

}  // namespace

ProgramRun::ProgramRun(std::string source, runtime::Environment& env, Options options)
    : options(options),
      runOptions{options.steps, options.turnsPerSlice, options.turnsBetweenLooks, options.io},
      l(lexerFor(source, options)),
      p(parser::New(l)),
      compiler(env, compiler::Options{options.steps, l.level()}),
      machine(env) {
  // An empty program is done at once, and its value keeps its initial Null.
  if (p.AtEnd()) done = true;
  if (options.blocksChecked && l.level() == token::Level::Two) {
    // The check parses the whole source on its own, before any statement runs.
    if (auto mistake = firstBlockMistake(*l.source())) {
      value = runtime::makeError(std::move(mistake->message), mistake->offset);
      done = true;
    }
  }
}

// Only the wrapped call counts toward running; parsing and adding statements in startPiece happen
// outside it.
machine::Outcome ProgramRun::timed(machine::Outcome (ProgramRun::*step)()) {
  const auto start = std::chrono::steady_clock::now();
  machine::Outcome outcome = (this->*step)();
  running += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
  return outcome;
}

machine::Outcome ProgramRun::startPiece() {
  compiler.startPiece();
  do {
    const std::size_t loopsBefore = p.LoopsBuilt();
    const ast::Statement* statement = p.NextStatement(arena);
    compiler.add(*statement, p.AtEnd(), p.LoopsBuilt() != loopsBefore);
    arena.reset();
  } while (!p.AtEnd() && compiler.size() < options.pieceInstructions);
  pieceRunning = true;
  return timed(&ProgramRun::startMachine);
}

machine::Outcome ProgramRun::resume() {
  // Once done, every call gives the stored value as Finished.
  if (done) return {machine::Outcome::State::Finished, value};
  machine::Outcome outcome = pieceRunning ? timed(&ProgramRun::resumeMachine) : startPiece();
  while (outcome.state == machine::Outcome::State::Finished) {
    // A finished piece leaves the machine idle, so the next call starts a new piece.
    pieceRunning = false;
    value = outcome.value;
    if (isError(value) || p.AtEnd()) {
      done = true;
      return outcome;
    }
    // Between pieces is a place to pause too, when the run goes in slices.
    if (options.turnsPerSlice != 0) return {machine::Outcome::State::SliceSpent, {}};
    outcome = startPiece();
  }
  return outcome;
}

void ProgramRun::stop() {
  // A finished run keeps its value. Otherwise the next resume returns the interruption error as
  // Finished.
  if (done) return;
  value = runtime::makeError(std::string(runtime::kInterruptedMessage));
  done = true;
}

runtime::ObjectRef EvaluateProgram(std::string source, runtime::Environment& env, std::size_t pieceInstructions) {
  ProgramRun::Options options;
  options.pieceInstructions = pieceInstructions;
  return EvaluateProgram(std::move(source), env, options);
}

runtime::ObjectRef EvaluateProgram(std::string source, runtime::Environment& env, const ProgramRun::Options& options) {
  ProgramRun run(std::move(source), env, options);
  machine::Outcome outcome = run.resume();
  while (outcome.state != machine::Outcome::State::Finished) outcome = run.resume();
  return run.result();
}

}  // namespace evaluator
