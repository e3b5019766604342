#include "evaluator/evaluator.h"

#include <cstdint>
#include <vector>

namespace evaluator {

using ast::NodeKind;

namespace {

ObjectRef evalProgram(const ast::Program& program, Environment& env);
ObjectRef evalBlockStatement(const ast::BlockStatement& block, Environment& env);
ObjectRef evalIdentifier(const ast::Identifier& identifier, Environment& env);
ObjectRef evalAssignment(const ast::AssignmentStatement& assignment, Environment& env);
ObjectRef evalInfixChain(const ast::InfixExpression& top, Environment& env);
ObjectRef evalIfExpression(const ast::IfExpression& node, Environment& env);
ObjectRef evalSimpleLoop(const ast::SimpleLoop& node, Environment& env);
ObjectRef evalWhileLoop(const ast::WhileLoop& node, Environment& env);

bool failed(const ObjectRef& value) { return value->kind() == ObjectKind::Error; }

// The binding for a name, made on first use. The identifier remembers it for
// this store, so a loop body hashes each name once, not at every turn.
Binding& bindingFor(const ast::Identifier& name, Environment& env) {
  if (name.slot.storeId == env.id()) return *name.slot.binding;
  Binding& binding = env.bind(name.Value);
  name.slot = {env.id(), &binding};
  return binding;
}

template <class Sequence>
ObjectRef evalStatements(const Sequence& statements, Environment& env) {
  ObjectRef result = nullValue();
  for (const auto& statement : statements) {
    result = Evaluate(statement.get(), env);
    if (failed(result)) return result;
  }
  return result;
}

ObjectRef evalProgram(const ast::Program& program, Environment& env) {
  return evalStatements(program.Statements, env);
}

ObjectRef evalBlockStatement(const ast::BlockStatement& block, Environment& env) {
  return evalStatements(block.Statements, env);
}

ObjectRef evalIdentifier(const ast::Identifier& identifier, Environment& env) {
  if (identifier.slot.storeId == env.id()) return identifier.slot.binding->value;
  if (Binding* binding = env.find(identifier.Value)) {
    identifier.slot = {env.id(), binding};
    return binding->value;
  }
  return makeError("identifier not found: " + identifier.Value);
}

ObjectRef evalAssignment(const ast::AssignmentStatement& assignment, Environment& env) {
  ObjectRef value = Evaluate(assignment.Value.get(), env);
  bindingFor(*assignment.Name, env).value = value;
  return value;
}

std::int64_t wrap(std::uint64_t bits) { return static_cast<std::int64_t>(bits); }

ObjectRef integerOperation(ast::InfixOperator op, const std::string& text, std::int64_t l, std::int64_t r) {
  // Arithmetic wraps modulo 2^64: it is done on the unsigned bit patterns.
  const auto ul = static_cast<std::uint64_t>(l);
  const auto ur = static_cast<std::uint64_t>(r);
  switch (op) {
    case ast::InfixOperator::Plus: return makeInteger(wrap(ul + ur));
    case ast::InfixOperator::Minus: return makeInteger(wrap(ul - ur));
    case ast::InfixOperator::Times: return makeInteger(wrap(ul * ur));
    case ast::InfixOperator::Divide:
      if (r == 0) return makeError("division by zero");
      // The smallest integer divided by -1 would trap; negation wraps instead.
      if (r == -1) return makeInteger(wrap(0 - ul));
      return makeInteger(l / r);
    case ast::InfixOperator::Less: return makeBoolean(l < r);
    case ast::InfixOperator::Greater: return makeBoolean(l > r);
    case ast::InfixOperator::Equal: return makeBoolean(l == r);
    case ast::InfixOperator::NotEqual: return makeBoolean(l != r);
    case ast::InfixOperator::Unknown: break;
  }
  return makeError("unknown operator: " + text);
}

ObjectRef combine(ast::InfixOperator op, const std::string& text, const ObjectRef& left,
                  const ObjectRef& right) {
  if (failed(left)) return left;
  if (failed(right)) return right;
  if (left->kind() == ObjectKind::Integer && right->kind() == ObjectKind::Integer) {
    return integerOperation(op, text, static_cast<const Integer&>(*left).Value,
                            static_cast<const Integer&>(*right).Value);
  }
  std::string message = "unknown operator: ";
  message.append(left->Type()).append(" ").append(text).append(" ").append(right->Type());
  return makeError(std::move(message));
}

// A flat chain of operators is a left-deep tree as deep as the chain is long:
// walk its left spine with a loop, never with recursion. Both operands are
// evaluated before either is looked at.
ObjectRef evalInfixChain(const ast::InfixExpression& top, Environment& env) {
  constexpr std::size_t kInline = 16;
  const ast::InfixExpression* inlineSpine[kInline];
  std::vector<const ast::InfixExpression*> longSpine;
  std::size_t length = 0;
  const ast::Expression* cursor = &top;
  while (cursor != nullptr && cursor->kind == NodeKind::InfixExpression) {
    const auto* infix = static_cast<const ast::InfixExpression*>(cursor);
    if (length < kInline) {
      inlineSpine[length] = infix;
    } else {
      if (length == kInline) longSpine.assign(inlineSpine, inlineSpine + kInline);
      longSpine.push_back(infix);
    }
    ++length;
    cursor = infix->Left.get();
  }
  const ast::InfixExpression* const* spine = length <= kInline ? inlineSpine : longSpine.data();

  ObjectRef value = Evaluate(cursor, env);
  for (std::size_t i = length; i-- > 0;) {
    const ast::InfixExpression& infix = *spine[i];
    ObjectRef right = Evaluate(infix.Right.get(), env);
    value = combine(infix.Op, infix.Operator, value, right);
  }
  return value;
}

ObjectRef evalIfExpression(const ast::IfExpression& node, Environment& env) {
  ObjectRef condition = Evaluate(node.Condition.get(), env);
  if (failed(condition)) return condition;
  if (isTruthy(*condition)) return Evaluate(node.Consequence.get(), env);
  if (node.Alternative != nullptr) return Evaluate(node.Alternative.get(), env);
  return nullValue();
}

ObjectRef evalSimpleLoop(const ast::SimpleLoop& node, Environment& env) {
  ObjectRef start = Evaluate(node.Start.get(), env);
  if (failed(start)) return start;
  ObjectRef end = Evaluate(node.End.get(), env);
  if (failed(end)) return end;
  if (start->kind() != ObjectKind::Integer || end->kind() != ObjectKind::Integer) {
    return makeError("loop bounds must be integers");
  }

  ObjectRef result = nullValue();
  // The bounds are read once; the body cannot change the number of turns.
  std::int64_t counter = static_cast<const Integer&>(*start).Value;
  const std::int64_t last = static_cast<const Integer&>(*end).Value;
  const auto* block = node.Body != nullptr && node.Body->kind == NodeKind::BlockStatement
                          ? static_cast<const ast::BlockStatement*>(node.Body.get())
                          : nullptr;
  while (counter <= last) {
    bindingFor(*node.Counter, env).value = makeInteger(counter);
    if (block != nullptr) {
      for (const auto& statement : block->Statements) {
        result = Evaluate(statement.get(), env);
        if (failed(result)) return result;
      }
    } else {
      result = Evaluate(node.Body.get(), env);
      if (failed(result)) return result;
    }
    // Stop on the last value rather than step past it: last may be the
    // largest integer.
    if (counter == last) break;
    ++counter;
  }
  return result;
}

ObjectRef evalWhileLoop(const ast::WhileLoop& node, Environment& env) {
  ObjectRef result = nullValue();
  for (;;) {
    ObjectRef condition = Evaluate(node.Condition.get(), env);
    if (failed(condition)) return condition;
    if (!isTruthy(*condition)) return result;
    result = Evaluate(node.Body.get(), env);
    if (failed(result)) return result;
  }
}

}  // namespace

ObjectRef Evaluate(const ast::Node* node, Environment& env) {
  if (node == nullptr) return nullValue();
  switch (node->kind) {
    case NodeKind::Program:
      return evalProgram(static_cast<const ast::Program&>(*node), env);
    case NodeKind::ExpressionStatement:
      return Evaluate(static_cast<const ast::ExpressionStatement&>(*node).Expression.get(), env);
    case NodeKind::BlockStatement:
      return evalBlockStatement(static_cast<const ast::BlockStatement&>(*node), env);
    case NodeKind::Identifier:
      return evalIdentifier(static_cast<const ast::Identifier&>(*node), env);
    case NodeKind::InfixExpression:
      return evalInfixChain(static_cast<const ast::InfixExpression&>(*node), env);
    case NodeKind::AssignmentStatement:
      return evalAssignment(static_cast<const ast::AssignmentStatement&>(*node), env);
    case NodeKind::IfExpression:
      return evalIfExpression(static_cast<const ast::IfExpression&>(*node), env);
    case NodeKind::IntegerLiteral:
      return makeInteger(static_cast<const ast::IntegerLiteral&>(*node).Value);
    case NodeKind::SimpleLoop:
      return evalSimpleLoop(static_cast<const ast::SimpleLoop&>(*node), env);
    case NodeKind::WhileLoop:
      return evalWhileLoop(static_cast<const ast::WhileLoop&>(*node), env);
  }
  return nullValue();
}

ObjectRef evalInfixExpression(const std::string& op, const ObjectRef& left, const ObjectRef& right) {
  return combine(ast::operatorFromText(op), op, left, right);
}

ObjectRef evalIntegerInfixExpression(const std::string& op, const Integer& left, const Integer& right) {
  return integerOperation(ast::operatorFromText(op), op, left.Value, right.Value);
}

bool isError(const ObjectRef& value) { return value && value->kind() == ObjectKind::Error; }

bool isTruthy(const Object& value) {
  switch (value.kind()) {
    case ObjectKind::Integer: return static_cast<const Integer&>(value).Value != 0;
    case ObjectKind::Boolean: return static_cast<const Boolean&>(value).Value;
    case ObjectKind::Null: return false;
    case ObjectKind::Error: break;
  }
  return true;
}

}  // namespace evaluator
