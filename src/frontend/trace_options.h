// What a traced run shows: the table on screen, in a CSV file, or both.
#pragma once

#include <cstddef>
#include <string>

#include "stepper/trace.h"

namespace frontend {

// A CSV file holds this many rows unless --trace-max says otherwise: a
// spreadsheet takes about as many, and the trace's memory does not grow
// with them.
inline constexpr std::size_t kCsvDefaultRows = 1'000'000;

struct TraceOptions {
  std::size_t maxRows = stepper::kDefaultTraceRows;
  bool printTable = true;
  // Where to write the table as CSV; empty for nowhere.
  std::string csvPath;
  // --trace-max was given: otherwise a CSV file alone takes kCsvDefaultRows.
  bool maxRowsGiven = false;
};

}  // namespace frontend
