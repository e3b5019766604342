// One program run from the page's editor: a file name and a source in, the
// framed report out, dated with the browser's local clock.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace web {

struct RunOutcome {
  std::string report;
  int status = 0;  // what the console program would exit with
  // A failed run: the line (from 1, 0 when unknown) and column where its
  // error arose, and what it means in French; empty text otherwise.
  std::size_t errorLine = 0;
  std::size_t errorColumn = 0;
  std::string explanation;
};

// stopped: the run is stopped at its first loop turn, as Ctrl+C would stop
// it; the page uses it in place of a run it had to kill.
RunOutcome RunProgram(std::string_view fileName, std::string source, bool stopped);

}  // namespace web
