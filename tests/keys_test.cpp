// Keys decoded from what a terminal sends. No escape sequence, known or not,
// may ever come out as text, and a paste is text whatever it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lineedit/keys.h"

namespace {

using lineedit::Key;
using lineedit::KeyCode;
using lineedit::KeyDecoder;

// Feeds the bytes one at a time into the caller's decoder, so its half-read state carries over
// from one call to the next; the waiting test relies on this to split input across calls.
std::vector<Key> decode(KeyDecoder& decoder, const std::string& bytes) {
  std::vector<Key> keys;
  // The cast keeps bytes of 0x80 and above from reaching feed as negative chars.
  for (char byte : bytes) decoder.feed(static_cast<unsigned char>(byte), keys);
  return keys;
}

// A fresh decoder for each call, so no pending escape or partial character leaks from one case
// into another.
std::vector<Key> decode(const std::string& bytes) {
  KeyDecoder decoder;
  return decode(decoder, bytes);
}

Key text(const std::string& t) { return Key{KeyCode::Text, t}; }
// Text stays empty for every non-text key; pasted keeps its default.
Key key(KeyCode code) { return Key{code, {}}; }

TEST(KeyDecoder, TextComesOneCharacterAtATime) {
  // "é" is the two bytes C3 A9 and the emoji is four bytes, yet each comes out as a single Text
  // key.
  EXPECT_EQ(decode("x é😀"), (std::vector<Key>{text("x"), text(" "), text("\xC3\xA9"), text("😀")}));
}

TEST(KeyDecoder, BytesThatAreNoCharacterStillComeAsText) {
  // A stray continuation byte, a byte that starts nothing, and a character
  // cut short by the next one.
  EXPECT_EQ(decode("\x80\xFF\xC3" "a"), (std::vector<Key>{text("\x80"), text("\xFF"), text("\xC3"), text("a")}));
}

// Each row is a byte sequence that must decode to exactly one key; Shift+Up (1;2A) still counts as
// plain Up.
TEST(KeyDecoder, KnownSequencesAndControlBytes) {
  const struct {
    std::string bytes;
    KeyCode code;
  } cases[] = {
      {"\x1b[A", KeyCode::Up},          {"\x1b[B", KeyCode::Down},         {"\x1b[C", KeyCode::Right},
      {"\x1b[D", KeyCode::Left},        {"\x1bOA", KeyCode::Up},           {"\x1bOD", KeyCode::Left},
      {"\x1b[H", KeyCode::Home},        {"\x1b[F", KeyCode::End},          {"\x1bOH", KeyCode::Home},
      {"\x1bOF", KeyCode::End},         {"\x1b[1~", KeyCode::Home},        {"\x1b[4~", KeyCode::End},
      {"\x1b[7~", KeyCode::Home},       {"\x1b[8~", KeyCode::End},         {"\x1b[3~", KeyCode::Delete},
      {"\x1b[1;5C", KeyCode::WordRight}, {"\x1b[1;5D", KeyCode::WordLeft}, {"\x1b[1;2A", KeyCode::Up},
      {"\x01", KeyCode::Home},          {"\x05", KeyCode::End},            {"\x02", KeyCode::Left},
      {"\x06", KeyCode::Right},         {"\x10", KeyCode::Up},             {"\x0e", KeyCode::Down},
      {"\x7f", KeyCode::Backspace},     {"\x08", KeyCode::Backspace},      {"\x04", KeyCode::EndOfInput},
      {"\x0b", KeyCode::KillToEnd},     {"\x15", KeyCode::KillToStart},    {"\x17", KeyCode::KillWord},
      {"\x0c", KeyCode::ClearScreen},   {"\x03", KeyCode::Interrupt},      {"\r", KeyCode::Enter},
      {"\n", KeyCode::Enter},           {"\t", KeyCode::Tab},
  };
  for (const auto& c : cases) {
    // Prints the bytes with escapes, so a failing row names its sequence.
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(decode(c.bytes), std::vector<Key>{key(c.code)});
  }
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
  // Each is followed by "x": only that may come out.
  for (const std::string sequence : {
           "\x1b[99~",            // an unknown number
           "\x1b[15~",            // F5
           "\x1bOP",              // F1
           "\x1b[[A",             // F1 on the Linux console
           "\x1b[1;2P",           // Shift+F1
           "\x1b[?1;2c",          // a terminal's reply
           "\x1b[<0;12;5M",       // a mouse report
           "\x1b[200;1x",         // parameters and an unknown final byte
           "\x1bx",               // Alt+x
           "\x1b\xC3\xA9",        // Alt+é
           "\x1b\x1b[A\x1b[Z",    // Escape, then Up, then Shift+Tab
       }) {
    SCOPED_TRACE(testing::PrintToString(sequence));
    const std::vector<Key> keys = decode(sequence + "x");
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), text("x"));
    // Stops before the last key, the "x" already checked, and requires that nothing before it came
    // out as text.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) EXPECT_NE(keys[i].code, KeyCode::Text);
  }
}

