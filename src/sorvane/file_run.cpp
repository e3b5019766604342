#include "sorvane/file_run.h"

#include <chrono>
#include <memory>
#include <utility>

#include "ast/arena.h"
#include "compiler/compiler.h"
#include "runtime/environment.h"
#include "evaluator/evaluator.h"
#include "runtime/interruption.h"
#include "machine/machine.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "sorvane/report.h"

namespace sorvane {

namespace {

// Compiled code runs in pieces of about this many instructions, so that a
// large file never holds more than one piece of code and one statement's tree.
constexpr std::size_t kPieceInstructions = 1 << 14;

}  // namespace

// Each statement is compiled as soon as it is parsed and its tree dropped;
// the code runs a piece at a time. Parsing has no effects, so this cannot be
// told apart from parsing the whole file first; a run that fails simply never
// reads what follows. Only the running of the code is timed.
int executeSource(std::ostream& out, std::string_view path, std::string source, const DateTimeSource& now) {
  lexer::Lexer l = lexer::New(std::move(source));
  parser::Parser p = parser::New(l);
  const std::unique_ptr<runtime::Environment> env = runtime::NewEnvironment();

  printExecutionHeader(out, path, now());
  compiler::ProgramCompiler compiler(*env);
  machine::Machine machine(*env);
  ast::Arena arena;
  runtime::ObjectRef result = runtime::nullValue();
  std::chrono::nanoseconds elapsed{0};
  while (!p.AtEnd()) {
    do {
      const std::size_t loopsBefore = p.LoopsBuilt();
      const ast::Statement* statement = p.NextStatement(arena);
      compiler.add(*statement, p.AtEnd(), p.LoopsBuilt() != loopsBefore);
      arena.reset();
    } while (!p.AtEnd() && compiler.size() < kPieceInstructions);
    const compiler::Code& code = compiler.finishPiece();
    const auto start = std::chrono::steady_clock::now();
    result = machine.run(code);
    elapsed += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    if (evaluator::isError(result)) break;
    compiler.startPiece();
  }

  printResults(out, *result, *env, elapsed);
  printExecutionFooter(out);
  if (runtime::isInterruption(*result)) return kRunInterrupted;
  // Scripts and graders must see a failed program as a failure.
  return result->Type() == "ERROR" ? kRunFailed : kRunSucceeded;
}

}  // namespace sorvane
