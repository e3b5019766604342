#include "evaluator/evaluator.h"

#include "evaluator/fuzzing.h"
#include "evaluator/interruption.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace evaluator {

using ast::NodeKind;

namespace {

// A value on its way through an expression: small and trivially copyable,
// so it travels in registers. Numbers and truth values are unboxed and
// arithmetic allocates nothing; an object is made only when a value is bound
// to a name or handed back to the caller.
struct Value {
  ObjectKind kind = ObjectKind::Null;
  std::int64_t number = 0;  // an Integer's value; a Boolean's as 0 or 1
};

// One call of Evaluate. An Error value only marks a failure: the error
// object itself waits here. No construct ever drops a failure (every one is
// passed up to the caller), so the error to report is always the first one
// met; later ones are discarded.
struct Evaluation {
  Environment& env;
  std::uint64_t storeId;
  ObjectRef firstError;

  Value fail(ObjectRef error) {
    if (!firstError) firstError = std::move(error);
    return {ObjectKind::Error, 0};
  }
  Value fail(std::string message) {
    if (firstError) return {ObjectKind::Error, 0};
    return fail(makeError(std::move(message)));
  }
  // The user's stop outranks any error met before it: the run did not end
  // on its own.
  Value interrupt() {
    interrupted = true;
    firstError = makeError(std::string(kInterruptedMessage));
    return {ObjectKind::Error, 0};
  }

  bool interrupted = false;
};

constexpr Value integerValue(std::int64_t n) { return {ObjectKind::Integer, n}; }
constexpr Value booleanValue(bool b) { return {ObjectKind::Boolean, b ? 1 : 0}; }
constexpr Value nullResult() { return {}; }

bool failed(Value value) { return value.kind == ObjectKind::Error; }

bool truthy(Value value) {
  switch (value.kind) {
    case ObjectKind::Integer:
    case ObjectKind::Boolean: return value.number != 0;
    case ObjectKind::Null: return false;
    case ObjectKind::Error: break;
  }
  return true;
}

ObjectType typeName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Integer: return INTEGER_OBJ;
    case ObjectKind::Boolean: return BOOLEAN_OBJ;
    case ObjectKind::Null: return NULL_OBJ;
    case ObjectKind::Error: break;
  }
  return ERROR_OBJ;
}

inline Value fromObject(const ObjectRef& object, Evaluation& ev) {
  switch (object->kind()) {
    case ObjectKind::Integer: return integerValue(static_cast<const Integer&>(*object).Value);
    case ObjectKind::Boolean: return booleanValue(static_cast<const Boolean&>(*object).Value);
    case ObjectKind::Null: return nullResult();
    case ObjectKind::Error: break;
  }
  return ev.fail(object);
}

ObjectRef box(Value value, Evaluation& ev) {
  switch (value.kind) {
    case ObjectKind::Integer: return makeInteger(value.number);
    case ObjectKind::Boolean: return makeBoolean(value.number != 0);
    case ObjectKind::Null: return nullValue();
    case ObjectKind::Error: break;
  }
  return ev.firstError;
}

Value eval(const ast::Node* node, Evaluation& ev);

// Binds a value to a binding. A number replacing a number that nothing else
// holds takes over its object, sparing an allocation at every loop turn.
inline void store(Binding& binding, Value value, Evaluation& ev) {
  if (value.kind == ObjectKind::Integer && binding.value && binding.value->kind() == ObjectKind::Integer &&
      binding.value->uniquelyOwned()) {
    const_cast<Integer&>(static_cast<const Integer&>(*binding.value)).reuseFor(value.number);
    return;
  }
  binding.value = box(value, ev);
}

// False once the user asked to stop, or a fuzzing build has used up its
// turns. Checked before every loop turn.
inline bool mayTakeATurn() {
#ifdef SORVANE_FUZZING
  if (fuzzing::turnsLeft == 0) return false;
  --fuzzing::turnsLeft;
#endif
  return !InterruptionRequested();
}

