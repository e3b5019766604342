/*
 * Turns a store's bindings into name and display-text pairs in the store's own order, and compares
 * two such lists by position; the trace code builds one list per step and compares it with the
 * last one kept.
 */
#include "stepper/snapshot.h"

namespace stepper {

Snapshot snapshotOf(const runtime::Environment& env) {
  Snapshot snapshot;
  snapshot.reserve(env.GetAll().size());
  for (const runtime::Binding& binding : env.GetAll()) snapshot.push_back({binding.name, binding.value->String()});
  return snapshot;
}

Snapshot failedSnapshotOf(const runtime::Environment& env, const std::vector<std::string>& before) {
  Snapshot snapshot;
  for (const runtime::Binding& binding : env.GetAll()) {
    // i is also the index into before, since each kept binding is pushed in order until the loop
    // stops.
    const std::size_t i = snapshot.size();
    if (binding.value->kind() != runtime::ObjectKind::Error) {
      snapshot.push_back({binding.name, binding.value->String()});
    } else if (i < before.size()) {
      snapshot.push_back({binding.name, before[i]});
    } else {
      // Bound by the failure itself, which binds one name at most, the last.
      break;
    }
  }
  return snapshot;
}

std::vector<Change> changesBetween(const Snapshot& before, const Snapshot& after) {
  std::vector<Change> changes;
  // Example: before a:1, after a:2 then b:3 gives a changed from 1 to 2 and b new; equal texts
  // give no change.
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (i >= before.size()) {
      changes.push_back({after[i].name, true, {}, after[i].text});
    } else if (before[i].text != after[i].text) {
      changes.push_back({after[i].name, false, before[i].text, after[i].text});
    }
  }
  return changes;
}

}  // namespace stepper
