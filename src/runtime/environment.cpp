/*
 * Keeps every variable in slots: parallel arrays, grown together, hold each slot's kind, number,
 * error object and name, and the index maps a name to its slot. slotFor gives a name its slot,
 * reusing a freed one first. bind records a slot's first binding in order and keeps shown in step
 * with whether the slot holds an error. objectAt rebuilds an object from a slot whenever Get, the
 * listings or firstShown ask for one. forgetUnbound hands never-bound slots back to freeSlots.
 */
#include "runtime/environment.h"

namespace runtime {

std::unique_ptr<Environment> NewEnvironment() { return std::make_unique<Environment>(); }

Binding Bindings::const_iterator::operator*() const {
  // position walks order, so each step yields the next bound slot in first-binding order, with its
  // object made afresh on every dereference.
  const SlotIndex slot = env->order[position];
  return {env->names[slot], env->objectAt(slot)};
}

Bindings::const_iterator Bindings::begin() const { return {&env, 0}; }
Bindings::const_iterator Bindings::end() const { return {&env, env.order.size()}; }
std::size_t Bindings::size() const { return env.order.size(); }

ObjectRef Environment::objectAt(SlotIndex slot) const {
  switch (kinds[slot]) {
    case ValueKind::Integer: return makeInteger(numbers[slot]);
    case ValueKind::Boolean: return makeBoolean(numbers[slot] != 0);
    case ValueKind::Null: return nullValue();
    case ValueKind::Error: return errors[slot];
    case ValueKind::Unbound: break;
  }
  // An Unbound slot has no value: an empty handle.
  return {};
}

SlotIndex Environment::slotFor(std::string_view name, bool* created) {
  const NameIndex::Probe probe = index.find(name);
  if (probe.found) {
    if (created != nullptr) *created = false;
    return index.slotAt(probe);
  }
  SlotIndex slot;
  // Only Unbound slots are ever freed, so a reused slot's kind and listed place are already right
  // and only its name has to be written back.
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
    names[slot] = std::string(name);
  } else {
    slot = static_cast<SlotIndex>(kinds.size());
    kinds.push_back(ValueKind::Unbound);
    numbers.push_back(0);
    errors.emplace_back();
    names.emplace_back(name);
    listed.push_back(kNotListed);
  }
  // Reuses the empty place the failed find stopped at; names[slot] already holds the name, as
  // insert requires.
  index.insert(probe, slot);
  if (created != nullptr) *created = true;
  return slot;
}

void Environment::bind(SlotIndex slot, ValueKind kind, std::int64_t number, ObjectRef error) {
  const ValueKind was = kinds[slot];
  // A first binding takes the next place in order (the third slot bound gets place 2) and joins
  // shown unless it holds an error.
  if (was == ValueKind::Unbound) {
    listed[slot] = static_cast<std::uint32_t>(order.size());
    order.push_back(slot);
    if (kind != ValueKind::Error) shown.insert(listed[slot]);
  } else if ((was == ValueKind::Error) != (kind == ValueKind::Error)) {
    if (kind == ValueKind::Error) {
      shown.erase(listed[slot]);
    } else {
      shown.insert(listed[slot]);
    }
  }
  kinds[slot] = kind;
  numbers[slot] = kind == ValueKind::Error ? 0 : number;
  // Written for an Error, or to drop a stale error object when a non-error replaces one, since
  // error is then empty.
  if (kind == ValueKind::Error || errors[slot]) errors[slot] = std::move(error);
}

void Environment::forgetUnbound(const std::vector<SlotIndex>& candidates) {
  for (const SlotIndex slot : candidates) {
    // A slot bound since it was listed as a candidate keeps its name and slot.
    if (kinds[slot] != ValueKind::Unbound) continue;
    index.erase(names[slot]);
    names[slot].clear();
    names[slot].shrink_to_fit();
    freeSlots.push_back(slot);
  }
}

std::vector<Binding> Environment::firstShown(std::size_t count) const {
  std::vector<Binding> first;
  // shown is ordered by place in order, so this yields first-binding order and stops after count
  // bindings.
  for (auto it = shown.begin(); it != shown.end() && first.size() < count; ++it) {
    const SlotIndex slot = order[*it];
    first.push_back({names[slot], objectAt(slot)});
  }
  return first;
}

std::pair<ObjectRef, bool> Environment::Get(std::string_view name) const {
  const NameIndex::Probe probe = index.find(name);
  // A slot that exists but is Unbound counts as absent.
  if (!probe.found || kinds[index.slotAt(probe)] == ValueKind::Unbound) return {ObjectRef(), false};
  return {objectAt(index.slotAt(probe)), true};
}

void Environment::Set(std::string_view name, ObjectRef value) {
  const SlotIndex slot = slotFor(name);
  switch (value->kind()) {
    case ObjectKind::Integer:
      bind(slot, ValueKind::Integer, static_cast<const Integer&>(*value).Value);
      return;
    case ObjectKind::Boolean:
      bind(slot, ValueKind::Boolean, static_cast<const Boolean&>(*value).Value ? 1 : 0);
      return;
    case ObjectKind::Null:
      bind(slot, ValueKind::Null, 0);
      return;
    case ObjectKind::Error:
      bind(slot, ValueKind::Error, 0, std::move(value));
      return;
  }
}

}  // namespace runtime
