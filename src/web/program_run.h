// A program run from the page's editor: a file name and a source in, the
// framed report out, dated with the browser's local clock. The page's worker
// runs it in slices of a bounded time, reading its messages in between, so
// that a stop ends the run where it is and keeps what it computed. Run with
// steps, it pauses after each statement, shows the variables there, and
// records the trace table of the whole run.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "frontend/file_run.h"
#include "frontend/report.h"
#include "frontend/stepped_run.h"
#include "stepper/snapshot.h"
#include "stepper/trace.h"
#include "web/page_io.h"

namespace web {

struct RunOutcome {
  std::string report;
  int status = 0;  // what the console program would exit with
  // A failed run: the line (from 1, 0 when unknown) and column where its
  // error arose, and what it means in French; empty text otherwise.
  std::size_t errorLine = 0;
  std::size_t errorColumn = 0;
  std::string explanation;
};

// Loop turns between two looks at the clock; a tight loop takes a few
// nanoseconds a turn, so a look comes well within a millisecond.
inline constexpr std::uint64_t kTurnsPerLook = 1 << 18;

class PageRun {
 public:
  struct Options {
    bool steps = false;
    std::size_t traceRows = stepper::kDefaultTraceRows;
  };

  PageRun(std::string_view fileName, std::string source, Options options,
          const frontend::DateTimeSource& now = frontend::currentDateTime);
  PageRun(const PageRun&) = delete;
  PageRun& operator=(const PageRun&) = delete;

  // AwaitingReply: paused at LIRE until reply() gives what the person typed.
  enum class State { Running, AtStep, AwaitingReply, Finished };

  // Runs on for about budget: to the next step when toNextStep (a run with
  // steps), else to the end. Running when the budget ran out first.
  State advance(bool toNextStep, std::chrono::nanoseconds budget);
  // The reply to LIRE's question, without its line feed; the run goes on
  // with the next advance.
  void reply(std::string_view text) { io.reply(text); }
  // What the report shows so far: its header, AFFICHER's lines and LIRE's
  // questions and replies.
  std::string shownSoFar() const { return reportSoFar.str(); }
  // Runs to the end, however long it takes; stopped at a LIRE.
  void finish();
  // The user's stop: the run ends where it is, with what it computed.
  void stop();

  bool finished() const { return outcomeReady; }
  // Once finished.
  const RunOutcome& outcome() const { return result; }

  // At a step: the line of the statement that ran, and the variables after
  // it, with what changed since the step shown before.
  std::size_t stepLine() const { return line; }
  const stepper::Snapshot& variables() const { return shown; }
  const std::vector<stepper::Change>& changes() const { return changed; }

  // Every step of the run so far, up to the row limit (a run with steps).
  const stepper::Trace& trace() const { return steps; }

 private:
  void settle();

  std::ostringstream reportSoFar;
  PageIo io;
  frontend::SteppedRun run;
  bool stepped;
  stepper::Trace steps;
  std::size_t line = 0;
  stepper::Snapshot shown;
  std::vector<stepper::Change> changed;
  RunOutcome result;
  bool outcomeReady = false;
};

}  // namespace web
