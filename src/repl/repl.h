// The interactive session over a stream of input lines: banner, then prompt
// and one line at a time until a quit command or the end of the input.
#pragma once

#include <istream>
#include <ostream>
#include <string_view>

#include "repl/line_reader.h"
#include "repl/session.h"

namespace repl {

// What a front end says around each line, apart from the session's own
// text: called before a line of source runs and once it has run.
class LineCompanion {
 public:
  virtual void beforeLine(std::string_view trimmed, const Session& session) = 0;
  virtual void afterLine(std::string_view trimmed, const Session& session) = 0;

 protected:
  ~LineCompanion() = default;
};

// Runs a session until a quit command or the end of in; companion, when
// given, is told of each line of source.
void Run(LineReader& in, std::ostream& out, token::Level level = token::Level::One,
         LineCompanion* companion = nullptr);

// Runs the session over a standard stream.
void Start(std::istream& in, std::ostream& out);

}  // namespace repl
