// The command line: which mode the program runs in, and on what. Options are
// rows of a table. A first argument that is no option is a source file to
// run, as it always was; after an option, the one argument that is no option
// is the source file.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/trace_options.h"
#include "token/level.h"

namespace sorvane {

enum class Mode {
  Session,  // no argument
  Run,      // a source file, run with its report
  Check,    // --verifier FICHIER..., files and folders
  Step,     // --pas-a-pas FICHIER
  Trace,    // --trace FICHIER, --trace-csv TABLEAU.csv FICHIER
  Exercise, // --exercice SOLUTION [-o EXERCICE]
  Grade,    // --corriger EXERCICE PROGRAMME...
  Help,     // --aide, --help, -h
  Version,  // --version
  Invalid,  // an option used wrongly: Invocation::problem says how
};

struct Invocation {
  Mode mode = Mode::Session;
  std::string file;     // the source file of Run, Check, Step, Trace and Exercise; Grade's exercise
  std::vector<std::string> programs;  // Grade's programs; Check's files after the first
  std::string problem;  // for Invalid, in French
  frontend::TraceOptions trace;   // for Trace
  // --niveau 1|2: the language's level, for every mode that runs or checks
  // a program; nothing: what the file's first line asks for.
  std::optional<token::Level> level;
  // -o: where Exercise writes; empty for beside the solution.
  std::string output;
  // --limite: the time each case of Exercise and Grade may take.
  std::chrono::milliseconds limit{2000};
  // --notes: the CSV of a class run; --details: each learner's correction.
  std::string notes;
  bool details = false;
};

// args[0] is the program's own path.
Invocation parseCommandLine(const std::vector<std::string>& args);

// For an argument that looks like an option and is none ("--verif",
// "--pas_a_pas", "--VERIFIER"): the option it was most likely meant to be,
// or empty when none is close.
std::string_view closestOption(std::string_view argument);

// What --aide prints.
std::string_view usageText();

// What --version prints, without the line feed.
std::string_view versionLine();

}  // namespace sorvane
