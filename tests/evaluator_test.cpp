// Evaluator: sources run through the real lexer and parser against a store
// prepared by a setup source; the result and every binding afterwards are
// compared as text ("KIND display", bindings in first-binding order).
#include <gtest/gtest.h>

#include "printable.h"

#include <string>
#include <vector>

#include "evaluator/evaluator.h"
#include "evaluator/program_run.h"
#include "lexer/source_map.h"
#include "compiler/compiler.h"
#include "machine/machine.h"
#include "runtime/interruption.h"
#include "tree_shape.h"
#include "report_texts.h"

namespace {

using testing_support::bindingsOf;

using runtime::ObjectRef;

// Builds the "KIND display" text every expectation compares against: an integer 5 gives "INTEGER
// 5", and an error gives "ERROR ERROR: ..." because its kind is ERROR and its display already
// starts with "ERROR: ".
std::string describe(const ObjectRef& value) {
  return std::string(value->Type()) + " " + value->String();
}


// Parses the whole source with the real lexer and parser and evaluates the tree in one go against
// env. The tree is held only for the length of the call, so a returned value must not depend on
// it.
ObjectRef run(const std::string& source, runtime::Environment& env) {
  const auto program = testing_support::parse(source);
  return evaluator::Evaluate(program.get(), env);
}

// Gives the source text itself to EvaluateProgram, which compiles one statement at a time and runs
// the code `piece` instructions at a time. This is the file-run path that the
// statement-by-statement test checks against run().
ObjectRef runInPieces(const std::string& source, runtime::Environment& env, std::size_t piece) {
  return evaluator::EvaluateProgram(source, env, piece);
}

// One table row. setup runs first into the same store and its result is ignored. source is the
// code under test, and result is its "KIND display" text. bindingsAfter is the bindingsOf text of
// the whole store, as "name=display" pairs joined by ", " in first-binding order; it is empty when
// nothing is bound.
struct EvalCase {
  std::string setup;
  std::string source;
  std::string result;
  std::string bindingsAfter;
};

// gtest calls this to name a row in failure output. Only the source is shown, passed through
// printable, rather than gtest's byte dump of the whole struct.
void PrintTo(const EvalCase& c, std::ostream* os) { *os << testing_support::printable(c.source); }

class EvaluatorCases : public ::testing::TestWithParam<EvalCase> {};

// Setup matters only for the store it leaves behind. For example, setup "x = y" binds x to the
// not-found error, so source "x + 1" yields that same error and x is still listed with it.
TEST_P(EvaluatorCases, GivesResultAndBindings) {
  const auto& c = GetParam();
  // Each row gets a fresh store, so no binding leaks from one row into the next.
  auto env = runtime::NewEnvironment();
  run(c.setup, *env);
  EXPECT_EQ(describe(run(c.source, *env)), c.result) << "source: " << c.source;
  EXPECT_EQ(bindingsOf(*env), c.bindingsAfter) << "source: " << c.source;
}

// A file run compiles a statement at a time and runs the code in pieces:
// every row holds there too, with a piece per statement and with the
// run's own piece size.
TEST_P(EvaluatorCases, StatementByStatementGivesTheSame) {
  const auto& c = GetParam();
  // A piece of 1 pauses after every instruction, the finest split possible. kPieceInstructions is
  // the size a real run uses. The store is made inside the loop so that the two passes never see
  // each other's bindings.
  for (const std::size_t piece : {std::size_t{1}, evaluator::kPieceInstructions}) {
    SCOPED_TRACE("piece of " + std::to_string(piece) + " instructions");
    auto env = runtime::NewEnvironment();
    runInPieces(c.setup, *env, piece);
    EXPECT_EQ(describe(runInPieces(c.source, *env, piece)), c.result) << "source: " << c.source;
    EXPECT_EQ(bindingsOf(*env), c.bindingsAfter) << "source: " << c.source;
  }
}

// An assignment binds even an error value ("x = y" leaves x holding it), and the first error ends
// the program: in "x = 1; y = z; w = 2" w is never bound. Names are case-sensitive, since X and x
// are two bindings. A parenthesised assignment yields NULL and, as the last row shows, leaves no y
// binding behind.
INSTANTIATE_TEST_SUITE_P(
    VariablesAndErrors, EvaluatorCases,
    ::testing::Values(
        EvalCase{"x = 5", "x", "INTEGER 5", "x=5"},
        EvalCase{"", "y", "ERROR ERROR: identifier not found: y", ""},
        EvalCase{"", "x = y", "ERROR ERROR: identifier not found: y", "x=ERROR: identifier not found: y"},
        EvalCase{"x = y", "x + 1", "ERROR ERROR: identifier not found: y", "x=ERROR: identifier not found: y"},
        EvalCase{"", "x = 1; y = z; w = 2", "ERROR ERROR: identifier not found: z",
                 "x=1, y=ERROR: identifier not found: z"},
        EvalCase{"", "a + b", "ERROR ERROR: identifier not found: a", ""},
        EvalCase{"", "z + (BOUCLE i DE 1 A 2 FIN)", "ERROR ERROR: identifier not found: z", "i=2"},
        EvalCase{"", "x =", "NULL null", "x=null"},
        EvalCase{"", "", "NULL null", ""},
        EvalCase{"", "-", "NULL null", ""},
        EvalCase{"x = 1", "x = SI 0 ALORS 1 FIN", "NULL null", "x=null"},
        EvalCase{"x = 1\ny = 2", "x = 3", "INTEGER 3", "x=3, y=2"},
        EvalCase{"x = 1", "x = 1 < 2", "BOOLEAN vrai", "x=vrai"},
        EvalCase{"", "X = 1\nx = 2", "INTEGER 2", "X=1, x=2"},
        EvalCase{"", "x = 1 + (y = 2)", "ERROR ERROR: unknown operator: INTEGER + NULL",
                 "x=ERROR: unknown operator: INTEGER + NULL"}));

// Both operands are evaluated, the left one first, before either is looked
// at: a right operand that holds a loop still runs after a failed left one,
// binds what it binds (its own errors included), and cannot change a name the
// left operand has already read.
INSTANTIATE_TEST_SUITE_P(
    OperandOrder, EvaluatorCases,
    ::testing::Values(
        EvalCase{"", "a + (BOUCLE i DE 1 A 1\nt = q\nFIN)", "ERROR ERROR: identifier not found: a",
                 "i=1, t=ERROR: identifier not found: q"},
        EvalCase{"a = 1", "a + (BOUCLE i DE 1 A 1\na = 5\nFIN)", "INTEGER 6", "a=5, i=1"},
        EvalCase{"", "a + (BOUCLE i DE 1 A 1\na = 5\nFIN)", "ERROR ERROR: identifier not found: a", "i=1, a=5"},
        EvalCase{"a = 1 < 2", "a + (BOUCLE i DE 1 A 1\na = 5\nFIN) + q", "ERROR ERROR: unknown operator: BOOLEAN + INTEGER",
                 "a=5, i=1"},
        EvalCase{"", "1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + x + (1 / 0) + 10", "ERROR ERROR: identifier not found: x", ""},
        EvalCase{"", "x + (1 / 0)", "ERROR ERROR: identifier not found: x", ""},
        EvalCase{"x = 1", "x + (1 / 0)", "ERROR ERROR: division by zero", "x=1"},
        EvalCase{"", "(1 / 0) + (BOUCLE i DE 1 A 2 FIN) * q", "ERROR ERROR: division by zero", "i=2"},
        EvalCase{"", "x = 2 * (1 / 0) + 1", "ERROR ERROR: division by zero", "x=ERROR: division by zero"},
        EvalCase{"", "SI x < 1 ALORS 1 SINON 2 FIN", "ERROR ERROR: identifier not found: x", ""},
        EvalCase{"", "SI (1 < 2) < 1 ALORS 1 SINON 2 FIN", "ERROR ERROR: unknown operator: BOOLEAN < INTEGER", ""},
        EvalCase{"", "x = SI 1 PLUS_PETIT 2 ALORS y FIN", "ERROR ERROR: identifier not found: y",
                 "x=ERROR: identifier not found: y"},
        EvalCase{"", "z = BOUCLE i DE 1 A 3 y = i * 2 FIN", "INTEGER 6", "i=3, y=6, z=6"},
        EvalCase{"", "z = BOUCLE i DE 1 A 3 FIN", "NULL null", "i=3, z=null"}));

// Division truncates toward zero: 7/2 is 3, and 7/-2 and -7/2 are both -3. Overflow wraps in 64
// bits: MAX+1 is MIN, MIN/-1 stays MIN, MIN-1 is MAX, MAX*2 is -2, and 2^32*2^32 is 0. A leading 0
// reads the digits in base 8, so 010 is 8 and the sum is 9. Precedence gives 1 + 6 - 2 = 5.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, EvaluatorCases,
    ::testing::Values(
        EvalCase{"", "7 / 2", "INTEGER 3", ""},
        EvalCase{"", "7 / (0 - 2)", "INTEGER -3", ""},
        EvalCase{"", "(0 - 7) / 2", "INTEGER -3", ""},
        EvalCase{"", "1 / 0", "ERROR ERROR: division by zero", ""},
        EvalCase{"", "1 / (1 - 1)", "ERROR ERROR: division by zero", ""},
        EvalCase{"", "9223372036854775807 + 1", "INTEGER -9223372036854775808", ""},
        EvalCase{"", "(0 - 9223372036854775807 - 1) / (0 - 1)", "INTEGER -9223372036854775808", ""},
        EvalCase{"", "0 - 9223372036854775807 - 1 - 1", "INTEGER 9223372036854775807", ""},
        EvalCase{"", "9223372036854775807 * 2", "INTEGER -2", ""},
        EvalCase{"", "4294967296 * 4294967296", "INTEGER 0", ""},
        EvalCase{"", "5 / (0 - 1)", "INTEGER -5", ""},
        EvalCase{"", "1 + 2 * 3 - 4 / 2", "INTEGER 5", ""},
        EvalCase{"", "010 + 1", "INTEGER 9", ""}));

