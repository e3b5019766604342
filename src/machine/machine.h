// The machine: runs compiled code against the store it was compiled for and
// gives the value it ends with. Failures of the program are Error values.
// A run can pause, after a statement of code compiled for stepping or when a
// slice of loop turns is spent, and resume later where it stopped, with the
// same state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/code.h"
#include "runtime/environment.h"
#include "runtime/io.h"
#include "runtime/object.h"
#include "runtime/value.h"

namespace machine {

// How a run goes. The defaults run to the end without a pause.
struct RunOptions {
  // Pause at every Step: after each statement, in code compiled for stepping.
  bool pauseAtSteps = false;
  // Pause once about this many loop turns have been taken since the run
  // started or resumed; 0: never.
  std::uint64_t turnsPerSlice = 0;
  // Loop turns between two looks at the user's stop and at the slice. A look
  // costs a memory read; a turn of a tight loop, a few nanoseconds.
  std::uint32_t turnsBetweenLooks = 4096;
  // Where AFFICHER writes and LIRE reads; null: lines go nowhere and input
  // is at its end.
  runtime::Io* io = nullptr;
};

// Where a run is, once it has returned.
struct Outcome {
  enum class State : std::uint8_t {
    Finished,  // the run ended; value holds its value
    Stepped,   // paused after the statement at position
    SliceSpent,
  };
  State state = State::Finished;
  runtime::ObjectRef value;
  std::size_t position = runtime::kNoPosition;
};

class Machine {
 public:
  explicit Machine(runtime::Environment& env) : env(env) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Runs code to its end and gives its value. A stop the user asked for
  // before the run is honoured before any code runs; one asked during the
  // run within a few thousand loop turns (in fuzzing builds every turn also
  // spends the input's budget of turns). A stopped run ends with the
  // interruption's error and binds nothing more.
  runtime::ObjectRef run(const compiler::Code& code);

  // The same, with pauses: the code must stay alive and unchanged, and the
  // store unused by anything else, until the run has finished.
  Outcome start(const compiler::Code& code, const RunOptions& options);
  // Goes on with a paused run.
  Outcome resume();

  // The source offset of the operation at which the last run failed, when
  // it ended with an error: where the failure surfaced, which may be far from
  // where the error arose (Error::Origin) when a variable held it.
  std::size_t failurePosition() const { return failedAt; }

 private:
  enum class Look : std::uint8_t { Go, Stop, Pause };

  Outcome execute();
  Look lookAtTurns();
  Outcome pauseAt(const compiler::Instruction* ip, std::uint32_t untilLook);

  // The registers of the run: kinds and numbers side by side in two arrays,
  // as in the store, constants at 0 and up, temporaries below 0. Kept from
  // run to run: the pieces of a file run reuse them.
  struct Frame {
    std::vector<runtime::ValueKind> kinds;
    std::vector<std::int64_t> numbers;
  };

  runtime::Environment& env;
  Frame frame;
  // The run under way, kept across a pause.
  const compiler::Code* code = nullptr;
  std::size_t pc = 0;
  RunOptions options;
  std::vector<runtime::ObjectRef> errors;  // met so far; a failing value points to one
  std::uint32_t turnsUntilLook = 0;
  std::uint64_t sliceTurnsLeft = 0;
  std::size_t failedAt = runtime::kNoPosition;
  std::string shownLine;  // the line AFFICHER is building
};

}  // namespace machine
