// What a traced run shows: the table on screen, in a CSV file, or both.
#pragma once

#include <cstddef>
#include <string>

#include "stepper/trace.h"

namespace frontend {

struct TraceOptions {
  std::size_t maxRows = stepper::kDefaultTraceRows;
  bool printTable = true;
  // Where to write the table as CSV; empty for nowhere.
  std::string csvPath;
};

}  // namespace frontend
