// The machine: runs compiled code against the store it was compiled for and
// gives the value it ends with. Failures of the program are Error values.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/code.h"
#include "runtime/environment.h"
#include "runtime/object.h"
#include "runtime/value.h"

namespace machine {

class Machine {
 public:
  explicit Machine(runtime::Environment& env) : env(env) {}

  // A stop the user asked for before the run is honoured before any code
  // runs; one asked during the run within a few thousand loop turns (in
  // fuzzing builds every turn also spends the input's budget of turns). A
  // stopped run ends with the interruption's error and binds nothing more.
  runtime::ObjectRef run(const compiler::Code& code);

  // The source offset of the operation at which the last run failed, when
  // it ended with an error: where the failure surfaced, which may be far from
  // where the error arose (Error::Origin) when a variable held it.
  std::size_t failurePosition() const { return failedAt; }

 private:
  // The registers of the run: kinds and numbers side by side in two arrays,
  // as in the store, constants at 0 and up, temporaries below 0. Kept from
  // run to run: the pieces of a file run reuse them.
  struct Frame {
    std::vector<runtime::ValueKind> kinds;
    std::vector<std::int64_t> numbers;
  };

  runtime::Environment& env;
  Frame frame;
  std::size_t failedAt = runtime::kNoPosition;
};

}  // namespace machine
