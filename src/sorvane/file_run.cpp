#include "sorvane/file_run.h"

#include <chrono>
#include <memory>
#include <utility>

#include "ast/ast.h"
#include "evaluator/environment.h"
#include "evaluator/evaluator.h"
#include "evaluator/interruption.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "sorvane/report.h"

namespace sorvane {

int executeSource(std::ostream& out, std::string_view path, std::string source, const DateTimeSource& now) {
  lexer::Lexer l = lexer::New(std::move(source));
  parser::Parser p = parser::New(l);
  const std::unique_ptr<ast::Program> program = p.ParseProgram();
  const std::unique_ptr<evaluator::Environment> env = evaluator::NewEnvironment();

  printExecutionHeader(out, path, now());
  // Only evaluation is timed: reading, parsing and printing stay outside.
  const auto start = std::chrono::steady_clock::now();
  const evaluator::ObjectRef result = evaluator::Evaluate(program.get(), *env);
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);

  printResults(out, *result, *env, elapsed);
  printExecutionFooter(out);
  if (evaluator::isInterruption(*result)) return kRunInterrupted;
  // Scripts and graders must see a failed program as a failure.
  return result->Type() == "ERROR" ? kRunFailed : kRunSucceeded;
}

}  // namespace sorvane
