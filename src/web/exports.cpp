// The functions the page's worker calls. Texts cross as UTF-8 bytes with
// their length, never as C strings: a source may hold a NUL byte.
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checker/checker.h"
#include "frontend/check_report.h"
#include "frontend/exercise_run.h"
#include "web/diagnostics_json.h"
#include "web/exercise_json.h"
#include "web/page_session.h"
#include "web/program_run.h"
#include "web/step_json.h"
#include "stepper/trace_table.h"
#include "token/level.h"

namespace {

std::string input;
std::string output;
std::string hint;  // the last session line's, or the last failed run's explanation
std::size_t errorLine = 0;
std::size_t errorColumn = 0;
std::unique_ptr<web::PageSession> session;
std::unique_ptr<web::PageRun> run;

constexpr int kEnded = 1;
constexpr int kStoreReplaced = 2;
constexpr int kRunning = 4;
constexpr int kAwaitingReply = 8;

int flagsOf(web::LineOutcome outcome) {
  output = std::move(outcome.output);
  hint = std::move(outcome.hint);
  return (outcome.ended ? kEnded : 0) | (outcome.storeReplaced ? kStoreReplaced : 0) |
         (outcome.running ? kRunning : 0) | (outcome.awaitingReply ? kAwaitingReply : 0);
}

std::chrono::nanoseconds milliseconds(int budget) { return std::chrono::milliseconds(budget); }

// What a run's state gives the page: the step's variables, or the report.
constexpr int kRunRunning = 0;
constexpr int kRunAtStep = 1;
constexpr int kRunFinished = 2;
constexpr int kRunAwaitingReply = 3;

int runState(web::PageRun::State state) {
  switch (state) {
    case web::PageRun::State::Running:
      return kRunRunning;
    case web::PageRun::State::AtStep:
      output = web::stepJson(run->stepLine(), run->variables(), run->changes());
      return kRunAtStep;
    case web::PageRun::State::AwaitingReply:
      output = run->shownSoFar();
      return kRunAwaitingReply;
    case web::PageRun::State::Finished:
      break;
  }
  const web::RunOutcome& outcome = run->outcome();
  output = outcome.report;
  hint = outcome.explanation;
  errorLine = outcome.errorLine;
  errorColumn = outcome.errorColumn;
  return kRunFinished;
}

}  // namespace