// The word operators match their symbols: EGAL is ==, DIFFERENT is !=, PLUS_GRAND is >, PLUS_PETIT
// is <. Comparisons accept only two integers, so even BOOLEAN == BOOLEAN is unknown. The error
// text keeps the operator as it was written (EGAL versus ==). A missing right operand evaluates to
// NULL, which gives "INTEGER + NULL".
INSTANTIATE_TEST_SUITE_P(
    Comparisons, EvaluatorCases,
    ::testing::Values(
        EvalCase{"", "3 == 3", "BOOLEAN vrai", ""},
        EvalCase{"", "3 EGAL 3", "BOOLEAN vrai", ""},
        EvalCase{"", "3 != 3", "BOOLEAN faux", ""},
        EvalCase{"", "3 DIFFERENT 4", "BOOLEAN vrai", ""},
        EvalCase{"", "2 > 1", "BOOLEAN vrai", ""},
        EvalCase{"", "2 PLUS_GRAND 1", "BOOLEAN vrai", ""},
        EvalCase{"", "2 < 1", "BOOLEAN faux", ""},
        EvalCase{"", "2 PLUS_PETIT 1", "BOOLEAN faux", ""},
        EvalCase{"", "(0 - 1) < 1", "BOOLEAN vrai", ""},
        EvalCase{"", "(1 < 2) == (1 < 2)", "ERROR ERROR: unknown operator: BOOLEAN == BOOLEAN", ""},
        EvalCase{"", "(1 < 2) EGAL 1", "ERROR ERROR: unknown operator: BOOLEAN EGAL INTEGER", ""},
        EvalCase{"", "1 + (2 < 3)", "ERROR ERROR: unknown operator: INTEGER + BOOLEAN", ""},
        EvalCase{"", "1 +", "ERROR ERROR: unknown operator: INTEGER + NULL", ""},
        EvalCase{"x =", "x PLUS_GRAND x", "ERROR ERROR: unknown operator: NULL PLUS_GRAND NULL", "x=null"}));

