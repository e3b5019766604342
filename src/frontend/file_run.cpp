#include "frontend/file_run.h"

#include <utility>

#include "frontend/report.h"

namespace frontend {

// Only the running of the code is timed.
int executeSource(std::ostream& out, std::string_view path, std::string source, const DateTimeSource& now,
                  explain::RuntimeErrorNote* failure) {
  SteppedRun run(std::move(source), {});
  printExecutionHeader(out, path, now());
  run.finish();
  run.printResults(out);
  if (failure != nullptr) *failure = run.failureNote();
  return run.status();
}

}  // namespace frontend
