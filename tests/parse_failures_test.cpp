// The parser's failure log: each failed rule is recorded once, at the token
// where it failed, with the construct it belonged to; and logging changes no
// parse.
#include <gtest/gtest.h>

#include "printable.h"

#include <string>
#include <vector>

#include "lexer/lexer.h"
#include "parser/failure_log.h"
#include "parser/parser.h"
#include "tree_shape.h"

namespace {

// Gives each failure kind its enumerator's name, so the expected lists below read as kinds; a
// value outside the listed cases comes back as "?".
std::string failureName(parser::Failure failure) {
  switch (failure) {
    case parser::Failure::NoExpression: return "NoExpression";
    case parser::Failure::IntegerRejected: return "IntegerRejected";
    case parser::Failure::TooDeep: return "TooDeep";
    case parser::Failure::NoClosingParen: return "NoClosingParen";
    case parser::Failure::NoAlors: return "NoAlors";
    case parser::Failure::NoFin: return "NoFin";
    case parser::Failure::NoFinAfterSinon: return "NoFinAfterSinon";
    case parser::Failure::NoCounter: return "NoCounter";
    case parser::Failure::NoDe: return "NoDe";
    case parser::Failure::NoA: return "NoA";
    case parser::Failure::LoopUnclosed: return "LoopUnclosed";
  }
  return "?";
}

// Each failure as "Kind [literal]@offset", with "<opener offset" when the
// failure belongs to a construct.
class Recorder final : public parser::FailureLog {
 public:
  // Builds one entry per call. For "(1 + 2" the unclosed group is told at end of input with an
  // empty literal, offset 6 and opener 0, giving "NoClosingParen []@6 <0". A failure outside any
  // construct carries parser::kNoOpener and gets no "<" suffix.
  void record(const parser::ParseFailure& f) override {
    std::string text = failureName(f.failure) + " [" + std::string(f.at.Literal) + "]@" + std::to_string(f.at.Offset);
    if (f.openedAt != parser::kNoOpener) text += " <" + std::to_string(f.openedAt);
    seen.push_back(text);
  }
  // Entries are kept in the order record was called, and the tests compare that order exactly.
  std::vector<std::string> seen;
};

// A fresh lexer and parser per source. The recorder is attached before ParseProgram so it sees the
// failures of the whole parse. Its list is returned by copy, since the recorder ends with this
// call.
std::vector<std::string> failuresOf(const std::string& source) {
  auto l = lexer::New(source);
  auto p = parser::New(l);
  Recorder recorder;
  p.logFailuresTo(&recorder);
  p.ParseProgram();
  return recorder.seen;
}

struct ObservedCase {
  std::string source;
  std::vector<std::string> failures;
};

// gtest finds this by argument lookup and, when a parameterised case fails, names the case by its
// source alone, passed through printable.
void PrintTo(const ObservedCase& c, std::ostream* os) { *os << testing_support::printable(c.source); }

class ObservedFailures : public ::testing::TestWithParam<ObservedCase> {};

// The lists are compared whole, so an extra, missing or reordered failure fails the case.
TEST_P(ObservedFailures, AreToldWhereTheyHappen) {
  EXPECT_EQ(failuresOf(GetParam().source), GetParam().failures) << "source: " << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    SoundPrograms, ObservedFailures,
    ::testing::Values(ObservedCase{"x = 1\ny = x + 2 * 3\n", {}},
                      ObservedCase{"y = SI x > 1 ALORS 1 SINON 0 FIN", {}},
                      ObservedCase{"BOUCLE i DE 1 A 3\ns = s + i\nFIN", {}},
                      ObservedCase{"x = (1 + 2) * 3", {}}));

// An empty line is a statement with nothing in it: the parser's own way of
// skipping it, and told like any other token that starts no expression.
INSTANTIATE_TEST_SUITE_P(
    Expressions, ObservedFailures,
    ::testing::Values(ObservedCase{"x = -5", {"NoExpression [-]@4"}},
                      ObservedCase{"1 +", {"NoExpression []@3"}},
                      ObservedCase{"x = 1\n\ny = 2", {"NoExpression [;]@6"}},
                      ObservedCase{"08 + 1", {"IntegerRejected [08]@0"}},
                      ObservedCase{"9223372036854775808", {"IntegerRejected [9223372036854775808]@0"}},
                      ObservedCase{"(1 + 2", {"NoClosingParen []@6 <0"}},
                      ObservedCase{"x = (1 + (2", {"NoClosingParen []@11 <9", "NoClosingParen []@11 <4"}},
                      ObservedCase{"FIN ?", {"NoExpression [FIN]@0", "NoExpression [?]@4"}}));

// In "SI x = 3 ALORS 1 FIN" the condition ends at "=" (offset 5), so ALORS is missing there,
// within the SI opened at 0. Then "=", ALORS at 9 and FIN at 17 each start no expression and are
// told in turn.
INSTANTIATE_TEST_SUITE_P(
    Conditionals, ObservedFailures,
    ::testing::Values(ObservedCase{"SI x = 3 ALORS 1 FIN", {"NoAlors [=]@5 <0", "NoExpression [=]@5", "NoExpression [ALORS]@9", "NoExpression [FIN]@17"}},
                      ObservedCase{"y = SI x ALORS 1 SINON 0", {"NoFinAfterSinon []@24 <4"}},
                      ObservedCase{"SI x ALORS y = 1 FIN", {"NoFin [=]@13 <0", "NoExpression [=]@13", "NoExpression [FIN]@17"}},
                      ObservedCase{"SI x ALORS\n1 FIN", {"NoExpression [;]@10", "NoFin [1]@11 <0", "NoExpression [FIN]@13"}}));

// An unclosed loop is told at end of input: "BOUCLE i DE 1 A 3\n" is 18 characters and "x = i\n"
// six more, so the failure sits at offset 24.
INSTANTIATE_TEST_SUITE_P(
    Loops, ObservedFailures,
    ::testing::Values(ObservedCase{"BOUCLE 5 DE 1 A 3 FIN",
                                   {"NoCounter [5]@7 <0", "NoExpression [DE]@9", "NoExpression [A]@14",
                                    "NoExpression [FIN]@18"}},
                      ObservedCase{"BOUCLE i 1 A 3", {"NoDe [1]@9 <0", "NoExpression [A]@11"}},
                      ObservedCase{"BOUCLE i DE 1 3\nFIN", {"NoA [3]@14 <0", "NoExpression [FIN]@16"}},
                      ObservedCase{"BOUCLE i DE 1 A 3\nx = i\n", {"LoopUnclosed []@24 <0"}}));

TEST(ObservedFailures, NestingPastTheLimitIsToldAtTheTokenThatWentTooDeep) {
  // Offsets start at 0, so the paren at offset kMaxNestingDepth is the first one past the limit.
  // With a limit of 3, "((((1" would be told at offset 3.
  const std::string source = std::string(parser::kMaxNestingDepth + 1, '(') + "1";
  const std::vector<std::string> failures = failuresOf(source);
  // Guards front() against an empty list.
  ASSERT_FALSE(failures.empty());
  EXPECT_EQ(failures.front(), "TooDeep [(]@" + std::to_string(parser::kMaxNestingDepth));
}

// The same tree, statement for statement, whether failures are logged or not.
TEST(ObservedFailures, WatchingChangesNoParse) {
  // Sound input, malformed input, a non-ASCII name, comment lines and over-deep nesting, so that
  // logging is checked both on clean parses and on the failure paths exercised above.
  const std::vector<std::string> sources = {
      "",
      "x = -5\n",
      "SI x PLUS_GRAND 5 ALORS y = 1 SINON y = 0 FIN",
      "SI x PLUS_GRAND 5 ALORS\ny = 1\nSINON\ny = 0\nFIN\n",
      "BOUCLE i DE 1 A 3\nSI i EGAL 2 ALORS x = 1 FIN\nFIN\n",
      "BOUCLE 5 DE 1 A 3 FIN",
      "x = (1 + (2\ny = 08 + 9223372036854775808\n",
      "élève = 3 % 2 >= 1 && !x\n#a\n#b\n  z = 1\n",
      std::string(parser::kMaxNestingDepth + 5, '(') + "1" + std::string(parser::kMaxNestingDepth + 5, ')'),
  };
  for (const std::string& source : sources) {
    auto watchedLexer = lexer::New(source);
    auto watched = parser::New(watchedLexer);
    Recorder recorder;
    watched.logFailuresTo(&recorder);
    const auto watchedProgram = watched.ParseProgram();

    // The same source parsed with no log attached. The sizes are asserted first, so indexing into
    // both programs stays in range.
    const auto plainProgram = testing_support::parse(source);
    ASSERT_EQ(watchedProgram->Statements.size(), plainProgram->Statements.size()) << testing_support::printable(source);
    for (std::size_t i = 0; i < plainProgram->Statements.size(); ++i) {
      EXPECT_EQ(testing_support::shapeOf(watchedProgram->Statements[i]),
                testing_support::shapeOf(plainProgram->Statements[i]))
          << testing_support::printable(source);
    }
  }
}

}  // namespace
