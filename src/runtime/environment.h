// The variable store: one flat map from name to value, no scopes. Bindings
// are only added or replaced, never removed, and are listed in the order in
// which their names were first bound.
//
// Each name the engine meets gets a slot, once: compiled code reads and
// writes slots by number, unboxed, and never hashes a name while it runs. A
// slot can exist before its name is bound (it is then Unbound and invisible
// to every listing). The store also keeps, as bindings change, what the
// session's one-line summary needs, so that line costs the same with ten
// variables or a hundred thousand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/name_index.h"
#include "runtime/object.h"
#include "runtime/value.h"

namespace runtime {

class Environment;

// One binding as the listings see it; the value is made when asked for.
struct Binding {
  const std::string& name;
  ObjectRef value;
};

// Read-only, live view of every binding, in first-binding order.
class Bindings {
 public:
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Binding;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Binding;

    const_iterator(const Environment* env, std::size_t position) : env(env), position(position) {}
    Binding operator*() const;
    const_iterator& operator++() {
      ++position;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return position == other.position; }
    bool operator!=(const const_iterator& other) const { return position != other.position; }

   private:
    const Environment* env;
    std::size_t position;
  };

  explicit Bindings(const Environment& env) : env(env) {}
  const_iterator begin() const;
  const_iterator end() const;
  std::size_t size() const;
  bool empty() const { return size() == 0; }

 private:
  const Environment& env;
};

class Environment {
 public:
  Environment() = default;
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  // The value bound to name and true, or an empty handle and false.
  std::pair<ObjectRef, bool> Get(std::string_view name) const;
  void Set(std::string_view name, ObjectRef value);
  const Bindings& GetAll() const { return bindings; }

  // Bindings that do not hold an error, the ones the listings show: how many,
  // and the first few of them in first-binding order.
  std::size_t shownCount() const { return shown.size(); }
  std::vector<Binding> firstShown(std::size_t count) const;

  // --- For the compiler and the machine. ---

  // The slot of name, made Unbound if the name had none; created tells which.
  SlotIndex slotFor(std::string_view name, bool* created = nullptr);
  // Each slot's kind and number, side by side in two arrays: the machine
  // reaches either with the slot's number as it stands. An Error binding's
  // object is kept apart (errorAt). Valid until the next new slot.
  ValueKind* slotKinds() { return kinds.data(); }
  std::int64_t* slotNumbers() { return numbers.data(); }
  // The object of an Error binding.
  const ObjectRef& errorAt(SlotIndex slot) const { return errors[slot]; }
  std::size_t slotCount() const { return kinds.size(); }
  const std::string& nameOf(SlotIndex slot) const { return names[slot]; }
  // Binds a value to a slot in any state. The machine stores a value over a
  // non-error value itself and comes here for the rest: a first binding, and
  // an error going in or out.
  void bind(SlotIndex slot, ValueKind kind, std::int64_t number, ObjectRef error = {});
  // Gives back the slots of names that ended up never bound, so that lines
  // reading unknown names do not make the store grow. Only once no compiled
  // code refers to them any more.
  void forgetUnbound(const std::vector<SlotIndex>& candidates);
  ObjectRef objectAt(SlotIndex slot) const;

 private:
  friend class Bindings;
  static constexpr std::uint32_t kNotListed = UINT32_MAX;

  std::vector<ValueKind> kinds;        // by slot
  std::vector<std::int64_t> numbers;   // by slot
  std::vector<ObjectRef> errors;                         // by slot, for Error bindings
  std::deque<std::string> names;                         // by slot; a deque never moves them
  NameIndex index{names};
  std::vector<SlotIndex> freeSlots;
  std::vector<SlotIndex> order;       // bound slots, in first-binding order
  std::vector<std::uint32_t> listed;  // by slot: its place in order, or kNotListed
  std::set<std::uint32_t> shown;      // places in order of bindings not holding an error
  Bindings bindings{*this};
};

std::unique_ptr<Environment> NewEnvironment();

}  // namespace runtime
