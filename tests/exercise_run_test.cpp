// An exercise's case run on a program: givens bound first, LIRE fed from the
// case, AFFICHER's lines kept, a loop that never ends stopped by the clock,
// and the verdict taken from the final values.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/class_report.h"
#include "frontend/exercise_report.h"
#include "frontend/exercise_run.h"

namespace {

using exercise::Value;
using frontend::CaseRun;

exercise::Case caseOf(std::vector<exercise::Binding> givens, std::vector<std::string> input = {}) {
  exercise::Case c;
  c.givens = std::move(givens);
  c.input = std::move(input);
  return c;
}

Value integer(std::int64_t n) { return {Value::Kind::Integer, n, false}; }

frontend::CaseSetting at(token::Level level, std::chrono::milliseconds limit = frontend::kDefaultCaseLimit,
                         stepper::Trace* trace = nullptr) {
  frontend::CaseSetting setting;
  setting.level = level;
  setting.limit = limit;
  setting.trace = trace;
  return setting;
}

constexpr const char* kSumProgram = "somme = 0\nBOUCLE i DE 1 A n\nsomme = somme + i\nFIN\n";

TEST(ExerciseCase, GivensAreBoundBeforeTheProgram) {
  // 1 + 2 + 3 + 4 = 10; for n = 0 the loop never runs.
  const struct {
    std::int64_t n;
    std::int64_t sum;
  } rows[] = {{4, 10}, {0, 0}, {1, 1}};
  for (const auto& row : rows) {
    const CaseRun run = frontend::runCase(kSumProgram, caseOf({{"n", integer(row.n)}}), {"somme", "i"}, {});
    EXPECT_EQ(run.end, CaseRun::End::Finished);
    ASSERT_EQ(run.values.size(), 2U);
    EXPECT_EQ(run.values[0].value, integer(row.sum)) << row.n;
  }
  const CaseRun none = frontend::runCase(kSumProgram, caseOf({{"n", integer(0)}}), {"i"}, {});
  EXPECT_FALSE(none.values[0].value.has_value());
  EXPECT_EQ(none.values[0].text, "sans valeur");
}

TEST(ExerciseCase, LireReadsTheCaseInputAndAfficherIsKept) {
  const char* program = "# niveau 2\nLIRE a\nLIRE b\nAFFICHER \"somme :\", a + b\nc = a * b\n";
  const CaseRun run = frontend::runCase(program, caseOf({}, {"3", " -4 "}), {"c"}, at(token::Level::Two));
  EXPECT_EQ(run.end, CaseRun::End::Finished) << run.failure;
  EXPECT_EQ(run.shown, std::vector<std::string>{"somme : -1"});
  EXPECT_EQ(run.values[0].value, integer(-12));
}

TEST(ExerciseCase, InputThatRunsOutFailsTheRun) {
  const CaseRun run = frontend::runCase("# niveau 2\nLIRE a\nLIRE b\n", caseOf({}, {"3"}), {}, at(token::Level::Two));
  EXPECT_EQ(run.end, CaseRun::End::Failed);
  EXPECT_NE(run.failure.find("l'entrée est finie"), std::string::npos) << run.failure;
}

TEST(ExerciseCase, ALoopThatNeverEndsIsStoppedByTheClock) {
  const auto start = std::chrono::steady_clock::now();
  const CaseRun run = frontend::runCase("# niveau 2\nx = 0\nTANTQUE VRAI\n  x = x + 1\nFIN\n", caseOf({}), {"x"},
                                        at(token::Level::Two, std::chrono::milliseconds(100)));
  EXPECT_EQ(run.end, CaseRun::End::TooLong);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // What the loop had computed stays.
  ASSERT_TRUE(run.values[0].value.has_value());
  EXPECT_GT(run.values[0].value->number, 0);
}

TEST(ExerciseCase, ALevelOneLoopTooLongIsStoppedToo) {
  const CaseRun run = frontend::runCase("BOUCLE i DE 1 A 9223372036854775806\nx = i\nFIN\n", caseOf({}), {},
                                        at(token::Level::One, std::chrono::milliseconds(100)));
  EXPECT_EQ(run.end, CaseRun::End::TooLong);
}

TEST(ExerciseCase, AfficherFloodIsKeptToABound) {
  const CaseRun run = frontend::runCase("# niveau 2\nPOUR i DE 1 A 5000\n  AFFICHER i\nFIN\n", caseOf({}), {},
                                        at(token::Level::Two));
  EXPECT_EQ(run.end, CaseRun::End::Finished);
  EXPECT_EQ(run.shown.size(), frontend::kMaxShownLines);
  EXPECT_TRUE(run.shownCut);
}

TEST(ExerciseCase, TheTraceRecordsEveryStepWithTheGivens) {
  stepper::Trace trace(20);
  frontend::runCase(kSumProgram, caseOf({{"n", integer(3)}}), {}, at(token::Level::One, frontend::kDefaultCaseLimit, &trace));
  // somme = 0, then for each of 3 turns the body's one statement, then the loop itself.
  EXPECT_EQ(trace.steps(), 5U);
  ASSERT_FALSE(trace.columns().empty());
  EXPECT_EQ(trace.columns().front(), "n");
  // n was given before the first step, which only sets somme: n is not
  // marked as changed by it.
  ASSERT_FALSE(trace.rows().empty());
  EXPECT_EQ(trace.rows()[0].cells, (std::vector<std::string>{"3", "0"}));
  EXPECT_EQ(trace.rows()[0].changed, (std::vector<bool>{false, true}));
}

TEST(ExerciseVerdict, ComparesValuesAndShownLines) {
  exercise::Case c = caseOf({{"n", integer(4)}});
  c.expected = {{"somme", integer(10)}};
  EXPECT_TRUE(frontend::casePassed(c, frontend::runCase(kSumProgram, c, frontend::namesAsked(c, {}), {})));
  c.expected = {{"somme", integer(11)}};
  EXPECT_FALSE(frontend::casePassed(c, frontend::runCase(kSumProgram, c, frontend::namesAsked(c, {}), {})));
  // A boolean is not the integer 1.
  c.expected = {{"b", Value{Value::Kind::Boolean, 0, true}}};
  EXPECT_FALSE(frontend::casePassed(c, frontend::runCase("b = 1", c, frontend::namesAsked(c, {}), {})));
  EXPECT_TRUE(frontend::casePassed(c, frontend::runCase("b = 1 == 1", c, frontend::namesAsked(c, {}), {})));

  exercise::Case shown = caseOf({});
  shown.checksShown = true;
  shown.shown = {"1", "2"};
  const char* program = "# niveau 2\nPOUR i DE 1 A 2\n  AFFICHER i\nFIN\n";
  EXPECT_TRUE(frontend::casePassed(shown, frontend::runCase(program, shown, {}, at(token::Level::Two))));
  shown.shown = {"1"};
  EXPECT_FALSE(frontend::casePassed(shown, frontend::runCase(program, shown, {}, at(token::Level::Two))));
}

TEST(ExerciseVerdict, AFailedRunFailsEvenWithTheRightValues) {
  exercise::Case c = caseOf({});
  c.expected = {{"x", integer(1)}};
  EXPECT_FALSE(frontend::casePassed(c, frontend::runCase("x = 1\ny = x / 0\n", c, {"x"}, {})));
}

// A program that gives a given a value of its own before reading it throws
// the case's value away: it is told so, with the line, however it does it.
// Reading it, changing it after reading it (Euclid's algorithm works on its
// givens), or a name that is no given, is not told.
TEST(ExerciseGrade, AProgramThatOverwritesAGivenIsTold) {
  const exercise::Reading reading =
      exercise::read("# niveau 2\n# EXERCICE : t\n# DONNÉES : n\n# CAS : n = 2\n#   ATTENDU : s = 3\n");
  ASSERT_TRUE(reading.problems.empty());
  const struct {
    const char* program;
    std::size_t line;  // 0: nothing told
  } rows[] = {
      {"# niveau 2\ns = n + 1\n", 0},
      {"# niveau 2\nnombre = 1\ns = n + nombre\n", 0},
      {"# niveau 2\n\nn = 2\ns = n + 1\n", 3},
      {"# niveau 2\ns = 0\nPOUR n DE 1 A 2\n  s = s + n\nFIN\n", 3},
      {"# niveau 2\nLIRE n\ns = n + 1\n", 2},
      {"# niveau 2\ns = n + 1\nSI s > 0 ALORS\n  n = 0\nFIN\n", 0},
      {"# niveau 2\nn = n + 1\ns = n\n", 0},
      {"# niveau 2\nTANTQUE n > 5\n  n = n - 5\nFIN\ns = n\n", 0},
      {"# niveau 2\ns = 1\nn = 4 # sans le lire\ns = s + n\n", 3},
  };
  for (const auto& row : rows) {
    std::ostringstream out;
    frontend::gradeOne(out, reading.exercise, "p.sorvane", row.program, frontend::kDefaultCaseLimit);
    const std::string told = row.line == 0 ? std::string("écrase la donnée")
                                           : "⚠️  Ligne " + std::to_string(row.line) + " : le programme écrase la donnée « n »";
    EXPECT_EQ(out.str().find(told) != std::string::npos, row.line != 0) << row.program << out.str();
  }
}

TEST(ClassNotes, CellsAreJoinedBySemicolonsAndQuotedWhenTheyMustBe) {
  EXPECT_EQ(frontend::csvLine({"alice.sorvane", "3", "4"}), "alice.sorvane;3;4\r\n");
  EXPECT_EQ(frontend::csvLine({"a;b.sorvane", "dit \"non\"", ""}), "\"a;b.sorvane\";\"dit \"\"non\"\"\";\r\n");
  EXPECT_EQ(frontend::csvLine({"deux\nlignes"}), "\"deux\nlignes\"\r\n");
}

}  // namespace
