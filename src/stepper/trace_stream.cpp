/*
 * Writes each kept row to a temporary file as only the cells that changed since the previous row,
 * and keeps in memory just the column names, widths and the last row's texts. table and csv replay
 * the file from its start, rebuilding every full row from those changes, and hand the text to a
 * sink piece by piece. Once the file cannot be made or written, later steps are only counted and
 * output returns false.
 */
#include "stepper/trace_stream.h"

#include <algorithm>
#include <cstdint>

#include "text/utf8.h"
#include "stepper/snapshot.h"
#include "stepper/trace_table.h"

namespace stepper {

namespace {

// The width a changed cell takes: its text and the mark after it.
constexpr std::size_t kMarkWidth = 2;

// A row on disk: its step, its line, its cell count and its count of changed
// cells, then each changed cell as its column, its length and its bytes;
// every number in seven-bit groups, low first, so that most take one byte.
void putNumber(std::string& out, std::uint64_t number) {
  // Example: 300 is written as 0xAC (its low seven bits, 44, with the high bit set) then 0x02;
  // values under 128 take one byte.
  while (number >= 0x80) {
    out += static_cast<char>((number & 0x7F) | 0x80);
    number >>= 7;
  }
  out += static_cast<char>(number);
}

bool getNumber(std::FILE* in, std::uint64_t& number) {
  number = 0;
  // At most ten groups are read; a number still unfinished after them, or a file that ends
  // mid-number, makes the read fail.
  for (int shift = 0; shift < 64; shift += 7) {
    const int c = std::fgetc(in);
    if (c == EOF) return false;
    number |= static_cast<std::uint64_t>(c & 0x7F) << shift;
    if ((c & 0x80) == 0) return true;
  }
  return false;
}

}  // namespace

TraceStream::TraceStream(std::size_t maxRows, bool display)
    : maxRows(maxRows),
      display(display),
      displayWidth(text::codePointCount(kDisplayColumn)),
      errorWidth(text::codePointCount(kErrorColumn)) {
  // widths starts with the step and line columns, sized to their headings; variable columns are
  // appended as names appear, so variable i's width is at widths[i + 2].
  widths = {text::codePointCount("Étape"), text::codePointCount("Ligne")};
}

TraceStream::~TraceStream() {
  if (spool != nullptr) std::fclose(spool);
}

void TraceStream::put(const void* data, std::size_t size) {
  if (!failed && size > 0 && std::fwrite(data, 1, size, spool) != size) failed = true;
}

void TraceStream::record(std::size_t line, const runtime::Environment& env, std::string_view shown) {
  ++stepCount;
  if (failed) return;
  if (rowCount >= maxRows) {
    // Rows are cut, never columns: a name bound after the last row kept
    // still has its column, empty.
    const runtime::Bindings& all = env.GetAll();
    if (all.size() == names.size()) return;
    std::size_t i = 0;
    for (const runtime::Binding& binding : all) {
      if (i++ < names.size()) continue;
      names.push_back(binding.name);
      // A column bound after the cut still needs a width; its name alone sets it, as no kept row
      // fills it.
      widths.push_back(text::codePointCount(binding.name));
    }
    return;
  }
  keep(line, snapshotOf(env), shown);
}

void TraceStream::keep(std::size_t line, Snapshot snapshot, std::string_view shown) {
  if (spool == nullptr) {
    // Removed by the system when closed, or when the program ends anyhow.
    spool = std::tmpfile();
    if (spool == nullptr) {
      failed = true;
      return;
    }
  }
  std::vector<std::size_t> changedColumns;
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    if (i == names.size()) {
      names.push_back(snapshot[i].name);
      widths.push_back(text::codePointCount(snapshot[i].name));
    }
    // On the first row every bound variable counts as changed, since there is no start store to
    // compare with.
    const bool wasBound = rowCount > 0 && i < last.size();
    if (!wasBound || last[i] != snapshot[i].text) changedColumns.push_back(i);
  }
  std::string row;
  putNumber(row, stepCount);
  putNumber(row, line);
  putNumber(row, snapshot.size());
  putNumber(row, changedColumns.size());
  // last grows to the new row's width; entries not in changedColumns keep the previous row's text,
  // which is what this row still shows there.
  last.resize(snapshot.size());
  for (const std::size_t i : changedColumns) {
    std::string& text = snapshot[i].text;
    putNumber(row, i);
    putNumber(row, text.size());
    row += text;
    // A changed cell is shown with its mark, and a later unchanged showing of the same text is
    // narrower, so counting the mark here bounds the column.
    widths[i + 2] = std::max(widths[i + 2], text::codePointCount(text) + kMarkWidth);
    last[i] = std::move(text);
  }
  if (display) {
    putNumber(row, shown.size());
    row += shown;
    displayWidth = std::max(displayWidth, text::codePointCount(shown));
  }
  put(row.data(), row.size());
  widths[0] = std::max(widths[0], std::to_string(stepCount).size());
  widths[1] = std::max(widths[1], std::to_string(line).size());
  ++rowCount;
}

