// Parser: statement by statement, what each source text builds, including
// where malformed input leaves absent expressions (shown as ∅).
#include <gtest/gtest.h>

#include "printable.h"

#include <string>
#include <vector>

#include "tree_shape.h"

namespace {

using testing_support::parse;
using testing_support::statementShapes;
using Shapes = std::vector<std::string>;

// One source and the expected shape of each top-level statement it yields, in order; an empty list
// means the source yields no statement.
struct ParseCase {
  std::string source;
  Shapes expected;
};

// Names a failing case by its printable source rather than by gtest's default printing of the
// struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << testing_support::printable(c.source); }

class ParserCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParserCases, BuildsStatements) {
  EXPECT_EQ(statementShapes(GetParam().source), GetParam().expected) << "source: " << GetParam().source;
}

// A token that starts no expression becomes a statement of its own with an absent expression, and
// parsing resumes after it. So "1 ? 2" gives three statements, and "x = -5" gives an assignment
// with no value followed by "5". A blank line is one such statement, made of its separator.
INSTANTIATE_TEST_SUITE_P(
    StatementsAndSeparators, ParserCases,
    ::testing::Values(
        ParseCase{"", {}},
        ParseCase{"# just a comment\n", {}},
        ParseCase{"x = 5\ny = 6", {"x = 5", "y = 6"}},
        ParseCase{"x = 5\n\ny = 6", {"x = 5", "[;] ∅", "y = 6"}},
        ParseCase{"x = 5\n\n", {"x = 5", "[;] ∅"}},
        ParseCase{"5;;;", {"[5] 5"}},
        ParseCase{"x = 5;;", {"x = 5", "[;] ∅"}},
        ParseCase{"x = 1 y = 2", {"x = 1", "y = 2"}},
        ParseCase{"x == 3", {"[x] (x == 3)"}},
        ParseCase{"-5", {"[-] ∅", "[5] 5"}},
        ParseCase{"x = -5", {"x = ∅", "[5] 5"}},
        ParseCase{"x = y = 3", {"x = y", "[=] ∅", "[3] 3"}},
        ParseCase{"TANTQUE x", {"[TANTQUE] ∅", "[x] x"}},
        ParseCase{"POUR RETOUR", {"[POUR] ∅", "[RETOUR] ∅"}},
        ParseCase{"1 ? 2", {"[1] 1", "[?] ∅", "[2] 2"}},
        ParseCase{"FIN ) ALORS", {"[FIN] ∅", "[)] ∅", "[ALORS] ∅"}},
        ParseCase{"#a\n#b\nx", {"[#b] ∅", "[x] x"}}));

// Products bind tighter than sums, sums tighter than <, and < tighter than EGAL and DIFFERENT;
// operators on one level group to the left. A newline ends an expression, so "1 +\n2" leaves the
// right operand absent. A rejected literal such as "08" is absent inside an otherwise built sum,
// while a group missing its ")" is absent as a whole.
INSTANTIATE_TEST_SUITE_P(
    OperatorsAndPrecedence, ParserCases,
    ::testing::Values(
        ParseCase{"1 + 2 * 3", {"[1] (1 + (2 * 3))"}},
        ParseCase{"(1 + 2) * 3", {"[(] ((1 + 2) * 3)"}},
        ParseCase{"a - b - c", {"[a] ((a - b) - c)"}},
        ParseCase{"8 / 2 / 2", {"[8] ((8 / 2) / 2)"}},
        ParseCase{"x PLUS_GRAND 5 EGAL 1", {"[x] ((x PLUS_GRAND 5) EGAL 1)"}},
        ParseCase{"a EGAL b < c + d * e", {"[a] (a EGAL (b < (c + (d * e))))"}},
        ParseCase{"a * b + c < d DIFFERENT e", {"[a] ((((a * b) + c) < d) DIFFERENT e)"}},
        ParseCase{"x > 5 PLUS_PETIT 2 != 1", {"[x] (((x > 5) PLUS_PETIT 2) != 1)"}},
        ParseCase{"(x)", {"[(] x"}},
        ParseCase{"1 +", {"[1] (1 + ∅)"}},
        ParseCase{"1 +\n2", {"[1] (1 + ∅)", "[2] 2"}},
        ParseCase{"1 + * 2", {"[1] (1 + ∅)", "[2] 2"}},
        ParseCase{"08 + 1", {"[08] (∅ + 1)"}},
        ParseCase{"(1 + 2", {"[(] ∅"}},
        ParseCase{"()", {"[(] ∅"}},
        ParseCase{"1\n+ 2", {"[1] 1", "[+] ∅", "[2] 2"}}));

