#include "stepper/snapshot.h"

namespace stepper {

Snapshot snapshotOf(const runtime::Environment& env) {
  Snapshot snapshot;
  snapshot.reserve(env.GetAll().size());
  for (const runtime::Binding& binding : env.GetAll()) snapshot.push_back({binding.name, binding.value->String()});
  return snapshot;
}

std::vector<Change> changesBetween(const Snapshot& before, const Snapshot& after) {
  std::vector<Change> changes;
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
