// A program run that pauses: after every statement when stepped, when a
// slice of loop turns is spent, and between pieces; and goes on to the same
// end as a run without a pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluator/program_run.h"
#include "lexer/source_map.h"
#include "runtime/interruption.h"
#include "report_texts.h"

namespace {

using testing_support::bindingsOf;

using machine::Outcome;


// The line of each step, with the bindings right after it, then the value.
std::vector<std::string> stepsOf(const std::string& source, std::size_t piece) {
  auto env = runtime::NewEnvironment();
  evaluator::ProgramRun::Options options;
  options.steps = true;
  options.pieceInstructions = piece;
  evaluator::ProgramRun run(source, *env, options);
  const lexer::SourceMap map(source);
  std::vector<std::string> steps;
  for (Outcome outcome = run.resume();; outcome = run.resume()) {
    if (outcome.state == Outcome::State::Finished) {
      steps.push_back("= " + outcome.value->String());
      return steps;
    }
    EXPECT_EQ(outcome.state, Outcome::State::Stepped);
    steps.push_back(std::to_string(map.positionOf(outcome.position).line) + ": " + bindingsOf(*env));
  }
}

TEST(ProgramRun, StepsAfterEveryStatementOfTheProgramAndOfLoopBodies) {
  const std::string source = "x = 1\nBOUCLE i DE 1 A 3\ny = i * 2\nFIN\nz = y";
  const std::vector<std::string> expected = {
      "1: x=1",
      "3: x=1, i=1, y=2",
      "3: x=1, i=2, y=4",
      "3: x=1, i=3, y=6",
      // The loop is a statement of its own, done once its last turn is.
      "2: x=1, i=3, y=6",
      "5: x=1, i=3, y=6, z=6",
      "= 6",
  };
  for (const std::size_t piece : {std::size_t{1}, evaluator::kPieceInstructions}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(stepsOf(source, piece), expected);
  }
}

TEST(ProgramRun, AFailingStatementEndsTheStepsAndTellsWhere) {
  const std::string source = "a = 2\nb = a - 2\nc = a / b\nd = 1";
  EXPECT_EQ(stepsOf(source, 1), (std::vector<std::string>{"1: a=2", "2: a=2, b=0", "= ERROR: division by zero"}));
  auto env = runtime::NewEnvironment();
  evaluator::ProgramRun run(source, *env);
  while (run.resume().state != Outcome::State::Finished) {
  }
  EXPECT_EQ(lexer::SourceMap(source).positionOf(run.failurePosition()).line, 3u);
}

TEST(ProgramRun, SlicesPauseAndEndAsARunWithoutThem) {
  const std::string source = "s = 0\nBOUCLE i DE 1 A 100000\ns = s + i\nFIN\nBOUCLE j DE 1 A 10 s = s + j FIN";
  auto env = runtime::NewEnvironment();
  evaluator::ProgramRun::Options options;
  options.turnsPerSlice = 1000;
  options.turnsBetweenLooks = 100;
  options.pieceInstructions = 1;
  evaluator::ProgramRun run(source, *env, options);
  int slices = 0;
  Outcome outcome = run.resume();
  for (; outcome.state == Outcome::State::SliceSpent; outcome = run.resume()) ++slices;
  ASSERT_EQ(outcome.state, Outcome::State::Finished);
  EXPECT_EQ(outcome.value->String(), "5000050055");
  EXPECT_EQ(bindingsOf(*env), "s=5000050055, i=100000, j=10");
  // A hundred thousand turns in slices of a thousand (up to a look more each),
  // and the pieces between.
  EXPECT_GE(slices, 100000 / (1000 + 100));
  EXPECT_LE(slices, 100000 / 1000 + 10);
}

// However small the slices, every resume takes turns: the run ends.
TEST(ProgramRun, TheSmallestSlicesStillEnd) {
  const struct {
    std::uint64_t slice;
    std::uint32_t look;
  } sizes[] = {{1, 1}, {1, 3}, {5, 1}, {2, 2}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.slice) + " " + std::to_string(size.look));
    auto env = runtime::NewEnvironment();
    evaluator::ProgramRun::Options options;
    options.turnsPerSlice = size.slice;
    options.turnsBetweenLooks = size.look;
    evaluator::ProgramRun run("s = 0\nBOUCLE i DE 1 A 2000\nBOUCLE j DE 1 A 2 s = s + 1 FIN\nFIN", *env, options);
    int resumes = 0;
    Outcome outcome = run.resume();
    for (; outcome.state != Outcome::State::Finished && resumes < 100000; outcome = run.resume()) ++resumes;
    ASSERT_EQ(outcome.state, Outcome::State::Finished);
    EXPECT_EQ(bindingsOf(*env), "s=4000, i=2000, j=2");
  }
}

// The page stops a run between two slices: the loop's progress stays.
TEST(ProgramRun, AStopBetweenSlicesKeepsWhatTheLoopDid) {
  auto env = runtime::NewEnvironment();
  evaluator::ProgramRun::Options options;
  options.turnsPerSlice = 5000;
  options.turnsBetweenLooks = 100;
  evaluator::ProgramRun run("x = 7\nBOUCLE i DE 1 A 1000000000000\ny = i\nFIN", *env, options);
  ASSERT_EQ(run.resume().state, Outcome::State::SliceSpent);
  ASSERT_EQ(run.resume().state, Outcome::State::SliceSpent);
  runtime::RequestInterruption();
  const Outcome outcome = run.resume();
  runtime::ClearInterruption();
  ASSERT_EQ(outcome.state, Outcome::State::Finished);
  EXPECT_EQ(outcome.value->String(), "ERROR: exécution interrompue");
  const auto [i, bound] = env->Get("i");
  ASSERT_TRUE(bound);
  EXPECT_GE(std::stoll(i->String()), 10000);
  EXPECT_EQ(env->Get("y").first->String(), i->String());
  EXPECT_EQ(env->Get("x").first->String(), "7");
}

}  // namespace
