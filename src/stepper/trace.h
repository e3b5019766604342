// A trace of a run, the teacher's "tableau de suivi": after every step, the
// line of the statement and the value of every variable. Recording stops
// after a number of rows, so a long run keeps its memory bounded; the steps
// left out are still counted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/environment.h"

namespace stepper {

inline constexpr std::size_t kDefaultTraceRows = 1000;

class Trace {
 public:
  struct Row {
    std::size_t step;  // from 1
    std::size_t line;
    // By column; empty where the variable is not bound yet.
    std::vector<std::string> cells;
    std::vector<bool> changed;
  };

  explicit Trace(std::size_t maxRows = kDefaultTraceRows) : maxRows(maxRows) {}

  // A step has run, on line; env holds the store after it.
  void record(std::size_t line, const runtime::Environment& env);

  // The variables, in the order they were first bound.
  const std::vector<std::string>& columns() const { return names; }
  const std::vector<Row>& rows() const { return recorded; }
  std::size_t steps() const { return stepCount; }
  std::size_t leftOut() const { return stepCount - recorded.size(); }
  std::size_t maximum() const { return maxRows; }

 private:
  std::size_t maxRows;
  std::size_t stepCount = 0;
  std::vector<std::string> names;
  std::vector<Row> recorded;
};

}  // namespace stepper
