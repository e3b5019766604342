/*
 * Formats checker results the way compilers print theirs. printCheck runs the checker and prints
 * up to kMaxPrinted diagnostics through printDiagnostic, sharing one source map. It then prints a
 * line telling how many more there are and the summary from summaryLine, and fills the caller's
 * counts if asked. Each diagnostic is placed by byte offsets, which become a column within its
 * line, and its line is quoted under a caret.
 */
#include "frontend/check_report.h"

#include <algorithm>
#include <string>

#include "checker/checker.h"
#include "lexer/source_map.h"
#include "text/visible.h"

namespace frontend {

namespace {

// Appends 's' only when the count is above one, so 0 and 1 stay singular: "0 erreur", "1 erreur",
// "2 erreurs".
std::string counted(std::size_t count, std::string_view word) {
  std::string text = std::to_string(count) + " " + std::string(word);
  if (count > 1) text += 's';
  return text;
}

}  // namespace

void printDiagnostic(std::ostream& out, std::string_view path, const lexer::SourceMap& map,
                     const checker::Diagnostic& d, bool levelHints, std::size_t width) {
  const std::string_view line = map.lineText(d.line);
  const std::size_t lineStart = map.lineStart(d.line);
  // This is the byte offset within the line; an offset before the line's start is clamped to 0.
  // For a line starting at byte 100 and a diagnostic at 104 of length 3, bytes 4 to 7 of the line
  // are marked.
  const std::size_t from = d.offset > lineStart ? d.offset - lineStart : 0;
  const text::QuotedLine quoted = text::quotedLine(line, from, from + d.byteLength, width);
  out << text::visiblePath(path) << ':' << d.line << ':' << d.column << ": " << checker::severityWord(d.severity)
      << ": " << text::visible(d.message) << '\n'
      << quoted.text << '\n'
      << std::string(quoted.caret, ' ') << '^' << std::string(quoted.marked, '~') << '\n';
  if (!d.suggestion.empty()) out << "  suggestion: " << text::visible(d.suggestion) << '\n';
  if (levelHints && !d.levelHint.empty()) out << "  💡 " << text::visible(d.levelHint) << '\n';
}

std::string summaryLine(const std::vector<checker::Diagnostic>& diagnostics) {
  if (diagnostics.empty()) return "Aucun problème trouvé.";
  const auto errors = static_cast<std::size_t>(std::count_if(
      diagnostics.begin(), diagnostics.end(), [](const auto& d) { return d.severity == checker::Severity::Error; }));
  // Every diagnostic that is not an error is counted as a warning.
  return counted(errors, "erreur") + ", " + counted(diagnostics.size() - errors, "avertissement");
}

std::string summaryLine(const checker::Checked& checked) {
  std::string line = summaryLine(checked.diagnostics);
  if (checked.stopped) {
    line += ", et d'autres encore après la ligne " + std::to_string(checked.diagnostics.back().line) +
            " : la vérification s'arrête à " + std::to_string(checked.diagnostics.size()) + " problèmes.";
  }
  return line;
}

int printCheck(std::ostream& out, std::string_view path, std::string_view source, const CheckSetting& setting) {
  checker::Options options;
  options.level = setting.level;
  const checker::Checked checked = checker::checkUpToLimit(source, options);
  const std::vector<checker::Diagnostic>& diagnostics = checked.diagnostics;
  if (!diagnostics.empty()) {
    // Only then: a sound file of millions of lines needs no second map.
    const lexer::SourceMap map(source);
    for (std::size_t i = 0; i < diagnostics.size() && i < kMaxPrinted; ++i) {
      printDiagnostic(out, path, map, diagnostics[i], setting.levelHints);
      out << '\n';
    }
  }
  if (diagnostics.size() > kMaxPrinted) {
    // With 130 diagnostics, 30 are said to remain after the line of the 100th. "plus de" is added
    // when the check stopped at its limit, since more exist beyond those counted.
    out << "… et " << (checked.stopped ? "plus de " : "") << diagnostics.size() - kMaxPrinted
        << " autres problèmes après la ligne " << diagnostics[kMaxPrinted - 1].line << " : corrigez d'abord ceux-ci.\n\n";
  }
  out << summaryLine(checked) << '\n' << std::flush;
  const bool anyError = std::any_of(diagnostics.begin(), diagnostics.end(),
                                    [](const auto& d) { return d.severity == checker::Severity::Error; });
  // Counts are filled only when the caller passed a pointer, as printChecks does for its table.
  // Errors are counted by the same rule as the summary, so the two agree.
  if (CheckCounts* counts = setting.counts; counts != nullptr) {
    counts->errors = static_cast<std::size_t>(std::count_if(
        diagnostics.begin(), diagnostics.end(), [](const auto& d) { return d.severity == checker::Severity::Error; }));
    counts->warnings = diagnostics.size() - counts->errors;
  }
  return anyError ? 1 : 0;
}

}  // namespace frontend
