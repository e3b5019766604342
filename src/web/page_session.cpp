/*
 * Wraps repl::Session for the page. Everything is written into a string stream, which each call
 * drains through takeOutput. StartLine begins a line, and runFor calls the session's ContinueLine
 * until the line ends, LIRE waits for a reply, or the budget is spent. While lineRunning is set,
 * ContinueLine, Reply and StopLine resume the line. lineDone closes every line: it feeds the
 * hints, writes the next prompt unless the session ended, and reports whether the variables were
 * cleared.
 */
#include "web/page_session.h"

#include "runtime/interruption.h"
#include "repl/line_reader.h"
#include "text/utf8.h"
#include "web/program_run.h"

namespace web {

namespace {

// Makes the evaluation pause every kTurnsPerLook loop turns so runFor can look at the clock;
// AFFICHER and LIRE go through the page's io.
machine::RunOptions sliced(runtime::Io& io) {
  machine::RunOptions options;
  options.turnsPerSlice = kTurnsPerLook;
  options.io = &io;
  return options;
}

}  // namespace

PageSession::PageSession(token::Level level) : io(out, false), session(out, level), hints(level) {}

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

LineOutcome PageSession::Line(std::string_view typed) { return StartLine(typed, std::chrono::nanoseconds::max()); }

LineOutcome PageSession::StartLine(std::string_view typed, std::chrono::nanoseconds budget) {
  if (ended) {
    LineOutcome outcome;
    outcome.ended = true;
    return outcome;
  }
  // The clear count taken before the line lets lineDone tell whether the line cleared the
  // variables.
  clearsBefore = session.clearCount();
  // The console's reader refuses such a line before the session sees it;
  // the page's input has no such limit of its own.
  if (typed.size() > repl::kMaxLineBytes) {
    source = false;
    session.RefuseLongLine();
    return lineDone(repl::Session::LineState::Done);
  }
  line = std::string(text::trimSpace(typed));
  // Only a non-empty line that is not a command counts as source, and only source gets hints
  // before and after it runs.
  source = !line.empty() && !repl::isCommand(line);
  if (source) hints.checkLine(line, session.environment());
  // Reset before running, so that no earlier question waits and the byte cap counts this line
  // afresh.
  io.newLine();
  return runFor(session.StartLine(typed, sliced(io)), budget);
}

LineOutcome PageSession::ContinueLine(std::chrono::nanoseconds budget) {
  // With no line under way, the answer is a default outcome: empty output and every flag false.
  if (!lineRunning) return {};
  return runFor(session.ContinueLine(), budget);
}

LineOutcome PageSession::Reply(std::string_view text, std::chrono::nanoseconds budget) {
  if (!lineRunning) return {};
  io.reply(text);
  return runFor(session.ContinueLine(), budget);
}

LineOutcome PageSession::runFor(repl::Session::LineState state, std::chrono::nanoseconds budget) {
  const auto started = std::chrono::steady_clock::now();
  // The reply check comes before the clock check, so a paused LIRE returns at once with its
  // question in the output. A spent budget returns with the output left in the stream for later.
  while (state == repl::Session::LineState::Running) {
    if (io.awaitingReply()) {
      lineRunning = true;
      LineOutcome outcome;
      outcome.running = true;
      outcome.awaitingReply = true;
      outcome.output = takeOutput();
      return outcome;
    }
    if (std::chrono::steady_clock::now() - started >= budget) {
      lineRunning = true;
      LineOutcome outcome;
      outcome.running = true;
      return outcome;
    }
    state = session.ContinueLine();
  }
  return lineDone(state);
}

LineOutcome PageSession::StopLine() {
  if (!lineRunning) return {};
  io.abandon();
  runtime::RequestInterruption();
  // The session sees the interruption only while it continues, so the line is driven until it is
  // no longer Running.
  repl::Session::LineState state = session.ContinueLine();
  while (state == repl::Session::LineState::Running) state = session.ContinueLine();
  // A line that had already ended never saw the request.
  runtime::ClearInterruption();
  return lineDone(state);
}

LineOutcome PageSession::lineDone(repl::Session::LineState state) {
  LineOutcome outcome;
  lineRunning = false;
  ended = state == repl::Session::LineState::Ended;
  if (source) hints.lineRan(line, session.lastResult(), session.environment());
  outcome.hint = hints.take();
  if (!ended) session.Prompt();
  outcome.output = takeOutput();
  outcome.ended = ended;
  outcome.storeReplaced = session.clearCount() != clearsBefore;
  if (outcome.storeReplaced) hints.storeReplaced();
  source = false;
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
