// The interactive session as the browser page drives it: a typed line in,
// everything the console would have written for it out, the next prompt
// included.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "repl/session.h"
#include "web/session_hints.h"

namespace web {

struct LineOutcome {
  std::string output;
  bool ended = false;         // the line quit the session: no prompt follows
  bool storeReplaced = false; // the line cleared the variables
  // What the page shows under the line, apart from the transcript: the
  // checker's hints and the explanation of an error; empty when the line
  // had no problem.
  std::string hint;
};

class PageSession {
 public:
  PageSession();
  PageSession(const PageSession&) = delete;
  PageSession& operator=(const PageSession&) = delete;

  // The welcome banner and the first prompt.
  std::string Open();
  LineOutcome Line(std::string_view line);
  // The line run with the stop already requested, as if Ctrl+C had come
  // before its first loop turn. The page uses it to stand in for a run it
  // had to kill: deterministic, so a replay gives the same store again.
  LineOutcome StoppedLine(std::string_view line);
  // The prompt again, after a notice the page wrote itself.
  std::string Prompt();
  // Ctrl+C with nothing running: the typed text is dropped.
  std::string InterruptAtPrompt();

 private:
  std::string takeOutput();

  std::ostringstream out;
  repl::Session session;
  SessionHints hints;
  bool ended = false;
};

}  // namespace web
