/*
 * Builds the JSON the page reads for an exercise. exerciseJson gives the exercise's title,
 * statement, level and case count. gradeJson runs the learner's program on every case, then adds
 * the checker's errors, the writes to given names and, for the first failing case, a trace. Both
 * read the exercise through readToGrade, so an exercise with unchecked cases reports problems
 * instead of being graded. Every text is written through jsonString, and arrays are joined with a
 * comma before each element after the first.
 */
#include "web/exercise_json.h"

#include <optional>
#include <vector>

#include "exercise/exercise.h"
#include "frontend/check_report.h"
#include "frontend/exercise_report.h"
#include "frontend/exercise_run.h"
#include "stepper/trace.h"
#include "stepper/trace_table.h"
#include "web/diagnostics_json.h"
#include "web/step_json.h"

namespace web {

namespace {

const char* truth(bool value) { return value ? "true" : "false"; }

std::string stringsJson(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i > 0 ? "," : "") + jsonString(texts[i]);
  return out + "]";
}

std::string problemsJson(const std::vector<exercise::Problem>& problems) {
  std::string out = "[";
  for (std::size_t i = 0; i < problems.size(); ++i) {
    out += (i > 0 ? ",{\"line\":" : "{\"line\":") + std::to_string(problems[i].line) +
           ",\"message\":" + jsonString(problems[i].message) + "}";
  }
  return out + "]";
}

// The exercise as --corriger reads it: every case must expect something.
exercise::Reading readToGrade(std::string_view text) {
  exercise::Reading reading = exercise::read(text);
  // Unchecked cases are added as problems only when the reading found none, so reading errors are
  // always what the page sees first.
  if (reading.problems.empty()) reading.problems = exercise::uncheckedCases(reading.exercise);
  return reading;
}

// Finished breaks to the return after the switch, so any value that matches no case also gives
// "finished".
const char* endName(frontend::CaseRun::End end) {
  switch (end) {
    case frontend::CaseRun::End::Failed: return "failed";
    case frontend::CaseRun::End::TooLong: return "tooLong";
    case frontend::CaseRun::End::Interrupted: return "interrupted";
    case frontend::CaseRun::End::Finished: break;
  }
  return "finished";
}

std::string caseJson(const exercise::Case& c, const frontend::CaseRun& run, bool passed) {
  return std::string("{\"passed\":") + truth(passed) + ",\"givens\":" + jsonString(exercise::bindingsText(c.givens)) +
         ",\"input\":" + stringsJson(c.input) + ",\"expected\":" + jsonString(exercise::bindingsText(c.expected)) +
         ",\"end\":\"" + endName(run.end) + "\",\"failure\":" + jsonString(run.failure) +
         ",\"obtained\":" + jsonString(frontend::obtainedText(c, run)) + ",\"checksShown\":" + truth(c.checksShown) +
         ",\"shownExpected\":" + stringsJson(c.shown) + ",\"shownObtained\":" + stringsJson(run.shown) +
         ",\"shownCut\":" + truth(run.shownCut) + "}";
}

}  // namespace

std::string exerciseJson(std::string_view exerciseText) {
  const exercise::Reading reading = readToGrade(exerciseText);
  const exercise::Exercise& ex = reading.exercise;
  // Only level Two gives 2; every other level is written as 1.
  return "{\"problems\":" + problemsJson(reading.problems) + ",\"title\":" + jsonString(ex.title) +
         ",\"statement\":" + stringsJson(ex.statement) +
         ",\"level\":" + (ex.level == token::Level::Two ? "2" : "1") +
         ",\"cases\":" + std::to_string(ex.cases.size()) + "}";
}

std::string gradeJson(std::string_view exerciseText, const std::string& program, std::chrono::milliseconds limit) {
  const exercise::Reading reading = readToGrade(exerciseText);
  // With problems, the answer holds only the problems key, and no case is run.
  if (!reading.problems.empty()) return "{\"problems\":" + problemsJson(reading.problems) + "}";
  const exercise::Exercise& ex = reading.exercise;

  frontend::CaseSetting setting;
  setting.level = ex.level;
  setting.limit = limit;
  std::string cases = "[";
  std::size_t passedCount = 0;
  // Holds the index of the first case that failed; it stays empty when all cases pass, which is
  // written as -1.
  std::optional<std::size_t> firstFailed;
  for (std::size_t i = 0; i < ex.cases.size(); ++i) {
    const exercise::Case& c = ex.cases[i];
    const frontend::CaseRun run = frontend::runCase(program, c, frontend::namesAsked(c, {}), setting);
    const bool passed = frontend::casePassed(c, run);
    if (passed) ++passedCount;
    if (!passed && !firstFailed) firstFailed = i;
    cases += (i > 0 ? "," : "") + caseJson(c, run, passed);
  }
  cases += "]";

  std::string overwrites = "[";
  bool first = true;
  for (const auto& [line, name] : frontend::givenWrites(program, ex)) {
    overwrites += (first ? "{\"line\":" : ",{\"line\":") + std::to_string(line) + ",\"name\":" + jsonString(name) + "}";
    first = false;
  }
  overwrites += "]";

  std::vector<checker::Diagnostic> errors = frontend::checkerErrors(program, ex);
  // Errors are cut to kMaxPrinted, as for the check export.
  if (errors.size() > frontend::kMaxPrinted) errors.resize(frontend::kMaxPrinted);

  // These are the values when every case passed: trace null, empty table and CSV strings, and
  // traceCut false.
  std::string trace = "null";
  std::string table = "\"\"";
  std::string csv = "\"\"";
  bool traceCut = false;
  if (firstFailed) {
    // Run again as far as the table goes, as the console does: the same rows
    // whatever the clock did, and a loop that never ends costs no more time.
    stepper::Trace steps(frontend::kCaseTraceRows);
    frontend::CaseSetting traced = setting;
    traced.trace = &steps;
    traced.stepLimit = frontend::kCaseTraceRows;
    // This second run is bounded by stepLimit, and only its cut flag is used; whether the case
    // passed comes from the first run.
    const frontend::CaseRun again = frontend::runCase(program, ex.cases[*firstFailed], {}, traced);
    trace = traceJson(steps);
    table = jsonString(stepper::traceTable(steps));
    csv = jsonString(stepper::traceCsv(steps));
    traceCut = again.cut;
  }
  return "{\"problems\":[],\"passed\":" + std::to_string(passedCount) + ",\"total\":" + std::to_string(ex.cases.size()) +
         ",\"errors\":" + diagnosticsJson(errors) + ",\"overwrites\":" + overwrites +
         ",\"cases\":" + cases + ",\"firstFailed\":" + (firstFailed ? std::to_string(*firstFailed) : "-1") +
         ",\"trace\":" + trace + ",\"traceCut\":" + truth(traceCut) +
         ",\"traceTable\":" + table + ",\"traceCsv\":" + csv + "}";
}

}  // namespace web