TEST(KeyDecoder, AnOverlongSequenceIsDroppedAndTheNextKeyStillCounts) {
  // The 500-digit parameter makes the first sequence overlong, so it yields nothing; decoding
  // starts afresh at the next ESC, which still gives Up.
  EXPECT_EQ(decode("\x1b[" + std::string(500, '1') + "A" + "\x1b[A"), std::vector<Key>{key(KeyCode::Up)});
}

TEST(KeyDecoder, ASequenceBrokenOffByAnotherKeyLetsThatKeyThrough) {
  // The unfinished ESC [ 1 is dropped when \r arrives, and the \r itself still counts as Enter.
  EXPECT_EQ(decode("\x1b[1\r"), std::vector<Key>{key(KeyCode::Enter)});
  EXPECT_EQ(decode("\x1b[\x1b[B"), std::vector<Key>{key(KeyCode::Down)});
}

TEST(KeyDecoder, WaitingEndsALoneEscapeOrAnUnfinishedCharacter) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  EXPECT_TRUE(decode(decoder, "\x1b").empty());
  // A lone ESC is held back, since more bytes may follow.
  EXPECT_TRUE(decoder.pending());
  decoder.timeOut(keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(decoder.pending());
  // After the time-out, the ESC is gone and "[" stands alone as text.
  EXPECT_EQ(decode(decoder, "["), std::vector<Key>{text("[")}) << "the Escape is forgotten";

  EXPECT_TRUE(decode(decoder, "\x1b[1;").empty());
  decoder.timeOut(keys);
  EXPECT_TRUE(keys.empty());
  // A sequence cut off by the time-out is discarded, so the bytes that come after it are plain
  // text.
  EXPECT_EQ(decode(decoder, "5C"), (std::vector<Key>{text("5"), text("C")}));

  EXPECT_TRUE(decode(decoder, "\xE2\x82").empty());
  EXPECT_TRUE(decoder.pending());
  decoder.timeOut(keys);
  // On time-out, an unfinished UTF-8 character comes out byte by byte as text.
  EXPECT_EQ(keys, (std::vector<Key>{text("\xE2"), text("\x82")}));
}

TEST(KeyDecoder, APasteIsTextTabsAndLineBreaksOnly) {
  // Inside the paste, Ctrl+C, Ctrl+D, DEL and ESC [ A are dropped, \r\n makes one Enter, and lone
  // \r and \n each make an Enter.
  const std::vector<Key> keys = decode("\x1b[200~a\r\nb\x03\x04\x7f\x1b[A\tc\rd\ne\x1b[201~\x1b[A");
  std::vector<Key> expected;
  expected.push_back(key(KeyCode::PasteStart));
  // Taken by value so each copy can be marked pasted; PasteStart itself keeps the default.
  for (Key k : {text("a"), key(KeyCode::Enter), text("b"), key(KeyCode::Tab), text("c"), key(KeyCode::Enter),
                text("d"), key(KeyCode::Enter), text("e"), key(KeyCode::PasteEnd)}) {
    k.pasted = true;
    expected.push_back(k);
  }
  expected.push_back(key(KeyCode::Up));  // after the paste, keys are keys again
  EXPECT_EQ(keys, expected);
}

TEST(KeyDecoder, StrayPasteMarkersMeanNothing) {
  // An end marker with no paste open yields nothing.
  EXPECT_EQ(decode("\x1b[201~x"), std::vector<Key>{text("x")});
  // A second start marker inside an open paste gives no second PasteStart.
  const std::vector<Key> keys = decode("\x1b[200~\x1b[200~y\x1b[201~");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].code, KeyCode::PasteStart);
  EXPECT_EQ(keys[1].text, "y");
  EXPECT_EQ(keys[2].code, KeyCode::PasteEnd);
}

TEST(KeyDecoder, CarriageReturnAndLineFeedTogetherAreOneEnter) {
  // Only \r directly followed by \n merges into one Enter; two \n in a row give two.
  EXPECT_EQ(decode("a\r\nb\n\n"),
            (std::vector<Key>{text("a"), key(KeyCode::Enter), text("b"), key(KeyCode::Enter), key(KeyCode::Enter)}));
}

TEST(KeyDecoder, ControlBytesWithoutAKeyAreDropped) {
  // The length 5 is passed explicitly because the leading NUL would otherwise end the string at
  // once.
  EXPECT_EQ(decode(std::string("\x00\x07\x1a\x1cx", 5)), std::vector<Key>{text("x")});
}

}  // namespace
