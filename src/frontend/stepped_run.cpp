/*
 * Drives an evaluator::ProgramRun over an environment it owns, turning each resume outcome into a
 * Pause and, at a step, into the 1-based line of the statement that ran. Lines come from a
 * SourceMap built only on first use. Once the run is over, result, status, failureNote,
 * failureLine and failureMessage all read the same final value. At level 2, an error that has a
 * position is shown once rewritten as "Ligne N : message" and cached.
 */
#include "frontend/stepped_run.h"

#include <utility>

#include "frontend/report.h"
#include "runtime/interruption.h"
#include "checker/text.h"

namespace frontend {

namespace {

evaluator::ProgramRun::Options programOptions(const SteppedRun::Options& options) {
  evaluator::ProgramRun::Options chosen;
  chosen.steps = options.steps;
  chosen.turnsPerSlice = options.turnsPerSlice;
  chosen.level = options.level;
  chosen.io = options.io;
  // Blocks are always checked, whatever the caller's options.
  chosen.blocksChecked = true;
  return chosen;
}

std::unique_ptr<runtime::Environment> environmentWith(const SteppedRun::Options& options) {
  std::unique_ptr<runtime::Environment> env = runtime::NewEnvironment();
  // Givens are bound before the run is built, so the program sees them from its first statement.
  for (const auto& [name, value] : options.givens) env->Set(name, value);
  return env;
}

}  // namespace

const runtime::Error* failureOf(const runtime::Object& result) {
  if (result.kind() != runtime::ObjectKind::Error || runtime::isInterruption(result)) return nullptr;
  return static_cast<const runtime::Error*>(&result);
}

SteppedRun::SteppedRun(std::string source, Options options)
    : env(environmentWith(options)), run(std::move(source), *env, programOptions(options)) {}

const lexer::SourceMap& SteppedRun::lines() const {
  // Built once from the run's source. It is mutable so that const accessors can build it.
  if (!map) map.emplace(run.source());
  return *map;
}

SteppedRun::Pause SteppedRun::advance() {
  const machine::Outcome outcome = run.resume();
  switch (outcome.state) {
    case machine::Outcome::State::Finished: return Pause::Finished;
    case machine::Outcome::State::SliceSpent: return Pause::SliceSpent;
    case machine::Outcome::State::Stepped: break;
  }
  // line changes only at a step, so after a slice or the end it still names the last step's line.
  line = lines().lineOf(outcome.position);
  return Pause::Step;
}

void SteppedRun::finish() {
  while (advance() != Pause::Finished) {
  }
}

void SteppedRun::stop() {
  // Stopping a run that has already finished does nothing.
  if (run.finished()) return;
  // The stop may come from Ctrl+C, whose flag the next run must not see.
  runtime::ClearInterruption();
  run.stop();
}

runtime::ObjectRef SteppedRun::shownResult() const {
  const runtime::ObjectRef& value = run.result();
  if (run.level() != token::Level::Two) return value;
  const runtime::Error* error = failureOf(*value);
  if (error == nullptr || error->Origin == runtime::kNoPosition) return value;
  // The rewritten error is cached: result() returns a reference into it, so the object must
  // outlive the call, and repeated calls see the same object.
  if (!withLine) {
    withLine = runtime::makeError(
        "Ligne " + std::to_string(lines().lineOf(error->Origin)) + " : " + checker::visibleText(error->Message),
        error->Origin);
  }
  return withLine;
}

int SteppedRun::status() const {
  const runtime::Object& value = result();
  // An interruption is itself an Error object, so it must be tested before the error kind to yield
  // 130 rather than 1.
  if (runtime::isInterruption(value)) return kRunInterrupted;
  // Scripts and graders must see a failed program as a failure.
  return value.kind() == runtime::ObjectKind::Error ? kRunFailed : kRunSucceeded;
}

void SteppedRun::printResults(std::ostream& out) const {
  frontend::printResults(out, result(), *env, run.elapsed());
  printExecutionFooter(out);
}

explain::RuntimeErrorNote SteppedRun::failureNote() const {
  const runtime::Error* error = failureOf(result());
  // The explanations are written for level 1's messages.
  if (error == nullptr || run.level() == token::Level::Two) return {};
  return explain::explainFailedRun(run.source(), error->Message, error->Origin, run.failurePosition());
}

std::size_t SteppedRun::failureLine() const {
  if (failureOf(result()) == nullptr || run.failurePosition() == runtime::kNoPosition) return 0;
  return lines().lineOf(run.failurePosition());
}

std::string SteppedRun::failureMessage() const {
  // This reads run.result() directly, so the level 2 "Ligne N" prefix never appears here.
  const runtime::Error* error = failureOf(*run.result());
  return error == nullptr ? std::string() : checker::visibleText(error->Message);
}

}  // namespace frontend