// Any nonzero integer, negative ones included, selects ALORS. Zero and null select SINON. A false
// SI with no SINON yields NULL. The malformed rows record what the tree recovered by the parser
// evaluates to. In the last row the SI's value is the assignment's NULL, while y is still bound.
INSTANTIATE_TEST_SUITE_P(
    Conditionals, EvaluatorCases,
    ::testing::Values(
        EvalCase{"", "SI 0 ALORS 1 SINON 2 FIN", "INTEGER 2", ""},
        EvalCase{"", "SI 5 ALORS 1 SINON 2 FIN", "INTEGER 1", ""},
        EvalCase{"", "SI 0 - 1 ALORS 1 SINON 2 FIN", "INTEGER 1", ""},
        EvalCase{"", "SI 1 PLUS_GRAND 2 ALORS 1 FIN", "NULL null", ""},
        EvalCase{"x =", "SI x ALORS 1 SINON 2 FIN", "INTEGER 2", "x=null"},
        EvalCase{"", "SI x ALORS 1 SINON 2 FIN", "ERROR ERROR: identifier not found: x", ""},
        EvalCase{"", "SI 1 ALORS y FIN", "ERROR ERROR: identifier not found: y", ""},
        EvalCase{"", "SI 1 < 2 ALORS 10 SINON 20 FIN + 1", "INTEGER 11", ""},
        EvalCase{"", "SI ALORS ALORS 1 SINON 2 FIN", "INTEGER 2", ""},
        EvalCase{"", "SI ALORS 1 SINON 2 FIN", "NULL null", ""},
        EvalCase{"", "SI 1 ALORS FIN FIN", "NULL null", ""},
        EvalCase{"", "SI 1 < 2 ALORS 1 < 2 FIN", "BOOLEAN vrai", ""},
        EvalCase{"x = 3", "SI x PLUS_GRAND 5 ALORS y = 1 SINON y = 0 FIN", "NULL null", "x=3, y=0"}));

