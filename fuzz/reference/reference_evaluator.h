// The reference evaluator: a plain tree walker that does, node by node and in
// the same words, what the language says evaluation does, at level 1 and at
// level 2. It is slow, boxes every value and recurses as deep as the tree
// nests (chains of operators aside), and it is not in the product: it is what
// the compiled engine is checked against (fuzz/differential.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ast/ast.h"
#include "runtime/io.h"
#include "runtime/object.h"
#include "token/level.h"

namespace reference {

// A store of its own, so that the engine's store is checked too: bindings in
// first-binding order, replaced in place.
class Store {
 public:
  const runtime::ObjectRef* get(const std::string& name) const;
  void set(const std::string& name, runtime::ObjectRef value);
  const std::vector<std::pair<std::string, runtime::ObjectRef>>& bindings() const { return entries; }

 private:
  std::vector<std::pair<std::string, runtime::ObjectRef>> entries;
  std::unordered_map<std::string, std::size_t> index;
};

// Loops take turns from turnsLeft; when it is spent the turn fails with the
// message the fuzzing build of the engine uses. At level 2, AFFICHER writes
// to io and LIRE reads from it (null: nowhere, and LIRE finds the end).
runtime::ObjectRef evaluate(const ast::Node* node, Store& store, std::uint64_t& turnsLeft,
                            token::Level level = token::Level::One, runtime::Io* io = nullptr);

}  // namespace reference
