// Evaluator: a syntax tree and a store in, a value out. Failures of the
// evaluated program come back as Error values, never as exceptions. The tree
// is compiled for the store first, then the compiled code runs.
#pragma once

#include <string>

#include "ast/ast.h"
#include "evaluator/environment.h"
#include "evaluator/object.h"

namespace evaluator {

// The single entry point. node may be null (an absent child): that is Null.
ObjectRef Evaluate(const ast::Node* node, Environment& env);

ObjectRef evalInfixExpression(const std::string& op, const ObjectRef& left, const ObjectRef& right);
ObjectRef evalIntegerInfixExpression(const std::string& op, const Integer& left, const Integer& right);
bool isError(const ObjectRef& value);
bool isTruthy(const Object& value);

}  // namespace evaluator
