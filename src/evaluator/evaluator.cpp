#include "evaluator/evaluator.h"

#include <utility>

#include "compiler/compiler.h"
#include "evaluator/arithmetic.h"
#include "evaluator/interruption.h"
#include "evaluator/machine.h"

namespace evaluator {

ObjectRef Evaluate(const ast::Node* node, Environment& env) {
  const compiler::Code code = compiler::compile(node, env);
  ObjectRef result = Machine(env).run(code);
  env.forgetUnbound(code.newSlots);
  return result;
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
  const std::int64_t l = left.Value;
  const std::int64_t r = right.Value;
  const compiler::Spelling spelling = compiler::spellingOf(op);
  if (!spelling.known) return makeError("unknown operator: " + op);
  switch (spelling.op) {
    case compiler::Operation::Add: return makeInteger(arithmetic::add(l, r));
    case compiler::Operation::Subtract: return makeInteger(arithmetic::subtract(l, r));
    case compiler::Operation::Multiply: return makeInteger(arithmetic::multiply(l, r));
    case compiler::Operation::Divide:
      if (r == 0) return makeError("division by zero");
      return makeInteger(arithmetic::divide(l, r));
    case compiler::Operation::Less: return makeBoolean(l < r);
    case compiler::Operation::Greater: return makeBoolean(l > r);
    case compiler::Operation::Equal: return makeBoolean(l == r);
    case compiler::Operation::NotEqual: return makeBoolean(l != r);
  }
  return makeError("unknown operator: " + op);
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