extern "C" {

// Room for the next call's text; the caller fills it.
EMSCRIPTEN_KEEPALIVE char* sorvane_input(std::size_t size) {
  input.assign(size, '\0');
  return input.data();
}

// What the last call wrote.
EMSCRIPTEN_KEEPALIVE const char* sorvane_output_data() { return output.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t sorvane_output_size() { return output.size(); }

// Where the last program run's error arose: line and column, 0 when it did
// not fail or did not say.
EMSCRIPTEN_KEEPALIVE std::size_t sorvane_error_line() { return errorLine; }
EMSCRIPTEN_KEEPALIVE std::size_t sorvane_error_column() { return errorColumn; }

// The hint of the last session line, or the explanation of the last failed
// program run: what the page shows under it.
EMSCRIPTEN_KEEPALIVE const char* sorvane_hint_data() { return hint.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t sorvane_hint_size() { return hint.size(); }

// The input is a whole program: its diagnostics, as JSON, are the output.
// At most the first kMaxPrinted: enough to mark, few enough to draw.
EMSCRIPTEN_KEEPALIVE void sorvane_check() {
  std::vector<checker::Diagnostic> diagnostics = checker::check(input);
  if (diagnostics.size() > frontend::kMaxPrinted) diagnostics.resize(frontend::kMaxPrinted);
  output = web::diagnosticsJson(diagnostics);
}

// A new session, ending any earlier one, at level 1 or 2.
EMSCRIPTEN_KEEPALIVE void sorvane_session_open(int level) {
  session = std::make_unique<web::PageSession>(level == 2 ? token::Level::Two : token::Level::One);
  output = session->Open();
}

// The input is one typed line, run for about budget milliseconds. Returns
// the flags kEnded, kStoreReplaced and kRunning; a running line goes on with
// sorvane_session_continue, or ends with sorvane_session_stop.
EMSCRIPTEN_KEEPALIVE int sorvane_session_line(int budget) {
  if (!session) return kEnded;
  return flagsOf(session->StartLine(input, milliseconds(budget)));
}

EMSCRIPTEN_KEEPALIVE int sorvane_session_continue(int budget) {
  if (!session) return kEnded;
  return flagsOf(session->ContinueLine(milliseconds(budget)));
}

// The input is the reply to LIRE's question, which the line paused at.
EMSCRIPTEN_KEEPALIVE int sorvane_session_reply(int budget) {
  if (!session) return kEnded;
  return flagsOf(session->Reply(input, milliseconds(budget)));
}

EMSCRIPTEN_KEEPALIVE int sorvane_session_stop() {
  if (!session) return kEnded;
  return flagsOf(session->StopLine());
}

EMSCRIPTEN_KEEPALIVE void sorvane_session_prompt() { output = session ? session->Prompt() : std::string(); }

EMSCRIPTEN_KEEPALIVE void sorvane_session_interrupt_at_prompt() {
  output = session ? session->InterruptAtPrompt() : std::string();
}

// The input is the file name's nameSize bytes, then the source: a new run,
// ending any earlier one. steps: it pauses after each statement and records
// its trace.
EMSCRIPTEN_KEEPALIVE void sorvane_run_start(std::size_t nameSize, int steps) {
  const std::string_view all(input);
  web::PageRun::Options options;
  options.steps = steps != 0;
  run.reset();
  run = std::make_unique<web::PageRun>(all.substr(0, nameSize), std::string(all.substr(nameSize)), options);
  errorLine = 0;
  errorColumn = 0;
  hint.clear();
}

// Runs on for about budget milliseconds, to the next step when toNextStep:
// kRunRunning, kRunAtStep (the output is the step as JSON), kRunAwaitingReply
// (the output is the report so far, ending with LIRE's question) or
// kRunFinished (the output is the report, and the status is
// sorvane_run_status's).
EMSCRIPTEN_KEEPALIVE int sorvane_run_advance(int toNextStep, int budget) {
  if (!run) {
    output.clear();
    return kRunFinished;
  }
  return runState(run->advance(toNextStep != 0, milliseconds(budget)));
}

// The input is the reply to LIRE's question; the next advance goes on with it.
EMSCRIPTEN_KEEPALIVE void sorvane_run_reply() {
  if (run) run->reply(input);
}

// What the report shows so far: its header and AFFICHER's lines.
EMSCRIPTEN_KEEPALIVE void sorvane_run_shown() { output = run ? run->shownSoFar() : std::string(); }

// The user's stop: the run ends where it is, with its report.
EMSCRIPTEN_KEEPALIVE int sorvane_run_stop() {
  if (!run) {
    output.clear();
    return kRunFinished;
  }
  run->stop();
  return runState(web::PageRun::State::Finished);
}

// What the console program would exit with, once the run has finished.
EMSCRIPTEN_KEEPALIVE int sorvane_run_status() { return run ? run->outcome().status : 0; }

// The run's trace so far: as JSON, as the console's framed table, and as
// the console's CSV file.
EMSCRIPTEN_KEEPALIVE void sorvane_trace_json() { output = run ? web::traceJson(run->trace()) : std::string(); }
EMSCRIPTEN_KEEPALIVE void sorvane_trace_table() { output = run ? stepper::traceTable(run->trace()) : std::string(); }
EMSCRIPTEN_KEEPALIVE void sorvane_trace_csv() { output = run ? stepper::traceCsv(run->trace()) : std::string(); }

// The input is an exercise: its title, statement and problems, as JSON.
EMSCRIPTEN_KEEPALIVE void sorvane_exercise_read() { output = web::exerciseJson(input); }

// The input is the exercise's exerciseSize bytes, then the learner's
// program: each case run on it as --corriger runs it, each within the
// console's time budget, as JSON.
EMSCRIPTEN_KEEPALIVE void sorvane_exercise_grade(std::size_t exerciseSize) {
  const std::string_view all(input);
  const std::size_t size = exerciseSize < all.size() ? exerciseSize : all.size();
  output = web::gradeJson(all.substr(0, size), std::string(all.substr(size)), frontend::kDefaultCaseLimit);
}

}  // extern "C"
