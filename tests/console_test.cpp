// The Windows console's text, tested on every platform: UTF-8 flushed in
// pieces must never show a character cut in two, writes must never cut a
// surrogate pair, and text read as UTF-16 must reach the session as the same
// characters in UTF-8, up to a line that begins with Ctrl+Z.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console_text.h"
#include "text/utf16.h"

namespace {

using platform::ConsoleInputText;
using platform::ConsoleRead;
using platform::nextConsoleWrite;
using text::utf16ToUtf8;
using text::utf8ToUtf16;
using text::wholeCharactersPrefix;

TEST(WholeCharacters, HoldsBackOnlyTheStartOfACharacterStillToCome) {
  const struct {
    std::string text;
    std::size_t whole;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"é", 2},
      {"a\xC3", 1},                 // é cut after its first byte
      {"a\xE2\x95", 1},             // ═ cut after two of its three bytes
      {"\xE2\x95\x90", 3},          // ═ whole
      {"x\xF0\x9F\x87", 1},         // a flag's first letter cut after three bytes
      {"\xF0\x9F\x87\xAB", 4},      // and whole
      {"a\x80", 2},                 // a stray continuation byte never completes
      {"a\xFF", 2},                 // nor a byte that starts nothing
      {"\x80\x80\x80\x80", 4},
      // A second byte outside its lead's range: nothing can complete it.
      {"a\xE0\x80", 3},             // would be an overlong form
      {"a\xE0\x9F", 3},
      {"a\xE0\xA0", 1},             // U+0800 on its way
      {"a\xED\xA0", 3},             // would be a surrogate
      {"a\xED\x9F", 1},             // U+D7C0 on its way
      {"a\xF0\x8F", 3},             // would be an overlong form
      {"a\xF0\x90", 1},             // U+10000 on its way
      {"a\xF4\x90", 3},             // would be past U+10FFFF
      {"a\xF4\x90\x80", 4},
      {"a\xF4\x8F", 1},
      {"a\xF4\x8F\xBF", 1},         // U+10FFFF on its way
      {"a\xC2\x80\xE1", 3},         // a whole character, then the start of one
      {"a\xE1\x80", 1},             // other leads take 80-BF
      {"a\xEE\xBF", 1},
      {"a\xF3\xBF\xBF", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(wholeCharactersPrefix(c.text), c.whole);
  }
}

TEST(Utf16, RoundTripsEveryKindOfCharacter) {
  const std::string text = "║ Entrée ═ 🇫🇷 →\x1A\r\n";
  const std::u16string wide = utf8ToUtf16(text);
  EXPECT_EQ(wide, u"║ Entrée ═ 🇫🇷 →\x1A\r\n");
  EXPECT_EQ(utf16ToUtf8(wide), text);
}

TEST(Utf16, BrokenInputBecomesReplacementCharacters) {
  EXPECT_EQ(utf8ToUtf16("a\xFF" "b\xC3"), u"a\uFFFDb\uFFFD");
  const char16_t loneHigh[] = {u'a', 0xD83C, u'b', 0};
  const char16_t loneLow[] = {0xDDEB, 0};
  EXPECT_EQ(utf16ToUtf8(std::u16string(loneHigh)), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(utf16ToUtf8(std::u16string(loneLow)), "\xEF\xBF\xBD");
}

TEST(Utf16, PiecesFlushedApartGiveTheWholeText) {
  // Written in slices of every size, with the held-back bytes carried over,
  // the text converts to what it gives in one piece, and nothing is left
  // waiting at its end: not even bytes that can never make a character.
  const std::string texts[] = {
      "╔══ 🇫🇷 FRANÇAIS ══╗\n📊 x = 5",
      "a\xE0\x80 b\xED\xA0\x80 c\xF4\x90",
      "\xF0\x9F\x87\xAB \xE0\x80",
  };
  for (const std::string& text : texts) {
    for (std::size_t slice = 1; slice <= 5; ++slice) {
      SCOPED_TRACE(testing::PrintToString(text) + " in slices of " + std::to_string(slice));
      std::u16string shown;
      std::string pending;
      for (std::size_t at = 0; at < text.size(); at += slice) {
        pending += text.substr(at, slice);
        const std::size_t whole = wholeCharactersPrefix(pending);
        shown += utf8ToUtf16(std::string_view(pending).substr(0, whole));
        pending.erase(0, whole);
      }
      EXPECT_EQ(pending, "");
      EXPECT_EQ(shown, utf8ToUtf16(text));
    }
  }
}

// The two halves of U+1F1EB, a flag's first letter. A hex escape stops only
// at the end of its literal: u"\xD83C" "b" is two units.
#define FLAG_HIGH u"\xD83C"
#define FLAG_LOW u"\xDDEB"
const std::string kFlagLetter = "\xF0\x9F\x87\xAB";
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(ConsoleInput, GivesEachReadAsUtf8UpToALineThatBeginsWithCtrlZ) {
  const struct {
    const char* what;
    std::vector<std::u16string> reads;
    std::vector<std::string> given;  // by each read
    bool ended;                      // by a Ctrl+Z line
    std::string atEnd;               // when the input ends without one
  } cases[] = {
      {"plain lines", {u"x = 1\r\n", u"Entrée ═\r\n"}, {"x = 1\r\n", "Entrée ═\r\n"}, false, ""},
      {"a pair cut between two reads",
       {u"a" FLAG_HIGH, u"" FLAG_LOW " b\r\n"},
       {"a", kFlagLetter + " b\r\n"},
       false,
       ""},
      {"a read of the first half alone", {u"" FLAG_HIGH, u"" FLAG_LOW "\r\n"}, {"", kFlagLetter + "\r\n"}, false, ""},
      {"a first half followed by no second",
       {u"a" FLAG_HIGH, u"b\r\n"},
       {"a", kReplacement + "b\r\n"},
       false,
       ""},
      {"a first half at the very end of the input", {u"abc" FLAG_HIGH}, {"abc"}, false, kReplacement},
      {"a second half alone", {u"" FLAG_LOW "\r\n"}, {kReplacement + "\r\n"}, false, ""},
      {"Ctrl+Z at the start of the first line", {u"\x1A\r\n", u"x\r\n"}, {""}, true, ""},
      {"Ctrl+Z at a line start, text after it", {u"\x1A" "abc\r\n"}, {""}, true, ""},
      {"Ctrl+Z at the start of a later read", {u"x = 1\r\n", u"\x1A\r\n"}, {"x = 1\r\n", ""}, true, ""},
      {"Ctrl+Z at a line start inside a read",
       {u"x\r\ny\r\n\x1A" "z\r\nw\r\n"},
       {"x\r\ny\r\n"},
       true,
       ""},
      {"Ctrl+Z in the middle of a line",
       {u"a\x1A" "b\r\n", u"c\r\n"},
       {"a\x1A" "b\r\n", "c\r\n"},
       false,
       ""},
      {"Ctrl+Z at the end of a line", {u"a\x1A\r\n"}, {"a\x1A\r\n"}, false, ""},
      {"Ctrl+Z after a read that did not end a line",
       {u"abc", u"\x1A\r\n", u"d\r\n"},
       {"abc", "\x1A\r\n", "d\r\n"},
       false,
       ""},
      {"Ctrl+Z after a read that ended on a cut pair",
       {u"a" FLAG_HIGH, u"\x1A\r\n"},
       {"a", kReplacement + "\x1A\r\n"},
       false,
       ""},
      {"Ctrl+Z after a line that a read cut in two",
       {u"abc", u"def\r\n", u"\x1A\r\n"},
       {"abc", "def\r\n", ""},
       true,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleInputText<char16_t> input;
    std::vector<std::string> given;
    bool ended = false;
    for (const std::u16string& chunk : c.reads) {
      const ConsoleRead read = input.decode(chunk);
      given.push_back(read.bytes);
      ended = read.ended;
      if (ended) break;  // nothing is read after the end
    }
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(ended, c.ended);
    if (!ended) {
      EXPECT_EQ(input.finish(), c.atEnd);
    }
  }
}

TEST(ConsoleInput, ADroppedLineLeavesNothingBehind) {
  // A line dropped by Ctrl+C in the middle, a first half waiting: the next
  // read starts a line of its own, which Ctrl+Z may end...
  ConsoleInputText<char16_t> input;
  EXPECT_EQ(input.decode(u"abc" FLAG_HIGH).bytes, "abc");
  input.discard();
  const ConsoleRead read = input.decode(u"\x1A\r\n");
  EXPECT_TRUE(read.ended);
  EXPECT_EQ(read.bytes, "");

  // ...and the half dropped with it pairs with nothing.
  ConsoleInputText<char16_t> other;
  EXPECT_EQ(other.decode(u"abc" FLAG_HIGH).bytes, "abc");
  other.discard();
  EXPECT_EQ(other.decode(u"" FLAG_LOW "\r\n").bytes, kReplacement + "\r\n");
  EXPECT_EQ(other.finish(), "");
}

std::u16string repeated(char16_t unit, std::size_t count) { return std::u16string(count, unit); }

TEST(ConsoleWrite, TakesAtMostTheLimitAndNeverHalfAPair) {
  const std::u16string pair = u"" FLAG_HIGH FLAG_LOW;
  const std::size_t limit = 8192;  // what old console hosts accept
  const struct {
    const char* what;
    std::u16string text;
    std::size_t count;
  } cases[] = {
      {"nothing", u"", 0},
      {"a short text", u"Entrée ═ " + pair, 11},
      {"exactly the limit", repeated(u'a', limit), limit},
      {"one over the limit", repeated(u'a', limit + 1), limit},
      {"a pair across the limit", repeated(u'a', limit - 1) + pair, limit - 1},
      {"a pair across the limit, more after it", repeated(u'a', limit - 1) + pair + u"b", limit - 1},
      {"a pair ending at the limit", repeated(u'a', limit - 2) + pair + u"b", limit},
      {"a pair just after the limit", repeated(u'a', limit) + pair, limit},
      {"a pair ending the text at the limit", repeated(u'a', limit - 2) + pair, limit},
      {"pairs only, over the limit", [&] {
         std::u16string text;
         while (text.size() <= limit) text += pair;
         return text;
       }(),
       limit},
      {"a first half alone, ending the text", u"ab" FLAG_HIGH, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(nextConsoleWrite(std::u16string_view(c.text)), c.count);
  }
}

TEST(ConsoleWrite, WritesOfAnySizeGiveTheWholeTextWithEveryPairInOnePiece) {
  // Pairs among single units at every offset, so that the limit falls on
  // each kind of boundary in turn.
  for (std::size_t offset = 0; offset < 4; ++offset) {
    SCOPED_TRACE(offset);
    std::u16string text(offset, u'a');
    while (text.size() < 3 * 8192 + 7) text += u"é" FLAG_HIGH FLAG_LOW "x";
    std::u16string written;
    std::size_t writes = 0;
    for (std::u16string_view rest = text; !rest.empty(); ++writes) {
      const std::size_t count = nextConsoleWrite(rest);
      ASSERT_GT(count, 0u);
      ASSERT_LE(count, 8192u);
      // Each piece alone converts to whole characters.
      const std::string piece = utf16ToUtf8(rest.substr(0, count));
      EXPECT_EQ(piece.find(kReplacement), std::string::npos) << "write " << writes;
      written += rest.substr(0, count);
      rest.remove_prefix(count);
    }
    EXPECT_EQ(written, text);
    EXPECT_EQ(writes, 4u);
  }
}

}  // namespace
