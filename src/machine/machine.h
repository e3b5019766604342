// The machine: runs compiled code against the store it was compiled for and
// gives the value it ends with. Failures of the program are Error values.
#pragma once

#include <vector>

#include "compiler/code.h"
#include "runtime/environment.h"
#include "runtime/object.h"
#include "runtime/value.h"

namespace machine {

class Machine {
 public:
  explicit Machine(runtime::Environment& env) : env(env) {}

  // Before it starts and at every loop turn the run checks whether the user
  // asked to stop (and, in fuzzing builds, at every turn whether its budget
  // of turns is spent). A stopped run ends at once with the interruption's
  // error and binds nothing more.
  runtime::ObjectRef run(const compiler::Code& code);

 private:
  runtime::Environment& env;
  std::vector<runtime::Value> frame;  // kept from run to run: the pieces of a file run
};

}  // namespace machine
