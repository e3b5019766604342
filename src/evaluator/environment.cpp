/*
 * Keeps variables as bindings appended to a deque, with a hash index from name to binding. The
 * deque never moves its elements, so binding addresses and the index keys, which view the stored
 * names, stay valid as bindings are added.
 */
#include "evaluator/environment.h"

namespace evaluator {

namespace {
// Shared by every environment: each new one takes the next value, so ids start at 1.
std::uint64_t nextEnvironmentId = 1;
}

Environment::Environment() : id_(nextEnvironmentId++) {}

std::unique_ptr<Environment> NewEnvironment() { return std::make_unique<Environment>(); }

Binding* Environment::find(std::string_view name) {
  const auto found = index.find(name);
  return found == index.end() ? nullptr : found->second;
}

Binding& Environment::bind(std::string_view name) {
  if (Binding* existing = find(name)) return *existing;
  // New names are appended holding Null, then indexed by the stored copy of the name.
  Binding& added = store.bindings.emplace_back(Binding{std::string(name), nullValue()});
  index.emplace(added.name, &added);
  return added;
}

std::pair<ObjectRef, bool> Environment::Get(std::string_view name) const {
  const auto found = index.find(name);
  if (found == index.end()) return {ObjectRef(), false};
  return {found->second->value, true};
}

void Environment::Set(std::string_view name, ObjectRef value) { bind(name).value = std::move(value); }

}  // namespace evaluator
