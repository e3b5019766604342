// Platform layer: which failed status queries mean "nothing there", and the
// whole-file read with its error texts. Runs in a scratch folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/busy_notice.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// A carriage return, a NUL and a byte-order mark: all must come through.
const std::string kBytes("x = 1\r\n\0y\xEF\xBB\xBF", 12);

class Platform : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("sorvane-platform-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "dossier.sorvane");
    std::ofstream(dir / "fichier.sorvane", std::ios::binary) << kBytes;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Paths handed to the platform layer are UTF-8.
  std::string at(const std::string& name) const {
    const std::u8string path = (dir / name).u8string();
    return std::string(path.begin(), path.end());
  }

  fs::path dir;
};

TEST_F(Platform, OnlyAbsentPathsAreMissing) {
  EXPECT_FALSE(platform::pathMissing(at("fichier.sorvane")));
  EXPECT_FALSE(platform::pathMissing(at("dossier.sorvane")));
  EXPECT_TRUE(platform::pathMissing(at("absent.sorvane")));
  EXPECT_TRUE(platform::pathMissing(at("absent/x.sorvane")));
  // Through a file: nothing can exist there either.
  EXPECT_TRUE(platform::pathMissing(at("fichier.sorvane/x.sorvane")));
}

TEST_F(Platform, ReadsEveryByteUnchanged) {
  std::string contents;
  std::string error;
  ASSERT_TRUE(platform::readFile(at("fichier.sorvane"), contents, error)) << error;
  EXPECT_EQ(contents, kBytes);
}

TEST_F(Platform, ReadsALargeFileWhole) {
  const std::string big(200000, 'a');
  std::ofstream(dir / "gros.sorvane", std::ios::binary) << big;
  std::string contents;
  std::string error;
  ASSERT_TRUE(platform::readFile(at("gros.sorvane"), contents, error)) << error;
  EXPECT_EQ(contents, big);
}

// The system's message is in French, as the frame around it: strerror's
// texts are English ("Is a directory").
TEST_F(Platform, FailedReadsNameTheOperationThePathAndTheSystemMessage) {
  std::string contents;
  std::string error;
  const std::string missing = at("absent.sorvane");
  EXPECT_FALSE(platform::readFile(missing, contents, error));
  EXPECT_EQ(error, "open " + missing + ": ce fichier ou ce dossier n'existe pas");

  const std::string folder = at("dossier.sorvane");
  EXPECT_FALSE(platform::readFile(folder, contents, error));
#ifdef _WIN32
  EXPECT_EQ(error, "open " + folder + ": permission refusée");
#else
  EXPECT_EQ(error, "read " + folder + ": c'est un dossier");
#endif
  EXPECT_EQ(contents, "");
}

// Paths longer than Windows' plain limit (MAX_PATH, 260 characters): the
// full path counts, whatever the form given on the command line.
class LongPath : public ::testing::Test {
 protected:
  void SetUp() override {
    start = fs::current_path();
    base = fs::temp_directory_path() /
           ("sorvane-long-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::error_code ignored;
    fs::remove_all(base, ignored);  // what an interrupted run may have left
    // About 200 characters of folders: short enough to be a current folder.
    fs::path folder = base;
    make(folder);
    while (folder.u8string().size() < 200) make(folder /= "dossier");
    middle = folder;
    // A last folder that takes the file's full path to about 300 characters.
    make(folder /= std::string(300 - folder.u8string().size() - 20, 'd'));
    deep = folder;
    write(deep / "prog.sorvane", "x = 6 * 7\n");
    ASSERT_FALSE(HasFatalFailure());
  }

  void TearDown() override {
    fs::current_path(start);
    removeAll();
  }

  static std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  }

#ifdef _WIN32
  // Made and removed through the extended form: the plain one stops at the limit.
  static std::wstring extended(const fs::path& path) {
    return L"\\\\?\\" + fs::absolute(path).make_preferred().wstring();
  }
  void make(const fs::path& folder) {
    ASSERT_TRUE(CreateDirectoryW(extended(folder).c_str(), nullptr)) << GetLastError();
    made.push_back(folder);
  }
  void write(const fs::path& file, const std::string& text) {
    HANDLE handle = CreateFileW(extended(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD written = 0;
    const BOOL ok = WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(handle);
    ASSERT_TRUE(ok && written == text.size());
    made.push_back(file);
  }
  void removeAll() {
    for (auto entry = made.rbegin(); entry != made.rend(); ++entry) {
      if (!DeleteFileW(extended(*entry).c_str())) RemoveDirectoryW(extended(*entry).c_str());
    }
  }
#else
  void make(const fs::path& folder) {
    ASSERT_TRUE(fs::create_directory(folder));
    made.push_back(folder);
  }
  void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    made.push_back(file);
  }
  void removeAll() { fs::remove_all(base); }
#endif

  fs::path start;
  fs::path base;
  fs::path middle;  // a folder about 200 characters from the root
  fs::path deep;    // the file's folder, about 280 characters from the root
  std::vector<fs::path> made;
};

TEST_F(LongPath, IsFoundAndReadInEveryForm) {
  const std::string file = utf8(deep / "prog.sorvane");
  ASSERT_GT(file.size(), 280u);
  std::string forward = file;
  for (char& c : forward) {
    if (c == '\\') c = '/';
  }
  const std::string lastFolder = utf8(deep.filename());
  struct Case {
    const char* form;
    std::string path;
  } cases[] = {
      {"absolute", file},
      {"absolute, forward slashes", forward},
      {"absolute, through ..", utf8(deep / ".." / lastFolder / "prog.sorvane")},
      // Under 100 characters as written; over the limit once made full.
      {"relative to a deep current folder", utf8(fs::path(lastFolder) / "prog.sorvane")},
  };
  fs::current_path(middle);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_FALSE(platform::pathMissing(c.path));
    std::string contents;
    std::string error;
    EXPECT_TRUE(platform::readFile(c.path, contents, error)) << error;
    EXPECT_EQ(contents, "x = 6 * 7\n");
  }
}

