// What `sorvane --verifier` prints: each diagnostic the way compilers print
// theirs, so that terminals and editors jump to the place, then a summary.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "checker/diagnostic.h"
#include "lexer/source_map.h"

namespace frontend {

// "path:line:column: erreur: message", the source line, a caret under the
// column (and ~ under the rest of the place), then the suggestion if any.
// map is the source's own.
void printDiagnostic(std::ostream& out, std::string_view path, const lexer::SourceMap& map,
                     const checker::Diagnostic& diagnostic);

// "2 erreurs, 1 avertissement", or "Aucun problème trouvé.".
std::string summaryLine(const std::vector<checker::Diagnostic>& diagnostics);

// At most this many diagnostics are printed: past them the first ones are
// what to fix, and each prints its whole line.
inline constexpr std::size_t kMaxPrinted = 100;

// How many diagnostics of each kind a check found.
struct CheckCounts {
  std::size_t errors = 0;
  std::size_t warnings = 0;
};

// Checks source, prints the diagnostics (the first kMaxPrinted, then how
// many more there are) and the summary of them all; returns the exit status:
// 1 when any diagnostic is an error, else 0. counts, when given, receives
// the numbers, for a summary of several files.
int printCheck(std::ostream& out, std::string_view path, std::string_view source, CheckCounts* counts = nullptr);

}  // namespace frontend
