// The variable store: one flat map from name to value, no scopes. Bindings
// are only added or replaced, never removed, and are listed in the order in
// which their names were first bound.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "evaluator/object.h"

namespace evaluator {

struct Binding {
  std::string name;
  ObjectRef value;
};

// Read-only, live view of every binding, in first-binding order.
class Store {
 public:
  using const_iterator = std::deque<Binding>::const_iterator;
  const_iterator begin() const { return bindings.begin(); }
  const_iterator end() const { return bindings.end(); }
  std::size_t size() const { return bindings.size(); }
  bool empty() const { return bindings.empty(); }

 private:
  friend class Environment;
  std::deque<Binding> bindings;  // a deque never moves its elements
};

class Environment {
 public:
  Environment();
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  // The value bound to name and true, or an empty handle and false.
  std::pair<ObjectRef, bool> Get(std::string_view name) const;
  void Set(std::string_view name, ObjectRef value);
  const Store& GetAll() const { return store; }

  // The binding of name, or null. Its address stays valid for the life of
  // this environment, which lets the evaluator remember it.
  Binding* find(std::string_view name);
  // The binding of name, made (holding Null) if there was none.
  Binding& bind(std::string_view name);
  // Tells stores apart, even one made where a dropped one used to live.
  std::uint64_t id() const { return id_; }

 private:
  std::uint64_t id_;
  Store store;
  std::unordered_map<std::string_view, Binding*> index;  // keys view into store
};

std::unique_ptr<Environment> NewEnvironment();

}  // namespace evaluator
