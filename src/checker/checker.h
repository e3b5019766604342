// The checker: source bytes in, diagnostics out, in French, each with its
// line and column. It reads the text with the language's own lexer and
// parser (with a log of where the parser's rules fail) and runs nothing: a check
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

// At most this many diagnostics are built for one text: far more than
// anyone reads, and a text of millions of mistakes would otherwise take
// memory for each one's message.
inline constexpr std::size_t kDiagnosticLimit = 5000;

struct Options {
  Mode mode = Mode::File;
  std::size_t limit = kDiagnosticLimit;
  // In the session: whether the store already holds a name, so that
  // reading it is no mistake. Left empty, a session line is not checked for
  // names read before they have a value.
  std::function<bool(std::string_view)> knownName;
  // The language's level, as for a run: left empty, the source's first line
  // tells it.
  std::optional<token::Level> level;
};

struct Checked {
  // The first diagnostics in the order of the text, at most options.limit.
  std::vector<Diagnostic> diagnostics;
  // More were found past the limit: they were not built.
  bool stopped = false;
};

Checked checkUpToLimit(std::string_view source, const Options& options = {});

// The diagnostics in the order of the text, up to options.limit.
std::vector<Diagnostic> check(std::string_view source, const Options& options = {});

}  // namespace checker
