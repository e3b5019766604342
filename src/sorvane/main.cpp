// The program entry: no argument opens the interactive session, a path runs
// that source file once and prints its report, --verifier checks a file
// without running it, --pas-a-pas runs it a statement at a time and --trace
// runs it into a table of its variables. A run whose evaluation failed, a check that found an
// error and the three start-up failures end with status 1, a run stopped by
// Ctrl+C with 130.
#include <algorithm>
#include <cstddef>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/checker.h"
#include "checker/text.h"
#include "platform/busy_notice.h"
#include "platform/standard_output.h"
#include "repl/repl.h"
#include "repl/session.h"
#include "frontend/check_many.h"
#include "frontend/check_report.h"
#include "frontend/class_report.h"
#include "frontend/exercise_report.h"
#include "platform/folder.h"
#include "sorvane/command_line.h"
#include "platform/console.h"
#include "frontend/file_run.h"
#include "frontend/hinted_session.h"
#include "platform/platform.h"
#include "frontend/report.h"
#include "frontend/step_mode.h"
#include "text/visible.h"

namespace sorvane {

namespace {

constexpr std::string_view kExtension = ".sorvane";

void printError(const std::string& message) {
  std::cout << "\n❌ ERREUR: " << message << "\n\n" << std::flush;
}

void startREPL(std::optional<token::Level> level) {
  const token::Level chosen = level.value_or(token::Level::One);
  const std::unique_ptr<repl::ByteSource> input = platform::sessionInput(repl::kPrompt, chosen);
  repl::LineReader reader(*input);
  // A person at a terminal is told what is wrong with a line, as the page
  // tells it; a pipe keeps the transcript alone.
  if (platform::outputIsTerminal()) {
    frontend::runHintedSession(reader, std::cout, chosen, platform::inputIsTerminal());
  } else {
    repl::Run(reader, std::cout, chosen, platform::inputIsTerminal());
  }
}

// The file's text, or the message of the read that failed.
bool readSource(const std::string& path, std::string& source) {
  std::string failure;
  if (platform::readFile(path, source, failure)) return true;
  printError("Erreur lors de la lecture du fichier: " + failure);
  return false;
}

// The start-up tests of a source file: its extension, then that something is
// there. A message and false when one fails.
bool acceptable(const std::string& path) {
  // Exact and case-sensitive: "PROG.SORVANE" is refused.
  if (path.size() < kExtension.size() ||
      std::string_view(path).substr(path.size() - kExtension.size()) != kExtension) {
    printError("Le fichier doit avoir l'extension .sorvane");
    std::cout << "💡 Usage: sorvane.exe fichier.sorvane\n";
    // A person at a terminal who slipped on an option is told which; a pipe
    // keeps the fixed answer.
    if (platform::outputIsTerminal() && path.starts_with('-')) {
      const std::string_view meant = closestOption(path);
      if (!meant.empty()) {
        std::cout << "💡 Vouliez-vous dire " << meant << " ? Toutes les options : sorvane --aide\n";
      } else {
        std::cout << "💡 « " << text::visiblePath(path) << " » : option inconnue. Toutes les options : sorvane --aide\n";
      }
    }
    std::cout << std::flush;
    return false;
  }
  // Only "nothing there" stops the run here; a folder or a denied access is
  // left to the read, which then says what went wrong.
  if (platform::pathMissing(path)) {
    printError("Le fichier '" + text::visiblePath(path) + "' n'existe pas");
    return false;
  }
  return true;
}

// A file larger than this is not checked after its run at a terminal: the
// check would take longer than the run, and no learner writes such a file.
constexpr std::size_t kLargestRunChecked = 1 << 20;

// The path as a person would type it again: quoted when it holds a space.
std::string typedPath(const std::string& path) {
  const std::string shown = text::visiblePath(path);
  return shown.find(' ') == std::string::npos ? shown : "\"" + shown + "\"";
}

// After a run at a terminal: what its failure means and where, then
// whether the checker finds errors in the program (checked is its text,
// empty when too large to check).
void tellWhatTheRunMeant(const std::string& path, std::string_view checked, const explain::RuntimeErrorNote& failure,
                         std::optional<token::Level> level) {
  if (!failure.text.empty()) std::cout << "💡 " << checker::visibleText(failure.text) << '\n';
  if (!checked.empty()) {
    checker::Options options;
    options.level = level;
    const std::vector<checker::Diagnostic> found = checker::check(checked, options);
    const auto errors = static_cast<std::size_t>(std::count_if(
        found.begin(), found.end(), [](const checker::Diagnostic& d) { return d.severity == checker::Severity::Error; }));
    if (errors > 0) {
      const std::string levelOption = level ? "--niveau " + std::to_string(static_cast<int>(*level)) + " " : "";
      std::cout << "🔎 Le vérificateur trouve " << errors << (errors == 1 ? " erreur" : " erreurs")
                << " dans ce programme : sorvane " << levelOption << "--verifier " << typedPath(path)
                << (errors == 1 ? " la montre.\n" : " les montre.\n");
    }
  }
  std::cout << std::flush;
}

// Runs one source file; returns the exit status.
int executeFile(const std::string& path, std::optional<token::Level> level) {
  std::string source;
  if (!readSource(path, source)) return frontend::kRunFailed;
  const std::unique_ptr<repl::ByteSource> input = platform::standardInput();
  frontend::RunSetting setting;
  setting.level = level;
  setting.input = input.get();
  setting.typing = platform::inputIsTerminal();
  const bool watched = platform::outputIsTerminal();
  platform::BusyNotice notice(std::cout);
  if (watched) setting.busyNotice = &notice;
  explain::RuntimeErrorNote failure;
  const std::string checked = watched && source.size() <= kLargestRunChecked ? source : std::string();
  const int status =
      frontend::executeSource(std::cout, path, std::move(source), frontend::currentDateTime, &failure, setting);
  // A person at a terminal is told in French what went wrong and where, as
  // the page and the step mode tell it; pipes keep the report alone.
  if (watched) tellWhatTheRunMeant(path, checked, failure, level);
  return status;
}

int checkFile(const std::string& path, std::optional<token::Level> level) {
  std::string source;
  if (!readSource(path, source)) return 1;
  return frontend::printCheck(std::cout, path, source, {level, platform::outputIsTerminal()});
}

int stepThroughFile(const std::string& path, std::optional<token::Level> level) {
  std::string source;
  if (!readSource(path, source)) return frontend::kRunFailed;
  const std::unique_ptr<repl::ByteSource> keys = platform::standardInput();
  return frontend::stepThrough(std::cout, *keys, path, std::move(source), frontend::currentDateTime, level,
                               platform::inputIsTerminal());
}

int traceFile(const std::string& path, const frontend::TraceOptions& options, std::optional<token::Level> level) {
  std::string source;
  if (!readSource(path, source)) return frontend::kRunFailed;
  const std::unique_ptr<repl::ByteSource> input = platform::standardInput();
  return frontend::traceThrough(std::cout, path, std::move(source), frontend::currentDateTime, options, level,
                                input.get(), platform::inputIsTerminal());
}

int writeExerciseFile(const Invocation& invocation) {
  std::string source;
  if (!readSource(invocation.file, source)) return 1;
  const std::string target =
      invocation.output.empty() ? frontend::exercisePathFor(invocation.file) : invocation.output;
  return frontend::writeExercise(std::cout, invocation.file, source, target, invocation.limit);
}

int gradeFiles(const Invocation& invocation) {
  std::string exerciseSource;
  if (!readSource(invocation.file, exerciseSource)) return 1;
  exercise::Exercise exercise;
  if (!frontend::readExercise(std::cout, invocation.file, exerciseSource, exercise, true)) return 1;
  // A folder, several programs or a table to write: the class run, which
  // never stops on one program.
  if (invocation.programs.size() > 1 || !invocation.notes.empty() || invocation.details ||
      platform::isFolder(invocation.programs.front())) {
    frontend::ClassSetting setting;
    setting.limit = invocation.limit;
    setting.details = invocation.details;
    setting.notesPath = invocation.notes;
    return frontend::gradeClass(std::cout, exercise, invocation.programs, setting);
  }
  const std::string& path = invocation.programs.front();
  if (!acceptable(path)) return 1;
  std::string source;
  if (!readSource(path, source)) return 1;
  return frontend::gradeOne(std::cout, exercise, path, source, invocation.limit);
}

int run(const std::vector<std::string>& args) {
  const Invocation invocation = parseCommandLine(args);
  switch (invocation.mode) {
    case Mode::Session: startREPL(invocation.level); return 0;
    case Mode::Run: return acceptable(invocation.file) ? executeFile(invocation.file, invocation.level) : 1;
    case Mode::Check:
      // One file checks as it always did; several, or a folder, end with a table.
      if (!invocation.programs.empty() || platform::isFolder(invocation.file)) {
        std::vector<std::string> paths = {invocation.file};
        paths.insert(paths.end(), invocation.programs.begin(), invocation.programs.end());
        return frontend::printChecks(std::cout, paths, {invocation.level, platform::outputIsTerminal()});
      }
      return acceptable(invocation.file) ? checkFile(invocation.file, invocation.level) : 1;
    case Mode::Step: return acceptable(invocation.file) ? stepThroughFile(invocation.file, invocation.level) : 1;
    case Mode::Trace:
      return acceptable(invocation.file) ? traceFile(invocation.file, invocation.trace, invocation.level) : 1;
    case Mode::Exercise: return acceptable(invocation.file) ? writeExerciseFile(invocation) : 1;
    case Mode::Grade: return acceptable(invocation.file) ? gradeFiles(invocation) : 1;
    case Mode::Help: std::cout << usageText() << std::flush; return 0;
    case Mode::Version: std::cout << versionLine() << '\n' << std::flush; return 0;
    case Mode::Invalid:
      printError(invocation.problem);
      std::cout << "💡 Usage: sorvane --aide\n" << std::flush;
      return 1;
  }
  return 1;
}

}  // namespace

}  // namespace sorvane

namespace {

int runProgram(const std::vector<std::string>& args) {
  try {
    return sorvane::run(args);
  } catch (const std::bad_alloc&) {
    // A file too large for the memory (or for a 32-bit address space) must
    // not end in a crash: say so and fail like a start-up failure.
    sorvane::printError("Mémoire insuffisante");
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace sorvane;
  platform::guardStandardStreams();
  platform::init();
  platform::catchInterruptions();
  const std::vector<std::string> args = platform::arguments(argc, argv);
  const int status = runProgram(args);
  // A file run in a window of its own (a double-click) would vanish with its
  // report. The session ends by the user's own choice and never waits.
  if (args.size() >= 2 && platform::ownsItsWindow()) platform::waitForEnter();
  switch (platform::finishOutput()) {
    case platform::OutputEnd::Whole: return status;
    case platform::OutputEnd::ReaderGone: return status;
    case platform::OutputEnd::Lost: platform::reportLostOutput(); return 1;
  }
  return status;
}
