#include "web/program_run.h"

#include <sstream>
#include <utility>

#include "runtime/interruption.h"
#include "sorvane/file_run.h"
#include "sorvane/report.h"

namespace web {

RunOutcome RunProgram(std::string_view fileName, std::string source, bool stopped) {
  std::ostringstream out;
  if (stopped) runtime::RequestInterruptionAtNextTurn();
  RunOutcome outcome;
  checker::RuntimeErrorNote failure;
  outcome.status = sorvane::executeSource(out, fileName, std::move(source), sorvane::currentDateTime, &failure);
  outcome.errorLine = failure.line;
  outcome.errorColumn = failure.column;
  outcome.explanation = std::move(failure.text);
  runtime::ClearInterruption();
  outcome.report = out.str();
  return outcome;
}

}  // namespace web
