// The checker: source bytes in, diagnostics out, in French, each with its
// line and column. It reads the text with the language's own lexer and
// parser (watching where the parser's rules fail) and runs nothing: a check
// never changes what a run of the same text does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checker/diagnostic.h"

namespace checker {

enum class Mode {
  File,     // a whole program, as a file run reads it
  Session,  // one line of the interactive session: a program of its own
};

struct Options {
  Mode mode = Mode::File;
  // In the session, the names the store already holds: reading them is no
  // mistake. Without them a session line is not checked for names read
  // before they have a value.
  const std::vector<std::string>* knownNames = nullptr;
};

// The diagnostics in the order of the text.
std::vector<Diagnostic> check(std::string_view source, const Options& options = {});

}  // namespace checker