TEST_F(LongPath, AbsentFileIsMissingAndFailsToOpen) {
  fs::current_path(middle);
  for (const fs::path& path : {deep / "absent.sorvane", fs::path(utf8(deep.filename())) / "absent.sorvane"}) {
    const std::string absent = utf8(path);
    SCOPED_TRACE(absent);
    EXPECT_TRUE(platform::pathMissing(absent));
    std::string contents;
    std::string error;
    EXPECT_FALSE(platform::readFile(absent, contents, error));
    EXPECT_EQ(error, "open " + absent + ": ce fichier ou ce dossier n'existe pas");
  }
}

#ifdef _WIN32
TEST(LongPathForm, PrefixesOnlyFullPathsFromTheLimitOn) {
  const std::wstring drive = L"C:\\";
  const std::wstring network = L"\\\\serveur\\partage\\";
  struct Case {
    std::wstring full;
    std::wstring expected;
  } cases[] = {
      {drive + L"prog.sorvane", drive + L"prog.sorvane"},
      // 259 characters still fit with the terminating NUL; 260 do not.
      {drive + std::wstring(MAX_PATH - 4, L'a'), drive + std::wstring(MAX_PATH - 4, L'a')},
      {drive + std::wstring(MAX_PATH - 3, L'a'), L"\\\\?\\" + drive + std::wstring(MAX_PATH - 3, L'a')},
      {network + std::wstring(300, L'a'), L"\\\\?\\UNC\\serveur\\partage\\" + std::wstring(300, L'a')},
      {L"\\\\?\\" + drive + std::wstring(300, L'a'), L"\\\\?\\" + drive + std::wstring(300, L'a')},
      {L"\\\\?\\UNC\\serveur\\" + std::wstring(300, L'a'), L"\\\\?\\UNC\\serveur\\" + std::wstring(300, L'a')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::longPathForm(c.full), c.expected) << c.full.size() << " characters";
  }
}
#endif

}  // namespace

namespace {

// The notice of a long run: nothing before its patience has passed, the
// line once, then blanks over exactly its columns and back.
TEST(BusyNotice, ShowsOnceAfterItsPatienceAndErasesItsWholeLine) {
  std::ostringstream out;
  platform::BusyNotice patient(out, std::chrono::hours(1));
  patient.stillRunning();
  patient.erase();
  EXPECT_EQ(out.str(), "") << "nothing shows before the patience has passed, and nothing is erased";

  platform::BusyNotice eager(out, std::chrono::seconds(0));
  eager.stillRunning();
  eager.stillRunning();
  EXPECT_EQ(out.str(), "⏳ en cours… (Ctrl+C pour arrêter)") << "shown once, without a line feed";
  eager.erase();
  // ⏳ takes two columns, then 32 one-column characters, then the two of
  // the terminal's "^C".
  EXPECT_EQ(out.str(), "⏳ en cours… (Ctrl+C pour arrêter)\r" + std::string(36, ' ') + "\r");
  eager.erase();
  EXPECT_FALSE(eager.showing());
  EXPECT_EQ(out.str().size(), std::string("⏳ en cours… (Ctrl+C pour arrêter)\r").size() + 37)
      << "a second erase writes nothing";
}

// Writing or reading starts the wait again: a reply that took a minute to
// type is not computing.
TEST(BusyNotice, ARestartWaitsAWholePatienceAgain) {
  std::ostringstream out;
  platform::BusyNotice notice(out, std::chrono::seconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  notice.restart();
  notice.stillRunning();
  EXPECT_EQ(out.str(), "") << "the time before the restart no longer counts";
}

}  // namespace
