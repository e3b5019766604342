/*
 * Keeps, for each step up to maxRows, the full row of variable texts and which of them changed
 * since the previous row. startFrom seeds the names and the texts the first row is compared with,
 * so it must come before any record. Steps past the limit are only counted, and still add columns.
 */
#include "stepper/trace.h"

#include "stepper/snapshot.h"

namespace stepper {

void Trace::startFrom(const runtime::Environment& env) {
  for (Variable& variable : snapshotOf(env)) {
    names.push_back(std::move(variable.name));
    startCells.push_back(std::move(variable.text));
  }
}

void Trace::record(std::size_t line, const runtime::Environment& env, std::string_view shown) {
  ++stepCount;
  if (recorded.size() >= maxRows) {
    // Rows are cut, never columns: a name bound after the last row kept
    // still has its column, empty.
    const runtime::Bindings& all = env.GetAll();
    if (all.size() == names.size()) return;
    std::size_t i = 0;
    for (const runtime::Binding& binding : all) {
      // Only bindings past the known count are new names, since the store grows by appending.
      if (i++ >= names.size()) names.push_back(binding.name);
    }
    return;
  }
  keep(line, snapshotOf(env), shown);
}

void Trace::keep(std::size_t line, Snapshot snapshot, std::string_view shown) {
  Row row{stepCount, line, {}, {}, showsDisplay ? std::string(shown) : std::string(), {}};
  row.cells.reserve(snapshot.size());
  // The first row is compared with the starting store, so givens left unchanged are not marked.
  const std::vector<std::string>& before = recorded.empty() ? startCells : recorded.back().cells;
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    if (i == names.size()) names.push_back(snapshot[i].name);
    const bool wasBound = i < before.size();
    row.changed.push_back(!wasBound || before[i] != snapshot[i].text);
    row.cells.push_back(std::move(snapshot[i].text));
  }
  recorded.push_back(std::move(row));
}

void Trace::recordFailure(std::size_t line, const runtime::Environment& env, std::string_view error,
                          std::string_view shown) {
  ++stepCount;
  if (recorded.size() >= maxRows) return;
  keep(line, failedSnapshotOf(env, recorded.empty() ? startCells : recorded.back().cells), shown);
  // keep always pushes a row here, so back() is the failed step's own.
  recorded.back().error = error;
}

}  // namespace stepper
