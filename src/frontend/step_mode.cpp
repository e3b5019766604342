#include "frontend/step_mode.h"

#include <memory>
#include <utility>

#include "explain/runtime_errors.h"
#include "evaluator/program_run.h"
#include "lexer/source_map.h"
#include "runtime/environment.h"
#include "runtime/interruption.h"
#include "platform/platform.h"
#include "frontend/report.h"
#include "stepper/snapshot.h"
#include "stepper/step_text.h"
#include "stepper/trace_table.h"

namespace frontend {

namespace {

void write(std::ostream& out, std::string_view text) { out << text << std::flush; }

int statusOf(const runtime::Object& result) {
  if (runtime::isInterruption(result)) return kRunInterrupted;
  return result.Type() == "ERROR" ? kRunFailed : kRunSucceeded;
}

void printReport(std::ostream& out, std::string_view path, const DateTimeSource& now,
                 const evaluator::ProgramRun& run, const runtime::Environment& env) {
  printExecutionHeader(out, path, now());
  printResults(out, *run.result(), env, run.elapsed());
  printExecutionFooter(out);
}

evaluator::ProgramRun::Options steppedRun() {
  evaluator::ProgramRun::Options options;
  options.steps = true;
  return options;
}

enum class Key { Next, Continue, Stop };

// Waits for the learner's choice, a line of keys.
Key readKey(repl::ByteSource& keys) {
  std::string line;
  for (;;) {
    const int c = keys.next();
    if (c == repl::ByteSource::kInterrupted) return Key::Stop;
    // Keys that run out leave the program to run to its end.
    if (c == repl::ByteSource::kEnd) return line.empty() ? Key::Continue : Key::Stop;
    if (c == '\n') break;
    if (c != '\r' && c != ' ' && c != '\t') line += static_cast<char>(c);
  }
  if (line == "c" || line == "C") return Key::Continue;
  if (line == "q" || line == "Q") return Key::Stop;
  return Key::Next;
}

}  // namespace

int stepThrough(std::ostream& out, repl::ByteSource& keys, std::string_view path, std::string source,
                const DateTimeSource& now) {
  const std::unique_ptr<runtime::Environment> env = runtime::NewEnvironment();
  evaluator::ProgramRun run(std::move(source), *env, steppedRun());
  const lexer::SourceMap map(run.source());
  write(out, "\n⏭️  PAS À PAS: " + std::string(baseName(path)) +
                 "\n   Entrée: pas suivant · c puis Entrée: continuer jusqu'à la fin · q puis Entrée "
                 "(ou Ctrl+C): arrêter\n");
  stepper::Snapshot before;
  bool waiting = true;
  for (;;) {
    const machine::Outcome outcome = run.resume();
    if (outcome.state == machine::Outcome::State::Finished) break;
    if (outcome.state != machine::Outcome::State::Stepped || !waiting) continue;
    const std::size_t line = map.positionOf(outcome.position).line;
    stepper::Snapshot after = stepper::snapshotOf(*env);
    write(out, "\n" + stepper::stepHeading(line, map.lineText(line)) +
                   stepper::changesText(stepper::changesBetween(before, after)));
    before = std::move(after);
    const Key key = readKey(keys);
    if (key == Key::Stop) {
      runtime::ClearInterruption();
      run.stop();
      break;
    }
    if (key == Key::Continue) waiting = false;
  }
  const runtime::Object& result = *run.result();
  if (result.Type() == "ERROR" && !runtime::isInterruption(result)) {
    const auto& error = static_cast<const runtime::Error&>(result);
    std::string shown;
    if (run.failurePosition() != runtime::kNoPosition) {
      const std::size_t line = map.positionOf(run.failurePosition()).line;
      shown = "\n" + stepper::stepHeading(line, map.lineText(line)) + "   ❌ " + error.Message + "\n";
    }
    // What the error means, in French, and where it arose.
    const explain::RuntimeErrorNote note =
        explain::explainFailedRun(run.source(), error.Message, error.Origin, run.failurePosition());
    if (!note.text.empty()) shown += "   💡 " + note.text + "\n";
    write(out, shown);
  }
  printReport(out, path, now, run, *env);
  return statusOf(result);
}

int traceThrough(std::ostream& out, std::string_view path, std::string source, const DateTimeSource& now,
                 const TraceOptions& options) {
  const std::unique_ptr<runtime::Environment> env = runtime::NewEnvironment();
  evaluator::ProgramRun run(std::move(source), *env, steppedRun());
  const lexer::SourceMap map(run.source());
  stepper::Trace trace(options.maxRows);
  for (machine::Outcome outcome = run.resume(); outcome.state != machine::Outcome::State::Finished;
       outcome = run.resume()) {
    if (outcome.state == machine::Outcome::State::Stepped) trace.record(map.positionOf(outcome.position).line, *env);
  }
  if (options.printTable) write(out, stepper::traceTable(trace));
  if (!options.csvPath.empty()) {
    std::string failure;
    if (platform::writeFile(options.csvPath, stepper::traceCsv(trace), failure)) {
      write(out, "\n📄 Tableau de suivi écrit dans " + options.csvPath + "\n");
    } else {
      write(out, "\n❌ Tableau de suivi non écrit: " + failure + "\n");
    }
  }
  printReport(out, path, now, run, *env);
  return statusOf(*run.result());
}

}  // namespace frontend
