#include "web/program_run.h"

#include <sstream>
#include <utility>

namespace web {

namespace {

// Steps come often and are short: the clock is read every so many of them.
constexpr unsigned kOutcomesPerLook = 64;

}  // namespace

PageRun::PageRun(std::string_view fileName, std::string source, Options options, const frontend::DateTimeSource& now)
    : run(std::move(source), {.steps = options.steps, .turnsPerSlice = kTurnsPerLook, .level = {}, .io = nullptr}),
      stepped(options.steps),
      steps(options.traceRows) {
  // Dated when the run starts, as the console dates it.
  std::ostringstream out;
  frontend::printExecutionHeader(out, fileName, now());
  header = out.str();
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
      steps.record(run.stepLine(), run.variables());
      if (toNextStep && stepped) {
        line = run.stepLine();
        stepper::Snapshot after = stepper::snapshotOf(run.variables());
        changed = stepper::changesBetween(shown, after);
        shown = std::move(after);
        return State::AtStep;
      }
    }
    const bool look = pause == frontend::SteppedRun::Pause::SliceSpent || outcomes % kOutcomesPerLook == 0;
    if (look && std::chrono::steady_clock::now() - started >= budget) return State::Running;
  }
}

void PageRun::finish() {
  while (advance(false, std::chrono::hours(1)) != State::Finished) {
  }
}

void PageRun::stop() {
  if (outcomeReady) return;
  run.stop();
  settle();
}

void PageRun::settle() {
  std::ostringstream out;
  out << header;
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
