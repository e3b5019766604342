// The machine: runs compiled code against the store it was compiled for and
// gives the value it ends with. Failures of the program are Error values.
#pragma once

#include <vector>

#include "compiler/code.h"
#include "evaluator/environment.h"
#include "evaluator/object.h"
#include "evaluator/value.h"

namespace evaluator {

class Machine {
 public:
  explicit Machine(Environment& env) : env(env) {}

  // At every loop turn the run checks whether the user asked to stop (and,
  // in fuzzing builds, whether its budget of turns is spent). A stopped run
  // ends at once with the interruption's error and binds nothing more.
  ObjectRef run(const compiler::Code& code);

 private:
  Environment& env;
  std::vector<Value> frame;  // kept from run to run: the pieces of a file run
};

}  // namespace evaluator
