#include "frontend/file_run.h"

#include <cstdint>
#include <utility>

#include "frontend/report.h"
#include "platform/run_io.h"

namespace frontend {

namespace {

// A few milliseconds of loop turns: the notice of a long run is late by no
// more, and the pauses cost nothing measurable.
constexpr std::uint64_t kTurnsBetweenLooksAtTheClock = 1'000'000;

}  // namespace

// Only the running of the code is timed.
int executeSource(std::ostream& out, std::string_view path, std::string source, const DateTimeSource& now,
                  explain::RuntimeErrorNote* failure, const RunSetting& setting) {
  NoInput noInput;
  platform::ReportIo io(out, setting.input != nullptr ? *setting.input : noInput, setting.typing);
  io.setBusyNotice(setting.busyNotice);
  SteppedRun run(std::move(source), {.turnsPerSlice = setting.busyNotice != nullptr ? kTurnsBetweenLooksAtTheClock : 0,
                                     .level = setting.level,
                                     .io = &io});
  printExecutionHeader(out, path, now());
  if (setting.busyNotice == nullptr) {
    run.finish();
  } else {
    setting.busyNotice->restart();
    while (run.advance() != SteppedRun::Pause::Finished) setting.busyNotice->stillRunning();
    setting.busyNotice->erase();
  }
  if (io.headingWritten()) out << '\n';
  run.printResults(out);
  if (failure != nullptr) *failure = run.failureNote();
  return run.status();
}

}  // namespace frontend
