#include "frontend/file_run.h"

#include <utility>

#include "frontend/report.h"
#include "platform/run_io.h"

namespace frontend {

// Only the running of the code is timed.
int executeSource(std::ostream& out, std::string_view path, std::string source, const DateTimeSource& now,
                  explain::RuntimeErrorNote* failure, const RunSetting& setting) {
  NoInput noInput;
  platform::ReportIo io(out, setting.input != nullptr ? *setting.input : noInput, setting.typing);
  SteppedRun run(std::move(source), {.level = setting.level, .io = &io});
  printExecutionHeader(out, path, now());
  run.finish();
  if (io.headingWritten()) out << '\n';
  run.printResults(out);
  if (failure != nullptr) *failure = run.failureNote();
  return run.status();
}

}  // namespace frontend
