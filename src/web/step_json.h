// A step of a run and the trace of a run, as JSON for the page: the page
// draws them as tables of its own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "stepper/snapshot.h"
#include "stepper/trace.h"

namespace web {

// {"line":3,"variables":[{"name":"x","text":"4","isNew":false,"changed":true}]}
std::string stepJson(std::size_t line, const stepper::Snapshot& variables, const std::vector<stepper::Change>& changes);

// {"columns":["x"],"rows":[{"step":1,"line":1,"cells":["4"],"changed":[true]}],
//  "steps":1,"leftOut":0,"maximum":1000}
std::string traceJson(const stepper::Trace& trace);

}  // namespace web
