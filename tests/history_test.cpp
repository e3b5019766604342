// The history: what it keeps, the walk through it with Up and Down, and the
// file it is kept in across sessions, which stays within its bounds and
// never stops a session when it cannot be read or written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "lineedit/history.h"
#include "lineedit/history_file.h"

namespace {

namespace fs = std::filesystem;
using lineedit::History;
using lineedit::HistoryFile;
using lineedit::HistoryLimits;
using lineedit::HistoryWalk;

std::vector<std::string> entries(const History& history) {
  return {history.entries().begin(), history.entries().end()};
}

TEST(History, KeepsEnteredLinesButNotBlanksOrARepeatOfTheLast) {
  History history;
  EXPECT_TRUE(history.add("x = 1"));
  EXPECT_FALSE(history.add("x = 1"));
  EXPECT_FALSE(history.add(""));
  EXPECT_FALSE(history.add(" \t\u00A0"));
  EXPECT_TRUE(history.add("y = é"));
  EXPECT_TRUE(history.add("x = 1"));  // repeated, but not right after itself
  EXPECT_EQ(entries(history), (std::vector<std::string>{"x = 1", "y = é", "x = 1"}));
}

TEST(History, DropsTheOldestPastItsLimits) {
  History byCount(HistoryLimits{3, 1000});
  for (const char* line : {"a", "b", "c", "d", "e"}) byCount.add(line);
  EXPECT_EQ(entries(byCount), (std::vector<std::string>{"c", "d", "e"}));

  // Bytes count a line feed each: "aaaa\n" is 5.
  History byBytes(HistoryLimits{100, 12});
  for (const char* line : {"aaaa", "bbbb", "cccc"}) byBytes.add(line);
  EXPECT_EQ(entries(byBytes), (std::vector<std::string>{"bbbb", "cccc"}));
  EXPECT_FALSE(byBytes.add(std::string(12, 'z'))) << "a line that could never fit is not kept";
  EXPECT_EQ(entries(byBytes), (std::vector<std::string>{"bbbb", "cccc"}));
  // Eleven bytes and a line feed fill the twelve exactly: kept, alone.
  EXPECT_TRUE(byBytes.add(std::string(11, 'y')));
  EXPECT_EQ(entries(byBytes), (std::vector<std::string>{std::string(11, 'y')}));
}

TEST(HistoryWalk, UpGoesBackDownComesForwardToTheLineBeingTyped) {
  History history;
  for (const char* line : {"un", "deux", "trois"}) history.add(line);
  HistoryWalk walk(history);
  EXPECT_EQ(walk.newer(), nullptr) << "nothing is newer than the line being typed";
  EXPECT_EQ(*walk.older("début"), "trois");
  EXPECT_EQ(*walk.older("trois"), "deux");
  EXPECT_EQ(*walk.older("deux"), "un");
  EXPECT_EQ(walk.older("un"), nullptr) << "the oldest stays";
  EXPECT_EQ(*walk.newer(), "deux");
  EXPECT_EQ(*walk.newer(), "trois");
  EXPECT_EQ(*walk.newer(), "début") << "the line being typed comes back";
  EXPECT_EQ(walk.newer(), nullptr);
  walk.restart();
  EXPECT_EQ(*walk.older(""), "trois");
}

TEST(HistoryWalk, AnEmptyHistoryHasNothingToShow) {
  History history;
  HistoryWalk walk(history);
  EXPECT_EQ(walk.older("x"), nullptr);
  EXPECT_EQ(walk.newer(), nullptr);
}

#ifndef _WIN32
// The editor, and so its history, exists on POSIX systems only.
TEST(HistoryPath, StateFolderFromTheEnvironment) {
  EXPECT_EQ(lineedit::historyPath("/state", "/home/ana"), fs::path("/state/sorvane/history"));
  EXPECT_EQ(lineedit::historyPath(nullptr, "/home/ana"), fs::path("/home/ana/.local/state/sorvane/history"));
  EXPECT_EQ(lineedit::historyPath("", "/home/ana"), fs::path("/home/ana/.local/state/sorvane/history"));
  // A relative state folder is not to be used.
  EXPECT_EQ(lineedit::historyPath("state", "/home/ana"), fs::path("/home/ana/.local/state/sorvane/history"));
  EXPECT_EQ(lineedit::historyPath(nullptr, nullptr), fs::path());
  EXPECT_EQ(lineedit::historyPath(nullptr, ""), fs::path());
}
#endif

// A scratch folder of its own for each test, removed afterwards.
class HistoryFileTest : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() / (std::string("sorvane-history-") + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }

  fs::path folder;
};

TEST_F(HistoryFileTest, EntriesSurviveIntoTheNextSessionInMissingFolders) {
  const fs::path path = folder / "state" / "sorvane" / "history";
  {
    History history;
    HistoryFile file(path);
    EXPECT_FALSE(file.load(history));
    for (const char* line : {"x = 1", "y = x + 1 # à été"}) {
      ASSERT_TRUE(history.add(line));
      EXPECT_TRUE(file.append(line, history));
    }
  }
  EXPECT_EQ(read(path), "x = 1\ny = x + 1 # à été\n");
#ifndef _WIN32
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
#endif
  History next;
  HistoryFile file(path);
  EXPECT_TRUE(file.load(next));
  EXPECT_EQ(entries(next), (std::vector<std::string>{"x = 1", "y = x + 1 # à été"}));
}

