// A trace of a run, the teacher's "tableau de suivi": after every step, the
// line of the statement and the value of every variable; a run that fails
// ends with a row for the step that failed, holding its error. Recording stops
// after a number of rows, so a long run keeps its memory bounded; the steps
// left out are still counted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/environment.h"
#include "stepper/snapshot.h"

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
    // What AFFICHER wrote during the step (kept only with the display column).
    std::string shown;
    // The error of the step that failed; empty on every other row.
    std::string error;
  };

  // display: a last column, « affichage », holds what AFFICHER wrote at
  // each step (a level-2 run).
  explicit Trace(std::size_t maxRows = kDefaultTraceRows, bool display = false)
      : maxRows(maxRows), showsDisplay(display) {}

  // The store before the first step, when it is not empty (an exercise's
  // givens): its names come first, and the first row marks only what
  // changed from it.
  void startFrom(const runtime::Environment& env);

  // A step has run, on line; env holds the store after it, and shown what
  // AFFICHER wrote during it.
  void record(std::size_t line, const runtime::Environment& env, std::string_view shown = {});
  // The step on line failed with error, leaving env as it was; the run ends
  // there.
  void recordFailure(std::size_t line, const runtime::Environment& env, std::string_view error,
                     std::string_view shown = {});

  // The variables, in the order they were first bound.
  const std::vector<std::string>& columns() const { return names; }
  const std::vector<Row>& rows() const { return recorded; }
  std::size_t steps() const { return stepCount; }
  std::size_t leftOut() const { return stepCount - recorded.size(); }
  std::size_t maximum() const { return maxRows; }
  bool display() const { return showsDisplay; }
  // Whether the last row is a failed step's, which gives the table its last
  // column, « erreur ».
  bool endsInError() const { return !recorded.empty() && !recorded.back().error.empty(); }

 private:
  std::size_t maxRows;
  bool showsDisplay;
  std::size_t stepCount = 0;
  std::vector<std::string> names;
  std::vector<Row> recorded;
  std::vector<std::string> startCells;

  void keep(std::size_t line, Snapshot snapshot, std::string_view shown);
};

}  // namespace stepper
