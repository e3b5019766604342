#include "sorvane/file_run.h"

#include <chrono>
#include <memory>
#include <utility>

#include "evaluator/program_run.h"
#include "checker/text.h"
#include "lexer/source_map.h"
#include "runtime/environment.h"
#include "runtime/interruption.h"
#include "sorvane/report.h"
#include "sorvane/run_io.h"

namespace sorvane {

namespace {

// An input that is at its end from the start.
class NoInput final : public repl::ByteSource {
 public:
  int next() override { return kEnd; }
};

// Level 2 tells an error with the line it arose on.
runtime::ObjectRef withLine(const runtime::ObjectRef& result, std::string_view source) {
  if (result->Type() != "ERROR" || runtime::isInterruption(*result)) return result;
  const auto& error = static_cast<const runtime::Error&>(*result);
  if (error.Origin == runtime::kNoPosition) return result;
  const std::size_t line = lexer::SourceMap(source).lineOf(error.Origin);
  return runtime::makeError("Ligne " + std::to_string(line) + " : " + checker::visibleText(error.Message), error.Origin);
}

}  // namespace

// Only the running of the code is timed.
int executeSource(std::ostream& out, std::string_view path, std::string source, const DateTimeSource& now,
                  checker::RuntimeErrorNote* failure, const RunSetting& setting) {
  const std::unique_ptr<runtime::Environment> env = runtime::NewEnvironment();
  NoInput noInput;
  ReportIo io(out, setting.input != nullptr ? *setting.input : noInput, setting.typing);
  evaluator::ProgramRun::Options options;
  options.level = setting.level;
  options.io = &io;
  evaluator::ProgramRun run(std::move(source), *env, options);
  const bool levelTwo = run.level() == token::Level::Two;

  printExecutionHeader(out, path, now());
  while (run.resume().state != machine::Outcome::State::Finished) {
  }
  const runtime::ObjectRef result = levelTwo ? withLine(run.result(), run.source()) : run.result();

  if (io.headingWritten()) out << '\n';
  printResults(out, *result, *env, run.elapsed());
  printExecutionFooter(out);
  if (runtime::isInterruption(*result)) return kRunInterrupted;
  // The explanations are written for level 1's messages.
  if (failure != nullptr && result->Type() == "ERROR" && !levelTwo) {
    const auto& error = static_cast<const runtime::Error&>(*result);
    *failure = checker::explainFailedRun(run.source(), error.Message, error.Origin, run.failurePosition());
  }
  // Scripts and graders must see a failed program as a failure.
  return result->Type() == "ERROR" ? kRunFailed : kRunSucceeded;
}

}  // namespace sorvane
