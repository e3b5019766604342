/*
 * Compiles the tree for env and runs it on a new machine. The code's new slots then go to the
 * store's forgetUnbound before the value is returned.
 */
#include "evaluator/evaluator.h"

#include "compiler/compiler.h"
#include "machine/machine.h"

namespace evaluator {

runtime::ObjectRef Evaluate(const ast::Node* node, runtime::Environment& env) {
  const compiler::Code code = compiler::compile(node, env);
  runtime::ObjectRef result = machine::Machine(env).run(code);
  env.forgetUnbound(code.newSlots);
  return result;
}

// An empty handle is not an error.
bool isError(const runtime::ObjectRef& value) { return value && value->kind() == runtime::ObjectKind::Error; }

}  // namespace evaluator
