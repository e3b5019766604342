// The checker: source bytes in, diagnostics out, in French, each with its
// line and column. It reads the text with the language's own lexer and
// parser (watching where the parser's rules fail) and runs nothing: a check
// never changes what a run of the same text does.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "checker/diagnostic.h"
#include "token/level.h"

namespace checker {

enum class Mode {
  File,     // a whole program, as a file run reads it
  Session,  // one line of the interactive session: a program of its own
};

struct Options {
  Mode mode = Mode::File;
  // In the session: whether the store already holds a name, so that
  // reading it is no mistake. Left empty, a session line is not checked for
  // names read before they have a value.
  std::function<bool(std::string_view)> knownName;
  // The language's level, as for a run: left empty, the source's first line
  // tells it.
  std::optional<token::Level> level;
};

// The diagnostics in the order of the text.
std::vector<Diagnostic> check(std::string_view source, const Options& options = {});

}  // namespace checker
