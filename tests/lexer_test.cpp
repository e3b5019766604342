// Lexer: token streams for sources, as (type name, literal) pairs up to the
// first "EOF".
#include <gtest/gtest.h>

#include "printable.h"

#include <string>
#include <utility>
#include <vector>

#include "lexer/lexer.h"
#include "lexer/source_map.h"

namespace {

using Tokens = std::vector<std::pair<std::string, std::string>>;

// Collects every token with its type name and literal, the final EOF included. The loop stops
// after 10000 tokens, so a lexer that never reaches EOF fails the comparison instead of hanging
// the test.
Tokens tokensOf(const std::string& source) {
  auto l = lexer::New(source);
  Tokens out;
  for (int i = 0; i < 10000; ++i) {
    const auto tok = l.NextToken();
    out.emplace_back(std::string(token::TypeName(tok.Type)), tok.Literal);
    // The EOF pair is pushed before the break, so each expected list below ends with eof.
    if (tok.Type == token::TokenType::Eof) break;
  }
  return out;
}

struct LexCase {
  std::string source;
  Tokens expected;
};

// gtest prints a case's parameter in its failure messages and case names. Going through printable
// keeps control and non-ASCII bytes of the source readable there.
void PrintTo(const LexCase& c, std::ostream* os) { *os << testing_support::printable(c.source); }

class LexerCases : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexerCases, YieldsTokens) {
  EXPECT_EQ(tokensOf(GetParam().source), GetParam().expected) << "source: " << GetParam().source;
}

// EOF always carries an empty literal; AnswersEofForeverAfterTheEnd checks this after the end,
// too.
const Tokens::value_type eof{"EOF", ""};

// These cases pin down greedy matching. "===" gives "==" then "=", and "3.14" has no number with a
// dot: the dot is illegal between two INTs. "<=" stays two tokens here, unlike level 2. A lone
// "\r" is blank space, yet "\r\n" still gives one ";".
INSTANTIATE_TEST_SUITE_P(
    Basics, LexerCases,
    ::testing::Values(
        LexCase{"", {eof}},
        LexCase{" \t\r  \r", {eof}},
        LexCase{"x1", {{"IDENT", "x"}, {"INT", "1"}, eof}},
        LexCase{"a_b _", {{"IDENT", "a_b"}, {"IDENT", "_"}, eof}},
        LexCase{"5x", {{"INT", "5"}, {"IDENT", "x"}, eof}},
        LexCase{"007", {{"INT", "007"}, eof}},
        LexCase{"3.14", {{"INT", "3"}, {"ILLEGAL", "."}, {"INT", "14"}, eof}},
        LexCase{"-5", {{"-", "-"}, {"INT", "5"}, eof}},
        LexCase{"+-*/<>()", {{"+", "+"}, {"-", "-"}, {"*", "*"}, {"/", "/"}, {"<", "<"}, {">", ">"},
                             {"(", "("}, {")", ")"}, eof}},
        LexCase{"==", {{"EGAL", "=="}, eof}},
        LexCase{"===", {{"EGAL", "=="}, {"=", "="}, eof}},
        LexCase{"=!", {{"=", "="}, {"ILLEGAL", "!"}, eof}},
        LexCase{"! =", {{"ILLEGAL", "!"}, {"=", "="}, eof}},
        LexCase{"!=", {{"DIFFERENT", "!="}, eof}},
        LexCase{"<=", {{"<", "<"}, {"=", "="}, eof}},
        LexCase{"a\nb", {{"IDENT", "a"}, {";", ";"}, {"IDENT", "b"}, eof}},
        LexCase{"a;b", {{"IDENT", "a"}, {";", ";"}, {"IDENT", "b"}, eof}},
        LexCase{"x\r\ny", {{"IDENT", "x"}, {";", ";"}, {"IDENT", "y"}, eof}},
        LexCase{"\f", {{"ILLEGAL", "\f"}, eof}},
        LexCase{"{", {{"ILLEGAL", "{"}, eof}}));

