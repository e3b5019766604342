// A trace as text: a framed table like the report's, one row per step, with
// a mark on the values that changed at that step; and as CSV, the same
// table for a spreadsheet, which a French spreadsheet opens right on a
// double-click (UTF-8 with a byte-order mark, ";" between cells, CRLF).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "stepper/trace.h"

namespace stepper {

std::string traceTable(const Trace& trace);
std::string traceCsv(const Trace& trace);

// The same texts a piece at a time, for a trace streamed row by row (see
// trace_stream.h). A row's cells beyond its own count are shown empty.
std::string tableWhenEmpty();
std::vector<std::string> tableHeading(const std::vector<std::string>& columns);
std::vector<std::string> tableRowCells(std::size_t step, std::size_t line, std::size_t columnCount,
                                       const std::vector<std::string>& cells, const std::vector<bool>& changed);
// The title, the heading and their rules; then a line per row; then the end.
std::string tableTop(const std::vector<std::string>& heading, const std::vector<std::size_t>& widths);
std::string tableLine(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths);
std::string tableBottom(const std::vector<std::size_t>& widths, std::size_t leftOut, std::size_t maximum);
// The line that says steps were left out of `where` (« le tableau », « le
// fichier »); empty when none was.
std::string cutNote(std::string_view where, std::size_t leftOut, std::size_t maximum);
// The last column of a level-2 trace: what AFFICHER wrote at the step.
inline constexpr std::string_view kDisplayColumn = "affichage";
// A step's AFFICHER lines in the display column's one cell.
std::string displayCell(const std::vector<std::string>& lines);
// The last column of a trace whose run failed: the failed step's error.
inline constexpr std::string_view kErrorColumn = "erreur";
// display: the heading has kDisplayColumn, and shown is the row's cell in
// it; error: the heading ends with kErrorColumn, and error is the row's cell
// in it.
std::string csvHeading(const std::vector<std::string>& columns, bool display = false, bool error = false);
std::string csvRow(std::size_t step, std::size_t line, std::size_t columnCount, const std::vector<std::string>& cells,
                   const std::string* shown = nullptr, const std::string* error = nullptr);

}  // namespace stepper
