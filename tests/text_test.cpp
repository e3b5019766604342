// The text layer: one reading of UTF-8, one idea of a column, and text made
// safe to print. Every stage counts and shows characters through it, so a
// fault here moves every caret and lets every hostile byte through.
#include <gtest/gtest.h>

#include "printable.h"

#include <string>
#include <string_view>

#include "text/utf8.h"
#include "text/visible.h"

namespace {

TEST(Decoding, ValidSequencesAndBadBytes) {
  const struct {
    std::string bytes;
    char32_t value;
    std::size_t width;
    bool valid;
  } cases[] = {
      {"a", U'a', 1, true},
      {"\xC3\xA9", U'é', 2, true},
      {"\xE2\x82\xAC", U'€', 3, true},
      {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
      {"\x80", 0xFFFD, 1, false},              // a continuation byte alone
      {"\xC0\xAF", 0xFFFD, 1, false},          // an overlong "/"
      {"\xE0\x80\xAF", 0xFFFD, 1, false},      // an overlong "/" in three bytes
      {"\xED\xA0\x80", 0xFFFD, 1, false},      // a surrogate
      {"\xF4\x90\x80\x80", 0xFFFD, 1, false},  // past U+10FFFF
      {"\xE2\x82", 0xFFFD, 1, false},          // cut short
      {"\xE9t\xE9", 0xFFFD, 1, false},         // Windows-1252 "été"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing_support::printable(c.bytes));
    const text::CodePoint point = text::decodeCodePoint(c.bytes);
    EXPECT_EQ(point.value, c.value);
    EXPECT_EQ(point.width, c.width);
    EXPECT_EQ(point.valid, c.valid);
  }
}

// A column is a count of characters: a bad byte and a tab are one each, and a
// byte inside a character has that character's column.
TEST(Columns, CountCharactersBadBytesAndTabsAsOne) {
  const struct {
    std::string line;
    std::size_t offset;
    std::size_t column;
  } cases[] = {
      {"x = 1", 4, 5},
      {"élève = 1", 7, 6},             // é and è are two bytes each
      {"élève = 1", 1, 1},             // the second byte of é
      {"x = \x80\x80\x80 + 1", 6, 7},  // stray bytes: one column each
      {"x = \x80\x80\x80 + 1", 10, 11},
      {"\xE2\x82 1", 3, 4},            // a cut character is two bad bytes
      {"😀 = 1", 4, 2},                // an emoji is one character
      {"😀 = 1", 2, 1},                // inside it
      {"\tx = 1", 1, 2},               // a tab is one
      {"e\xCC\x81 = 1", 3, 3},         // a combining accent is a character of its own
      {"abc", 3, 4},                   // the end of the line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing_support::printable(c.line) + " @" + std::to_string(c.offset));
    EXPECT_EQ(text::columnOf(c.line, c.offset), c.column);
  }
  EXPECT_EQ(text::codePointCount("x = \x80\x80\x80 + 1,5"), 13u);
  EXPECT_EQ(text::codePointCount("😀\xE2\x82é"), 4u);
}

TEST(Escapes, UpperCaseHexOfAtLeastFourDigits) {
  EXPECT_EQ(text::escapedCodePoint(0x1B), "<U+001B>");
  EXPECT_EQ(text::escapedCodePoint(0x9B), "<U+009B>");
  EXPECT_EQ(text::escapedCodePoint(0x202E), "<U+202E>");
  EXPECT_EQ(text::escapedCodePoint(0xE0041), "<U+E0041>");
  EXPECT_EQ(text::namedCodePoint(0x202E), "U+202E (RIGHT-TO-LEFT OVERRIDE)");
  EXPECT_EQ(text::namedCodePoint(0x200B), "U+200B (ZERO WIDTH SPACE)");
}

// What may act on a terminal or hide from the reader is written out; every
// other character stays as it is.
TEST(Escapes, ControlsBidiAndInvisibleCharactersAreShown) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"x = 1", "x = 1"},
      {"élève 😀 €", "élève 😀 €"},
      {"\x1b[2K", "<U+001B>[2K"},
      {"a\rb", "a<U+000D>b"},
      {"a\x7f", "a<U+007F>"},
      {"\xC2\x9B" "31m", "<U+009B>31m"},  // C1 CSI, as UTF-8
      {"\x9B" "31m", "\xEF\xBF\xBD" "31m"},  // the same byte alone: no character, shown as U+FFFD
      {"\xE9t\xE9", "\xE9t\xE9"},           // other bytes stay
      {"a\u202Eb", "a<U+202E>b"},
      {"a\u2066b\u2069", "a<U+2066>b<U+2069>"},
      {"a\u200Bb\u200C\u200D\u2060", "a<U+200B>b<U+200C><U+200D><U+2060>"},
      {"\u200E\u200F\u061C", "<U+200E><U+200F><U+061C>"},
      {"\uFEFFx", "<U+FEFF>x"},
      {"a\tb\nc", "a\tb\nc"},  // a message keeps its tabs and line feeds
      {std::string("a\0b", 3), "a<U+0000>b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing_support::printable(c.text));
    EXPECT_EQ(text::visible(c.text), c.shown);
  }
}

