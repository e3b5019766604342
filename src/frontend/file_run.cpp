#include "frontend/file_run.h"

#include <chrono>
#include <memory>
#include <utility>

#include "evaluator/program_run.h"
#include "runtime/environment.h"
#include "runtime/interruption.h"
#include "frontend/report.h"

namespace frontend {

// Only the running of the code is timed.
int executeSource(std::ostream& out, std::string_view path, std::string source, const DateTimeSource& now,
                  explain::RuntimeErrorNote* failure) {
  const std::unique_ptr<runtime::Environment> env = runtime::NewEnvironment();
  evaluator::ProgramRun run(std::move(source), *env);

  printExecutionHeader(out, path, now());
  while (run.resume().state != machine::Outcome::State::Finished) {
  }
  const runtime::ObjectRef& result = run.result();

  printResults(out, *result, *env, run.elapsed());
  printExecutionFooter(out);
  if (runtime::isInterruption(*result)) return kRunInterrupted;
  if (failure != nullptr && result->Type() == "ERROR") {
    const auto& error = static_cast<const runtime::Error&>(*result);
    *failure = explain::explainFailedRun(run.source(), error.Message, error.Origin, run.failurePosition());
  }
  // Scripts and graders must see a failed program as a failure.
  return result->Type() == "ERROR" ? kRunFailed : kRunSucceeded;
}

}  // namespace frontend
