#include "web/program_run.h"

#include <sstream>
#include <utility>

#include "evaluator/interruption.h"
#include "sorvane/file_run.h"
#include "sorvane/report.h"

namespace web {

RunOutcome RunProgram(std::string_view fileName, std::string source, bool stopped) {
  std::ostringstream out;
  if (stopped) evaluator::RequestInterruption();
  RunOutcome outcome;
  outcome.status = sorvane::executeSource(out, fileName, std::move(source), sorvane::currentDateTime);
  evaluator::ClearInterruption();
  outcome.report = out.str();
  return outcome;
}

}  // namespace web
