// An exercise and a learner's answer to it, as JSON for the page: the
// exercise's title and statement when it is opened, then each case run on
// the program as `sorvane --corriger` runs it, with the trace of the first
// case that failed.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace web {

// {"problems":[{"line":3,"message":"…"}],"title":"…","statement":["…"],"level":1,"cases":4}
// The exercise can be graded only when problems is empty.
std::string exerciseJson(std::string_view exerciseText);

// {"problems":[],"passed":3,"total":4,"errors":[diagnostics],
//  "overwrites":[{"line":2,"name":"n"}],
//  "cases":[{"passed":true,"givens":"n = 0","input":["4"],"expected":"somme = 0","end":"finished",
//            "failure":"","obtained":"somme = 0","checksShown":false,"shownExpected":[],
//            "shownObtained":[],"shownCut":false}],
//  "firstFailed":-1,"trace":null,"traceCut":false,"traceTable":"","traceCsv":""}
// end is "finished", "failed" (failure says why) or "tooLong"; trace is
// the first failed case's, as traceJson writes it, cut to its first rows;
// traceTable and traceCsv the same as the console's framed table and CSV.
std::string gradeJson(std::string_view exerciseText, const std::string& program, std::chrono::milliseconds limit);

}  // namespace web
