/*
 * Builds the trace's framed table and its CSV from rows of cell texts: tableHeading and
 * tableRowCells turn a row into the shown cells, tableTop, tableLine and tableBottom frame them
 * with box-drawing rules at given widths, and csvHeading with csvRow write the same columns
 * separated by semicolons. traceTable and traceCsv apply these to an in-memory Trace, computing
 * the widths first; a streamed trace supplies its own.
 */
#include "stepper/trace_table.h"

#include <algorithm>
#include <vector>

#include "text/utf8.h"

namespace stepper {

namespace {

// After a value that changed at its step.
constexpr std::string_view kChangedMark = " *";

std::string rule(std::string_view left, std::string_view middle, std::string_view right,
                 const std::vector<std::size_t>& widths) {
  std::string line(left);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (i > 0) line += middle;
    // Each column is drawn two dashes wider than its width, matching the space cellsLine puts on
    // each side of a cell.
    for (std::size_t k = 0; k < widths[i] + 2; ++k) line += "─";
  }
  return line + std::string(right) + "\n";
}

std::string cellsLine(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
  std::string line = "│";
  for (std::size_t i = 0; i < widths.size(); ++i) {
    // A row with fewer cells than widths is padded with empty cells, so the later columns still
    // line up.
    line += " " + text::padRight(i < cells.size() ? cells[i] : std::string(), widths[i]) + " │";
  }
  return line + "\n";
}

// A cell for a spreadsheet: quoted when it holds a separator, a quote or a
// line break, quotes doubled.
std::string csvCell(const std::string& text) {
  // Example: a;b becomes "a;b" and say "x" becomes "say ""x""", while a cell without these
  // characters is written as is.
  if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string tableTitle() { return "\n📋 TABLEAU DE SUIVI:\n"; }

std::string tableWhenEmpty() { return tableTitle() + "   Aucune étape.\n"; }

std::vector<std::string> tableHeading(const std::vector<std::string>& columns) {
  std::vector<std::string> heading = {"Étape", "Ligne"};
  heading.insert(heading.end(), columns.begin(), columns.end());
  return heading;
}

std::vector<std::string> tableRowCells(std::size_t step, std::size_t line, std::size_t columnCount,
                                       const std::vector<std::string>& cells, const std::vector<bool>& changed) {
  std::vector<std::string> shownCells = {std::to_string(step), std::to_string(line)};
  for (std::size_t c = 0; c < columnCount; ++c) {
    // Columns beyond the row's own cells are variables not yet bound at that step, shown empty.
    if (c >= cells.size()) {
      shownCells.emplace_back();
    } else {
      // changed must be at least as long as cells, as both are indexed by column.
      shownCells.push_back(changed[c] ? cells[c] + std::string(kChangedMark) : cells[c]);
    }
  }
  return shownCells;
}

std::string tableTop(const std::vector<std::string>& heading, const std::vector<std::size_t>& widths) {
  return tableTitle() + rule("┌", "┬", "┐", widths) + cellsLine(heading, widths) + rule("├", "┼", "┤", widths);
}

std::string tableLine(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
  return cellsLine(cells, widths);
}

std::string tableBottom(const std::vector<std::size_t>& widths, std::size_t leftOut, std::size_t maximum) {
  std::string text = rule("└", "┴", "┘", widths);
  text += "   *: valeur changée à cette étape\n";
  return text + cutNote("le tableau", leftOut, maximum);
}

std::string cutNote(std::string_view where, std::size_t leftOut, std::size_t maximum) {
  if (leftOut == 0) return {};
  // Each count picks its own form: with leftOut 3 and maximum 1, the plural verb goes with the
  // singular « ligne ».
  return "   ⚠️  " + std::to_string(leftOut) + (leftOut == 1 ? " étape suivante n'est" : " étapes suivantes ne sont") +
         " pas dans " + std::string(where) + ", limité à " + std::to_string(maximum) +
         (maximum == 1 ? " ligne" : " lignes") + " (--trace-max N pour en garder plus)\n";
}

std::string csvHeading(const std::vector<std::string>& columns, bool display, bool error) {
  std::string csv = "\xEF\xBB\xBF" "étape;ligne";
  for (const std::string& name : columns) csv += ";" + csvCell(name);
  if (display) csv += ";" + std::string(kDisplayColumn);
  if (error) csv += ";" + std::string(kErrorColumn);
  // Rows end with CRLF like the heading, and cells are joined by ';'.
  return csv + "\r\n";
}

std::string csvRow(std::size_t step, std::size_t line, std::size_t columnCount, const std::vector<std::string>& cells,
                   const std::string* shown, const std::string* error) {
  std::string csv = std::to_string(step) + ";" + std::to_string(line);
  for (std::size_t c = 0; c < columnCount; ++c) {
    csv += ";";
    if (c < cells.size()) csv += csvCell(cells[c]);
  }
  if (shown != nullptr) csv += ";" + csvCell(*shown);
  if (error != nullptr) csv += ";" + csvCell(*error);
  return csv + "\r\n";
}

std::string traceTable(const Trace& trace) {
  if (trace.rows().empty()) return tableWhenEmpty();
  std::vector<std::string> heading = tableHeading(trace.columns());
  if (trace.display()) heading.emplace_back(kDisplayColumn);
  // The error column is added to every row when the last row failed; earlier rows carry an empty
  // error there.
  if (trace.endsInError()) heading.emplace_back(kErrorColumn);
  std::vector<std::size_t> widths;
  // Widths start at the headings' code-point counts and grow to the widest cell, mark included,
  // before anything is written, which is why all rows are built first.
  for (const std::string& title : heading) widths.push_back(text::codePointCount(title));
  std::vector<std::vector<std::string>> lines;
  for (const Trace::Row& row : trace.rows()) {
    std::vector<std::string> cells = tableRowCells(row.step, row.line, trace.columns().size(), row.cells, row.changed);
    if (trace.display()) cells.push_back(row.shown);
    if (trace.endsInError()) cells.push_back(row.error);
    for (std::size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], text::codePointCount(cells[i]));
    lines.push_back(std::move(cells));
  }
  std::string text = tableTop(heading, widths);
  for (const auto& cells : lines) text += tableLine(cells, widths);
  return text + tableBottom(widths, trace.leftOut(), trace.maximum());
}

std::string displayCell(const std::vector<std::string>& lines) {
  std::string cell;
  // A step's AFFICHER lines are joined with " / " into the single display cell.
  for (const std::string& line : lines) cell += (cell.empty() ? "" : " / ") + line;
  return cell;
}

std::string traceCsv(const Trace& trace) {
  std::string csv = csvHeading(trace.columns(), trace.display(), trace.endsInError());
  for (const Trace::Row& row : trace.rows()) {
    csv += csvRow(row.step, row.line, trace.columns().size(), row.cells, trace.display() ? &row.shown : nullptr,
                  trace.endsInError() ? &row.error : nullptr);
  }
  return csv;
}

}  // namespace stepper