// A loop's value is its body's last value. A loop that never turns yields NULL and leaves its
// variable as it was (i stays 7). The bounds are read once: setting n = 1 inside still gives 5
// turns. Each turn rebinds i from the counter, so i = 10 in the body doesn't cut the 3 turns
// short. Both bounds are evaluated before either is type-checked, so an unbound z is reported
// before the boolean start. A bound at INT64_MAX ends after 2 turns without wrapping. A body error
// at i=2 stops the loop with s=3.
INSTANTIATE_TEST_SUITE_P(
    Loops, EvaluatorCases,
    ::testing::Values(
        EvalCase{"s = 0", "BOUCLE i DE 1 A 3 s = s + i FIN", "INTEGER 6", "s=6, i=3"},
        EvalCase{"s = 0", "BOUCLE i DE 3 A 1 s = 99 FIN", "NULL null", "s=0"},
        EvalCase{"s = 0", "BOUCLE i DE 1 A 1 s = s + 1 FIN", "INTEGER 1", "s=1, i=1"},
        EvalCase{"", "BOUCLE i DE 1 A 3 FIN", "NULL null", "i=3"},
        EvalCase{"", "BOUCLE i DE 1 < 2 A 3 FIN", "ERROR ERROR: loop bounds must be integers", ""},
        EvalCase{"", "BOUCLE i DE 1 A FIN", "ERROR ERROR: loop bounds must be integers", ""},
        EvalCase{"", "BOUCLE i DE y A 3 FIN", "ERROR ERROR: identifier not found: y", ""},
        EvalCase{"", "BOUCLE i DE 1 < 2 A z FIN", "ERROR ERROR: identifier not found: z", ""},
        EvalCase{"c = 0", "BOUCLE i DE 1 A 3 i = 10; c = c + 1 FIN", "INTEGER 3", "c=3, i=10"},
        EvalCase{"n = 5\nc = 0", "BOUCLE i DE 1 A n c = c + 1; n = 1 FIN", "INTEGER 1", "n=1, c=5, i=5"},
        EvalCase{"s = 0", "BOUCLE i DE 1 A 3 s = s + i; t = 10 / (2 - i) FIN", "ERROR ERROR: division by zero",
                 "s=3, i=2, t=ERROR: division by zero"},
        EvalCase{"c = 0", "BOUCLE i DE 9223372036854775806 A 9223372036854775807 c = c + 1 FIN", "INTEGER 2",
                 "c=2, i=9223372036854775807"},
        EvalCase{"i = 7", "BOUCLE i DE 2 A 1 FIN", "NULL null", "i=7"},
        EvalCase{"s = 0", "BOUCLE i DE 1 A 3\nBOUCLE j DE 1 A i\ns = s + j\nFIN\nFIN", "NULL null",
                 "s=10, i=3, j=3"},
        EvalCase{"", "y = BOUCLE i DE 1 A 3 x = i * 2 FIN + 1", "INTEGER 7", "i=3, x=6, y=7"},
        EvalCase{"", "BOUCLE i DE 0 - 2 A 0 - 1 x = i FIN", "INTEGER -1", "i=-1, x=-1"}));

// A null tree and an empty program both yield the one process-wide Null instance, so null results
// from different runs are the same object.
TEST(Evaluator, AbsentNodeIsTheSharedNull) {
  auto env = runtime::NewEnvironment();
  const ObjectRef a = evaluator::Evaluate(nullptr, *env);
  const ObjectRef b = run("", *env);
  EXPECT_EQ(a->Type(), "NULL");
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a.get(), &runtime::Null::Instance());
}

// A failing run returns the error object itself, and every later use of x hands back that pointer
// rather than a new error with the same text. This holds even when a division by zero stands
// further right, because the left operand's error wins.
TEST(Evaluator, TheFirstErrorIsPassedOnAsTheSameValue) {
  auto env = runtime::NewEnvironment();
  const ObjectRef first = run("x = y", *env);
  ASSERT_TRUE(evaluator::isError(first));
  // Reading the variable gives back the very value it was bound to.
  EXPECT_EQ(run("x + 1", *env).get(), first.get());
  EXPECT_EQ(run("SI x ALORS 1 FIN", *env).get(), first.get());
  EXPECT_EQ(run("BOUCLE i DE x A 3 FIN", *env).get(), first.get());
  EXPECT_EQ(run("1 + 2 + x + (1 / 0)", *env).get(), first.get());
}

