#include "stepper/trace.h"

#include "stepper/snapshot.h"

namespace stepper {

void Trace::record(std::size_t line, const runtime::Environment& env) {
  ++stepCount;
  if (recorded.size() >= maxRows) return;
  Snapshot snapshot = snapshotOf(env);
  Row row{stepCount, line, {}, {}};
  row.cells.reserve(snapshot.size());
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    if (i == names.size()) names.push_back(snapshot[i].name);
    const bool wasBound = !recorded.empty() && i < recorded.back().cells.size();
    row.changed.push_back(!wasBound || recorded.back().cells[i] != snapshot[i].text);
    row.cells.push_back(std::move(snapshot[i].text));
  }
  recorded.push_back(std::move(row));
}

}  // namespace stepper
