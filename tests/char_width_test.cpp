// Columns of characters on a terminal and where one character ends: the
// editor's cursor and wrapping are only right if these are.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "files/windows_api.h"
#include "text/char_width.h"

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

using text::clusterAt;
using text::codePointColumns;
using text::previousClusterStart;
using text::textColumns;

TEST(CodePointColumns, NarrowWideAndCombining) {
  const struct {
    char32_t codePoint;
    int columns;
  } cases[] = {
      {U'a', 1},     {U'é', 1},     {U'Ç', 1},     {U'═', 1},     {U'→', 1},
      {0x0301, 0},   // combining acute accent
      {0x200D, 0},   // zero width joiner
      {0xFE0F, 0},   // emoji presentation selector
      {0x1F3FD, 0},  // skin tone, only ever after an emoji
      {U'中', 2},    {U'가', 2},    {0xFF21, 2},   // full-width A
      {0x1F600, 2},  // 😀
      {0x1F4CA, 2},  // 📊, as the session writes it
      {0x274C, 2},   // ❌
      {0x2728, 2},   // ✨
      {0x1F1EB, 1},  // a regional indicator alone
      {0x2764, 1},   // ❤ without its selector is text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
    EXPECT_EQ(codePointColumns(c.codePoint), c.columns);
  }
}

TEST(TextColumns, CountsWhatTheTerminalShows) {
  const struct {
    std::string text;
    int columns;
  } cases[] = {
      {"", 0},
      {"x = 5", 5},
      {"été", 3},
      {"e\xCC\x81t\xC3\xA9", 3},                  // é as e and a combining accent, then é
      {"😀", 2},
      {"🇫🇷", 2},                                  // a flag: two indicators, two columns
      {"🇫🇷 >> ", 6},                              // the session's prompt
      {"🇫🇷🇫", 3},                                 // a flag and a lone indicator
      {"👨\u200D👩\u200D👧", 2},                     // joined emoji show as one
      {"👍🏽", 2},                                  // with a skin tone
      {"a\xFF" "b", 3},                           // a bad byte shows as one replacement character
      {"\xE2\x82", 2},                            // a cut character: two bad bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(textColumns(c.text), c.columns);
  }
}

TEST(Clusters, AccentsFlagsAndJoinedEmojiAreOneCharacter) {
  const std::string text = "ae\xCC\x81🇫🇷👨\u200D👩x\xC3";
  // Starts of the characters, in order, and each one's width.
  const struct {
    std::size_t start;
    std::size_t bytes;
    int columns;
  } expected[] = {{0, 1, 1}, {1, 3, 1}, {4, 8, 2}, {12, 11, 2}, {23, 1, 1}, {24, 1, 1}};
  std::size_t at = 0;
  for (const auto& e : expected) {
    ASSERT_EQ(at, e.start);
    const text::Cluster cluster = clusterAt(text, at);
    EXPECT_EQ(cluster.bytes, e.bytes) << "at " << at;
    EXPECT_EQ(cluster.columns, e.columns) << "at " << at;
    at += cluster.bytes;
  }
  EXPECT_EQ(at, text.size());
  // Walking back finds the same starts.
  for (std::size_t i = std::size(expected); i-- > 1;) {
    EXPECT_EQ(previousClusterStart(text, expected[i].start), expected[i - 1].start);
  }
  EXPECT_EQ(previousClusterStart(text, text.size()), 24u);
  EXPECT_EQ(previousClusterStart(text, 0), 0u);
}

// A control or an invisible character is never glued to the character
// before it, not even by a joiner: the editor would print it raw inside that
// character.
TEST(Clusters, ControlsAndInvisibleCharactersStandAlone) {
  const struct {
    std::string text;
    std::size_t firstBytes;
  } cases[] = {
      {"😀\u200D\x1b[31m", 4},   // a joiner then ESC: the emoji alone
      {"😀\u200D\xC2\x9B", 4},   // a joiner then C1 CSI
      {"a\xC2\x9B", 1},           // C1 CSI is no mark
      {"a\u202Eb", 1},             // nor is a bidi override
      {"a\u200Bb", 1},             // nor a zero-width space
      {"e\xCC\x81\x1b", 3},       // the accent joins, the ESC does not
      {"👨\u200D👩", 11},           // a joiner between two emoji still joins them
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstBytes);
    EXPECT_EQ(clusterAt(c.text, 0).bytes, c.firstBytes);
  }
  // Each stands as one column of its own.
  EXPECT_EQ(clusterAt("\xC2\x9B", 0).bytes, 2u);
  EXPECT_EQ(clusterAt("\xC2\x9B", 0).columns, 1);
  EXPECT_EQ(clusterAt("\u202E", 0).columns, 1);
  EXPECT_EQ(clusterAt("\x1b[", 0).bytes, 1u);
}