[[gnu::cold, gnu::noinline]] Value failOutOfTurns(Evaluation& ev) {
  if (InterruptionRequested()) return ev.interrupt();
  return ev.fail(std::string("turn budget exhausted"));
}

// The binding for a name, made on first use. The identifier remembers it for
// this store, so a loop body hashes each name once, not at every turn.
Binding& bindingFor(const ast::Identifier& name, Evaluation& ev) {
  if (name.slot.storeId == ev.storeId) return *name.slot.binding;
  Binding& binding = ev.env.bind(name.Value);
  name.slot = {ev.storeId, &binding};
  return binding;
}

// The binding of a name that may be unbound; found ones are remembered.
const Binding* lookup(const ast::Identifier& identifier, Evaluation& ev) {
  if (identifier.slot.storeId == ev.storeId) return identifier.slot.binding;
  Binding* binding = ev.env.find(identifier.Value);
  if (binding != nullptr) identifier.slot = {ev.storeId, binding};
  return binding;
}

template <class Sequence>
Value evalStatements(const Sequence& statements, Evaluation& ev) {
  Value result;
  for (const ast::Statement* statement : statements) {
    result = eval(statement, ev);
    if (failed(result)) return result;
  }
  return result;
}

[[gnu::noinline]] Value evalIdentifier(const ast::Identifier& identifier, Evaluation& ev) {
  if (const Binding* binding = lookup(identifier, ev)) return fromObject(binding->value, ev);
  return ev.fail("identifier not found: " + std::string(identifier.Value));
}

[[gnu::noinline]] Value evalAssignment(const ast::AssignmentStatement& assignment, Evaluation& ev) {
  const ast::Expression* source = assignment.Value;
  if (source != nullptr && source->kind == NodeKind::Identifier) {
    // y = x binds y to the very value x holds.
    if (const Binding* from = lookup(static_cast<const ast::Identifier&>(*source), ev)) {
      ObjectRef shared = from->value;
      const Value value = fromObject(shared, ev);
      bindingFor(*assignment.Name, ev).value = std::move(shared);
      return value;
    }
  }
  const Value value = eval(source, ev);
  // A stopped run binds nothing more, not even the failure.
  if (ev.interrupted) return value;
  store(bindingFor(*assignment.Name, ev), value, ev);
  return value;
}

std::int64_t wrap(std::uint64_t bits) { return static_cast<std::int64_t>(bits); }

// Failures are rare: keep their message building out of the hot paths.
[[gnu::cold, gnu::noinline]] Value failUnknownOperator(const ast::InfixExpression& node, Evaluation& ev) {
  return ev.fail("unknown operator: " + std::string(node.Operator));
}

[[gnu::cold, gnu::noinline]] Value failOperands(const ast::InfixExpression& node, Value left, Value right,
                                                Evaluation& ev) {
  if (failed(left)) return left;
  if (failed(right)) return right;
  std::string message = "unknown operator: ";
  message.append(typeName(left.kind)).append(" ").append(node.Operator).append(" ").append(typeName(right.kind));
  return ev.fail(std::move(message));
}

[[gnu::cold, gnu::noinline]] Value failDivisionByZero(Evaluation& ev) {
  return ev.fail(std::string("division by zero"));
}

inline Value integerOperation(const ast::InfixExpression& node, std::int64_t l, std::int64_t r, Evaluation& ev) {
  // Arithmetic wraps modulo 2^64: it is done on the unsigned bit patterns.
  const auto ul = static_cast<std::uint64_t>(l);
  const auto ur = static_cast<std::uint64_t>(r);
  switch (node.Op) {
    case ast::InfixOperator::Plus: return integerValue(wrap(ul + ur));
    case ast::InfixOperator::Minus: return integerValue(wrap(ul - ur));
    case ast::InfixOperator::Times: return integerValue(wrap(ul * ur));
    case ast::InfixOperator::Divide:
      if (r == 0) return failDivisionByZero(ev);
      // The smallest integer divided by -1 would trap; negation wraps instead.
      if (r == -1) return integerValue(wrap(0 - ul));
      return integerValue(l / r);
    case ast::InfixOperator::Less: return booleanValue(l < r);
    case ast::InfixOperator::Greater: return booleanValue(l > r);
    case ast::InfixOperator::Equal: return booleanValue(l == r);
    case ast::InfixOperator::NotEqual: return booleanValue(l != r);
    case ast::InfixOperator::Unknown: break;
  }
  return failUnknownOperator(node, ev);
}