TEST(Escapes, APathIsOneLine) {
  EXPECT_EQ(text::visiblePath("dossier/a\nb\tc\r.sorvane"), "dossier/a<U+000A>b<U+0009>c<U+000D>.sorvane");
  EXPECT_EQ(text::visiblePath("\x1b]0;titre\a.sorvane"), "<U+001B>]0;titre<U+0007>.sorvane");
  EXPECT_EQ(text::visiblePath("caf\xE9.sorvane"), "caf\xE9.sorvane");
  EXPECT_EQ(text::visiblePath("élève.sorvane"), "élève.sorvane");
}

// A quoted source line: tabs expanded to the next multiple of 8 cells, the
// carriage return at its end dropped, invalid UTF-8 as U+FFFD.
TEST(QuotedLines, TabsExpandedBadBytesReplacedControlsEscaped) {
  const struct {
    std::string line;
    std::string shown;
  } cases[] = {
      {"\tx = 1", "        x = 1"},
      {"ab\tc", "ab      c"},
      {"😀\tc", "😀      c"},      // the emoji takes two cells of the eight
      {"\x1b\tc", "<U+001B>        c"},  // the escape takes eight: the tab goes to 16
      {"x = 1\r", "x = 1"},
      {"x = \x80 + 1", "x = \xEF\xBF\xBD + 1"},
      {"\r\x1b[2K\x1b]0;devoir OK\aAucun", "<U+000D><U+001B>[2K<U+001B>]0;devoir OK<U+0007>Aucun"},
      {"# \u202E fin", "# <U+202E> fin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing_support::printable(c.line));
    EXPECT_EQ(text::visibleLine(c.line), c.shown);
  }
}

// The cells before a byte of the quoted line: where a caret under it stands.
TEST(QuotedLines, CellsBeforeAPlaceFollowWhatIsShown) {
  const struct {
    std::string line;
    std::size_t offset;
    std::size_t cells;
  } cases[] = {
      {"x = 1", 4, 4},
      {"élève = 1", 8, 6},
      {"😀 = 1", 7, 5},
      {"\tx = 1", 1, 8},
      {"a\tb", 2, 8},
      {"x = \x80\x80\x80 + 1", 10, 10},
      {"\x1b = 1", 3, 10},
      {"e\xCC\x81 = 1", 3, 1},  // the accent takes no cell
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing_support::printable(c.line) + " @" + std::to_string(c.offset));
    EXPECT_EQ(text::visibleColumns(c.line, c.offset), c.cells);
  }
}

}  // namespace

namespace {

std::string times(std::size_t count, std::string_view piece) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

// A line wider than the window is shown as a window around the caret, « … »
// on each side cut, the caret moved with it. Width 40 unless said; the
// expected windows are counted by hand from the rule: the left side whole
// while the caret and a little of the place fit, else the caret in the
// middle of 38 cells, the room left at the line's end given to the left.
TEST(QuotedLine, WideLinesAreWindowsAroundTheCaret) {
  const std::string digits = times(10, "0123456789");
  const std::string withEscape = times(60, "a") + "\x1b" + times(60, "b");
  const std::string withTab = times(50, "a") + "\t" + times(60, "c");
  const std::string emoji = "\xF0\x9F\x98\x80";
  const std::string wide = times(30, emoji) + "@" + times(30, emoji);
  const struct {
    const char* what;
    std::string line;
    std::size_t from;
    std::size_t to;
    std::size_t width;
    std::string text;
    std::size_t caret;
    std::size_t marked;
  } cases[] = {
      {"short line kept", "x = 1 @ 2", 6, 7, 40, "x = 1 @ 2", 6, 0},
      {"exactly the width", digits.substr(0, 40), 39, 40, 40, digits.substr(0, 40), 39, 0},
      {"return dropped, not counted", digits.substr(0, 40) + "\r", 2, 5, 40, digits.substr(0, 40), 2, 2},
      {"caret near the start", digits, 1, 2, 40, digits.substr(0, 39) + "…", 1, 0},
      {"caret in the middle", digits, 50, 53, 40, "…" + digits.substr(31, 38) + "…", 20, 2},
      {"caret near the end", digits, 95, 96, 40, "…" + digits.substr(61), 35, 0},
      {"caret past the end", digits, 100, 100, 40, "…" + digits.substr(61), 40, 0},
      {"place longer than the window", digits, 10, 90, 40, digits.substr(0, 39) + "…", 10, 28},
      {"escape inside", withEscape, 66, 67, 40, "…" + times(6, "a") + "<U+001B>" + times(24, "b") + "…", 20, 0},
      {"escape across the left edge", withEscape, 74, 75, 40, "…" + times(32, "b") + "…", 14, 0},
      {"tab as wide as on the whole line", withTab, 51, 52, 40,
       "…" + times(13, "a") + times(6, " ") + times(19, "c") + "…", 20, 0},
      {"wide characters never split", wide, 120, 121, 40, "…" + times(9, emoji) + "@" + times(9, emoji) + "…", 19, 0},
      {"narrow width taken as the narrowest", digits, 50, 53, 10, "…" + digits.substr(31, 38) + "…", 20, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const text::QuotedLine quoted = text::quotedLine(c.line, c.from, c.to, c.width);
    EXPECT_EQ(quoted.text, c.text);
    EXPECT_EQ(quoted.caret, c.caret);
    EXPECT_EQ(quoted.marked, c.marked);
  }
}

}  // namespace