TEST(Clusters, FlagsPairFromTheStartOfARunOfIndicators) {
  // Three indicators: a flag, then one alone; four: two flags.
  const std::string three = "🇫🇷🇧";
  EXPECT_EQ(clusterAt(three, 0).bytes, 8u);
  EXPECT_EQ(clusterAt(three, 8).bytes, 4u);
  EXPECT_EQ(previousClusterStart(three, three.size()), 8u);
  const std::string four = "🇫🇷🇧🇪";
  EXPECT_EQ(previousClusterStart(four, four.size()), 8u);
  EXPECT_EQ(textColumns(four), 4);
}

// The start of the cluster before any place, found by a walk that begins
// where a cluster surely starts, must be the one a walk from the start of the
// line finds: flags in runs of either parity, joiners, marks, broken bytes.
TEST(CharWidth, TheClusterBeforeIsTheOneAWalkFromTheStartFinds) {
  const std::string flag = "\xF0\x9F\x87\xAB";  // regional indicator F
  const std::string zwj = "\xE2\x80\x8D";
  const std::string acute = "\xCC\x81";
  const std::string texts[] = {
      "abc",
      flag + flag + flag + "x" + flag + flag,
      "a" + flag + flag + flag + flag + flag,
      "e" + acute + acute + "f" + zwj + "g" + zwj + "\xE2\x9D\xA4" + "h",
      "\xFF\xC3" "a\xE9t\xC3\xA9" + zwj + zwj + "z",
      "\xF0\x9F\x91\xA9" + zwj + "\xF0\x9F\x92\xBB" + "é" + acute + "\x01\x7F" + zwj + "\x01x",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    for (std::size_t at = 0; at <= text.size(); ++at) {
      // The reference: every cluster boundary up to at, from the start.
      std::size_t reference = 0;
      for (std::size_t i = 0; i < at;) {
        reference = i;
        i += clusterAt(text, i).bytes;
      }
      EXPECT_EQ(previousClusterStart(text, at), reference) << "at " << at;
    }
  }
}

// Two pages: the first can be neither read nor written, the second holds a
// line's end. A view of the line starts in the first page, so that any look
// at the line's start faults.
class LineWithUnreadableStart {
 public:
  explicit LineWithUnreadableStart(std::string_view end) {
#ifdef _WIN32
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    page = info.dwPageSize;
    memory = static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old;
    if (memory != nullptr) VirtualProtect(memory, page, PAGE_NOACCESS, &old);
#else
    page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    memory = mapped == MAP_FAILED ? nullptr : static_cast<char*>(mapped);
    if (memory != nullptr) mprotect(memory, page, PROT_NONE);
#endif
    if (memory != nullptr && end.size() <= page) std::memcpy(memory + page, end.data(), end.size());
    size = end.size();
  }
  ~LineWithUnreadableStart() {
#ifdef _WIN32
    if (memory != nullptr) VirtualFree(memory, 0, MEM_RELEASE);
#else
    if (memory != nullptr) munmap(memory, 2 * page);
#endif
  }
  LineWithUnreadableStart(const LineWithUnreadableStart&) = delete;
  LineWithUnreadableStart& operator=(const LineWithUnreadableStart&) = delete;

  bool ready() const { return memory != nullptr; }
  std::string_view line() const { return {memory, page + size}; }
  // Where the readable end starts in line().
  std::size_t readableFrom() const { return page; }

 private:
  char* memory = nullptr;
  std::size_t page = 0;
  std::size_t size = 0;
};

// Left and Backspace move back one character: they read what they cross and
// the character before it, never the line from its start (which made each key
// cost the whole line). Any read of the first page faults.
TEST(CharWidth, MovingBackReadsOnlyWhatItCrosses) {
  const std::string flag = "\xF0\x9F\x87\xAB";  // regional indicator F, 4 bytes
  const std::string acute = "\xCC\x81";           // combining acute accent, 2 bytes
  // x, é written as e and its accent, a pair of flags (one cluster), y,
  // after three letters: a character's start is judged by the three bytes
  // before it (a joiner there glues it on).
  LineWithUnreadableStart buffer("abcxe" + acute + flag + flag + "y");
  ASSERT_TRUE(buffer.ready());
  const std::string_view line = buffer.line();
  const std::size_t x = buffer.readableFrom() + 3;
  // By hand: x at 0, "é" at 1 (3 bytes), the flags at 4 (8 bytes), y at 12.
  const struct {
    std::size_t at;
    std::size_t previous;
  } moves[] = {{13, 12}, {12, 4}, {8, 4}, {6, 4}, {4, 1}, {2, 1}, {1, 0}};
  for (const auto& move : moves) {
    SCOPED_TRACE(move.at);
    EXPECT_EQ(previousClusterStart(line, x + move.at), x + move.previous);
  }
}

}  // namespace