void TraceStream::recordFailure(std::size_t line, const runtime::Environment& env, std::string_view failure,
                                std::string_view shown) {
  ++stepCount;
  if (failed || rowCount >= maxRows) return;
  // With no row kept yet there are no earlier texts to restore, so an error-valued binding ends
  // the snapshot there.
  keep(line, failedSnapshotOf(env, rowCount > 0 ? last : std::vector<std::string>()), shown);
  // An empty failure leaves errorStep at 0, so no error column is added.
  if (failed || failure.empty()) return;
  error = failure;
  errorStep = stepCount;
  errorWidth = std::max(errorWidth, text::codePointCount(error));
}

bool TraceStream::replay(const std::function<void(std::size_t, std::size_t, const std::vector<std::string>&,
                                                  const std::vector<bool>&, const std::string&,
                                                  const std::string&)>& row) {
  if (failed) return false;
  if (spool == nullptr) return true;
  if (std::fflush(spool) != 0 || std::fseek(spool, 0, SEEK_SET) != 0) return false;
  std::vector<std::string> cells;
  std::vector<bool> changed;
  std::string shown;
  for (std::size_t r = 0; r < rowCount; ++r) {
    std::uint64_t step = 0;
    std::uint64_t line = 0;
    std::uint64_t count = 0;
    std::uint64_t changes = 0;
    if (!getNumber(spool, step) || !getNumber(spool, line) || !getNumber(spool, count) ||
        !getNumber(spool, changes) || count > names.size() || changes > count) {
      return false;
    }
    // cells is not cleared between rows: resize keeps the previous row's texts and only the
    // changed columns are overwritten, which rebuilds the full row from the changes.
    cells.resize(count);
    changed.assign(count, false);
    for (std::uint64_t k = 0; k < changes; ++k) {
      std::uint64_t column = 0;
      std::uint64_t length = 0;
      if (!getNumber(spool, column) || !getNumber(spool, length) || column >= count) return false;
      std::string& text = cells[column];
      text.resize(length);
      if (length > 0 && std::fread(text.data(), 1, length, spool) != length) return false;
      changed[column] = true;
    }
    if (display) {
      std::uint64_t length = 0;
      if (!getNumber(spool, length)) return false;
      shown.resize(length);
      if (length > 0 && std::fread(shown.data(), 1, length, spool) != length) return false;
    }
    static const std::string none;
    // Only the row whose step matches the recorded failure gets its error; the others get an empty
    // string.
    row(step, line, cells, changed, shown, step == errorStep ? error : none);
  }
  // Written after reading: the file may be read again.
  return std::fseek(spool, 0, SEEK_END) == 0;
}

bool TraceStream::table(const Sink& sink) {
  if (failed) return false;
  if (rowCount == 0) {
    sink(tableWhenEmpty());
    return true;
  }
  std::vector<std::string> heading = tableHeading(names);
  std::vector<std::size_t> shownWidths = widths;
  if (display) {
    heading.emplace_back(kDisplayColumn);
    shownWidths.push_back(displayWidth);
  }
  if (errorStep != 0) {
    heading.emplace_back(kErrorColumn);
    shownWidths.push_back(errorWidth);
  }
  sink(tableTop(heading, shownWidths));
  // Each row reaches the sink as soon as it is decoded, so memory holds one row at a time.
  const bool read = replay([&](std::size_t step, std::size_t line, const std::vector<std::string>& cells,
                               const std::vector<bool>& changed, const std::string& shown,
                               const std::string& failure) {
    std::vector<std::string> rowCells = tableRowCells(step, line, names.size(), cells, changed);
    if (display) rowCells.push_back(shown);
    if (errorStep != 0) rowCells.push_back(failure);
    sink(tableLine(rowCells, shownWidths));
  });
  if (!read) return false;
  sink(tableBottom(shownWidths, leftOut(), maxRows));
  return true;
}

bool TraceStream::csv(const Sink& sink) {
  if (failed) return false;
  sink(csvHeading(names, display, errorStep != 0));
  return replay([&](std::size_t step, std::size_t line, const std::vector<std::string>& cells,
                    const std::vector<bool>&, const std::string& shown, const std::string& failure) {
    // Null pointers drop the display or error cell, keeping each row's cell count equal to the
    // heading's.
    sink(csvRow(step, line, names.size(), cells, display ? &shown : nullptr, errorStep != 0 ? &failure : nullptr));
  });
}

}  // namespace stepper
