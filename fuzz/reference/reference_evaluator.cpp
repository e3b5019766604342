#include "fuzz/reference/reference_evaluator.h"

#include <vector>

namespace reference {

using runtime::ObjectRef;
using namespace runtime;

const ObjectRef* Store::get(const std::string& name) const {
  const auto found = index.find(name);
  return found == index.end() ? nullptr : &entries[found->second].second;
}

void Store::set(const std::string& name, ObjectRef value) {
  const auto found = index.find(name);
  if (found != index.end()) {
    entries[found->second].second = std::move(value);
    return;
  }
  index.emplace(name, entries.size());
  entries.emplace_back(name, std::move(value));
}

namespace {

struct Walker {
  Store& store;
  std::uint64_t& turnsLeft;

  static bool isError(const ObjectRef& value) { return value->Type() == "ERROR"; }

  static bool isTruthy(const ObjectRef& value) {
    if (value->Type() == "INTEGER") return static_cast<const Integer&>(*value).Value != 0;
    if (value->Type() == "BOOLEAN") return static_cast<const Boolean&>(*value).Value;
    if (value->Type() == "NULL") return false;
    return true;
  }

  bool takeTurn() {
    if (turnsLeft == 0) return false;
    --turnsLeft;
    return true;
  }

  ObjectRef statements(const ast::List<ast::Statement>& list) {
    ObjectRef result = nullValue();
    for (const ast::Statement* statement : list) {
      result = eval(statement);
      if (isError(result)) return result;
    }
    return result;
  }

  ObjectRef integerInfix(std::string_view op, std::int64_t l, std::int64_t r) {
    const auto ul = static_cast<std::uint64_t>(l);
    const auto ur = static_cast<std::uint64_t>(r);
    if (op == "+") return makeInteger(static_cast<std::int64_t>(ul + ur));
    if (op == "-") return makeInteger(static_cast<std::int64_t>(ul - ur));
    if (op == "*") return makeInteger(static_cast<std::int64_t>(ul * ur));
    if (op == "/") {
      if (r == 0) return makeError("division by zero");
      if (r == -1) return makeInteger(static_cast<std::int64_t>(0 - ul));
      return makeInteger(l / r);
    }
    if (op == "<" || op == "PLUS_PETIT") return makeBoolean(l < r);
    if (op == ">" || op == "PLUS_GRAND") return makeBoolean(l > r);
    if (op == "==" || op == "EGAL") return makeBoolean(l == r);
    if (op == "!=" || op == "DIFFERENT") return makeBoolean(l != r);
    return makeError("unknown operator: " + std::string(op));
  }

  ObjectRef infix(std::string_view op, const ObjectRef& left, const ObjectRef& right) {
    if (isError(left)) return left;
    if (isError(right)) return right;
    if (left->Type() == "INTEGER" && right->Type() == "INTEGER") {
      return integerInfix(op, static_cast<const Integer&>(*left).Value, static_cast<const Integer&>(*right).Value);
    }
    std::string message = "unknown operator: ";
    message.append(left->Type()).append(" ").append(op).append(" ").append(right->Type());
    return makeError(std::move(message));
  }

  ObjectRef simpleLoop(const ast::SimpleLoop& node) {
    const ObjectRef start = eval(node.Start);
    if (isError(start)) return start;
    const ObjectRef end = eval(node.End);
    if (isError(end)) return end;
    if (start->Type() != "INTEGER" || end->Type() != "INTEGER") return makeError("loop bounds must be integers");
    ObjectRef result = nullValue();
    std::int64_t counter = static_cast<const Integer&>(*start).Value;
    const std::int64_t last = static_cast<const Integer&>(*end).Value;
    while (counter <= last) {
      if (!takeTurn()) return makeError("turn budget exhausted");
      store.set(std::string(node.Counter->Value), makeInteger(counter));
      if (node.Body != nullptr && node.Body->kind == ast::NodeKind::BlockStatement) {
        for (const ast::Statement* statement : static_cast<const ast::BlockStatement&>(*node.Body).Statements) {
          result = eval(statement);
          if (isError(result)) return result;
        }
      } else {
        result = eval(node.Body);
        if (isError(result)) return result;
      }
      if (counter == last) break;
      ++counter;
    }
    return result;
  }

