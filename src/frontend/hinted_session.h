// The console's session for a person at a terminal: each line of source the
// checker or the run finds a problem in is followed by its hints, after the
// echo, as the page shows them under the line.
#pragma once

#include <ostream>

#include "repl/line_reader.h"
#include "token/level.h"

namespace frontend {

void runHintedSession(repl::LineReader& in, std::ostream& out, token::Level level, bool typing);

}  // namespace frontend
