#include "frontend/step_mode.h"

#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "checker/text.h"
#include "files/safe_file.h"
#include "frontend/report.h"
#include "frontend/stepped_run.h"
#include "platform/platform.h"
#include "platform/run_io.h"
#include "repl/session.h"
#include "stepper/snapshot.h"
#include "stepper/step_text.h"
#include "stepper/trace_table.h"
#include "stepper/trace_stream.h"
#include "text/visible.h"

namespace frontend {

namespace {

using repl::write;

// AFFICHER's lines in a stepped run wait for the step that wrote them, which
// shows them in its own frame; LIRE asks at once, with no heading, from the
// input it is given.
class StepIo final : public runtime::Io {
 public:
  StepIo(std::ostream& out, repl::ByteSource& in, bool typing) : replies(out, in, typing, false) {}

  void show(std::string_view line) override { shown.push_back(checker::visibleText(line)); }
  Reply read(std::string_view name) override { return replies.read(name); }

  // The lines written since the last call, and forgets them.
  std::vector<std::string> take() { return std::exchange(shown, {}); }

 private:
  platform::ReportIo replies;
  std::vector<std::string> shown;
};

// A step's lines as the step mode shows them, under the step's heading.
std::string shownLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "   📤 " + line + "\n";
  return text;
}

void printReport(std::ostream& out, std::string_view path, const DateTimeSource& now, const SteppedRun& run) {
  printExecutionHeader(out, path, now());
  run.printResults(out);
}

enum class Key { Next, Continue, Stop };

// Enough to tell "c" and "q" from anything longer.
constexpr std::size_t kKeyLineBytes = 8;

// Waits for the learner's choice, a line of keys.
Key readKey(repl::ByteSource& keys) {
  std::string line;
  for (;;) {
    const int c = keys.next();
    if (c == repl::ByteSource::kInterrupted) return Key::Stop;
    // Keys that run out leave the program to run to its end.
    if (c == repl::ByteSource::kEnd) return line.empty() ? Key::Continue : Key::Stop;
    if (c == '\n') break;
    // A key is a letter: a longer line is no key, and is not kept whole.
    if (c != '\r' && c != ' ' && c != '\t' && line.size() < kKeyLineBytes) line += static_cast<char>(c);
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
                const DateTimeSource& now, std::optional<token::Level> level, bool typing) {
  StepIo io(out, keys, typing);
  SteppedRun run(std::move(source), {.steps = true, .level = level, .io = &io});
  write(out, "\n⏭️  PAS À PAS: " + text::visiblePath(baseName(path)) +
                 "\n   Entrée: pas suivant · c puis Entrée: continuer jusqu'à la fin · q puis Entrée "
                 "(ou Ctrl+C): arrêter\n");
  stepper::Snapshot before;
  bool waiting = true;
  for (SteppedRun::Pause pause = run.advance(); pause != SteppedRun::Pause::Finished; pause = run.advance()) {
    if (pause != SteppedRun::Pause::Step || !waiting) {
      // Run on to the end: the lines come as they are written.
      if (const std::vector<std::string> lines = io.take(); !lines.empty()) write(out, shownLines(lines));
      continue;
    }
    const std::size_t line = run.stepLine();
    stepper::Snapshot after = stepper::snapshotOf(run.variables());
    write(out, "\n" + stepper::stepHeading(line, run.lines().lineText(line)) + shownLines(io.take()) +
                   stepper::changesText(stepper::changesBetween(before, after)));
    before = std::move(after);
    const Key key = readKey(keys);
    if (key == Key::Stop) {
      run.stop();
      break;
    }
    if (key == Key::Continue) waiting = false;
  }
  write(out, shownLines(io.take()));
  write(out, failureText(run));
  printReport(out, path, now, run);
  return run.status();
}

int traceThrough(std::ostream& out, std::string_view path, std::string source, const DateTimeSource& now,
                 const TraceOptions& options, std::optional<token::Level> level, repl::ByteSource* input,
                 bool typing) {
  // The CSV's place is taken before the run: a target that cannot be
  // written is said at once, and the old file is never touched.
  files::SafeFile csv;
  if (!options.csvPath.empty()) {
    std::string failure;
    if (files::identityOf(options.csvPath) == files::identityOf(std::string(path))) {
      failure = "« " + text::visiblePath(options.csvPath) + " » est le programme lui-même";
    } else {
      csv.open(options.csvPath, files::SafeFile::Access::Shared, failure);
    }
    if (!csv.isOpen()) {
      write(out, "\n❌ ERREUR: Tableau de suivi non écrit: " + failure + "\n\n");
      return kRunFailed;
    }
  }
  NoInput noInput;
  StepIo io(out, input != nullptr ? *input : noInput, typing);
  SteppedRun run(std::move(source), {.steps = true, .level = level, .io = &io});
  // A file alone holds every step up to its own bound; a table on screen
  // keeps --trace-max's.
  const std::size_t maxRows =
      !options.maxRowsGiven && !options.printTable && csv.isOpen() ? kCsvDefaultRows : options.maxRows;
  stepper::TraceStream trace(maxRows, run.level() == token::Level::Two);
  for (SteppedRun::Pause pause = run.advance(); pause != SteppedRun::Pause::Finished; pause = run.advance()) {
    if (pause == SteppedRun::Pause::Step) trace.record(run.stepLine(), run.variables(), stepper::displayCell(io.take()));
  }
  if (const std::string failure = run.failureMessage(); !failure.empty()) {
    trace.recordFailure(run.failedStepLine(), run.variables(), failure, stepper::displayCell(io.take()));
  }
  if (!trace.intact()) {
    write(out, "\n❌ ERREUR: Tableau de suivi non gardé: plus de place pour un fichier temporaire\n\n");
    return kRunFailed;
  }
  if (options.printTable) {
    trace.table([&](std::string_view piece) { out << piece; });
    out << std::flush;
  }
  if (csv.isOpen()) {
    std::string failure;
    const bool read = trace.csv([&](std::string_view piece) { csv.write(piece); });
    if (!read) {
      csv.abandon();
      failure = "le fichier temporaire du tableau n'a pas pu être relu";
    }
    if (!read || !csv.commit(failure)) {
      write(out, "\n❌ ERREUR: Tableau de suivi non écrit: " + failure + "\n\n");
      return kRunFailed;
    }
    write(out, "\n📄 Tableau de suivi écrit dans " + text::visiblePath(options.csvPath) + "\n" +
                   // The table on screen says the same cut, of the same rows.
                   (options.printTable ? std::string() : stepper::cutNote("le fichier", trace.leftOut(), maxRows)));
  }
  printReport(out, path, now, run);
  return run.status();
}

}  // namespace frontend
