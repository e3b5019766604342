/*
 * Alternates compiling and running: statements join one compiler until the parser ends or the
 * piece reaches pieceInstructions, then the piece runs on one machine kept across pieces. Only
 * machine time is added to elapsed, and an Error value ends the loop.
 */
#include "evaluator/in_pieces.h"

#include "ast/arena.h"
#include "compiler/compiler.h"
#include "evaluator/evaluator.h"
#include "machine/machine.h"

namespace evaluator {

runtime::ObjectRef EvaluateInPieces(parser::Parser& p, runtime::Environment& env, std::size_t pieceInstructions,
                                    std::chrono::nanoseconds* elapsed) {
  compiler::ProgramCompiler compiler(env);
  machine::Machine machine(env);
  ast::Arena arena;
  runtime::ObjectRef result = runtime::nullValue();
  while (!p.AtEnd()) {
    do {
      const std::size_t loopsBefore = p.LoopsBuilt();
      const ast::Statement* statement = p.NextStatement(arena);
      // The third argument is true only when the parser built a loop during this statement.
      compiler.add(*statement, p.AtEnd(), p.LoopsBuilt() != loopsBefore);
      arena.reset();
    } while (!p.AtEnd() && compiler.size() < pieceInstructions);
    const compiler::Code& code = compiler.finishPiece();
    const auto start = std::chrono::steady_clock::now();
    result = machine.run(code);
    if (elapsed != nullptr) {
      *elapsed += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    }
    if (isError(result)) break;
    compiler.startPiece();
  }
  return result;
}

}  // namespace evaluator
