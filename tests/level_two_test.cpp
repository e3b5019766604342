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
#include "report_texts.h"

namespace {

using testing_support::bindingsOf;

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

struct Case {
  std::string source;
  std::string result;    // "KIND display"
  std::string bindings;  // in first-binding order
  std::string shown = "";    // AFFICHER's lines, each followed by "|"
  std::vector<std::string> replies = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << testing_support::printable(c.source); }

class LevelTwo : public ::testing::TestWithParam<Case> {};

// The level comes from the option here; the first line's own rule has tests
// of its own below.
TEST_P(LevelTwo, GivesResultBindingsAndLines) {
  const Case& c = GetParam();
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

const std::string kNoValue = "ERROR ERROR: ce SI n'a pas de valeur : sa condition est fausse et il n'a pas de SINON";

INSTANTIATE_TEST_SUITE_P(
    ConditionLoop, LevelTwo,
    ::testing::Values(
        Case{"n = 0\nTANTQUE n < 5\n  n = n + 1\nFIN\nn", "INTEGER 5", "n=5"},
        // Euclid: gcd(48, 18) = 6.
        Case{"a = 48\nb = 18\nTANTQUE b != 0\n r = a % b\n a = b\n b = r\nFIN\na", "INTEGER 6", "a=6, b=0, r=0"},
        Case{"s = 0; i = 1\nTANTQUE i <= 4 s = s + i; i = i + 1 FIN", "INTEGER 5", "s=10, i=5"},
        // False at once: the body never runs.
        Case{"TANTQUE FAUX x = 1 FIN", "NULL null", ""},
        // Truthiness as for SI: a number other than 0 is true.
        Case{"n = 3\nTANTQUE n\n n = n - 1\nFIN", "INTEGER 0", "n=0"},
        Case{"TANTQUE y < 3 FIN", "ERROR ERROR: « y » n'a pas encore de valeur", ""},
        Case{"i = 0\nTANTQUE i < 2\n  j = 0\n  TANTQUE j < 3 j = j + 1 FIN\n  i = i + 1\nFIN", "INTEGER 2",
             "i=2, j=3"}));

INSTANTIATE_TEST_SUITE_P(
    CountedLoop, LevelTwo,
    ::testing::Values(Case{"s = 0\nPOUR i DE 1 A 4\n  s = s + i\nFIN", "INTEGER 10", "s=10, i=4"},
                      Case{"POUR i DE 3 A 1 x = 1 FIN", "NULL null", ""},
                      Case{"POUR i DE 1 A VRAI FIN", "ERROR ERROR: les bornes de la boucle doivent être des nombres",
                           ""}));

INSTANTIATE_TEST_SUITE_P(
    ConditionalStatements, LevelTwo,
    ::testing::Values(
        Case{"x = 7\nSI x > 5 ALORS y = 1 FIN", "INTEGER 1", "x=7, y=1"},
        // No branch taken, as a statement: nothing happens, no error.
        Case{"x = 3\nSI x > 5 ALORS y = 1 FIN", "NULL null", "x=3"},
        Case{"x = 9\nSI x > 5 ALORS\n y = 1\nSINON SI x > 2 ALORS\n y = 2\nSINON\n y = 3\nFIN", "INTEGER 1",
             "x=9, y=1"},
        Case{"x = 3\nSI x > 5 ALORS\n y = 1\nSINON SI x > 2 ALORS\n y = 2\nSINON\n y = 3\nFIN", "INTEGER 2",
             "x=3, y=2"},
        Case{"x = 0\nSI x > 5 ALORS\n y = 1\nSINON SI x > 2 ALORS\n y = 2\nSINON\n y = 3\nFIN", "INTEGER 3",
             "x=0, y=3"},
        Case{"x = 0\nSI x > 5 ALORS\n y = 1\nSINON SI x > 2 ALORS\n y = 2\nFIN", "NULL null", "x=0"},
        Case{"y = SI 1 < 2 ALORS 1 SINON 0 FIN", "INTEGER 1", "y=1"},
        Case{"y = SI 1 > 2 ALORS 1 SINON 0 FIN", "INTEGER 0", "y=0"},
        // The value is the last statement's of the branch taken.
        Case{"y = SI VRAI ALORS\n a = 4\n a * 10\nFIN", "INTEGER 40", "a=4, y=40"},
        // Used as a value with no branch taken and no SINON: an error, never a null.
        Case{"y = SI 1 > 2 ALORS 1 FIN", kNoValue, "y=" + kNoValue.substr(6)},
        Case{"z = 1 + SI FAUX ALORS 2 FIN", kNoValue, "z=" + kNoValue.substr(6)},
        Case{"POUR i DE 1 A SI FAUX ALORS 3 FIN\nFIN", kNoValue, ""},
        Case{"x = 1\nSI x == 1 ALORS\n SI x > 0 ALORS y = 5 FIN\n z = 2\nFIN", "INTEGER 2", "x=1, y=5, z=2"},
        // Statements of a branch run in order and see each other's names.
        Case{"SI VRAI ALORS a = 1; b = a + 1 FIN", "INTEGER 2", "a=1, b=2"}));

INSTANTIATE_TEST_SUITE_P(
    Operators, LevelTwo,
    ::testing::Values(
        Case{"-5", "INTEGER -5", ""}, Case{"3 * -2", "INTEGER -6", ""}, Case{"2 - -3", "INTEGER 5", ""},
        Case{"x = 4\n-x", "INTEGER -4", "x=4"}, Case{"- (2 + 3)", "INTEGER -5", ""},
        Case{"- - 7", "INTEGER 7", ""},
        // The remainder has the dividend's sign.
        Case{"7 % 3", "INTEGER 1", ""}, Case{"-7 % 3", "INTEGER -1", ""}, Case{"7 % -3", "INTEGER 1", ""},
        Case{"-7 MOD 3", "INTEGER -1", ""}, Case{"12 MOD 4", "INTEGER 0", ""},
        Case{"a = -7\nb = 2\n(a / b) * b + a % b == a", "BOOLEAN vrai", "a=-7, b=2"},
        Case{"7 % 0", "ERROR ERROR: division par zéro", ""},
        Case{"7 / 0", "ERROR ERROR: division par zéro", ""},
        Case{"3 >= 3", "BOOLEAN vrai", ""}, Case{"2 >= 3", "BOOLEAN faux", ""}, Case{"3 <= 2", "BOOLEAN faux", ""},
        Case{"3 PLUS_GRAND_OU_EGAL 4", "BOOLEAN faux", ""}, Case{"3 PLUS_PETIT_OU_EGAL 4", "BOOLEAN vrai", ""},
        Case{"x = 5\nSI x >= 5 ALORS 1 SINON 2 FIN", "INTEGER 1", "x=5"},
        Case{"VRAI", "BOOLEAN vrai", ""}, Case{"x = FAUX", "BOOLEAN faux", "x=faux"},
        Case{"VRAI ET FAUX", "BOOLEAN faux", ""}, Case{"VRAI ET VRAI", "BOOLEAN vrai", ""},
        Case{"FAUX OU VRAI", "BOOLEAN vrai", ""}, Case{"FAUX OU FAUX", "BOOLEAN faux", ""},
        Case{"NON FAUX", "BOOLEAN vrai", ""},
        // The right side runs only when needed.
        Case{"FAUX ET y", "BOOLEAN faux", ""}, Case{"VRAI OU y", "BOOLEAN vrai", ""},
        Case{"VRAI ET y", "ERROR ERROR: « y » n'a pas encore de valeur", ""},
        Case{"x = 0\nSI x != 0 ET 10 / x > 1 ALORS 1 SINON 2 FIN", "INTEGER 2", "x=0"},
        // Booleans only.
        Case{"1 ET VRAI", "ERROR ERROR: « ET » attend deux booléens, il a reçu un nombre", ""},
        Case{"VRAI ET 1", "ERROR ERROR: « ET » attend deux booléens, il a reçu un nombre", ""},
        Case{"FAUX OU 2", "ERROR ERROR: « OU » attend deux booléens, il a reçu un nombre", ""},
        Case{"NON 3", "ERROR ERROR: « NON » attend un booléen, il a reçu un nombre", ""},
        Case{"-VRAI", "ERROR ERROR: « - » attend un nombre, il a reçu un booléen", ""},
        // Precedence, loosest first: OU, ET, NON, comparisons, + -, * / % MOD, unary minus.
        Case{"NON VRAI OU VRAI", "BOOLEAN vrai", ""}, Case{"FAUX ET FAUX OU VRAI", "BOOLEAN vrai", ""},
        Case{"VRAI OU VRAI ET FAUX", "BOOLEAN vrai", ""}, Case{"NON 1 > 2", "BOOLEAN vrai", ""},
        Case{"1 + 2 * 3 == 7 ET NON 2 > 3 OU FAUX", "BOOLEAN vrai", ""},
        Case{"2 + 7 % 4 * 2", "INTEGER 8", ""}, Case{"1 + 1 < 3", "BOOLEAN vrai", ""}));

// Past 64 bits the run ends instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Overflow, LevelTwo,
    ::testing::Values(
        Case{"9223372036854775807 + 1",
             "ERROR ERROR: dépassement : 9223372036854775807 + 1 ne tient pas dans un entier de 64 bits", ""},
        Case{"-9223372036854775807 - 2",
             "ERROR ERROR: dépassement : -9223372036854775807 - 2 ne tient pas dans un entier de 64 bits", ""},
        Case{"4294967296 * 4294967296",
             "ERROR ERROR: dépassement : 4294967296 * 4294967296 ne tient pas dans un entier de 64 bits", ""},
        Case{"m = -9223372036854775807 - 1\nm / -1",
             "ERROR ERROR: dépassement : -9223372036854775808 / -1 ne tient pas dans un entier de 64 bits",
             "m=-9223372036854775808"},
        Case{"m = -9223372036854775807 - 1\n-m",
             "ERROR ERROR: dépassement : -(-9223372036854775808) ne tient pas dans un entier de 64 bits",
             "m=-9223372036854775808"},
        Case{"m = -9223372036854775807 - 1\nm % -1", "INTEGER 0", "m=-9223372036854775808"},
        Case{"9223372036854775807 - 1 + 1", "INTEGER 9223372036854775807", ""},
        // 20! fits, 21! does not.
        Case{"f = 1\nPOUR i DE 1 A 21\n f = f * i\nFIN",
             "ERROR ERROR: dépassement : 2432902008176640000 * 21 ne tient pas dans un entier de 64 bits",
             "f=ERROR: dépassement : 2432902008176640000 * 21 ne tient pas dans un entier de 64 bits, i=21"}));

INSTANTIATE_TEST_SUITE_P(
    CommentsAndLayout, LevelTwo,
    ::testing::Values(Case{"  x = 1 # un\n    # deux\n# trois\n\ty = x + 1", "INTEGER 2", "x=1, y=2"},
                      Case{"# a\n# b\n# c\n      z = 3", "INTEGER 3", "z=3"},
                      Case{"SI VRAI ALORS # ouvre\n  a = 1 # dedans\nFIN # ferme", "INTEGER 1", "a=1"}));

INSTANTIATE_TEST_SUITE_P(
    Show, LevelTwo,
    ::testing::Values(
        Case{"AFFICHER \"x =\", 3 + 4", "NULL null", "", "x = 7|"},
        Case{"AFFICHER 1 < 2, NON VRAI", "NULL null", "", "vrai faux|"},
        // The loop's value is its body's last statement's: AFFICHER's, none.
        Case{"POUR i DE 1 A 3\n AFFICHER i, i * i\nFIN", "NULL null", "i=3", "1 1|2 4|3 9|"},
        // Lines are written as the run goes: those before a failure stay.
        Case{"AFFICHER 1\nAFFICHER q\nAFFICHER 3", "ERROR ERROR: « q » n'a pas encore de valeur", "", "1|"},
        Case{"x = \"a\"", "ERROR ERROR: un texte entre guillemets ne s'écrit qu'après AFFICHER",
             "x=ERROR: un texte entre guillemets ne s'écrit qu'après AFFICHER"}));

INSTANTIATE_TEST_SUITE_P(
    Read, LevelTwo,
    ::testing::Values(
        Case{"LIRE a, b\nc = a + b", "INTEGER -1", "a=3, b=-4, c=-1", "", {"3", " -4 "}},
        Case{"LIRE n\nAFFICHER n * 2", "NULL null", "n=21", "42|", {"21"}},
        Case{"LIRE n", "ERROR ERROR: LIRE n : « douze » n'est pas un nombre entier", "", "", {"douze"}},
        Case{"LIRE a, b", "ERROR ERROR: LIRE b : l'entrée est finie, « b » n'a pas reçu de valeur", "a=1", "",
             {"1"}}));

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
