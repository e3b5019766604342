// Platform layer: which failed status queries mean "nothing there", and the
// whole-file read with its error texts. Runs in a scratch folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "sorvane/platform.h"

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
  EXPECT_FALSE(sorvane::platform::pathMissing(at("fichier.sorvane")));
  EXPECT_FALSE(sorvane::platform::pathMissing(at("dossier.sorvane")));
  EXPECT_TRUE(sorvane::platform::pathMissing(at("absent.sorvane")));
  EXPECT_TRUE(sorvane::platform::pathMissing(at("absent/x.sorvane")));
  // Through a file: nothing can exist there either.
  EXPECT_TRUE(sorvane::platform::pathMissing(at("fichier.sorvane/x.sorvane")));
}

TEST_F(Platform, ReadsEveryByteUnchanged) {
  std::string contents;
  std::string error;
  ASSERT_TRUE(sorvane::platform::readFile(at("fichier.sorvane"), contents, error)) << error;
  EXPECT_EQ(contents, kBytes);
}

TEST_F(Platform, ReadsALargeFileWhole) {
  const std::string big(200000, 'a');
  std::ofstream(dir / "gros.sorvane", std::ios::binary) << big;
  std::string contents;
  std::string error;
  ASSERT_TRUE(sorvane::platform::readFile(at("gros.sorvane"), contents, error)) << error;
  EXPECT_EQ(contents, big);
}

TEST_F(Platform, FailedReadsNameTheOperationThePathAndTheSystemMessage) {
  std::string contents;
  std::string error;
  const std::string missing = at("absent.sorvane");
  EXPECT_FALSE(sorvane::platform::readFile(missing, contents, error));
  EXPECT_EQ(error, "open " + missing + ": " + std::strerror(ENOENT));

  const std::string folder = at("dossier.sorvane");
  EXPECT_FALSE(sorvane::platform::readFile(folder, contents, error));
#ifdef _WIN32
  EXPECT_EQ(error, "open " + folder + ": " + std::strerror(EACCES));
#else
  EXPECT_EQ(error, "read " + folder + ": " + std::strerror(EISDIR));
#endif
  EXPECT_EQ(contents, "");
}

}  // namespace
