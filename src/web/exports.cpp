// The functions the page's worker calls. Texts cross as UTF-8 bytes with
// their length, never as C strings: a source may hold a NUL byte.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checker/checker.h"
#include "sorvane/check_report.h"
#include "web/diagnostics_json.h"
#include "web/page_session.h"
#include "web/program_run.h"

namespace {

std::string input;
std::string output;
std::string hint;  // the last session line's, or the last failed run's explanation
std::size_t errorLine = 0;
std::size_t errorColumn = 0;
std::unique_ptr<web::PageSession> session;

constexpr int kEnded = 1;
constexpr int kStoreReplaced = 2;

int flagsOf(web::LineOutcome outcome) {
  output = std::move(outcome.output);
  hint = std::move(outcome.hint);
  return (outcome.ended ? kEnded : 0) | (outcome.storeReplaced ? kStoreReplaced : 0);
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
  if (diagnostics.size() > sorvane::kMaxPrinted) diagnostics.resize(sorvane::kMaxPrinted);
  output = web::diagnosticsJson(diagnostics);
}

// A new session, ending any earlier one.
EMSCRIPTEN_KEEPALIVE void sorvane_session_open() {
  session = std::make_unique<web::PageSession>();
  output = session->Open();
}

// The input is one typed line. Returns the flags kEnded and kStoreReplaced.
EMSCRIPTEN_KEEPALIVE int sorvane_session_line(int stopped) {
  if (!session) return kEnded;
  return flagsOf(stopped ? session->StoppedLine(input) : session->Line(input));
}

EMSCRIPTEN_KEEPALIVE void sorvane_session_prompt() { output = session ? session->Prompt() : std::string(); }

EMSCRIPTEN_KEEPALIVE void sorvane_session_interrupt_at_prompt() {
  output = session ? session->InterruptAtPrompt() : std::string();
}

// The input is the file name's nameSize bytes, then the source. Returns the
// status the console program would exit with.
EMSCRIPTEN_KEEPALIVE int sorvane_run_program(std::size_t nameSize, int stopped) {
  const std::string_view all(input);
  web::RunOutcome outcome =
      web::RunProgram(all.substr(0, nameSize), std::string(all.substr(nameSize)), stopped != 0);
  output = std::move(outcome.report);
  hint = std::move(outcome.explanation);
  errorLine = outcome.errorLine;
  errorColumn = outcome.errorColumn;
  return outcome.status;
}

}  // extern "C"
