// What `sorvane --verifier` prints: each diagnostic the way compilers print
// theirs, so that terminals and editors jump to the place, then a summary.
#pragma once

#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "checker/checker.h"
#include "checker/diagnostic.h"
#include "lexer/source_map.h"
#include "token/level.h"

namespace frontend {

// How wide a quoted line may be before it is shown as a window around the
// caret. One fixed width, in pipes and files as at a terminal: the output
// stays the same wherever it goes (no ordinary line is that wide, so what
// scripts and tests read is unchanged), and a line of megabytes is no longer
// printed whole under each of its diagnostics. A terminal narrower than this
// wraps the window, which is still a few lines at most.
inline constexpr std::size_t kQuotedLineWidth = 200;

// "path:line:column: erreur: message", the source line (or a window of it,
// when wider than width cells), a caret under the column (and ~ under the
// rest of the place), then the suggestion if any, and with levelHints the
// line that says where level 2 has the construct. map is the source's own.
void printDiagnostic(std::ostream& out, std::string_view path, const lexer::SourceMap& map,
                     const checker::Diagnostic& diagnostic, bool levelHints = false,
                     std::size_t width = kQuotedLineWidth);

// "2 erreurs, 1 avertissement", or "Aucun problème trouvé.".
std::string summaryLine(const std::vector<checker::Diagnostic>& diagnostics);
// The same, and when the check stopped at its limit, that more come after
// the last line counted.
std::string summaryLine(const checker::Checked& checked);

// At most this many diagnostics are printed: past them the first ones are
// what to fix, and each prints its whole line.
inline constexpr std::size_t kMaxPrinted = 100;

// How many diagnostics of each kind a check found.
struct CheckCounts {
  std::size_t errors = 0;
  std::size_t warnings = 0;
};

struct CheckSetting {
  // The level as the command line forces it; left empty, the first line's.
  std::optional<token::Level> level;
  // The hints to level 2 are for a person reading a terminal: output to a
  // pipe or a file stays as it was before level 2.
  bool levelHints = false;
  // When given, receives the numbers, for a summary of several files.
  CheckCounts* counts = nullptr;
};

// Checks source, prints the diagnostics (the first kMaxPrinted, then how
// many more there are) and the summary of them all, or of the first
// checker::kDiagnosticLimit and that more follow; returns the exit status:
// 1 when any diagnostic is an error, else 0.
int printCheck(std::ostream& out, std::string_view path, std::string_view source, const CheckSetting& setting = {});

}  // namespace frontend