// Keywords match only in upper case and as whole words. A word stops at a digit, so "SI1" is SI
// then INT, as "x1" is IDENT then INT. PLUS_GRAND and PLUS_PETIT take the types of ">" and "<" but
// keep the word as their literal.
INSTANTIATE_TEST_SUITE_P(
    Keywords, LexerCases,
    ::testing::Values(
        LexCase{"SI ALORS SINON FIN", {{"SI", "SI"}, {"ALORS", "ALORS"}, {"SINON", "SINON"}, {"FIN", "FIN"}, eof}},
        LexCase{"BOUCLE DE A POUR RETOUR TANTQUE",
                {{"BOUCLE", "BOUCLE"}, {"DE", "DE"}, {"A", "A"}, {"POUR", "POUR"}, {"RETOUR", "RETOUR"},
                 {"TANTQUE", "TANTQUE"}, eof}},
        LexCase{"SI1", {{"SI", "SI"}, {"INT", "1"}, eof}},
        LexCase{"si Si sinon SIx EGALE", {{"IDENT", "si"}, {"IDENT", "Si"}, {"IDENT", "sinon"},
                                          {"IDENT", "SIx"}, {"IDENT", "EGALE"}, eof}},
        LexCase{"PLUS_GRAND PLUS_PETIT", {{">", "PLUS_GRAND"}, {"<", "PLUS_PETIT"}, eof}},
        LexCase{"EGAL DIFFERENT", {{"EGAL", "EGAL"}, {"DIFFERENT", "DIFFERENT"}, eof}},
        LexCase{"POUR = 1", {{"POUR", "POUR"}, {"=", "="}, {"INT", "1"}, eof}}));

// Only one comment is skipped per token, and no whitespace after it.
INSTANTIATE_TEST_SUITE_P(
    Comments, LexerCases,
    ::testing::Values(
        LexCase{"#c\n#d\n", {{"#", "#d"}, {";", ";"}, eof}},
        LexCase{"#c\n#d\n#e\nx", {{"#", "#d"}, {";", ";"}, {"IDENT", "x"}, eof}},
        LexCase{"#c\r\n#d\r\n", {{"#", "#d\r"}, {";", ";"}, eof}},
        LexCase{"  # c\n  x", {{"ILLEGAL", " "}, {"IDENT", "x"}, eof}},
        LexCase{"# c\n\tx", {{"ILLEGAL", "\t"}, {"IDENT", "x"}, eof}},
        LexCase{"x = 1 # c\ny", {{"IDENT", "x"}, {"=", "="}, {"INT", "1"}, {"IDENT", "y"}, eof}},
        LexCase{"x # c", {{"IDENT", "x"}, eof}},
        LexCase{"# only", {eof}}));

// Bytes that start no token come back as the character of that code point.
INSTANTIATE_TEST_SUITE_P(
    IllegalBytes, LexerCases,
    ::testing::Values(
        LexCase{"\xC3\xA9", {{"ILLEGAL", "\xC3\x83"}, {"ILLEGAL", "\xC2\xA9"}, eof}},
        LexCase{"\x7F", {{"ILLEGAL", "\x7F"}, eof}},
        LexCase{"\x80\xBF", {{"ILLEGAL", "\xC2\x80"}, {"ILLEGAL", "\xC2\xBF"}, eof}},
        LexCase{"\xC0\xFF", {{"ILLEGAL", "\xC3\x80"}, {"ILLEGAL", "\xC3\xBF"}, eof}},
        LexCase{"\x01", {{"ILLEGAL", "\x01"}, eof}}));

// After the first EOF, each later call answers EOF again with an empty literal. This holds even
// when the source ends inside a comment with no line feed.
TEST(Lexer, AnswersEofForeverAfterTheEnd) {
  for (const std::string source : {"", "x", "x # comment"}) {
    auto l = lexer::New(source);
    while (l.NextToken().Type != token::TokenType::Eof) {
    }
    for (int i = 0; i < 5; ++i) {
      const auto tok = l.NextToken();
      EXPECT_EQ(tok.Type, token::TokenType::Eof) << source;
      EXPECT_EQ(tok.Literal, "") << source;
    }
  }
}

