// The interactive session over a stream of input lines: banner, then prompt
// and one line at a time until a quit command or the end of the input.
#pragma once

#include <istream>
#include <ostream>

#include "repl/line_reader.h"
#include "repl/session.h"

namespace repl {

// Runs a session until a quit command or the end of in, from which LIRE
// reads too. typing: in is a person at a terminal.
void Run(LineReader& in, std::ostream& out, token::Level level = token::Level::One, bool typing = false);

// Runs the session over a standard stream.
void Start(std::istream& in, std::ostream& out);

}  // namespace repl
