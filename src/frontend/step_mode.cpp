#include "frontend/step_mode.h"

#include <memory>
#include <utility>

#include "frontend/report.h"
#include "frontend/stepped_run.h"
#include "platform/platform.h"
#include "repl/session.h"
#include "stepper/snapshot.h"
#include "stepper/step_text.h"
#include "stepper/trace_table.h"

namespace frontend {

namespace {

using repl::write;

void printReport(std::ostream& out, std::string_view path, const DateTimeSource& now, const SteppedRun& run) {
  printExecutionHeader(out, path, now());
  run.printResults(out);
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

// The line that failed, its error, and what the error means.
std::string failureText(const SteppedRun& run) {
  const runtime::Error* error = failureOf(run.result());
  if (error == nullptr) return "";
  std::string shown;
  if (const std::size_t line = run.failureLine(); line != 0) {
    shown = "\n" + stepper::stepHeading(line, run.lines().lineText(line)) + "   ❌ " + error->Message + "\n";
  }
  const explain::RuntimeErrorNote note = run.failureNote();
  if (!note.text.empty()) shown += "   💡 " + note.text + "\n";
  return shown;
}

}  // namespace

int stepThrough(std::ostream& out, repl::ByteSource& keys, std::string_view path, std::string source,
                const DateTimeSource& now) {
  SteppedRun run(std::move(source), {.steps = true});
  write(out, "\n⏭️  PAS À PAS: " + std::string(baseName(path)) +
                 "\n   Entrée: pas suivant · c puis Entrée: continuer jusqu'à la fin · q puis Entrée "
                 "(ou Ctrl+C): arrêter\n");
  stepper::Snapshot before;
  bool waiting = true;
  for (SteppedRun::Pause pause = run.advance(); pause != SteppedRun::Pause::Finished; pause = run.advance()) {
    if (pause != SteppedRun::Pause::Step || !waiting) continue;
    const std::size_t line = run.stepLine();
    stepper::Snapshot after = stepper::snapshotOf(run.variables());
    write(out, "\n" + stepper::stepHeading(line, run.lines().lineText(line)) +
                   stepper::changesText(stepper::changesBetween(before, after)));
    before = std::move(after);
    const Key key = readKey(keys);
    if (key == Key::Stop) {
      run.stop();
      break;
    }
    if (key == Key::Continue) waiting = false;
  }
  write(out, failureText(run));
  printReport(out, path, now, run);
  return run.status();
}

int traceThrough(std::ostream& out, std::string_view path, std::string source, const DateTimeSource& now,
                 const TraceOptions& options) {
  SteppedRun run(std::move(source), {.steps = true});
  stepper::Trace trace(options.maxRows);
  for (SteppedRun::Pause pause = run.advance(); pause != SteppedRun::Pause::Finished; pause = run.advance()) {
    if (pause == SteppedRun::Pause::Step) trace.record(run.stepLine(), run.variables());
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
  printReport(out, path, now, run);
  return run.status();
}

}  // namespace frontend
