// A trace for runs of any length: each row is kept as the cells that changed
// at its step, on disk in a temporary file, and the table or the CSV is
// written by reading them back. Memory holds one row, whatever the number
// of rows; the texts are those of traceTable and traceCsv.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/environment.h"
#include "stepper/snapshot.h"
#include "stepper/trace.h"

namespace stepper {

class TraceStream {
 public:
  using Sink = std::function<void(std::string_view)>;

  // display: a last column, « affichage », holds what AFFICHER wrote at
  // each step (level 2's traces; level 1's have no such column).
  explicit TraceStream(std::size_t maxRows = kDefaultTraceRows, bool display = false);
  ~TraceStream();
  TraceStream(const TraceStream&) = delete;
  TraceStream& operator=(const TraceStream&) = delete;

  // A step has run, on line; env holds the store after it, and shown what
  // AFFICHER wrote during it (kept only with the display column).
  void record(std::size_t line, const runtime::Environment& env, std::string_view shown = {});
  // The step on line failed with error, leaving env as it was; the run ends
  // there. Its row, when kept, ends in the column « erreur ».
  void recordFailure(std::size_t line, const runtime::Environment& env, std::string_view error,
                     std::string_view shown = {});
  // False once the temporary file could not be made or written: the rows
  // are then incomplete and must not be shown as the trace.
  bool intact() const { return !failed; }

  std::size_t steps() const { return stepCount; }
  std::size_t leftOut() const { return stepCount - rowCount; }

  // The whole table, then the whole CSV, a piece at a time. False when the
  // rows could not be read back.
  bool table(const Sink& sink);
  bool csv(const Sink& sink);

 private:
  bool replay(const std::function<void(std::size_t step, std::size_t line, const std::vector<std::string>& cells,
                                       const std::vector<bool>& changed, const std::string& shown,
                                       const std::string& error)>& row);
  void put(const void* data, std::size_t size);
  void keep(std::size_t line, Snapshot snapshot, std::string_view shown);

  std::size_t maxRows;
  bool display;
  std::size_t stepCount = 0;
  std::size_t rowCount = 0;
  std::FILE* spool = nullptr;
  bool failed = false;
  std::vector<std::string> names;
  std::vector<std::string> last;  // the last row's cells
  // The table's column widths, in code points: step, line, then variables.
  std::vector<std::size_t> widths;
  std::size_t displayWidth;
  // The failed step's error and the step it is on (0: none kept).
  std::string error;
  std::size_t errorStep = 0;
  std::size_t errorWidth;
};

}  // namespace stepper