inline Value combine(const ast::InfixExpression& node, Value left, Value right, Evaluation& ev) {
  if (left.kind == ObjectKind::Integer && right.kind == ObjectKind::Integer) [[likely]] {
    return integerOperation(node, left.number, right.number, ev);
  }
  return failOperands(node, left, right, ev);
}

Value evalInfix(const ast::InfixExpression& node, Evaluation& ev, int depth);

// Names and numbers are most operands: take them without a full dispatch.
inline Value evalOperand(const ast::Expression* node, Evaluation& ev) {
  if (node != nullptr) {
    if (node->kind == NodeKind::IntegerLiteral) {
      return integerValue(static_cast<const ast::IntegerLiteral&>(*node).Value);
    }
    if (node->kind == NodeKind::Identifier) {
      const auto& identifier = static_cast<const ast::Identifier&>(*node);
      if (identifier.slot.storeId == ev.storeId) return fromObject(identifier.slot.binding->value, ev);
    }
    if (node->kind == NodeKind::InfixExpression) return evalInfix(static_cast<const ast::InfixExpression&>(*node), ev, 0);
  }
  return eval(node, ev);
}

// A flat chain of operators is a left-deep tree as deep as the chain is long.
// Short chains recurse; past kChainRecursion levels the rest of the left
// spine is walked with a loop, so no chain can exhaust the stack. Both
// operands are evaluated before either is looked at.
constexpr int kChainRecursion = 8;

Value evalInfixChain(const ast::InfixExpression& top, Evaluation& ev);

[[gnu::noinline]] Value evalInfix(const ast::InfixExpression& node, Evaluation& ev, int depth) {
  const ast::Expression* left = node.Left;
  Value l;
  if (left != nullptr && left->kind == NodeKind::InfixExpression) {
    const auto& leftInfix = static_cast<const ast::InfixExpression&>(*left);
    l = depth < kChainRecursion ? evalInfix(leftInfix, ev, depth + 1) : evalInfixChain(leftInfix, ev);
  } else {
    l = evalOperand(left, ev);
  }
  const Value r = evalOperand(node.Right, ev);
  return combine(node, l, r, ev);
}

[[gnu::noinline]] Value evalInfixChain(const ast::InfixExpression& top, Evaluation& ev) {
  std::vector<const ast::InfixExpression*> spine;
  const ast::Expression* cursor = &top;
  while (cursor != nullptr && cursor->kind == NodeKind::InfixExpression) {
    const auto* infix = static_cast<const ast::InfixExpression*>(cursor);
    spine.push_back(infix);
    cursor = infix->Left;
  }
  Value value = evalOperand(cursor, ev);
  for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
    const Value right = evalOperand((*it)->Right, ev);
    value = combine(**it, value, right, ev);
  }
  return value;
}

[[gnu::noinline]] Value evalIfExpression(const ast::IfExpression& node, Evaluation& ev) {
  const Value condition = eval(node.Condition, ev);
  if (failed(condition)) return condition;
  if (truthy(condition)) return eval(node.Consequence, ev);
  if (node.Alternative != nullptr) return eval(node.Alternative, ev);
  return nullResult();
}

