// The step-by-step mode's texts and the trace of a run: what changed at a
// step, the table of the variables after every step, and its CSV.
#include <gtest/gtest.h>

#include <string>

#include "evaluator/program_run.h"
#include "lexer/source_map.h"
#include "stepper/snapshot.h"
#include "stepper/step_text.h"
#include "stepper/trace.h"
#include "stepper/trace_stream.h"
#include "stepper/trace_table.h"

namespace {

// A run's failure as the front ends record it: its line and its message.
struct TraceFailure {
  std::size_t line = 0;
  std::string message;
};

TraceFailure traceFailureOf(const evaluator::ProgramRun& run, const lexer::SourceMap& map) {
  if (run.result()->kind() != runtime::ObjectKind::Error) return {};
  return {map.positionOf(run.failurePosition()).line, static_cast<const runtime::Error&>(*run.result()).Message};
}

// The trace of source run to its end, recording at most maxRows rows; with
// failed, a failure ends it with the failed step's row, as the front ends
// record it.
stepper::Trace traceOf(const std::string& source, std::size_t maxRows = stepper::kDefaultTraceRows,
                       bool failed = false) {
  auto env = runtime::NewEnvironment();
  evaluator::ProgramRun::Options options;
  options.steps = true;
  evaluator::ProgramRun run(source, *env, options);
  const lexer::SourceMap map(run.source());
  stepper::Trace trace(maxRows);
  for (auto outcome = run.resume(); outcome.state != machine::Outcome::State::Finished; outcome = run.resume()) {
    trace.record(map.positionOf(outcome.position).line, *env);
  }
  if (const TraceFailure failure = traceFailureOf(run, map); failed && !failure.message.empty()) {
    trace.recordFailure(failure.line, *env, failure.message);
  }
  return trace;
}

TEST(Changes, NewNamesAndChangedValuesOnly) {
  const stepper::Snapshot before = {{"a", "1"}, {"b", "vrai"}};
  const stepper::Snapshot after = {{"a", "1"}, {"b", "faux"}, {"c", "erreur: division by zero"}};
  const auto changes = stepper::changesBetween(before, after);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(stepper::changesText(changes),
            "   b : vrai → faux\n"
            "   c : erreur: division by zero   ✨ nouvelle variable\n");
  EXPECT_EQ(stepper::changesText({}), "   (aucune variable n'a changé)\n");
  EXPECT_EQ(stepper::stepHeading(3, "\t  total = total + i"), "▶ ligne 3 │ total = total + i\n");
}

TEST(Trace, TheTableOfASumHasARowPerStepAndMarksWhatChanged) {
  const stepper::Trace trace = traceOf("total = 0\nBOUCLE i DE 1 A 3\ntotal = total + i\nFIN\ntotal");
  EXPECT_EQ(stepper::traceTable(trace),
            "\n📋 TABLEAU DE SUIVI:\n"
            "┌───────┬───────┬───────┬─────┐\n"
            "│ Étape │ Ligne │ total │ i   │\n"
            "├───────┼───────┼───────┼─────┤\n"
            "│ 1     │ 1     │ 0 *   │     │\n"
            "│ 2     │ 3     │ 1 *   │ 1 * │\n"
            "│ 3     │ 3     │ 3 *   │ 2 * │\n"
            "│ 4     │ 3     │ 6 *   │ 3 * │\n"
            "│ 5     │ 2     │ 6     │ 3   │\n"
            "│ 6     │ 5     │ 6     │ 3   │\n"
            "└───────┴───────┴───────┴─────┘\n"
            "   *: valeur changée à cette étape\n");
  EXPECT_EQ(stepper::traceCsv(trace),
            "\xEF\xBB\xBF"
            "étape;ligne;total;i\r\n1;1;0;\r\n2;3;1;1\r\n3;3;3;2\r\n4;3;6;3\r\n5;2;6;3\r\n6;5;6;3\r\n");
}

TEST(Trace, BooleansAreWordsAndAFailingStatementIsNoStep) {
  const stepper::Trace trace = traceOf("b = 1 < 2\nn = SI 0 ALORS 1 FIN\ne = 1 / 0");
  // The failing statement never completes: its error is no step.
  ASSERT_EQ(trace.rows().size(), 2u);
  // A variable not bound yet has an empty cell.
  EXPECT_EQ(stepper::traceCsv(trace), "\xEF\xBB\xBF" "étape;ligne;b;n\r\n1;1;vrai;\r\n2;2;vrai;null\r\n");
  const stepper::Trace held = traceOf("BOUCLE i DE 1 A 2 e = i / (i - 1) FIN");
  ASSERT_EQ(held.rows().size(), 0u);
}

TEST(Trace, StopsRecordingAfterItsRowsAndCountsTheRest) {
  const stepper::Trace trace = traceOf("s = 0\nBOUCLE i DE 1 A 1000\ns = s + i\nFIN", 5);
  EXPECT_EQ(trace.rows().size(), 5u);
  EXPECT_EQ(trace.steps(), 1002u);
  EXPECT_EQ(trace.leftOut(), 997u);
  const std::string table = stepper::traceTable(trace);
  EXPECT_NE(table.find("│ 5     │ 3     │ 10 * │ 4 * │\n└"), std::string::npos) << table;
  EXPECT_NE(table.find("997 étapes suivantes ne sont pas dans le tableau, limité à 5 lignes"), std::string::npos)
      << table;
}

// Worked out by hand: the failed step is step 3, on line 3, with the store as
// step 2 left it, nothing marked, and its error in the last column.
TEST(Trace, AFailedStepEndsTheTableWithItsError) {
  const std::string source = "x = 3\ny = x + 1\nz = y / 0\nw = 1";
  const stepper::Trace trace = traceOf(source, stepper::kDefaultTraceRows, true);
  EXPECT_TRUE(trace.endsInError());
  EXPECT_EQ(trace.steps(), 3u);
  EXPECT_EQ(stepper::traceTable(trace),
            "\n📋 TABLEAU DE SUIVI:\n"
            "┌───────┬───────┬─────┬─────┬──────────────────┐\n"
            "│ Étape │ Ligne │ x   │ y   │ erreur           │\n"
            "├───────┼───────┼─────┼─────┼──────────────────┤\n"
            "│ 1     │ 1     │ 3 * │     │                  │\n"
            "│ 2     │ 2     │ 3   │ 4 * │                  │\n"
            "│ 3     │ 3     │ 3   │ 4   │ division by zero │\n"
            "└───────┴───────┴─────┴─────┴──────────────────┘\n"
            "   *: valeur changée à cette étape\n");
  EXPECT_EQ(stepper::traceCsv(trace),
            "\xEF\xBB\xBF" "étape;ligne;x;y;erreur\r\n1;1;3;;\r\n2;2;3;4;\r\n3;3;3;4;division by zero\r\n");
  // Cut before it, the failed step is counted with the others left out, and
  // the table has no error column.
  const stepper::Trace cut = traceOf(source, 2, true);
  EXPECT_FALSE(cut.endsInError());
  EXPECT_EQ(cut.leftOut(), 1u);
  EXPECT_EQ(stepper::traceCsv(cut), "\xEF\xBB\xBF" "étape;ligne;x;y\r\n1;1;3;\r\n2;2;3;4\r\n");
}

// One step left out, kept in one row: both said in the singular.
TEST(Trace, OneStepLeftOutIsSaidInTheSingular) {
  const stepper::Trace trace = traceOf("a = 1\nb = 2\n", 1);
  ASSERT_EQ(trace.leftOut(), 1u);
  const std::string table = stepper::traceTable(trace);
  EXPECT_NE(table.find("   ⚠️  1 étape suivante n'est pas dans le tableau, limité à 1 ligne (--trace-max N pour "
                       "en garder plus)\n"),
            std::string::npos)
      << table;
}

}  // namespace

