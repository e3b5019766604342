// The Windows console's text conversions, tested on every platform: UTF-8
// flushed in pieces must never show a character cut in two, and text read
// as UTF-16 must reach the session as the same characters in UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "sorvane/utf16.h"

namespace {

using sorvane::utf16ToUtf8;
using sorvane::utf8ToUtf16;
using sorvane::wholeCharactersPrefix;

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

}  // namespace