TEST_F(HistoryFileTest, ALargeFileIsReadFromItsEndOnlyAndRewrittenWithinBounds) {
  const fs::path path = folder / "history";
  std::ostringstream text;
  for (int i = 0; i < 5000; ++i) text << "ligne " << i << "\n";
  write(path, text.str());
  History history(HistoryLimits{10, 1000});
  HistoryFile file(path);
  ASSERT_TRUE(file.load(history));
  std::vector<std::string> newest;
  for (int i = 4990; i < 5000; ++i) newest.push_back("ligne " + std::to_string(i));
  EXPECT_EQ(entries(history), newest);
  std::string expected;
  for (const std::string& line : newest) expected += line + "\n";
  EXPECT_EQ(read(path), expected);
}

TEST_F(HistoryFileTest, ALineCutByTheByteLimitIsNotTakenForAnEntry) {
  const fs::path path = folder / "history";
  write(path, std::string(30, 'a') + "\nbb\ncc\n");
  History history(HistoryLimits{100, 10});
  HistoryFile file(path);
  ASSERT_TRUE(file.load(history));
  EXPECT_EQ(entries(history), (std::vector<std::string>{"bb", "cc"}));
  EXPECT_EQ(read(path), "bb\ncc\n");
}

TEST_F(HistoryFileTest, AppendingRewritesOnceTheFileHoldsTwiceTheLimit) {
  const fs::path path = folder / "history";
  History history(HistoryLimits{4, 1000});
  HistoryFile file(path);
  std::size_t largest = 0;
  for (int i = 0; i < 50; ++i) {
    const std::string line = "x = " + std::to_string(i);
    ASSERT_TRUE(history.add(line));
    ASSERT_TRUE(file.append(line, history));
    largest = std::max(largest, static_cast<std::size_t>(fs::file_size(path)));
  }
  EXPECT_LE(largest, 8 * std::string("x = 49\n").size());
  // Whatever the file holds now, a new session sees the newest entries.
  History next(HistoryLimits{4, 1000});
  HistoryFile again(path);
  ASSERT_TRUE(again.load(next));
  EXPECT_EQ(entries(next), (std::vector<std::string>{"x = 46", "x = 47", "x = 48", "x = 49"}));
}

TEST_F(HistoryFileTest, AFileThatCannotBeWrittenLeavesTheHistoryToTheSession) {
  // A folder on the way is a file: nothing can be created there, whoever
  // runs the test.
  write(folder / "blocked", "not a folder");
  const fs::path path = folder / "blocked" / "sorvane" / "history";
  History history;
  HistoryFile file(path);
  EXPECT_FALSE(file.load(history));
  ASSERT_TRUE(history.add("x = 1"));
  EXPECT_FALSE(file.append("x = 1", history));
  EXPECT_FALSE(file.rewrite(history));
  EXPECT_EQ(entries(history), std::vector<std::string>{"x = 1"});
  // Nor is a folder where the file should be read as one.
  fs::create_directories(folder / "dir");
  HistoryFile directory(folder / "dir");
  EXPECT_FALSE(directory.load(history));
  EXPECT_FALSE(directory.append("y = 2", history));
  // No path at all (no home folder) is the same.
  HistoryFile nowhere{fs::path()};
  EXPECT_FALSE(nowhere.load(history));
  EXPECT_FALSE(nowhere.append("y = 2", history));
}

// Two sessions open at once: each appends its own lines, and the one that
// trims the file keeps the other's too, in the order they came.
TEST_F(HistoryFileTest, ARewriteKeepsTheLinesOfAnotherSession) {
  const fs::path path = folder / "history";
  const HistoryLimits limits{4, 1000};
  History first(limits);
  History second(limits);
  HistoryFile firstFile(path);
  HistoryFile secondFile(path);
  firstFile.load(first);
  secondFile.load(second);
  for (int i = 0; i < 8; ++i) {
    const std::string line = "a" + std::to_string(i);
    first.add(line);
    ASSERT_TRUE(firstFile.append(line, first));
  }
  second.add("b1");
  ASSERT_TRUE(secondFile.append("b1", second));
  // The ninth line of the first session makes the file twice its limit.
  first.add("a8");
  ASSERT_TRUE(firstFile.append("a8", first));
  EXPECT_EQ(read(path), "a6\na7\nb1\na8\n");
}

#ifndef _WIN32
TEST_F(HistoryFileTest, ARewriteFollowsNoPlantedLinkAndKeepsItsOwnLink) {
  const fs::path real = folder / "ailleurs" / "historique";
  fs::create_directories(real.parent_path());
  std::string text;
  for (int i = 0; i < 20; ++i) text += "ligne " + std::to_string(i) + "\n";
  write(real, text);
  const fs::path path = folder / "history";
  fs::create_symlink(real, path);
  // A link where a fixed temporary name would be: a rewrite through it
  // would replace the file it names.
  write(folder / "victime", "intact\n");
  fs::create_symlink(folder / "victime", folder / "history.new");
  History history(HistoryLimits{3, 1000});
  HistoryFile file(path);
  ASSERT_TRUE(file.load(history));
  EXPECT_EQ(read(folder / "victime"), "intact\n");
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(read(real), "ligne 17\nligne 18\nligne 19\n");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // Nothing else is left beside either name.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(real.parent_path())) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"historique"});
}

TEST_F(HistoryFileTest, ANewFileIsPrivateWhateverTheMask) {
  const fs::path path = folder / "history";
  const mode_t previous = umask(0);
  History history;
  HistoryFile file(path);
  history.add("x = 1");
  const bool appended = file.append("x = 1", history);
  umask(previous);
  ASSERT_TRUE(appended);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}
#endif

}  // namespace
