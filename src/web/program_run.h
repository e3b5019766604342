// One program run from the page's editor: a file name and a source in, the
// framed report out, dated with the browser's local clock.
#pragma once

#include <string>
#include <string_view>

namespace web {

struct RunOutcome {
  std::string report;
  int status = 0;  // what the console program would exit with
};

// stopped: the run is stopped at its first loop turn, as Ctrl+C would stop
// it; the page uses it in place of a run it had to kill.
RunOutcome RunProgram(std::string_view fileName, std::string source, bool stopped);

}  // namespace web
