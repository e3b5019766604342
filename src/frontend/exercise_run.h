// One case of an exercise run on a program: the givens bound, the input fed
// to LIRE, AFFICHER's lines kept, within a time budget; then the final values
// of the names asked for. The console's --corriger and --exercice use it, and
// the page can.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/exercise.h"
#include "stepper/trace.h"
#include "token/level.h"

namespace frontend {

// A case may take this long by default.
inline constexpr std::chrono::milliseconds kDefaultCaseLimit{2000};

// AFFICHER's lines kept from one case: enough to compare, not a flood.
inline constexpr std::size_t kMaxShownLines = 1000;
inline constexpr std::size_t kMaxShownBytes = 64 * 1024;

struct Obtained {
  std::optional<exercise::Value> value;  // nothing when unbound or an error
  std::string text;                       // as shown: "55", "vrai", "erreur", "sans valeur"
};

struct CaseRun {
  enum class End { Finished, Failed, TooLong, Interrupted };
  End end = End::Finished;
  std::string failure;  // the error a Failed run ended with
  std::vector<std::string> shown;
  bool shownCut = false;  // more lines were written than were kept
  std::vector<Obtained> values;  // one for each name asked, in order
  bool cut = false;  // stopped after CaseSetting::stepLimit steps
};

struct CaseSetting {
  token::Level level = token::Level::One;
  std::chrono::milliseconds limit = kDefaultCaseLimit;
  // When given, every step is recorded in it.
  stepper::Trace* trace = nullptr;
  // With a trace: the run stops after this many steps; 0: never.
  std::size_t stepLimit = 0;
};

CaseRun runCase(std::string source, const exercise::Case& c, const std::vector<std::string>& names,
                const CaseSetting& setting);

// Whether what a case gave is what it expects: every expected value, and
// AFFICHER's lines when the case gives them.
bool casePassed(const exercise::Case& c, const CaseRun& run);

// The names a case's outcome is read for: its expected ones, then those of
// names not among them.
std::vector<std::string> namesAsked(const exercise::Case& c, const std::vector<std::string>& names);

}  // namespace frontend
