// The program entry: no argument opens the interactive session, a path runs
// that source file once and prints its report. A run whose evaluation failed
// and the three start-up failures end with status 1, a run stopped by Ctrl+C
// with 130.
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "repl/repl.h"
#include "repl/session.h"
#include "sorvane/console.h"
#include "sorvane/file_run.h"
#include "sorvane/platform.h"
#include "sorvane/report.h"

namespace sorvane {

namespace {

constexpr std::string_view kExtension = ".sorvane";

void printError(const std::string& message) {
  std::cout << "\n❌ ERREUR: " << message << "\n\n" << std::flush;
}

void startREPL() {
  const std::unique_ptr<repl::ByteSource> input = console::sessionInput(repl::kPrompt);
  repl::LineReader reader(*input);
  repl::Run(reader, std::cout);
}

// Runs one source file; returns the exit status.
int executeFile(const std::string& path) {
  std::string source;
  std::string failure;
  if (!platform::readFile(path, source, failure)) {
    printError("Erreur lors de la lecture du fichier: " + failure);
    return kRunFailed;
  }
  return executeSource(std::cout, path, std::move(source), currentDateTime);
}

int run(const std::vector<std::string>& args) {
  if (args.size() < 2) {
    startREPL();
    return 0;
  }
  const std::string& path = args[1];
  // Exact and case-sensitive: "PROG.SORVANE" is refused.
  if (path.size() < kExtension.size() ||
      std::string_view(path).substr(path.size() - kExtension.size()) != kExtension) {
    printError("Le fichier doit avoir l'extension .sorvane");
    std::cout << "💡 Usage: sorvane.exe fichier.sorvane\n" << std::flush;
    return 1;
  }
  // Only "nothing there" stops the run here; a folder or a denied access is
  // left to the read, which then says what went wrong.
  if (platform::pathMissing(path)) {
    printError("Le fichier '" + path + "' n'existe pas");
    return 1;
  }
  return executeFile(path);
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
  console::init();
  console::catchInterruptions();
  const std::vector<std::string> args = platform::arguments(argc, argv);
  const int status = runProgram(args);
  // A file run in a window of its own (a double-click) would vanish with its
  // report. The session ends by the user's own choice and never waits.
  if (args.size() >= 2 && console::ownsItsWindow()) console::waitForEnter();
  return status;
}
