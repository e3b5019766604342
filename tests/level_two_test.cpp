// Level 2 of the language: a table of cases for each thing it adds, run as a
// file run does (statement by statement, in pieces), with what AFFICHER wrote
// and what LIRE was given. Expected values are worked out by hand from the
// rules of level 2; level 1's own tables stay in the other test files.
#include <gtest/gtest.h>

#include "printable.h"

#include <deque>
#include <string>
#include <vector>

#include "evaluator/program_run.h"
#include "lexer/lexer.h"
#include "lexer/source_map.h"
#include "runtime/interruption.h"
#include "runtime/io.h"
#include "token/level.h"
#include "level_two_cases.h"
#include "report_texts.h"

namespace {

using testing_support::bindingsOf;
using testing_support::LevelTwoCase;

using runtime::ObjectRef;

// Lines shown are kept; replies are given in order, then input ends.
class ShownAndRead : public runtime::Io {
 public:
  explicit ShownAndRead(std::vector<std::string> replies) : replies(replies.begin(), replies.end()) {}
  void show(std::string_view line) override { shown.emplace_back(line); }
  Reply read(std::string_view name) override {
    asked.emplace_back(name);
    Reply reply;
    if (replies.empty()) return reply;
    reply.text = replies.front();
    replies.pop_front();
    const auto value = runtime::integerReply(reply.text);
    reply.kind = value ? Reply::Kind::Integer : Reply::Kind::NotAnInteger;
    reply.value = value.value_or(0);
    return reply;
  }
  std::vector<std::string> shown;
  std::vector<std::string> asked;

 private:
  std::deque<std::string> replies;
};


std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "|";
  return out;
}



class LevelTwo : public ::testing::TestWithParam<LevelTwoCase> {};

// The level comes from the option here; the first line's own rule has tests
// of its own below.
TEST_P(LevelTwo, GivesResultBindingsAndLines) {
  const LevelTwoCase& c = GetParam();
  for (const std::size_t piece : {std::size_t{1}, evaluator::kPieceInstructions}) {
    SCOPED_TRACE("piece of " + std::to_string(piece) + " instructions");
    auto env = runtime::NewEnvironment();
    ShownAndRead io(c.replies);
    evaluator::ProgramRun::Options options;
    options.pieceInstructions = piece;
    options.level = token::Level::Two;
    options.io = &io;
    const ObjectRef value = evaluator::EvaluateProgram(c.source, *env, options);
    EXPECT_EQ(std::string(value->Type()) + " " + value->String(), c.result);
    EXPECT_EQ(bindingsOf(*env), c.bindings);
    EXPECT_EQ(joined(io.shown), c.shown);
  }
}


INSTANTIATE_TEST_SUITE_P(ConditionLoop, LevelTwo, ::testing::ValuesIn(testing_support::kConditionLoopCases));

INSTANTIATE_TEST_SUITE_P(CountedLoop, LevelTwo, ::testing::ValuesIn(testing_support::kCountedLoopCases));

INSTANTIATE_TEST_SUITE_P(ConditionalStatements, LevelTwo, ::testing::ValuesIn(testing_support::kConditionalStatementsCases));

INSTANTIATE_TEST_SUITE_P(Operators, LevelTwo, ::testing::ValuesIn(testing_support::kOperatorsCases));

INSTANTIATE_TEST_SUITE_P(Overflow, LevelTwo, ::testing::ValuesIn(testing_support::kOverflowCases));

INSTANTIATE_TEST_SUITE_P(CommentsAndLayout, LevelTwo, ::testing::ValuesIn(testing_support::kCommentsAndLayoutCases));

INSTANTIATE_TEST_SUITE_P(Show, LevelTwo, ::testing::ValuesIn(testing_support::kShowCases));

INSTANTIATE_TEST_SUITE_P(Read, LevelTwo, ::testing::ValuesIn(testing_support::kReadCases));