// Each branch is one expression, so "ALORS y = 1" ends the conditional at "=" and leaves the rest
// as loose statements. A FIN straight after ALORS or SINON is used up as an empty branch. That is
// why "SI 1 ALORS FIN FIN" is whole but "SI 1 ALORS FIN" has no closing token left and is absent.
// An empty SINON branch prints without SINON.
INSTANTIATE_TEST_SUITE_P(
    Conditionals, ParserCases,
    ::testing::Values(
        ParseCase{"SI x PLUS_GRAND 5 ALORS 1 SINON 0 FIN", {"[SI] SI (x PLUS_GRAND 5) ALORS 1 SINON 0 FIN"}},
        ParseCase{"y = SI x PLUS_GRAND 5 ALORS 1 SINON 0 FIN", {"y = SI (x PLUS_GRAND 5) ALORS 1 SINON 0 FIN"}},
        ParseCase{"SI x PLUS_GRAND 5 ALORS y = 1 SINON y = 0 FIN",
                  {"[SI] ∅", "[=] ∅", "[1] 1", "[SINON] ∅", "y = 0", "[FIN] ∅"}},
        ParseCase{"SI x PLUS_GRAND 5 ALORS\ny = 1\nSINON\ny = 0\nFIN\n",
                  {"[SI] ∅", "y = 1", "[SINON] ∅", "y = 0", "[FIN] ∅"}},
        ParseCase{"SI x ALORS\nFIN", {"[SI] SI x ALORS ∅ FIN"}},
        ParseCase{"SI c ALORS 1 FIN + 2", {"[SI] (SI c ALORS 1 FIN + 2)"}},
        ParseCase{"SI 1 ALORS FIN FIN", {"[SI] SI 1 ALORS ∅ FIN"}},
        ParseCase{"SI 1 ALORS FIN", {"[SI] ∅"}},
        ParseCase{"SI 1 ALORS 2 SINON FIN FIN", {"[SI] SI 1 ALORS 2 FIN"}},
        ParseCase{"SI 1 ALORS 2 SINON FIN", {"[SI] ∅"}},
        ParseCase{"SI ALORS ALORS 1 FIN", {"[SI] SI ∅ ALORS 1 FIN"}},
        ParseCase{"SI 1 2", {"[SI] ∅", "[2] 2"}},
        ParseCase{"SI c ALORS BOUCLE i DE 1 A 1 y = 1 FIN SINON BOUCLE i DE 1 A 1 y = 0 FIN FIN",
                  {"[SI] SI c ALORS BOUCLE i DE 1 A 1 {y = 1} SINON BOUCLE i DE 1 A 1 {y = 0} FIN"}}));

