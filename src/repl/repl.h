// The interactive session over a stream of input lines: banner, then prompt
// and one line at a time until a quit command or the end of the input.
#pragma once

#include <istream>
#include <ostream>
#include <string_view>

#include "repl/line_reader.h"
#include "repl/session.h"

namespace repl {

// What a front end says around each entry, apart from the session's own
// text: before an entry of source runs (told the entry so far before each of
// its lines, the last time whole) and once it has run.
class LineCompanion {
 public:
  virtual void beforeLine(std::string_view entry, const Session& session) = 0;
  virtual void afterLine(std::string_view entry, const Session& session) = 0;

 protected:
  ~LineCompanion() = default;
};

// Runs a session until a quit command or the end of in, from which LIRE
// reads too. typing: in is a person at a terminal. companion, when given, is
// told of each entry of source.
void Run(LineReader& in, std::ostream& out, token::Level level = token::Level::One, bool typing = false,
         LineCompanion* companion = nullptr);

// Runs the session over a standard stream.
void Start(std::istream& in, std::ostream& out);

}  // namespace repl
