#include "web/program_run.h"

#include "stepper/trace_table.h"
#include "token/level.h"

#include <sstream>
#include <utility>

namespace web {

namespace {

// Steps come often and are short: the clock is read every so many of them.
constexpr unsigned kOutcomesPerLook = 64;

}  // namespace

PageRun::PageRun(std::string_view fileName, std::string source, Options options, const frontend::DateTimeSource& now)
    : io(reportSoFar, true),
      run(std::move(source), {.steps = options.steps, .turnsPerSlice = kTurnsPerLook, .level = {}, .io = &io}),
      stepped(options.steps),
      steps(options.traceRows, run.level() == token::Level::Two) {
  if (stepped) io.keepStepLines();
  // Dated when the run starts, as the console dates it.
  frontend::printExecutionHeader(reportSoFar, fileName, now());
}

PageRun::State PageRun::advance(bool toNextStep, std::chrono::nanoseconds budget) {
  if (outcomeReady) return State::Finished;
  const auto started = std::chrono::steady_clock::now();
  for (unsigned outcomes = 1;; ++outcomes) {
    const frontend::SteppedRun::Pause pause = run.advance();
    if (pause == frontend::SteppedRun::Pause::Finished) {
      settle();
      return State::Finished;
    }
    if (pause == frontend::SteppedRun::Pause::Step) {
      steps.record(run.stepLine(), run.variables(), stepper::displayCell(io.takeStepLines()));
      if (toNextStep && stepped) {
        line = run.stepLine();
        stepper::Snapshot after = stepper::snapshotOf(run.variables());
        changed = stepper::changesBetween(shown, after);
        shown = std::move(after);
        return State::AtStep;
      }
    }
    if (pause == frontend::SteppedRun::Pause::SliceSpent && io.awaitingReply()) return State::AwaitingReply;
    const bool look = pause == frontend::SteppedRun::Pause::SliceSpent || outcomes % kOutcomesPerLook == 0;
    if (look && std::chrono::steady_clock::now() - started >= budget) return State::Running;
  }
}

void PageRun::finish() {
  for (;;) {
    const State state = advance(false, std::chrono::hours(1));
    if (state == State::Finished) return;
    // No one is there to answer.
    if (state == State::AwaitingReply) return stop();
  }
}

void PageRun::stop() {
  if (outcomeReady) return;
  run.stop();
  io.abandon();
  settle();
}

void PageRun::settle() {
  // A traced run that failed ends with the failed step's row; a stop is no
  // failure.
  if (const std::string failure = run.failureMessage(); stepped && !failure.empty()) {
    steps.recordFailure(run.failedStepLine(), run.variables(), failure, stepper::displayCell(io.takeStepLines()));
  }
  std::ostringstream out;
  out << reportSoFar.str();
  // As the console's report: a blank line after AFFICHER's.
  if (io.headingWritten()) out << '\n';
  run.printResults(out);
  result.report = out.str();
  result.status = run.status();
  explain::RuntimeErrorNote note = run.failureNote();
  result.errorLine = note.line;
  result.errorColumn = note.column;
  result.explanation = std::move(note.text);
  outcomeReady = true;
}

}  // namespace web