// A value has no identity the language can see: y = x binds an equal value,
// whether or not it is the same object.
TEST(Evaluator, AssignmentBindsAnEqualValue) {
  // The values are compared by display text, not by pointer. Get returns the value together with a
  // found flag, and z, never bound, reports not found.
  auto env = runtime::NewEnvironment();
  run("x = 5\ny = x\nb = 1 < 2\nc = b\nn =\nm = n", *env);
  for (const auto& [from, to] : {std::pair{"x", "y"}, std::pair{"b", "c"}, std::pair{"n", "m"}}) {
    EXPECT_EQ(describe(env->Get(from).first), describe(env->Get(to).first)) << from << " " << to;
  }
  EXPECT_EQ(describe(env->Get("y").first), "INTEGER 5");
  EXPECT_FALSE(env->Get("z").second);
}

// One parsed tree is evaluated against several stores in turn, and each run must read and write
// only its own store.
TEST(Evaluator, SameTreeInTwoStoresKeepsThemApart) {
  // A name remembered for one store must not leak into another.
  const auto program = testing_support::parse("x = x + 1");
  auto first = runtime::NewEnvironment();
  first->Set("x", runtime::makeInteger(10));
  auto second = runtime::NewEnvironment();
  second->Set("x", runtime::makeInteger(100));
  // The trace runs 10 to 11, then 100 to 101, then back to the first store, where 11 becomes 12.
  // This shows the first store kept its own update.
  EXPECT_EQ(evaluator::Evaluate(program.get(), *first)->String(), "11");
  EXPECT_EQ(evaluator::Evaluate(program.get(), *second)->String(), "101");
  EXPECT_EQ(evaluator::Evaluate(program.get(), *first)->String(), "12");
  // The first store is dropped before the third is made, so the new store may take its place in
  // memory. The tree must still find no x there.
  first.reset();
  auto third = runtime::NewEnvironment();
  EXPECT_EQ(evaluator::Evaluate(program.get(), *third)->String(),
            "ERROR: identifier not found: x");
}