[[gnu::noinline]] Value evalSimpleLoop(const ast::SimpleLoop& node, Evaluation& ev) {
  const Value start = eval(node.Start, ev);
  if (failed(start)) return start;
  const Value end = eval(node.End, ev);
  if (failed(end)) return end;
  if (start.kind != ObjectKind::Integer || end.kind != ObjectKind::Integer) {
    return ev.fail(std::string("loop bounds must be integers"));
  }

  Value result;
  // The bounds are read once; the body cannot change the number of turns.
  std::int64_t counter = start.number;
  const std::int64_t last = end.number;
  const auto* block = node.Body != nullptr && node.Body->kind == NodeKind::BlockStatement
                          ? static_cast<const ast::BlockStatement*>(node.Body)
                          : nullptr;
  while (counter <= last) {
    if (!mayTakeATurn()) return failOutOfTurns(ev);
    store(bindingFor(*node.Counter, ev), integerValue(counter), ev);
    if (block != nullptr) {
      for (const ast::Statement* statement : block->Statements) {
        result = eval(statement, ev);
        if (failed(result)) return result;
      }
    } else {
      result = eval(node.Body, ev);
      if (failed(result)) return result;
    }
    // Stop on the last value rather than step past it: last may be the
    // largest integer.
    if (counter == last) break;
    ++counter;
  }
  return result;
}

[[gnu::noinline]] Value evalWhileLoop(const ast::WhileLoop& node, Evaluation& ev) {
  Value result;
  for (;;) {
    if (!mayTakeATurn()) return failOutOfTurns(ev);
    const Value condition = eval(node.Condition, ev);
    if (failed(condition)) return condition;
    if (!truthy(condition)) return result;
    result = eval(node.Body, ev);
    if (failed(result)) return result;
  }
}

Value eval(const ast::Node* node, Evaluation& ev) {
  if (node == nullptr) return nullResult();
  switch (node->kind) {
    case NodeKind::Program:
      return evalStatements(static_cast<const ast::Program&>(*node).Statements, ev);
    case NodeKind::ExpressionStatement:
      return eval(static_cast<const ast::ExpressionStatement&>(*node).Expression, ev);
    case NodeKind::BlockStatement:
      return evalStatements(static_cast<const ast::BlockStatement&>(*node).Statements, ev);
    case NodeKind::Identifier:
      return evalIdentifier(static_cast<const ast::Identifier&>(*node), ev);
    case NodeKind::InfixExpression:
      return evalInfix(static_cast<const ast::InfixExpression&>(*node), ev, 0);
    case NodeKind::AssignmentStatement:
      return evalAssignment(static_cast<const ast::AssignmentStatement&>(*node), ev);
    case NodeKind::IfExpression:
      return evalIfExpression(static_cast<const ast::IfExpression&>(*node), ev);
    case NodeKind::IntegerLiteral:
      return integerValue(static_cast<const ast::IntegerLiteral&>(*node).Value);
    case NodeKind::SimpleLoop:
      return evalSimpleLoop(static_cast<const ast::SimpleLoop&>(*node), ev);
    case NodeKind::WhileLoop:
      return evalWhileLoop(static_cast<const ast::WhileLoop&>(*node), ev);
  }
  return nullResult();
}

}  // namespace

ObjectRef Evaluate(const ast::Node* node, Environment& env) {
  Evaluation ev{env, env.id(), {}};
  return box(eval(node, ev), ev);
}

ObjectRef evalInfixExpression(const std::string& op, const ObjectRef& left, const ObjectRef& right) {
  if (isError(left)) return left;
  if (isError(right)) return right;
  if (left->kind() == ObjectKind::Integer && right->kind() == ObjectKind::Integer) {
    return evalIntegerInfixExpression(op, static_cast<const Integer&>(*left), static_cast<const Integer&>(*right));
  }
  std::string message = "unknown operator: ";
  message.append(left->Type()).append(" ").append(op).append(" ").append(right->Type());
  return makeError(std::move(message));
}

ObjectRef evalIntegerInfixExpression(const std::string& op, const Integer& left, const Integer& right) {
  Environment unused;
  Evaluation ev{unused, unused.id(), {}};
  const ast::InfixExpression node(token::Token{token::TokenType::Illegal, op}, nullptr, op, nullptr);
  return box(integerOperation(node, left.Value, right.Value, ev), ev);
}

bool isInterruption(const Object& result) {
  return result.kind() == ObjectKind::Error && static_cast<const Error&>(result).Message == kInterruptedMessage;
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