// Counter, DE, start, A and end are read in that order, then statements up to FIN or end of input
// form the body. A loop left open at end of input is kept, shown with an empty token. A failing
// conditional inside a body gives its FIN to the loop, leaving the loop's own FIN as a loose
// statement. A missing end bound uses up the FIN, so the body runs to end of input.
INSTANTIATE_TEST_SUITE_P(
    Loops, ParserCases,
    ::testing::Values(
        ParseCase{"BOUCLE i DE 1 A 10\ntotal = total + i\nFIN\n",
                  {"[FIN] BOUCLE i DE 1 A 10 {total = (total + i)}", "[;] ∅"}},
        ParseCase{"BOUCLE i DE 1 A 3 x = x + i FIN", {"[FIN] BOUCLE i DE 1 A 3 {x = (x + i)}"}},
        ParseCase{"BOUCLE i DE 1 A 3 FIN", {"[FIN] BOUCLE i DE 1 A 3 {}"}},
        ParseCase{"BOUCLE i DE 1 A 3\n\n\nFIN", {"[FIN] BOUCLE i DE 1 A 3 {}"}},
        ParseCase{"BOUCLE i DE 1 A 10", {"[] BOUCLE i DE 1 A 10 {}"}},
        ParseCase{"BOUCLE i DE 1 A 3\nx = i\n", {"[] BOUCLE i DE 1 A 3 {x = i}"}},
        ParseCase{"BOUCLE 5 DE 1 A 3 FIN",
                  {"[BOUCLE] ∅", "[5] 5", "[DE] ∅", "[1] 1", "[A] ∅", "[3] 3", "[FIN] ∅"}},
        ParseCase{"BOUCLE i 1 A 3", {"[i] ∅", "[1] 1", "[A] ∅", "[3] 3"}},
        ParseCase{"BOUCLE i DE 1 3", {"[1] ∅", "[3] 3"}},
        ParseCase{"BOUCLE i DE 1 A 2 FIN\nx = 1", {"[FIN] BOUCLE i DE 1 A 2 {}", "[;] ∅", "x = 1"}},
        ParseCase{"BOUCLE i DE 1 A 3\nSI i EGAL 2 ALORS x = 1 FIN\nFIN",
                  {"[FIN] BOUCLE i DE 1 A 3 {[SI] ∅ | [=] ∅ | [1] 1}", "[;] ∅", "[FIN] ∅"}},
        ParseCase{"BOUCLE i DE 1 A 2\nBOUCLE j DE 1 A 2\ns = s + j\nFIN\nFIN",
                  {"[FIN] BOUCLE i DE 1 A 2 {[FIN] BOUCLE j DE 1 A 2 {s = (s + j)} | [;] ∅}"}},
        ParseCase{"BOUCLE i DE 1 A 2\ny = SI i EGAL 2 ALORS 1 SINON 0 FIN\nz = y\nFIN",
                  {"[FIN] BOUCLE i DE 1 A 2 {y = SI (i EGAL 2) ALORS 1 SINON 0 FIN | z = y}"}},
        ParseCase{"y = BOUCLE i DE 1 A 3 FIN + 1", {"y = (BOUCLE i DE 1 A 3 {} + 1)"}},
        ParseCase{"BOUCLE i DE A 3 FIN", {"[A] ∅", "[3] 3", "[FIN] ∅"}},
        ParseCase{"BOUCLE i DE 1 A FIN", {"[] BOUCLE i DE 1 A ∅ {}"}},
        ParseCase{"BOUCLE i DE 1 A 2 ; ; y = 1 FIN", {"[FIN] BOUCLE i DE 1 A 2 {y = 1}"}}));

// The literal text and the printed program keep the digits as written; only the value is read in
// base eight. Twenty-one sevens make 2^63 − 1, the largest value accepted, and a one followed by
// twenty-one zeros is 2^63, one past it. Octal 42 is 34, and an 8 or 9 after a leading zero
// rejects the literal.
TEST(Parser, IntegerLiteralsReadOctalAfterALeadingZero) {
  struct Case {
    std::string literal;
    bool present;
    std::int64_t value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"00", true, 0},
      {"010", true, 8},
      {"0777", true, 511},
      {"42", true, 42},
      {"007", true, 7},
      {"9223372036854775807", true, INT64_MAX},
      {"0777777777777777777777", true, INT64_MAX},
      {"9223372036854775808", false, 0},
      {"01000000000000000000000", false, 0},
      {"99999999999999999999999", false, 0},
      // Around the digit counts that cannot overflow, and one that wraps 2^64.
      {"999999999999999999", true, 999999999999999999},
      {"0000000000000000000000000000042", true, 34},
      {"18446744073709551617", false, 0},
      {"077777777777777777777", true, 1152921504606846975},
      {"0100000000000000000000000008", false, 0},
      {"08", false, 0},
      {"09", false, 0},
      {"0189", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.literal);
    const auto program = parse(c.literal);
    ASSERT_EQ(program->Statements.size(), 1u);
    // The size is asserted first, so the cast has a statement to work on. A rejected literal
    // leaves that statement with a null expression rather than removing the statement.
    const auto& statement = static_cast<const ast::ExpressionStatement&>(*program->Statements[0]);
    if (!c.present) {
      EXPECT_EQ(statement.Expression, nullptr);
      continue;
    }
    ASSERT_NE(statement.Expression, nullptr);
    const auto& literal = static_cast<const ast::IntegerLiteral&>(*statement.Expression);
    EXPECT_EQ(literal.Value, c.value);
    EXPECT_EQ(literal.Token.Literal, c.literal);
    EXPECT_EQ(program->String(), c.literal);
  }
}

