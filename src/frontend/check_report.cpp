#include "frontend/check_report.h"

#include <algorithm>
#include <string>

#include "checker/checker.h"
#include "lexer/source_map.h"
#include "text/utf8.h"
#include "text/visible.h"

namespace frontend {

namespace {

std::string counted(std::size_t count, std::string_view word) {
  std::string text = std::to_string(count) + " " + std::string(word);
  if (count > 1) text += 's';
  return text;
}

// The marks under a quoted line: blanks as wide as what the quoted text
// shows before the place (tabs expanded, escapes counted), a caret, and ~
// under the rest of the place.
std::string caretLine(std::string_view line, std::size_t from, std::size_t to) {
  const std::size_t before = text::visibleColumns(line, from);
  std::size_t rest = 0;
  if (to > from && from < line.size()) {
    const std::size_t first = text::visibleColumns(line, from + text::codePointAt(line, from).width);
    rest = std::max(text::visibleColumns(line, to), first) - first;
  }
  return std::string(before, ' ') + '^' + std::string(rest, '~');
}

}  // namespace

void printDiagnostic(std::ostream& out, std::string_view path, const lexer::SourceMap& map,
                     const checker::Diagnostic& d) {
  const std::string_view line = map.lineText(d.line);
  const std::size_t lineStart = map.lineStart(d.line);
  const std::size_t from = d.offset > lineStart ? d.offset - lineStart : 0;
  out << text::visiblePath(path) << ':' << d.line << ':' << d.column << ": " << checker::severityWord(d.severity)
      << ": " << text::visible(d.message) << '\n'
      << text::visibleLine(line) << '\n'
      << caretLine(line, from, from + d.byteLength) << '\n';
  if (!d.suggestion.empty()) out << "  suggestion: " << text::visible(d.suggestion) << '\n';
}

std::string summaryLine(const std::vector<checker::Diagnostic>& diagnostics) {
  if (diagnostics.empty()) return "Aucun problème trouvé.";
  const auto errors = static_cast<std::size_t>(std::count_if(
      diagnostics.begin(), diagnostics.end(), [](const auto& d) { return d.severity == checker::Severity::Error; }));
  return counted(errors, "erreur") + ", " + counted(diagnostics.size() - errors, "avertissement");
}

int printCheck(std::ostream& out, std::string_view path, std::string_view source, CheckCounts* counts) {
  const std::vector<checker::Diagnostic> diagnostics = checker::check(source);
  const lexer::SourceMap map(source);
  for (std::size_t i = 0; i < diagnostics.size() && i < kMaxPrinted; ++i) {
    printDiagnostic(out, path, map, diagnostics[i]);
    out << '\n';
  }
  if (diagnostics.size() > kMaxPrinted) {
    out << "… et " << diagnostics.size() - kMaxPrinted << " autres problèmes après la ligne "
        << diagnostics[kMaxPrinted - 1].line << " : corrigez d'abord ceux-ci.\n\n";
  }
  out << summaryLine(diagnostics) << '\n' << std::flush;
  const bool anyError = std::any_of(diagnostics.begin(), diagnostics.end(),
                                    [](const auto& d) { return d.severity == checker::Severity::Error; });
  if (counts != nullptr) {
    counts->errors = static_cast<std::size_t>(std::count_if(
        diagnostics.begin(), diagnostics.end(), [](const auto& d) { return d.severity == checker::Severity::Error; }));
    counts->warnings = diagnostics.size() - counts->errors;
  }
  return anyError ? 1 : 0;
}

}  // namespace frontend