TEST(Replies, AnIntegerWithSpacesAndASign) {
  const struct {
    std::string text;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"12", 12},
      {"  12  ", 12},
      {"-5", -5},
      {" -0 ", 0},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1.5", std::nullopt},
      {"- 5", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(runtime::integerReply(c.text), c.value) << c.text;
}

TEST(Levels, TheFirstLineAsksForLevelTwo) {
  using token::Level;
  const struct {
    std::string source;
    Level level;
  } cases[] = {
      {"# niveau 2\nx = 1", Level::Two},
      {"# NIVEAU 2\n", Level::Two},
      {"# Niveau 2", Level::Two},
      {"# niveau 2   \r\nx", Level::Two},
      {"\xEF\xBB\xBF# niveau 2\n", Level::Two},
      {"# niveau 1\n", Level::One},
      {"# niveau 3\n", Level::One},
      {"#niveau 2\n", Level::One},
      {"# niveau  2\n", Level::One},
      {"x = 1\n# niveau 2\n", Level::One},
      {" # niveau 2\n", Level::One},
      {"# niveau 2 x\n", Level::One},
      {"", Level::One},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(token::levelOfSource(c.source), c.level) << testing_support::printable(c.source);
  }
  EXPECT_EQ(token::levelFromText("2"), Level::Two);
  EXPECT_EQ(token::levelFromText("1"), Level::One);
  EXPECT_EQ(token::levelFromText("3"), std::nullopt);
  EXPECT_EQ(token::levelFromText(""), std::nullopt);
}

// A run with no level given reads it from the first line: the same text is
// a level-2 program there, and level 1's elsewhere.
TEST(Levels, ARunFollowsTheFirstLine) {
  auto two = runtime::NewEnvironment();
  EXPECT_EQ(evaluator::EvaluateProgram("# niveau 2\nx = -3 % 2", *two)->String(), "-1");
  auto one = runtime::NewEnvironment();
  // At level 1 the first line is a comment like any, "-" starts nothing and
  // "%" is no token: x gets no value, and the last statement is the "2".
  EXPECT_EQ(evaluator::EvaluateProgram("# autre\nx = -3 % 2", *one)->String(), "2");
  EXPECT_EQ(bindingsOf(*one), "x=null");
}

std::vector<std::string> typesOf(const std::string& source, token::Level level) {
  auto l = lexer::New(source, level);
  std::vector<std::string> out;
  for (auto tok = l.NextToken(); tok.Type != token::TokenType::Eof; tok = l.NextToken()) {
    out.emplace_back(token::TypeName(tok.Type));
  }
  return out;
}

// Level 2's words are names at level 1, and its symbols no tokens.
TEST(Levels, LevelOneKeepsItsTokens) {
  const std::string words = "ET OU NON MOD VRAI FAUX AFFICHER LIRE PLUS_GRAND_OU_EGAL PLUS_PETIT_OU_EGAL";
  EXPECT_EQ(typesOf(words, token::Level::One), std::vector<std::string>(10, "IDENT"));
  EXPECT_EQ(typesOf(words, token::Level::Two),
            (std::vector<std::string>{"ET", "OU", "NON", "%", "VRAI", "FAUX", "AFFICHER", "LIRE", ">=", "<="}));
  EXPECT_EQ(typesOf("a >= b <= c % d , \"t\"", token::Level::One),
            (std::vector<std::string>{"IDENT", ">", "=", "IDENT", "<", "=", "IDENT", "ILLEGAL", "IDENT", "ILLEGAL",
                                      "ILLEGAL", "IDENT", "ILLEGAL"}));
  EXPECT_EQ(typesOf("a >= b <= c % d , \"t\"", token::Level::Two),
            (std::vector<std::string>{"IDENT", ">=", "IDENT", "<=", "IDENT", "%", "IDENT", ",", "TEXTE"}));
  // Comments and indentation: level 1 skips one comment and no space after it.
  EXPECT_EQ(typesOf("# a\n# b\n  x", token::Level::One), (std::vector<std::string>{"#", ";", "IDENT"}));
  EXPECT_EQ(typesOf("# a\n# b\n  x", token::Level::Two), (std::vector<std::string>{";", ";", "IDENT"}));
  // A text stops at the end of its line: unclosed, it is no token.
  EXPECT_EQ(typesOf("\"abc\nx", token::Level::Two), (std::vector<std::string>{"ILLEGAL", "IDENT", ";", "IDENT"}));
}

// Every statement of a TANTQUE body is a step, at every turn.
TEST(LevelTwoSteps, EveryTurnOfAConditionLoopPauses) {
  const std::string source = "# niveau 2\nn = 0\nTANTQUE n < 2\n  n = n + 1\nFIN\nm = n";
  auto env = runtime::NewEnvironment();
  evaluator::ProgramRun::Options options;
  options.steps = true;
  evaluator::ProgramRun run(source, *env, options);
  const lexer::SourceMap map(source);
  std::vector<std::string> steps;
  for (auto outcome = run.resume(); outcome.state != machine::Outcome::State::Finished; outcome = run.resume()) {
    steps.push_back(std::to_string(map.positionOf(outcome.position).line) + ": " + bindingsOf(*env));
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"2: n=0", "4: n=1", "4: n=2", "3: n=2", "6: n=2, m=2"}));
}

class LevelTwoInterruption : public ::testing::Test {
 protected:
  void TearDown() override { runtime::ClearInterruption(); }
};

// A condition loop that never ends is stopped by the user as BOUCLE is: the
// stop, come while the loop turns, ends the run where it is.
TEST_F(LevelTwoInterruption, StopsAnEndlessConditionLoop) {
  auto env = runtime::NewEnvironment();
  evaluator::ProgramRun::Options options;
  options.turnsPerSlice = 1000;
  evaluator::ProgramRun run("# niveau 2\na = 1\nTANTQUE VRAI b = 2 FIN\nc = 3", *env, options);
  machine::Outcome outcome = run.resume();
  for (int pauses = 0; pauses < 10 && outcome.state != machine::Outcome::State::SliceSpent; ++pauses) {
    outcome = run.resume();
  }
  ASSERT_EQ(outcome.state, machine::Outcome::State::SliceSpent) << "the endless loop spends its turns";
  runtime::RequestInterruption();
  outcome = run.resume();
  ASSERT_EQ(outcome.state, machine::Outcome::State::Finished);
  EXPECT_TRUE(runtime::isInterruption(*run.result()));
  EXPECT_EQ(bindingsOf(*env), "a=1, b=2");
}

}  // namespace