// The body's token is the end bound "10", an Int, while BOUCLE stays on the loop itself.
TEST(Parser, LoopBodyTakesTheTokenAfterTheEndBound) {
  const auto program = parse("BOUCLE i DE 1 A 10\nx = i\nFIN");
  const auto& statement = static_cast<const ast::ExpressionStatement&>(*program->Statements[0]);
  const auto& loop = static_cast<const ast::SimpleLoop&>(*statement.Expression);
  const auto& body = static_cast<const ast::BlockStatement&>(*loop.Body);
  EXPECT_EQ(body.Token.Type, token::TokenType::Int);
  EXPECT_EQ(body.Token.Literal, "10");
  EXPECT_EQ(loop.Token.Literal, "BOUCLE");
}

// Statements are joined with no separator, a loop body sits in braces with a newline after each
// statement, and an empty consequence prints as nothing between two spaces.
TEST(Parser, CanonicalTextOfAProgram) {
  EXPECT_EQ(parse("x = 1\ny = 2")->String(), "x = 1y = 2");
  EXPECT_EQ(parse("total = total + i")->String(), "total = (total + i)");
  EXPECT_EQ(parse("BOUCLE i DE 1 A 10 total = total + i FIN")->String(),
            "BOUCLE i DE 1 A 10 { total = (total + i)\n } FIN");
  EXPECT_EQ(parse("SI x PLUS_GRAND 5 ALORS 1 SINON 0 FIN")->String(), "SI (x PLUS_GRAND 5) ALORS 1 SINON 0 FIN");
  EXPECT_EQ(parse("SI 1 ALORS FIN FIN")->String(), "SI 1 ALORS  FIN");
}

// Nesting is bounded: at the limit the tree is whole, one level beyond it
// the over-deep construct is absent and the rest parses as statements.
std::string nestedParens(int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); }

// For a depth of 2 this gives "SI 1 ALORS SI 1 ALORS 7 FIN FIN".
std::string nestedConditionals(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "SI 1 ALORS ";
  s += "7";
  for (int i = 0; i < depth; ++i) s += " FIN";
  return s;
}

// For a depth of 2 this gives two "BOUCLE i DE 1 A 1" lines, then "x = 1", then "FIN FIN ", with
// each FIN closing one loop.
std::string nestedLoops(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "BOUCLE i DE 1 A 1\n";
  s += "x = 1\n";
  for (int i = 0; i < depth; ++i) s += "FIN ";
  return s;
}

// At the limit each source is one statement with its expression present. Parentheses add no node,
// so limit levels of them print as just "1".
TEST(ParserDepth, AcceptsNestingUpToTheLimit) {
  const int limit = parser::kMaxNestingDepth;
  for (const auto& source : {nestedParens(limit), nestedConditionals(limit), nestedLoops(limit)}) {
    const auto program = parse(source);
    ASSERT_EQ(program->Statements.size(), 1u) << source.substr(0, 40);
    EXPECT_NE(static_cast<const ast::ExpressionStatement&>(*program->Statements[0]).Expression, nullptr);
  }
  EXPECT_EQ(parse(nestedParens(limit))->String(), "1");
}

