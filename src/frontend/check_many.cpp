/*
 * Checks each program file found among the given paths in turn and prints its diagnostics through
 * printCheck under its name. It then closes with a box-drawn table of each file's error and
 * warning counts, the files left aside, and a one-line total. A per-file copy of the setting
 * carries a CheckCounts that printCheck fills in, which is how the table gets its numbers.
 */
#include "frontend/check_many.h"

#include <algorithm>

#include "frontend/check_report.h"
#include "frontend/program_files.h"
#include "platform/platform.h"
#include "repl/session.h"
#include "text/utf8.h"

namespace frontend {

namespace {

struct FileCounts {
  std::string name;
  std::string errors;
  std::string warnings;
};

// A horizontal border gives each column its width plus two dashes, for the space on each side of a
// cell: widths {7, 7, 14} give ┌, 9 dashes, ┬, 9 dashes, ┬, 16 dashes, ┐.
std::string rule(const std::vector<std::size_t>& widths, std::string_view left, std::string_view middle,
                 std::string_view right) {
  std::string line(left);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (i > 0) line += middle;
    for (std::size_t n = 0; n < widths[i] + 2; ++n) line += "─";
  }
  return line + std::string(right) + "\n";
}

std::string cells(const std::vector<std::string>& texts, const std::vector<std::size_t>& widths) {
  std::string line = "│";
  for (std::size_t i = 0; i < texts.size(); ++i) line += " " + text::padRight(texts[i], widths[i]) + " │";
  return line + "\n";
}

std::string table(const std::vector<FileCounts>& rows) {
  const std::vector<std::string> heading = {"Fichier", "Erreurs", "Avertissements"};
  std::vector<std::size_t> widths;
  // Widths count code points, not bytes, so names with accented letters still line up. Each column
  // is as wide as its longest heading or cell.
  for (const std::string& title : heading) widths.push_back(text::codePointCount(title));
  for (const FileCounts& row : rows) {
    widths[0] = std::max(widths[0], text::codePointCount(row.name));
    widths[1] = std::max(widths[1], text::codePointCount(row.errors));
    widths[2] = std::max(widths[2], text::codePointCount(row.warnings));
  }
  std::string text = rule(widths, "┌", "┬", "┐") + cells(heading, widths) + rule(widths, "├", "┼", "┤");
  for (const FileCounts& row : rows) text += cells({row.name, row.errors, row.warnings}, widths);
  return text + rule(widths, "└", "┴", "┘");
}

}  // namespace

int printChecks(std::ostream& out, const std::vector<std::string>& paths, const CheckSetting& setting) {
  const ProgramFiles found = programFiles(out, paths);
  std::vector<FileCounts> rows;
  std::size_t withErrors = 0;
  for (const ProgramFile& file : found.files) {
    repl::write(out, "📄 " + file.shown + "\n\n");
    std::string source;
    std::string failure;
    // An unreadable file still gets a row, shown as "illisible" with an empty warnings cell. It
    // counts as a file with an error, so the exit status becomes 1.
    if (!platform::readFile(file.path, source, failure)) {
      repl::write(out, "❌ illisible : " + failure + "\n\n");
      rows.push_back({file.shown, "illisible", ""});
      ++withErrors;
      continue;
    }
    CheckCounts counts;
    // A copy is made per file, so the caller's setting never receives this loop's counts pointer.
    CheckSetting each = setting;
    each.counts = &counts;
    printCheck(out, file.path, source, each);
    out << '\n';
    if (counts.errors > 0) ++withErrors;
    rows.push_back({file.shown, std::to_string(counts.errors), std::to_string(counts.warnings)});
  }
  std::string closing = table(rows) + leftAsideLine(found);
  closing += std::to_string(rows.size()) + (rows.size() > 1 ? " fichiers vérifiés, " : " fichier vérifié, ") +
             std::to_string(withErrors) + " avec au moins une erreur\n";
  repl::write(out, closing);
  return withErrors > 0 ? 1 : 0;
}

}  // namespace frontend
