#include "web/program_run.h"

#include <sstream>
#include <utility>

#include "runtime/interruption.h"
#include "frontend/report.h"

namespace web {

namespace {

evaluator::ProgramRun::Options runOptions(bool steps) {
  evaluator::ProgramRun::Options options;
  options.steps = steps;
  options.turnsPerSlice = kTurnsPerLook;
  return options;
}

// Steps come often and are short: the clock is read every so many of them.
constexpr unsigned kOutcomesPerLook = 64;

}  // namespace

PageRun::PageRun(std::string_view fileName, std::string source, Options options, const frontend::DateTimeSource& now)
    : fileName(fileName),
      env(runtime::NewEnvironment()),
      run(std::move(source), *env, runOptions(options.steps)),
      map(run.source()),
      stepped(options.steps),
      steps(options.traceRows) {
  // Dated when the run starts, as the console dates it.
  std::ostringstream out;
  frontend::printExecutionHeader(out, this->fileName, now());
  header = out.str();
}

PageRun::State PageRun::advance(bool toNextStep, std::chrono::nanoseconds budget) {
  if (outcomeReady) return State::Finished;
  const auto started = std::chrono::steady_clock::now();
  for (unsigned outcomes = 1;; ++outcomes) {
    const machine::Outcome outcome = run.resume();
    if (outcome.state == machine::Outcome::State::Finished) {
      settle();
      return State::Finished;
    }
    if (outcome.state == machine::Outcome::State::Stepped) {
      const std::size_t at = map.lineOf(outcome.position);
      steps.record(at, *env);
      if (toNextStep && stepped) {
        line = at;
        stepper::Snapshot after = stepper::snapshotOf(*env);
        changed = stepper::changesBetween(shown, after);
        shown = std::move(after);
        return State::AtStep;
      }
    }
    const bool look = outcome.state == machine::Outcome::State::SliceSpent || outcomes % kOutcomesPerLook == 0;
    if (look && std::chrono::steady_clock::now() - started >= budget) return State::Running;
  }
}

void PageRun::finish() {
  while (advance(false, std::chrono::hours(1)) != State::Finished) {
  }
}

void PageRun::stop() {
  if (outcomeReady) return;
  runtime::ClearInterruption();
  run.stop();
  settle();
}

void PageRun::settle() {
  std::ostringstream out;
  out << header;
  const runtime::ObjectRef& value = run.result();
  frontend::printResults(out, *value, *env, run.elapsed());
  frontend::printExecutionFooter(out);
  result.report = out.str();
  if (runtime::isInterruption(*value)) {
    result.status = frontend::kRunInterrupted;
  } else if (value->Type() == "ERROR") {
    result.status = frontend::kRunFailed;
    const auto& error = static_cast<const runtime::Error&>(*value);
    explain::RuntimeErrorNote note =
        explain::explainFailedRun(run.source(), error.Message, error.Origin, run.failurePosition());
    result.errorLine = note.line;
    result.errorColumn = note.column;
    result.explanation = std::move(note.text);
  } else {
    result.status = frontend::kRunSucceeded;
  }
  outcomeReady = true;
}

RunOutcome RunProgram(std::string_view fileName, std::string source) {
  PageRun run(fileName, std::move(source), {});
  run.finish();
  return run.outcome();
}

}  // namespace web