// How many loops stand inside one another, following each body's first statement.
int loopDepth(const ast::Statement* statement) {
  // Counts down through nested loops while each body's first statement is an expression statement
  // holding a loop. nestedLoops(2) gives 2, and a null expression, a non-loop or an empty body
  // stops the count.
  int depth = 0;
  while (statement != nullptr && statement->kind == ast::NodeKind::ExpressionStatement) {
    const auto* expression = static_cast<const ast::ExpressionStatement*>(statement)->Expression;
    if (expression == nullptr || expression->kind != ast::NodeKind::SimpleLoop) break;
    ++depth;
    const auto& body = static_cast<const ast::BlockStatement&>(*static_cast<const ast::SimpleLoop*>(expression)->Body);
    statement = body.Statements.empty() ? nullptr : body.Statements.front();
  }
  return depth;
}

TEST(ParserDepth, OneLevelBeyondTheLimitIsAbsent) {
  const int limit = parser::kMaxNestingDepth;
  // An over-deep group or conditional leaves its enclosing ones without their
  // closing token, so the whole construct is absent.
  for (const auto& source : {nestedParens(limit + 1), nestedConditionals(limit + 1)}) {
    const auto program = parse(source);
    ASSERT_GE(program->Statements.size(), 1u);
    EXPECT_EQ(static_cast<const ast::ExpressionStatement&>(*program->Statements[0]).Expression, nullptr)
        << source.substr(0, 40);
  }
  // Loops need nothing back from their body: only the innermost one is lost.
  EXPECT_EQ(loopDepth(parse(nestedLoops(limit))->Statements.front()), limit);
  // With limit + 1 levels, limit loops are still built: the innermost loop is lost and the rest
  // stands.
  EXPECT_EQ(loopDepth(parse(nestedLoops(limit + 1))->Statements.front()), limit);
}

TEST(ParserDepth, HostileNestingEndsInOrder) {
  // Far past the limit, with operators at every level, the parse still ends.
  std::string source;
  // 200000 unclosed "(" tokens, each preceded by four operators. Only termination and at least one
  // statement are checked.
  for (int i = 0; i < 200000; ++i) source += "1 EGAL 1 < 1 + 1 * (";
  const auto program = parse(source);
  EXPECT_GE(program->Statements.size(), 1u);
}

// With 1000000 terms grouped to the left, the text is 999999 "(" characters, then "1", then 999999
// copies of " + 1)" at five characters each. Three terms give "((1 + 1) + 1)", which is 2 + 1 +
// 2·5 = 13 characters.
TEST(ParserDepth, MillionTermChainParsesPrintsAndFrees) {
  std::string source = "1";
  for (int i = 1; i < 1000000; ++i) source += " + 1";
  auto program = parse(source);
  ASSERT_EQ(program->Statements.size(), 1u);
  const std::string text = program->String();
  EXPECT_EQ(text.size(), 999999u + 1u + 999999u * 5u);
  EXPECT_EQ(text.substr(0, 3), "(((");
  EXPECT_EQ(text.substr(text.size() - 12), "1) + 1) + 1)");
  program.reset();  // freeing must not walk down the chain
}

// A file run takes the program a statement at a time: the same statements,
// in the same order, as the whole program.
TEST(Parser, StatementByStatementGivesTheWholeProgram) {
  // Each literal is copied into a std::string. Each statement is shaped before the arena it was
  // built in is reset, and once AtEnd holds, one more NextStatement call yields null.
  for (const std::string source : {"", "x = 5\n\ny = 6", "BOUCLE i DE 1 A 2\nx = i\nFIN; y = (1", "#a\n#b\nx;;"}) {
    SCOPED_TRACE(source);
    auto l = lexer::New(source);
    auto p = parser::New(l);
    Shapes shapes;
    ast::Arena arena;
    while (!p.AtEnd()) {
      shapes.push_back(testing_support::shapeOf(p.NextStatement(arena)));
      arena.reset();
    }
    EXPECT_EQ(p.NextStatement(arena), nullptr);
    EXPECT_EQ(shapes, statementShapes(source));
  }
}

}  // namespace
