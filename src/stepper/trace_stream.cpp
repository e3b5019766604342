#include "stepper/trace_stream.h"

#include <algorithm>
#include <cstdint>

#include "repl/text.h"
#include "stepper/snapshot.h"
#include "stepper/trace_table.h"

namespace stepper {

namespace {

// The width a changed cell takes: its text and the mark after it.
constexpr std::size_t kMarkWidth = 2;

// A row on disk: step, line, its cell count, its count of changed cells,
// then each changed cell as its column, its length and its bytes.
struct RowHead {
  std::uint64_t step;
  std::uint64_t line;
  std::uint64_t cells;
  std::uint64_t changes;
};

struct CellHead {
  std::uint64_t column;
  std::uint64_t length;
};

}  // namespace

TraceStream::TraceStream(std::size_t maxRows) : maxRows(maxRows) {
  widths = {repl::codePointCount("Étape"), repl::codePointCount("Ligne")};
}

TraceStream::~TraceStream() {
  if (spool != nullptr) std::fclose(spool);
}

void TraceStream::put(const void* data, std::size_t size) {
  if (!failed && size > 0 && std::fwrite(data, 1, size, spool) != size) failed = true;
}

void TraceStream::record(std::size_t line, const runtime::Environment& env) {
  ++stepCount;
  if (rowCount >= maxRows || failed) return;
  if (spool == nullptr) {
    // Removed by the system when closed, or when the program ends anyhow.
    spool = std::tmpfile();
    if (spool == nullptr) {
      failed = true;
      return;
    }
  }
  Snapshot snapshot = snapshotOf(env);
  std::vector<std::size_t> changedColumns;
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    if (i == names.size()) {
      names.push_back(snapshot[i].name);
      widths.push_back(repl::codePointCount(snapshot[i].name));
    }
    const bool wasBound = rowCount > 0 && i < last.size();
    if (!wasBound || last[i] != snapshot[i].text) changedColumns.push_back(i);
  }
  const RowHead head{stepCount, line, snapshot.size(), changedColumns.size()};
  put(&head, sizeof head);
  last.resize(snapshot.size());
  for (const std::size_t i : changedColumns) {
    std::string& text = snapshot[i].text;
    const CellHead cell{i, text.size()};
    put(&cell, sizeof cell);
    put(text.data(), text.size());
    widths[i + 2] = std::max(widths[i + 2], repl::codePointCount(text) + kMarkWidth);
    last[i] = std::move(text);
  }
  widths[0] = std::max(widths[0], std::to_string(stepCount).size());
  widths[1] = std::max(widths[1], std::to_string(line).size());
  ++rowCount;
}

bool TraceStream::replay(const std::function<void(std::size_t, std::size_t, const std::vector<std::string>&,
                                                  const std::vector<bool>&)>& row) {
  if (failed) return false;
  if (spool == nullptr) return true;
  if (std::fflush(spool) != 0 || std::fseek(spool, 0, SEEK_SET) != 0) return false;
  std::vector<std::string> cells;
  std::vector<bool> changed;
  for (std::size_t r = 0; r < rowCount; ++r) {
    RowHead head{};
    if (std::fread(&head, sizeof head, 1, spool) != 1 || head.cells > names.size()) return false;
    cells.resize(head.cells);
    changed.assign(head.cells, false);
    for (std::uint64_t k = 0; k < head.changes; ++k) {
      CellHead cell{};
      if (std::fread(&cell, sizeof cell, 1, spool) != 1 || cell.column >= head.cells) return false;
      std::string& text = cells[cell.column];
      text.resize(cell.length);
      if (cell.length > 0 && std::fread(text.data(), 1, cell.length, spool) != cell.length) return false;
      changed[cell.column] = true;
    }
    row(head.step, head.line, cells, changed);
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
  sink(tableTop(tableHeading(names), widths));
  const bool read = replay([&](std::size_t step, std::size_t line, const std::vector<std::string>& cells,
                               const std::vector<bool>& changed) {
    sink(tableLine(tableRowCells(step, line, names.size(), cells, changed), widths));
  });
  if (!read) return false;
  sink(tableBottom(widths, leftOut(), maxRows));
  return true;
}

bool TraceStream::csv(const Sink& sink) {
  if (failed) return false;
  sink(csvHeading(names));
  return replay([&](std::size_t step, std::size_t line, const std::vector<std::string>& cells,
                    const std::vector<bool>&) { sink(csvRow(step, line, names.size(), cells)); });
}

}  // namespace stepper
