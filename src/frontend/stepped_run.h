// One program run as both front ends drive it: to its end in one go, or
// paused after each statement (a step) and when a slice of loop turns is
// spent, then stopped by the user or finished. Once over, it gives what
// both front ends print: the report's results, the exit status, and what a
// failure means in French.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "evaluator/program_run.h"
#include "explain/runtime_errors.h"
#include "lexer/source_map.h"
#include "runtime/environment.h"
#include "runtime/io.h"
#include "runtime/object.h"
#include "token/level.h"

namespace frontend {

// The exit status of a run.
inline constexpr int kRunSucceeded = 0;
inline constexpr int kRunFailed = 1;
// The conventional status of a program stopped by Ctrl+C.
inline constexpr int kRunInterrupted = 130;

// The error a run ended with, when it failed by itself (not the user's
// stop); null otherwise.
const runtime::Error* failureOf(const runtime::Object& result);

class SteppedRun {
 public:
  struct Options {
    // Pause after every statement of the program and of loop bodies.
    bool steps = false;
    // Pause when about this many loop turns are spent; 0: never.
    std::uint64_t turnsPerSlice = 0;
    // The language's level; nothing: what the first line asks for.
    std::optional<token::Level> level;
    // Where AFFICHER writes and LIRE reads (level 2); null: nowhere.
    runtime::Io* io = nullptr;
    // Names bound before the program starts: an exercise's givens.
    std::vector<std::pair<std::string, runtime::ObjectRef>> givens = {};
  };

  SteppedRun(std::string source, Options options);
  SteppedRun(const SteppedRun&) = delete;
  SteppedRun& operator=(const SteppedRun&) = delete;

  enum class Pause { Step, SliceSpent, Finished };

  // Runs on to the next pause.
  Pause advance();
  // Runs to the end, past every pause.
  void finish();
  // The user's stop: the run ends where it is, with what it computed.
  void stop();

  // At a step: the line (from 1) of the statement that ran.
  std::size_t stepLine() const { return line; }
  const runtime::Environment& variables() const { return *env; }
  const lexer::SourceMap& lines() const;

  // Once finished.
  bool finished() const { return run.finished(); }
  // At level 2 an error names the line it arose on.
  const runtime::Object& result() const { return *shownResult(); }
  token::Level level() const { return run.level(); }
  int status() const;
  // The outcome, the final variables, the statistics and the closing frame.
  void printResults(std::ostream& out) const;
  // What the failure means and where it arose; empty text when the run did
  // not fail by itself.
  explain::RuntimeErrorNote failureNote() const;
  // The line (from 1) where the failure surfaced; 0 when unknown.
  std::size_t failureLine() const;
  // The line of the step that failed, for its row in a trace: where the
  // failure surfaced, or the last step's line when that is unknown.
  std::size_t failedStepLine() const {
    const std::size_t at = failureLine();
    return at != 0 ? at : line;
  }
  // The failure's message, control characters shown visibly; empty when
  // the run did not fail by itself.
  std::string failureMessage() const;

 private:
  runtime::ObjectRef shownResult() const;

  std::unique_ptr<runtime::Environment> env;
  evaluator::ProgramRun run;
  mutable runtime::ObjectRef withLine;
  // Made when first asked for: a plain run of a long file never needs it.
  mutable std::optional<lexer::SourceMap> map;
  std::size_t line = 0;
};

}  // namespace frontend
