// Evaluate: a syntax tree and a store in, a value out. The tree is compiled
// for the store, then the compiled code runs on it. Failures of the evaluated
// program come back as Error values, never as exceptions.
#pragma once

#include "ast/ast.h"
#include "runtime/environment.h"
#include "runtime/object.h"

namespace evaluator {

// The single entry point. node may be null (an absent child): that is Null.
runtime::ObjectRef Evaluate(const ast::Node* node, runtime::Environment& env);

bool isError(const runtime::ObjectRef& value);

}  // namespace evaluator
