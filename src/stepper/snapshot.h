// The variables of a store at one moment, as a step shows them: every
// binding in first-binding order, errors included, each with its text.
#pragma once

#include <string>
#include <vector>

#include "runtime/environment.h"

namespace stepper {

struct Variable {
  std::string name;
  // The value's display text: a failing statement ends the run, so no
  // variable of a stepped run holds an error.
  std::string text;
};

using Snapshot = std::vector<Variable>;

Snapshot snapshotOf(const runtime::Environment& env);

// The store after a failed step, as its trace row shows it: a variable the
// failure bound to its error keeps its text from before (texts by position,
// as the last row has them), and one bound anew is left out. The report
// leaves such variables out too.
Snapshot failedSnapshotOf(const runtime::Environment& env, const std::vector<std::string>& before);

// What changed from before to after: the variables bound anew, and those
// whose text differs. after never has fewer variables than before, in the
// same order, as a store only grows.
struct Change {
  std::string name;
  bool isNew;
  std::string before;  // empty when isNew
  std::string after;
};

std::vector<Change> changesBetween(const Snapshot& before, const Snapshot& after);

}  // namespace stepper