// A NUL byte reads as an EOF, but the lexer does not stop there: the next call goes on with "b".
// Callers must stop at the first EOF themselves.
TEST(Lexer, NulByteGivesEofThenGoesOn) {
  // The length 3 is given so the string keeps its NUL and the "b" after it, instead of ending at
  // the NUL.
  auto l = lexer::New(std::string("a\0b", 3));
  EXPECT_EQ(l.NextToken().Literal, "a");
  EXPECT_EQ(l.NextToken().Type, token::TokenType::Eof);
  const auto after = l.NextToken();
  EXPECT_EQ(after.Type, token::TokenType::Ident);
  EXPECT_EQ(after.Literal, "b");
  EXPECT_EQ(l.NextToken().Type, token::TokenType::Eof);
}

TEST(Tokens, TypeNamesAreTheLanguageTexts) {
  const std::vector<std::string> expected{
      "ILLEGAL", "EOF", "#",     "IDENT", "INT",    "=",  "+", "-",    "*",      "/",      "<",      ">",   "EGAL", "DIFFERENT",
      "(",       ")",   ";",     "SI",    "ALORS",  "SINON", "FIN", "BOUCLE", "DE", "A", "POUR", "RETOUR", "TANTQUE",
      "%",       ">=",  "<=",    "ET",    "OU",     "NON", "VRAI", "FAUX", "AFFICHER", "LIRE", ",", "TEXTE"};
  // Names are checked by enum value from 0 up to kTokenTypeCount. If the count and this list
  // differ in size, the assertion stops the test before any index is read out of range.
  ASSERT_EQ(expected.size(), token::kTokenTypeCount);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(token::TypeName(static_cast<token::TokenType>(i)), expected[i]);
  }
}

}  // namespace

namespace {

// Tokens know where they start; a source map turns that into a line and a
// column counted in characters.
TEST(Positions, TokensPointAtTheirLineAndColumn) {
  // The source mixes a two-byte é, a comment ended by "\r\n" and a leading tab. This shows that
  // columns count characters, not bytes.
  const std::string source = "x = 1\n  élève = 2 # c\r\n\tSI 3";
  lexer::SourceMap map(source);
  auto l = lexer::New(source);
  std::vector<std::string> seen;
  for (auto tok = l.NextToken(); tok.Type != token::TokenType::Eof; tok = l.NextToken()) {
    // Offset is the token's byte offset in the source; the map turns it into a 1-based line and
    // column.
    const lexer::Position at = map.positionOf(tok.Offset);
    seen.push_back(std::string(tok.Literal) + "@" + std::to_string(at.line) + ":" + std::to_string(at.column));
  }
  // é is two bytes, two illegal tokens, but one character: l is at column 4.
  EXPECT_EQ(seen, (std::vector<std::string>{"x@1:1", "=@1:3", "1@1:5", ";@1:6", "\xC3\x83@2:3", "\xC2\xA9@2:3",
                                             "l@2:4", "\xC3\x83@2:5", "\xC2\xA8@2:5", "ve@2:6", "=@2:9", "2@2:11",
                                             // The comment took its line feed; the tab after it is a token.
                                             "\t@3:1", "SI@3:2", "3@3:5"}));
  // The line's text leaves out the "\r\n" that ends it.
  EXPECT_EQ(map.lineText(2), "  élève = 2 # c");
  EXPECT_EQ(map.lineText(3), "\tSI 3");
  // A line past the last one gives an empty text rather than failing. lineCount is 3 here because
  // the source has no line feed after its third line.
  EXPECT_EQ(map.lineText(4), "");
  EXPECT_EQ(map.lineCount(), 3u);
}

}  // namespace
