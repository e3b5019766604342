// The interactive session as the browser page drives it: a typed line in,
// everything the console would have written for it out, the next prompt
// included.
#pragma once

#include <chrono>
#include <sstream>
#include <string>
#include <string_view>

#include "repl/session.h"
#include "frontend/session_hints.h"
#include "token/level.h"
#include "web/page_io.h"

namespace web {

struct LineOutcome {
  std::string output;
  bool ended = false;         // the line quit the session: no prompt follows
  bool storeReplaced = false; // the line cleared the variables
  // The line's evaluation paused: ContinueLine goes on with it. Nothing is
  // written until it is done.
  bool running = false;
  // The line paused at LIRE: the output ends with its question, and Reply
  // goes on with what the person typed.
  bool awaitingReply = false;
  // What the page shows under the line, apart from the transcript: the
  // checker's hints and the explanation of an error; empty when the line
  // had no problem.
  std::string hint;
};

class PageSession {
 public:
  // A session at level 2 is the console's `sorvane --niveau 2`.
  explicit PageSession(token::Level level = token::Level::One);
  PageSession(const PageSession&) = delete;
  PageSession& operator=(const PageSession&) = delete;

  // The welcome banner and the first prompt.
  std::string Open();
  // A line run to its end, however long it takes.
  LineOutcome Line(std::string_view line);
  // A line run for about budget at most at a time, so that the page reads
  // its messages between the slices.
  LineOutcome StartLine(std::string_view line, std::chrono::nanoseconds budget);
  LineOutcome ContinueLine(std::chrono::nanoseconds budget);
  // The reply to the question LIRE asked, without its line feed.
  LineOutcome Reply(std::string_view text, std::chrono::nanoseconds budget);
  // The user's stop, as the console's Ctrl+C: the line ends where it is,
  // keeping what it bound, with the interruption's message. Nothing when no
  // line is under way.
  LineOutcome StopLine();
  // The prompt again, after a notice the page wrote itself.
  std::string Prompt();
  // Ctrl+C with nothing running: the typed text is dropped.
  std::string InterruptAtPrompt();

 private:
  std::string takeOutput();
  LineOutcome runFor(repl::Session::LineState state, std::chrono::nanoseconds budget);
  LineOutcome lineDone(repl::Session::LineState state);

  // The line under way.
  std::string line;
  bool source = false;
  bool lineRunning = false;
  std::size_t clearsBefore = 0;

  std::ostringstream out;
  PageIo io;
  repl::Session session;
  frontend::SessionHints hints;
  bool ended = false;
};

}  // namespace web