namespace {

// The streamed trace of source: its table and its CSV; with failed, as
// traceOf records a failure.
std::pair<std::string, std::string> streamedTexts(const std::string& source, std::size_t maxRows, bool failed = false) {
  auto env = runtime::NewEnvironment();
  evaluator::ProgramRun::Options options;
  options.steps = true;
  evaluator::ProgramRun run(source, *env, options);
  const lexer::SourceMap map(run.source());
  stepper::TraceStream trace(maxRows);
  for (auto outcome = run.resume(); outcome.state != machine::Outcome::State::Finished; outcome = run.resume()) {
    trace.record(map.positionOf(outcome.position).line, *env);
  }
  if (const TraceFailure failure = traceFailureOf(run, map); failed && !failure.message.empty()) {
    trace.recordFailure(failure.line, *env, failure.message);
  }
  std::string table;
  std::string csv;
  EXPECT_TRUE(trace.table([&](std::string_view piece) { table += piece; }));
  // Read back twice: the table and the CSV come from the same rows.
  EXPECT_TRUE(trace.csv([&](std::string_view piece) { csv += piece; }));
  return {table, csv};
}

}  // namespace

// The rows kept on disk as their changes must give the texts of the trace
// kept whole in memory, whose own texts are checked above by hand.
TEST(TraceStream, GivesTheTextsOfTheWholeTrace) {
  const struct {
    const char* source;
    std::size_t maxRows;
    bool failed = false;
  } cases[] = {
      {"total = 0\nBOUCLE i DE 1 A 3\ntotal = total + i\nFIN\ntotal", 1000},
      {"b = 1 < 2\nn = SI 0 ALORS 1 FIN\ne = 1 / 0", 1000},
      {"s = 0\nBOUCLE i DE 1 A 1000\ns = s + i\nFIN", 5},
      {"t = \"a;b\"\nu = \"dit \\\"oui\\\"\"\nt = \"\"\nv = 12345678901234", 1000},
      {"", 1000},
      {"x = 1\nx = 1\nx = 2", 1},
      // Ended by the failed step: kept, cut just before it, and alone.
      {"b = 1 < 2\nn = SI 0 ALORS 1 FIN\ne = 1 / 0", 1000, true},
      {"b = 1 < 2\nn = SI 0 ALORS 1 FIN\ne = 1 / 0", 2, true},
      {"s = 0\nBOUCLE i DE 1 A 3\ns = s + i / (2 - i)\nFIN", 1000, true},
      {"e = 1 / 0", 1000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const stepper::Trace whole = traceOf(c.source, c.maxRows, c.failed);
    const auto [table, csv] = streamedTexts(c.source, c.maxRows, c.failed);
    EXPECT_EQ(table, stepper::traceTable(whole));
    EXPECT_EQ(csv, stepper::traceCsv(whole));
  }
}

// --trace-max cuts rows, never columns: y is bound after the last row kept,
// and still has its column, empty in both rows.
TEST(TraceStream, ACutKeepsTheColumnsOfNamesBoundAfterIt) {
  const std::string source = "x = 1\nBOUCLE i DE 1 A 3\nx = x + i\nFIN\ny = 2\n";
  const auto [table, csv] = streamedTexts(source, 2);
  EXPECT_EQ(csv, "\xEF\xBB\xBF" "étape;ligne;x;i;y\r\n1;1;1;;\r\n2;3;2;1;\r\n");
  EXPECT_NE(table.find("│ Étape │ Ligne │ x   │ i   │ y │"), std::string::npos) << table;
  EXPECT_EQ(stepper::traceCsv(traceOf(source, 2)), csv);
}

// Three steps by hand: an empty cell for a variable bound later, a mark on
// what changed, each column as wide as its widest marked value ("2 *").
TEST(TraceStream, RowsAreTheCellsAtTheirStep) {
  const auto [table, csv] = streamedTexts("a = 1\nb = a + 1\na = 5", 1000);
  EXPECT_EQ(csv, "\xEF\xBB\xBF" "étape;ligne;a;b\r\n1;1;1;\r\n2;2;1;2\r\n3;3;5;2\r\n");
  EXPECT_NE(table.find("│ 3     │ 3     │ 5 * │ 2   │"), std::string::npos) << table;
}
