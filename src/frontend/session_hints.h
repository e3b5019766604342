// What a session line that had a problem is told apart from the transcript,
// under it in the page and after its echo at a terminal: the checker's
// diagnostics for the line, and the French
// explanation of the error it ended with, saying which earlier line the
// error came from when a variable had kept it since then.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/environment.h"
#include "runtime/object.h"
#include "token/level.h"

namespace frontend {

class SessionHints {
 public:
  // The lines are read at level.
  explicit SessionHints(token::Level level = token::Level::One) : level(level) {}

  // Before the line runs, against the store as it is: the diagnostics.
  void checkLine(std::string_view trimmed, const runtime::Environment& env);
  // After it ran, with what it gave (empty for a command or a line with no
  // statement): the explanation of an error, and the errors its variables
  // now hold, remembered with the line.
  void lineRan(std::string_view trimmed, const runtime::ObjectRef& result, const runtime::Environment& env);
  // EFFACER: no variable holds anything any more.
  void storeReplaced() { heldErrors.clear(); }

  // The hint of the last line, one "💡 ..." line per problem; empty when
  // there was none.
  std::string take();

 private:
  struct HeldError {
    runtime::ObjectRef error;  // kept, so that its address names it alone
    std::string line;
  };

  token::Level level;
  std::vector<std::string> diagnostics;
  std::vector<std::string> warnings;
  std::string explanation;
  std::vector<HeldError> heldErrors;
};

}  // namespace frontend
