#include "web/page_session.h"

#include "runtime/interruption.h"
#include "repl/line_reader.h"
#include "repl/text.h"

namespace web {

PageSession::PageSession() : session(out) {}

std::string PageSession::takeOutput() {
  std::string text = out.str();
  out.str({});
  return text;
}

std::string PageSession::Open() {
  session.Open();
  session.Prompt();
  return takeOutput();
}

LineOutcome PageSession::Line(std::string_view line) {
  LineOutcome outcome;
  if (ended) {
    outcome.ended = true;
    return outcome;
  }
  const std::size_t clearsBefore = session.clearCount();
  // The console's reader refuses such a line before the session sees it;
  // the page's input has no such limit of its own.
  if (line.size() > repl::kMaxLineBytes) {
    session.RefuseLongLine();
  } else {
    const std::string_view trimmed = repl::trimSpace(line);
    const bool source = !trimmed.empty() && !repl::isCommand(trimmed);
    if (source) hints.checkLine(trimmed, session.environment());
    ended = !session.HandleLine(line);
    if (source) hints.lineRan(trimmed, session.lastResult(), session.environment());
    outcome.hint = hints.take();
  }
  if (!ended) session.Prompt();
  outcome.output = takeOutput();
  outcome.ended = ended;
  outcome.storeReplaced = session.clearCount() != clearsBefore;
  if (outcome.storeReplaced) hints.storeReplaced();
  return outcome;
}

LineOutcome PageSession::StoppedLine(std::string_view line) {
  runtime::RequestInterruptionAtNextTurn();
  LineOutcome outcome = Line(line);
  // A line with no loop never looks at the request: it must not outlive it.
  runtime::ClearInterruption();
  return outcome;
}

std::string PageSession::Prompt() {
  if (ended) return {};
  session.Prompt();
  return takeOutput();
}

std::string PageSession::InterruptAtPrompt() {
  if (ended) return {};
  session.InterruptAtPrompt();
  session.Prompt();
  return takeOutput();
}

}  // namespace web
