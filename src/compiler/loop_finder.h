// Which nodes of a tree hold a loop somewhere below them. A loop is the only
// construct whose evaluation binds names, so an expression without one can
// be evaluated later, or not at all, with no one able to tell.
#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "ast/ast.h"

namespace compiler {

class LoopFinder {
 public:
  // Looks through the tree under root, without recursion: trees may be a
  // million levels deep along a chain of operators.
  void scan(const ast::Node* root);
  bool holdsLoop(const ast::Node* node) const { return !found.empty() && found.count(node) != 0; }

 private:
  struct Visit {
    const ast::Node* node;
    std::size_t nextChild;
    bool loopBelow;
  };
  std::unordered_set<const ast::Node*> found;
  std::vector<Visit> stack;
};

}  // namespace compiler
