#include "frontend/check_report.h"

#include <algorithm>
#include <string>

#include "checker/checker.h"
#include "lexer/source_map.h"
#include "lineedit/char_width.h"

namespace frontend {

namespace {

std::string counted(std::size_t count, std::string_view word) {
  std::string text = std::to_string(count) + " " + std::string(word);
  if (count > 1) text += 's';
  return text;
}

// The marks under a line: blanks as wide as the text before the place (tabs
// kept, so that they line up), a caret, and ~ under the rest of the place.
std::string caretLine(std::string_view line, std::size_t from, std::size_t to) {
  std::string out;
  std::size_t at = 0;
  while (at < from && at < line.size()) {
    const lineedit::Cluster cluster = lineedit::clusterAt(line, at);
    if (line[at] == '\t') {
      out += '\t';
    } else {
      out.append(static_cast<std::size_t>(std::max(cluster.columns, 0)), ' ');
    }
    at += cluster.bytes;
  }
  out += '^';
  if (at < line.size()) at += lineedit::clusterAt(line, at).bytes;
  int rest = 0;
  while (at < to && at < line.size()) {
    const lineedit::Cluster cluster = lineedit::clusterAt(line, at);
    rest += std::max(cluster.columns, 1);
    at += cluster.bytes;
  }
  out.append(static_cast<std::size_t>(rest), '~');
  return out;
}

}  // namespace

void printDiagnostic(std::ostream& out, std::string_view path, const lexer::SourceMap& map,
                     const checker::Diagnostic& d) {
  const std::string_view line = map.lineText(d.line);
  const std::size_t lineStart = map.lineStart(d.line);
  const std::size_t from = d.offset - lineStart;
  out << path << ':' << d.line << ':' << d.column << ": " << checker::severityWord(d.severity) << ": " << d.message
      << '\n'
      << line << '\n'
      << caretLine(line, from, from + d.byteLength) << '\n';
  if (!d.suggestion.empty()) out << "  suggestion: " << d.suggestion << '\n';
}

std::string summaryLine(const std::vector<checker::Diagnostic>& diagnostics) {
  if (diagnostics.empty()) return "Aucun problème trouvé.";
  const auto errors = static_cast<std::size_t>(std::count_if(
      diagnostics.begin(), diagnostics.end(), [](const auto& d) { return d.severity == checker::Severity::Error; }));
  return counted(errors, "erreur") + ", " + counted(diagnostics.size() - errors, "avertissement");
}

int printCheck(std::ostream& out, std::string_view path, std::string_view source) {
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
  return anyError ? 1 : 0;
}

}  // namespace frontend
