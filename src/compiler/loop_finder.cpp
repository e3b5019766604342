/*
 * Marks every node whose subtree, the node itself included, holds a node that isLoop accepts. It
 * walks depth-first with an explicit stack, asking childOf for children one index at a time, and
 * passes a node's mark to its parent as the node is popped. For example, for Program [x =
 * SimpleLoop], the loop, the assignment and the program all end up in found.
 */
#include "compiler/loop_finder.h"

namespace compiler {

namespace {

using ast::NodeKind;

// The child of node at index, null past the last one (or where absent).
const ast::Node* childOf(const ast::Node& node, std::size_t index, bool& past) {
  // A child slot that exists but holds null, such as a missing SINON, returns null with past
  // false, so the walk skips it and moves on to the next index.
  past = false;
  switch (node.kind) {
    case NodeKind::Program: {
      const auto& list = static_cast<const ast::Program&>(node).Statements;
      if (index < list.size()) return list[index];
      break;
    }
    case NodeKind::BlockStatement: {
      const auto& list = static_cast<const ast::BlockStatement&>(node).Statements;
      if (index < list.size()) return list[index];
      break;
    }
    case NodeKind::ExpressionStatement:
      if (index == 0) return static_cast<const ast::ExpressionStatement&>(node).Expression;
      break;
    case NodeKind::AssignmentStatement:
      if (index == 0) return static_cast<const ast::AssignmentStatement&>(node).Value;
      break;
    case NodeKind::WhileLoop: {
      const auto& loop = static_cast<const ast::WhileLoop&>(node);
      if (index == 0) return loop.Condition;
      if (index == 1) return loop.Body;
      break;
    }
    case NodeKind::InfixExpression: {
      const auto& infix = static_cast<const ast::InfixExpression&>(node);
      if (index == 0) return infix.Left;
      if (index == 1) return infix.Right;
      break;
    }
    case NodeKind::IfExpression: {
      const auto& conditional = static_cast<const ast::IfExpression&>(node);
      if (index == 0) return conditional.Condition;
      if (index == 1) return conditional.Consequence;
      if (index == 2) return conditional.Alternative;
      break;
    }
    case NodeKind::SimpleLoop: {
      const auto& loop = static_cast<const ast::SimpleLoop&>(node);
      if (index == 0) return loop.Start;
      if (index == 1) return loop.End;
      if (index == 2) return loop.Body;
      break;
    }
    case NodeKind::PrefixExpression:
      if (index == 0) return static_cast<const ast::PrefixExpression&>(node).Right;
      break;
    case NodeKind::LogicalExpression: {
      const auto& logical = static_cast<const ast::LogicalExpression&>(node);
      if (index == 0) return logical.Left;
      if (index == 1) return logical.Right;
      break;
    }
    case NodeKind::IfBlock: {
      const auto& conditional = static_cast<const ast::IfBlock&>(node);
      if (index == 0) return conditional.Condition;
      if (index == 1) return conditional.Consequence;
      if (index == 2) return conditional.Alternative;
      break;
    }
    case NodeKind::PrintStatement: {
      const auto& list = static_cast<const ast::PrintStatement&>(node).Arguments;
      if (index < list.size()) return list[index];
      break;
    }
    // Leaves and LIRE have no children, so index 0 is already past the end.
    case NodeKind::Identifier:
    case NodeKind::IntegerLiteral:
    case NodeKind::BooleanLiteral:
    case NodeKind::TextLiteral:
    case NodeKind::ReadStatement: break;
  }
  past = true;
  return nullptr;
}

// What binds names: loops, and at level 2 a SI whose branches may assign
// and LIRE.
bool isLoop(const ast::Node& node) {
  // The set covers SI blocks and LIRE too, not only loops, so found marks every subtree whose
  // evaluation may bind names.
  return node.kind == NodeKind::SimpleLoop || node.kind == NodeKind::WhileLoop || node.kind == NodeKind::IfBlock ||
         node.kind == NodeKind::ReadStatement;
}

}  // namespace

void LoopFinder::scan(const ast::Node* root) {
  // Cleared first, so a null root leaves found empty and holdsLoop is false for every node.
  found.clear();
  if (root == nullptr) return;
  stack.clear();
  // A loop-kind node starts marked, which puts the loop itself in found, not only its ancestors.
  stack.push_back({root, 0, isLoop(*root)});
  while (!stack.empty()) {
    Visit& top = stack.back();
    bool past = false;
    const ast::Node* child = childOf(*top.node, top.nextChild++, past);
    if (!past) {
      if (child != nullptr) stack.push_back({child, 0, isLoop(*child)});
      continue;
    }
    // Copied before pop_back, since top refers into the vector.
    const Visit done = top;
    stack.pop_back();
    if (done.loopBelow) {
      found.insert(done.node);
      // Children are all popped before their parent, so the parent's flag is complete by the time
      // it is popped.
      if (!stack.empty()) stack.back().loopBelow = true;
    }
  }
}

}  // namespace compiler
