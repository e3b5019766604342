// The colour classes of a line as it is typed: the same as the browser
// page's editor gives (web/page/sorvane_language.js), and the escape
// sequences that show them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lineedit/highlight.h"

namespace {

using lineedit::highlight;
using lineedit::TextClass;

// The line's text cut at the span boundaries, with the class of each piece;
// plain blanks are left out to keep the tables short.
std::vector<std::pair<std::string, TextClass>> pieces(const std::string& line,
                                                    token::Level level = token::Level::One) {
  std::vector<std::pair<std::string, TextClass>> out;
  std::size_t expectedStart = 0;
  for (const lineedit::Span& span : highlight(line, level)) {
    EXPECT_EQ(span.start, expectedStart) << "spans must follow each other";
    EXPECT_GT(span.length, 0u);
    expectedStart = span.start + span.length;
    const std::string text = line.substr(span.start, span.length);
    if (span.textClass == TextClass::Plain && text.find_first_not_of(" \t") == std::string::npos) continue;
    out.emplace_back(text, span.textClass);
  }
  EXPECT_EQ(expectedStart, line.size()) << "spans must cover the line";
  return out;
}

constexpr TextClass K = TextClass::Keyword;
constexpr TextClass W = TextClass::WordOperator;
constexpr TextClass N = TextClass::Number;
constexpr TextClass C = TextClass::Comment;
constexpr TextClass O = TextClass::Operator;
constexpr TextClass P = TextClass::Plain;

TEST(Highlight, ClassesOfAConditionalAndALoop) {
  using Pieces = std::vector<std::pair<std::string, TextClass>>;
  EXPECT_EQ(pieces("y = SI x PLUS_GRAND 5 ALORS 1 SINON 0 FIN # fin"),
            (Pieces{{"y", P}, {"=", O}, {"SI", K}, {"x", P}, {"PLUS_GRAND", W}, {"5", N}, {"ALORS", K},
                    {"1", N}, {"SINON", K}, {"0", N}, {"FIN", K}, {"# fin", C}}));
  EXPECT_EQ(pieces("BOUCLE i DE 1 A 10 total = total + i FIN"),
            (Pieces{{"BOUCLE", K}, {"i", P}, {"DE", K}, {"1", N}, {"A", K}, {"10", N}, {"total", P}, {"=", O},
                    {"total", P}, {"+", O}, {"i", P}, {"FIN", K}}));
}

TEST(Highlight, EveryKeywordAndWordOperatorOfThePage) {
  for (const char* word : {"SI", "ALORS", "SINON", "FIN", "BOUCLE", "DE", "A", "POUR", "RETOUR", "TANTQUE"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(pieces(word), (std::vector<std::pair<std::string, TextClass>>{{word, K}}));
  }
  for (const char* word : {"EGAL", "DIFFERENT", "PLUS_GRAND", "PLUS_PETIT"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(pieces(word), (std::vector<std::pair<std::string, TextClass>>{{word, W}}));
  }
}

TEST(Highlight, WordsNumbersAndOperatorsAsThePageCutsThem) {
  using Pieces = std::vector<std::pair<std::string, TextClass>>;
  const struct {
    std::string line;
    Pieces expected;
  } cases[] = {
      {"si Si SIX _SI", {{"si", P}, {"Si", P}, {"SIX", P}, {"_SI", P}}},  // keywords are exact and upper-case
      {"x1", {{"x", P}, {"1", N}}},                                       // digits end a word
      {"10A", {{"10", N}, {"A", K}}},
      {"a==b!=c", {{"a", P}, {"==", O}, {"b", P}, {"!=", O}, {"c", P}}},
      {"<>=-*/+", {{"<", O}, {">", O}, {"=", O}, {"-", O}, {"*", O}, {"/", O}, {"+", O}}},
      {"(1);!", {{"(", P}, {"1", N}, {")", P}, {";", P}, {"!", P}}},
      {"été", {{"\xC3\xA9", P}, {"t", P}, {"\xC3\xA9", P}}},               // a letter outside ASCII is one plain piece
      {"x # SI 1 + 2", {{"x", P}, {"# SI 1 + 2", C}}},                  // a comment runs to the end
      {"#", {{"#", C}}},
      {"\xFF" "1", {{"\xFF", P}, {"1", N}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(pieces(c.line), c.expected);
  }
}

// Level 2's words and symbols are coloured only at level 2: the same line at
// level 1 keeps level 1's colours, where they are names and unknown bytes.
TEST(Highlight, LevelTwoWordsAndSymbolsOnlyAtLevelTwo) {
  using Pieces = std::vector<std::pair<std::string, TextClass>>;
  const struct {
    std::string line;
    Pieces levelOne;
    Pieces levelTwo;
  } cases[] = {
      {"TANTQUE a ET NON b OU c", {{"TANTQUE", K}, {"a", P}, {"ET", P}, {"NON", P}, {"b", P}, {"OU", P}, {"c", P}},
       {{"TANTQUE", K}, {"a", P}, {"ET", W}, {"NON", W}, {"b", P}, {"OU", W}, {"c", P}}},
      {"x = VRAI", {{"x", P}, {"=", O}, {"VRAI", P}}, {{"x", P}, {"=", O}, {"VRAI", K}}},
      {"LIRE n; AFFICHER FAUX", {{"LIRE", P}, {"n", P}, {";", P}, {"AFFICHER", P}, {"FAUX", P}},
       {{"LIRE", K}, {"n", P}, {";", P}, {"AFFICHER", K}, {"FAUX", K}}},
      {"n MOD 2", {{"n", P}, {"MOD", P}, {"2", N}}, {{"n", P}, {"MOD", W}, {"2", N}}},
      {"a PLUS_GRAND_OU_EGAL b PLUS_PETIT_OU_EGAL c",
       {{"a", P}, {"PLUS_GRAND_OU_EGAL", P}, {"b", P}, {"PLUS_PETIT_OU_EGAL", P}, {"c", P}},
       {{"a", P}, {"PLUS_GRAND_OU_EGAL", W}, {"b", P}, {"PLUS_PETIT_OU_EGAL", W}, {"c", P}}},
      // One operator of two bytes at level 2, two operators at level 1.
      {"a>=b<=c", {{"a", P}, {">", O}, {"=", O}, {"b", P}, {"<", O}, {"=", O}, {"c", P}},
       {{"a", P}, {">=", O}, {"b", P}, {"<=", O}, {"c", P}}},
      {"n % 2", {{"n", P}, {"%", P}, {"2", N}}, {{"n", P}, {"%", O}, {"2", N}}},
      // A closed text is plain whole, even a # or a keyword in it; an open
      // quote is a byte like any.
      {"AFFICHER \"SI # x\", x",
       {{"AFFICHER", P}, {"\"", P}, {"SI", K}, {"# x\", x", C}},
       {{"AFFICHER", K}, {"\"SI # x\"", P}, {",", P}, {"x", P}}},
      {"\"SI", {{"\"", P}, {"SI", K}}, {{"\"", P}, {"SI", K}}},
      {"et vrai", {{"et", P}, {"vrai", P}}, {{"et", P}, {"vrai", P}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(pieces(c.line), c.levelOne);
    EXPECT_EQ(pieces(c.line, token::Level::Two), c.levelTwo);
  }
}

TEST(Highlight, EachColouredClassHasItsOwnSequenceAndPlainHasNone) {
  EXPECT_EQ(lineedit::colourOf(P), "");
  std::vector<std::string_view> seen;
  for (TextClass textClass : {K, W, N, C, O}) {
    const std::string_view sequence = lineedit::colourOf(textClass);
    ASSERT_GE(sequence.size(), 4u);
    EXPECT_EQ(sequence.substr(0, 2), "\x1b[");
    EXPECT_EQ(sequence.back(), 'm');
    for (std::string_view other : seen) EXPECT_NE(sequence, other);
    seen.push_back(sequence);
  }
}

}  // namespace
