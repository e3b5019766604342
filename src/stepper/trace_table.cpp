#include "stepper/trace_table.h"

#include <algorithm>
#include <vector>

#include "repl/text.h"

namespace stepper {

namespace {

// After a value that changed at its step.
constexpr std::string_view kChangedMark = " *";

std::string rule(std::string_view left, std::string_view middle, std::string_view right,
                 const std::vector<std::size_t>& widths) {
  std::string line(left);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (i > 0) line += middle;
    for (std::size_t k = 0; k < widths[i] + 2; ++k) line += "─";
  }
  return line + std::string(right) + "\n";
}

std::string cellsLine(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
  std::string line = "│";
  for (std::size_t i = 0; i < widths.size(); ++i) {
    line += " " + repl::padRight(i < cells.size() ? cells[i] : std::string(), widths[i]) + " │";
  }
  return line + "\n";
}

// A cell as the table shows it.
std::string shown(const Trace::Row& row, std::size_t column) {
  if (column >= row.cells.size()) return {};
  return row.changed[column] ? row.cells[column] + std::string(kChangedMark) : row.cells[column];
}

// A cell for a spreadsheet: quoted when it holds a separator, a quote or a
// line break, quotes doubled.
std::string csvCell(const std::string& text) {
  if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string traceTable(const Trace& trace) {
  std::string text = "\n📋 TABLEAU DE SUIVI:\n";
  if (trace.rows().empty()) return text + "   Aucune étape.\n";
  std::vector<std::string> heading = {"Étape", "Ligne"};
  heading.insert(heading.end(), trace.columns().begin(), trace.columns().end());
  std::vector<std::size_t> widths;
  for (const std::string& title : heading) widths.push_back(repl::codePointCount(title));
  std::vector<std::vector<std::string>> lines;
  for (const Trace::Row& row : trace.rows()) {
    std::vector<std::string> cells = {std::to_string(row.step), std::to_string(row.line)};
    for (std::size_t c = 0; c < trace.columns().size(); ++c) cells.push_back(shown(row, c));
    for (std::size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], repl::codePointCount(cells[i]));
    lines.push_back(std::move(cells));
  }
  text += rule("┌", "┬", "┐", widths);
  text += cellsLine(heading, widths);
  text += rule("├", "┼", "┤", widths);
  for (const auto& cells : lines) text += cellsLine(cells, widths);
  text += rule("└", "┴", "┘", widths);
  text += "   *: valeur changée à cette étape\n";
  if (trace.leftOut() > 0) {
    text += "   ⚠️  " + std::to_string(trace.leftOut()) + (trace.leftOut() == 1 ? " étape suivante n'est" : " étapes suivantes ne sont") +
            " pas dans le tableau, limité à " + std::to_string(trace.maximum()) +
            (trace.maximum() == 1 ? " ligne" : " lignes") + " (--trace-max N pour en garder plus)\n";
  }
  return text;
}

std::string traceCsv(const Trace& trace) {
  std::string csv = "\xEF\xBB\xBF" "étape;ligne";
  for (const std::string& name : trace.columns()) csv += ";" + csvCell(name);
  csv += "\r\n";
  for (const Trace::Row& row : trace.rows()) {
    csv += std::to_string(row.step) + ";" + std::to_string(row.line);
    for (std::size_t c = 0; c < trace.columns().size(); ++c) {
      csv += ";";
      if (c < row.cells.size()) csv += csvCell(row.cells[c]);
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace stepper