  ObjectRef whileLoop(const ast::WhileLoop& node) {
    ObjectRef result = nullValue();
    for (;;) {
      if (!takeTurn()) return makeError("turn budget exhausted");
      const ObjectRef condition = eval(node.Condition);
      if (isError(condition)) return condition;
      if (!isTruthy(condition)) return result;
      result = eval(node.Body);
      if (isError(result)) return result;
    }
  }

  ObjectRef eval(const ast::Node* node) {
    if (node == nullptr) return nullValue();
    switch (node->kind) {
      case ast::NodeKind::Program: return statements(static_cast<const ast::Program&>(*node).Statements);
      case ast::NodeKind::BlockStatement:
        return statements(static_cast<const ast::BlockStatement&>(*node).Statements);
      case ast::NodeKind::ExpressionStatement:
        return eval(static_cast<const ast::ExpressionStatement&>(*node).Expression);
      case ast::NodeKind::Identifier: {
        const std::string name(static_cast<const ast::Identifier&>(*node).Value);
        if (const ObjectRef* value = store.get(name)) return *value;
        return makeError("identifier not found: " + name);
      }
      case ast::NodeKind::IntegerLiteral: return makeInteger(static_cast<const ast::IntegerLiteral&>(*node).Value);
      case ast::NodeKind::InfixExpression: {
        // A chain of operators is a left-deep tree as deep as it is long: it
        // is walked along its left spine, each left operand before its right.
        std::vector<const ast::InfixExpression*> spine;
        const ast::Expression* leftmost = static_cast<const ast::Expression*>(node);
        while (leftmost != nullptr && leftmost->kind == ast::NodeKind::InfixExpression) {
          spine.push_back(static_cast<const ast::InfixExpression*>(leftmost));
          leftmost = spine.back()->Left;
        }
        ObjectRef value = eval(leftmost);
        for (auto level = spine.rbegin(); level != spine.rend(); ++level) {
          const ObjectRef right = eval((*level)->Right);
          value = infix((*level)->Operator, value, right);
        }
        return value;
      }
      case ast::NodeKind::AssignmentStatement: {
        const auto& assignment = static_cast<const ast::AssignmentStatement&>(*node);
        ObjectRef value = eval(assignment.Value);
        store.set(std::string(assignment.Name->Value), value);
        return value;
      }
      case ast::NodeKind::IfExpression: {
        const auto& conditional = static_cast<const ast::IfExpression&>(*node);
        const ObjectRef condition = eval(conditional.Condition);
        if (isError(condition)) return condition;
        if (isTruthy(condition)) return eval(conditional.Consequence);
        if (conditional.Alternative != nullptr) return eval(conditional.Alternative);
        return nullValue();
      }
      case ast::NodeKind::SimpleLoop: return simpleLoop(static_cast<const ast::SimpleLoop&>(*node));
      case ast::NodeKind::WhileLoop: return whileLoop(static_cast<const ast::WhileLoop&>(*node));
      // Level 2's nodes: this walker reads level 1 only, whose parser never
      // builds them.
      case ast::NodeKind::BooleanLiteral:
      case ast::NodeKind::TextLiteral:
      case ast::NodeKind::PrefixExpression:
      case ast::NodeKind::LogicalExpression:
      case ast::NodeKind::IfBlock:
      case ast::NodeKind::PrintStatement:
      case ast::NodeKind::ReadStatement: return makeError("level 2 is not walked here");
    }
    return nullValue();
  }
};

}  // namespace

ObjectRef evaluate(const ast::Node* node, Store& store, std::uint64_t& turnsLeft) {
  Walker walker{store, turnsLeft};
  return walker.eval(node);
}

}  // namespace reference
