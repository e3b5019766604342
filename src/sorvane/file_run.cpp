#include "sorvane/file_run.h"

#include <chrono>
#include <memory>
#include <utility>

#include "evaluator/in_pieces.h"
#include "lexer/lexer.h"
#include "runtime/environment.h"
#include "runtime/interruption.h"
#include "parser/parser.h"
#include "sorvane/report.h"

namespace sorvane {

// Only the running of the code is timed.
int executeSource(std::ostream& out, std::string_view path, std::string source, const DateTimeSource& now) {
  lexer::Lexer l = lexer::New(std::move(source));
  parser::Parser p = parser::New(l);
  const std::unique_ptr<runtime::Environment> env = runtime::NewEnvironment();

  printExecutionHeader(out, path, now());
  std::chrono::nanoseconds elapsed{0};
  const runtime::ObjectRef result = evaluator::EvaluateInPieces(p, *env, evaluator::kPieceInstructions, &elapsed);

  printResults(out, *result, *env, elapsed);
  printExecutionFooter(out);
  if (runtime::isInterruption(*result)) return kRunInterrupted;
  // Scripts and graders must see a failed program as a failure.
  return result->Type() == "ERROR" ? kRunFailed : kRunSucceeded;
}

}  // namespace sorvane