TEST(Evaluator, OperatorTextsOutsideTheLanguageAreUnknown) {
  // Only a tree built by hand can hold such a text: the parser never makes one.
  using token::Token;
  using token::TokenType;
  // The arena owns the literals for the whole test. The operator text is set by hand with an
  // Illegal token.
  ast::Arena arena;
  auto number = [&](std::string_view digits, std::int64_t v) {
    return arena.make<ast::IntegerLiteral>(Token{TokenType::Int, digits}, v);
  };
  // A real comparison used as a left operand, so the third case has a BOOLEAN on its left.
  auto comparison = arena.make<ast::InfixExpression>(Token{TokenType::Lt, "<"}, number("1", 1), "<", number("2", 2));
  const struct {
    const ast::Expression* left;
    std::string_view text;
    std::string expected;
  } cases[] = {
      {number("1", 1), "%", "ERROR ERROR: unknown operator: %"},
      {number("1", 1), "egal", "ERROR ERROR: unknown operator: egal"},
      {comparison, "%", "ERROR ERROR: unknown operator: BOOLEAN % INTEGER"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    // The infix node lives on the stack for one iteration. The const_cast is needed because the
    // case table stores const pointers while the constructor takes non-const ones.
    ast::InfixExpression infix(Token{TokenType::Illegal, c.text}, const_cast<ast::Expression*>(c.left), c.text,
                               number("1", 1));
    auto env = runtime::NewEnvironment();
    EXPECT_EQ(describe(evaluator::Evaluate(&infix, *env)), c.expected);
  }
}

TEST(Evaluator, WhileLoopRunsWhileItsConditionHolds) {
  using token::Token;
  using token::TokenType;
  ast::Arena arena;
  auto ident = [&](std::string_view name) { return arena.make<ast::Identifier>(Token{TokenType::Ident, name}); };
  auto number = [&](std::string_view digits, std::int64_t v) {
    return arena.make<ast::IntegerLiteral>(Token{TokenType::Int, digits}, v);
  };
  // TANTQUE n < 5 { n = n + 1 }
  auto* body = arena.make<ast::AssignmentStatement>(
      Token{TokenType::Ident, "n"}, ident("n"),
      arena.make<ast::InfixExpression>(Token{TokenType::Plus, "+"}, ident("n"), "+", number("1", 1)));
  // The loop is built by hand: n counts up from 0 until n < 5 fails, and the loop yields the
  // body's last value, 5.
  ast::WhileLoop loop(Token{TokenType::Tantque, "TANTQUE"},
                      arena.make<ast::InfixExpression>(Token{TokenType::Lt, "<"}, ident("n"), "<", number("5", 5)),
                      body);
  auto env = runtime::NewEnvironment();
  env->Set("n", runtime::makeInteger(0));
  EXPECT_EQ(describe(evaluator::Evaluate(&loop, *env)), "INTEGER 5");
  // The same tree is run again on the same store. n is already 5, so the body never runs and the
  // result is NULL.
  EXPECT_EQ(describe(evaluator::Evaluate(&loop, *env)), "NULL null");  // false at the first test
  auto unbound = runtime::NewEnvironment();
  // In a store without n, the condition's not-found error is what the loop returns.
  EXPECT_EQ(describe(evaluator::Evaluate(&loop, *unbound)), "ERROR ERROR: identifier not found: n");
}

// Ctrl+C raises the flag: evaluation stops before its code runs, or at its
// next loop turn when the flag rises while it runs.
class Interruption : public ::testing::Test {
 protected:
  // Runs leave the flag raised (the tests below check it), so it is cleared here. Otherwise one
  // test's request would stop every later run in the process.
  void TearDown() override { runtime::ClearInterruption(); }
};

// The flag is raised before the run. Both programs, with a loop and without one, return the
// interruption error and bind nothing, not even the leading a = 1.
TEST_F(Interruption, AskedBeforeTheRunNothingRuns) {
  runtime::RequestInterruption();
  for (const std::string source : {"a = 1; z = BOUCLE i DE 1 A 10 y = i FIN; b = 2", "a = 1; b = 2 * 3"}) {
    SCOPED_TRACE(source);
    auto env = runtime::NewEnvironment();
    const ObjectRef result = run(source, *env);
    EXPECT_EQ(describe(result), "ERROR ERROR: exécution interrompue");
    EXPECT_TRUE(runtime::isInterruption(*result));
    EXPECT_EQ(bindingsOf(*env), "");
    // Lowering the flag is for whoever shows the outcome.
    EXPECT_TRUE(runtime::InterruptionRequested());
  }
}

// A stop that comes while the run is under way (here while it is paused
// after its first statement) ends it at the loop's next turn: what ran before
// stays; the assignment under way and what follows do not happen.
TEST_F(Interruption, MidRunStopsAtTheNextTurnAndBindsNothingMore) {
  const struct {
    std::string source;
    std::vector<std::string> unbound;
  } cases[] = {
      {"a = 1; z = BOUCLE i DE 1 A 10 y = i FIN; b = 2", {"z", "b", "y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    auto env = runtime::NewEnvironment();
    // steps makes each resume pause after a statement, reported as Stepped. turnsBetweenLooks of 1
    // checks the flag on every loop turn.
    evaluator::ProgramRun::Options options;
    options.steps = true;
    options.turnsBetweenLooks = 1;
    evaluator::ProgramRun run(c.source, *env, options);
    // Paused after a = 1: the stop comes before the loop's first turn.
    ASSERT_EQ(run.resume().state, machine::Outcome::State::Stepped);
    runtime::RequestInterruption();
    machine::Outcome outcome = run.resume();
    while (outcome.state != machine::Outcome::State::Finished) outcome = run.resume();
    EXPECT_TRUE(runtime::isInterruption(*run.result()));
    // rfind(..., 0) == 0 checks that the bindings text starts with "a=1". The missing y shows that
    // the loop body never ran once.
    EXPECT_EQ(bindingsOf(*env).rfind("a=1", 0), 0u) << bindingsOf(*env);
    for (const std::string& name : c.unbound) EXPECT_FALSE(env->Get(name).second) << name;
    EXPECT_TRUE(runtime::InterruptionRequested());
  }
}

// Booleans display as vrai/faux. An error displays its message after "ERROR: ", and an empty
// message still keeps the prefix.
TEST(Values, DisplayTexts) {
  EXPECT_EQ(runtime::makeInteger(0)->String(), "0");
  EXPECT_EQ(runtime::makeInteger(INT64_MIN)->String(), "-9223372036854775808");
  EXPECT_EQ(runtime::makeInteger(INT64_MAX)->String(), "9223372036854775807");
  EXPECT_EQ(runtime::makeBoolean(true)->String(), "vrai");
  EXPECT_EQ(runtime::makeBoolean(false)->String(), "faux");
  EXPECT_EQ(runtime::nullValue()->String(), "null");
  EXPECT_EQ(runtime::makeError("division by zero")->String(), "ERROR: division by zero");
  EXPECT_EQ(runtime::makeError("")->String(), "ERROR: ");
  EXPECT_EQ(runtime::makeError("x")->Type(), "ERROR");
}

// The summary's count and first bindings follow every change of kind, a
// binding that stops or starts holding an error included.
TEST(Store, KeepsTheBindingsThatAreNotErrorsInOrder) {
  // shownCount counts the bindings that don't hold an error. firstShown(3) lists the first three
  // of them in first-binding order.
  auto env = runtime::NewEnvironment();
  const auto shown = [&] {
    std::string out = std::to_string(env->shownCount()) + ":";
    for (const auto& binding : env->firstShown(3)) out += " " + binding.name + "=" + binding.value->String();
    return out;
  };
  EXPECT_EQ(shown(), "0:");
  run("a = 1\nb = q\nc = 2\nd = 3\ne = 4", *env);
  // Trace: a=1, then b gets an error and the program stops, so c, d and e are never bound and only
  // a counts.
  EXPECT_EQ(shown(), "1: a=1");  // the error stopped the program at b
  run("c = 2\nd = 3\ne = 4", *env);
  EXPECT_EQ(shown(), "4: a=1 c=2 d=3");
  run("a = q", *env);
  // a turning into an error drops it from the summary, so the count falls to 3 and c, d, e become
  // the first three.
  EXPECT_EQ(shown(), "3: c=2 d=3 e=4");
  run("b = 1 < 2", *env);
  // b was first bound before c, so once it stops holding an error it comes back ahead of c.
  EXPECT_EQ(shown(), "4: b=vrai c=2 d=3");
  // A direct Set of an error counts the same as an assignment: c leaves the summary. bindingsOf
  // still lists every binding, errors included.
  env->Set("c", runtime::makeError("x"));
  EXPECT_EQ(shown(), "3: b=vrai d=3 e=4");
  EXPECT_EQ(bindingsOf(*env), "a=ERROR: identifier not found: q, b=vrai, c=ERROR: x, d=3, e=4");
}

TEST(Store, NamesOnlyReadLeaveNothingBehind) {
  auto env = runtime::NewEnvironment();
  // This view is taken before any binding is made and is checked at the end.
  const runtime::Bindings& all = env->GetAll();
  run("x = 1", *env);
  const std::size_t slots = env->slotCount();
  for (int i = 0; i < 100; ++i) {
    // Builds the 100 names inconnuaa through inconnudv. i/26 runs 0 to 3 and i%26 runs 0 to 25.
    const std::string name = std::string("inconnu") + static_cast<char>('a' + i / 26) + static_cast<char>('a' + i % 26);
    EXPECT_EQ(describe(run(name + " + x", *env)), "ERROR ERROR: identifier not found: " + name);
  }
  // After a hundred failed reads of unknown names, the slot count has risen by one in all, not by
  // one per name.
  EXPECT_EQ(env->slotCount(), slots + 1);
  // inconnuah is the name for i = 7, and failing to read it did not bind it.
  EXPECT_FALSE(env->Get("inconnuah").second);
  // The view handed out before follows the store.
  run("inconnuah = 7", *env);
  // The earlier reference now shows both x and the new binding.
  EXPECT_EQ(all.size(), 2u);
  EXPECT_EQ(bindingsOf(*env), "x=1, inconnuah=7");
}

TEST(Store, RebindingKeepsOneEntryInItsFirstPlace) {
  auto env = runtime::NewEnvironment();
  EXPECT_TRUE(env->GetAll().empty());
  env->Set("a", runtime::makeInteger(1));
  env->Set("b", runtime::makeInteger(2));
  // Rebinding a with another kind replaces its value in place: there are still two entries, and a
  // stays first.
  env->Set("a", runtime::makeBoolean(false));
  EXPECT_EQ(env->GetAll().size(), 2u);
  EXPECT_EQ(bindingsOf(*env), "a=faux, b=2");
}

TEST(DeepTrees, MillionTermChainEvaluates) {
  // Builds a left-leaning chain of 999,999 additions.
  std::string source = "1";
  for (int i = 1; i < 1000000; ++i) source += " + 1";
  auto env = runtime::NewEnvironment();
  EXPECT_EQ(describe(run(source, *env)), "INTEGER 1000000");
  // EGAL binds more loosely than +, so the whole chain is compared with 1000000.
  EXPECT_EQ(describe(run("x = " + source + " EGAL 1000000", *env)), "BOOLEAN vrai");
}

TEST(DeepTrees, NestingAtTheLimitEvaluates) {
  // Three shapes, each nested exactly as deep as the parser allows.
  const int limit = parser::kMaxNestingDepth;
  std::string conditionals;
  for (int i = 0; i < limit; ++i) conditionals += "SI 1 ALORS ";
  conditionals += "7";
  for (int i = 0; i < limit; ++i) conditionals += " FIN";
  std::string loops;
  for (int i = 0; i < limit; ++i) loops += "BOUCLE i DE 1 A 1\n";
  // 1 + 6 - 2 is 5, 5 < 6 is vrai, and vrai EGAL 5 fails. So < binds tighter than EGAL.
  loops += "x = 1 + 2 * 3 - 4 / 2 < 6 EGAL 5\n";
  for (int i = 0; i < limit; ++i) loops += "FIN ";
  std::string groups;
  for (int i = 0; i < limit; ++i) groups += "1 EGAL 1 < 1 + 1 * (";
  groups += "1";
  for (int i = 0; i < limit; ++i) groups += ")";
  auto env = runtime::NewEnvironment();
  EXPECT_EQ(describe(run(conditionals, *env)), "INTEGER 7");
  // Each loop runs once with i=1. The error from the innermost body ends every enclosing loop, and
  // x holds it.
  EXPECT_EQ(describe(run(loops, *env)), "ERROR ERROR: unknown operator: BOOLEAN EGAL INTEGER");
  EXPECT_EQ(bindingsOf(*env), "i=1, x=ERROR: unknown operator: BOOLEAN EGAL INTEGER");
  // Innermost level: 1 + 1*1 is 2, 1 < 2 is vrai, and 1 EGAL vrai fails. This error then passes up
  // through every outer level.
  EXPECT_EQ(describe(run(groups, *env)), "ERROR ERROR: unknown operator: INTEGER EGAL BOOLEAN");
}

}  // namespace

namespace {

// An error keeps where it arose: the line of the operation that failed, also
// once a variable has carried it to a later line.
TEST(ErrorOrigin, PointsAtTheLineWhereTheFailureArose) {
  const struct {
    std::string source;
    std::string message;
    std::size_t line;
  } cases[] = {
      {"x = 1\ny = 2\nz = w + 1", "identifier not found: w", 3},
      {"a = 0\nb = 10 / a", "division by zero", 2},
      {"x = 1 / 0\ny = 5\nz = x + 1", "division by zero", 1},
      {"n = 1 < 2\nBOUCLE i DE 1 A n\nFIN", "loop bounds must be integers", 2},
      {"s = 0\nBOUCLE i DE 1 A 3\ns = s + i\nt = s / (2 - i)\nFIN", "division by zero", 4},
      {"v = 1\nv + (2 < 3)", "unknown operator: INTEGER + BOOLEAN", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    auto env = runtime::NewEnvironment();
    const ObjectRef result = run(c.source, *env);
    ASSERT_EQ(result->kind(), runtime::ObjectKind::Error);
    // The cast relies on the kind checked by the ASSERT above.
    const auto& error = static_cast<const runtime::Error&>(*result);
    EXPECT_EQ(error.Message, c.message);
    ASSERT_NE(error.Origin, runtime::kNoPosition);
    EXPECT_EQ(lexer::SourceMap(c.source).positionOf(error.Origin).line, c.line);
  }
}

// The machine tells where a failed run stopped: where the error surfaced,
// which for an error a variable held since an earlier run (an earlier
// session line) is not where it arose.
TEST(ErrorOrigin, TheRunTellsWhereTheFailureSurfaced) {
  auto env = runtime::NewEnvironment();
  // One machine is reused for several runs on the same store. failurePosition refers to the last
  // run's own source.
  machine::Machine machine(*env);
  const std::string first = "a = 1\nx = 1 / 0";
  const ObjectRef arose = machine.run(compiler::compile(testing_support::parse(first).get(), *env));
  ASSERT_EQ(arose->kind(), runtime::ObjectKind::Error);
  EXPECT_EQ(lexer::SourceMap(first).positionOf(machine.failurePosition()).line, 2u);

  const std::string later = "y = 5\nz = x + 1";
  const ObjectRef surfaced = machine.run(compiler::compile(testing_support::parse(later).get(), *env));
  // The very error x holds, with where it arose in the first text.
  EXPECT_EQ(surfaced.get(), arose.get());
  EXPECT_EQ(lexer::SourceMap(first).positionOf(static_cast<const runtime::Error&>(*surfaced).Origin).line, 2u);
  ASSERT_NE(machine.failurePosition(), runtime::kNoPosition);
  EXPECT_EQ(lexer::SourceMap(later).positionOf(machine.failurePosition()).line, 2u);

  // y = 5 ran before the failure and stays bound, so y + 1 is 6. A successful run resets
  // failurePosition to kNoPosition.
  EXPECT_EQ(describe(machine.run(compiler::compile(testing_support::parse("y + 1").get(), *env))), "INTEGER 6");
  EXPECT_EQ(machine.failurePosition(), runtime::kNoPosition);
}

}  // namespace
