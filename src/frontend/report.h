// The framed report of a file run: a header before evaluation, then the
// outcome, the final variables, the statistics and a closing frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "runtime/environment.h"
#include "runtime/object.h"
#include "repl/variables.h"

namespace frontend {

// The report names value kinds exactly as the session does.
using repl::getTypeName;

// text whole up to 23 bytes, else its first 20 bytes and "...".
std::string truncateString(std::string_view text);

// A duration as hours, minutes, seconds and decimal fractions ("1m30s",
// "1.5µs", "0s"), exact to the nanosecond, without trailing zeros.
std::string durationText(std::chrono::nanoseconds elapsed);

// The last element of a path; "/" and "\" both separate, and a leading drive
// such as "C:" is never part of it.
std::string_view baseName(std::string_view path);

// The local date and time as the header shows them: "HH:MM:SS - DD/MM/YYYY".
std::string currentDateTime();

// dateTime is the local time as "HH:MM:SS - DD/MM/YYYY".
void printExecutionHeader(std::ostream& out, std::string_view path, std::string_view dateTime);
void printExecutionHeader(std::ostream& out, std::string_view path);
void printResults(std::ostream& out, const runtime::Object& result, const runtime::Environment& env,
                  std::chrono::nanoseconds elapsed);
void printExecutionFooter(std::ostream& out);

}  // namespace frontend
