// A trace as text: a framed table like the report's, one row per step, with
// a mark on the values that changed at that step; and as CSV, the same
// table for a spreadsheet, which a French spreadsheet opens right on a
// double-click (UTF-8 with a byte-order mark, ";" between cells, CRLF).
#pragma once

#include <string>

#include "stepper/trace.h"

namespace stepper {

std::string traceTable(const Trace& trace);
std::string traceCsv(const Trace& trace);

}  // namespace stepper
