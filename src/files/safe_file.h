// Files written so that no failure loses data: the new contents go to a
// temporary file beside the target (a fresh name, created exclusively, never
// through a link), are flushed to the disk, and only then take the target's
// place in one rename. Until then the old file stays whole; after a failure
// it is untouched and the temporary file is gone. Messages are French.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace files {

// Who a path names, links followed: the same file under two names has one
// identity. Empty (known false) when the path names nothing readable.
struct Identity {
  bool known = false;
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  bool operator==(const Identity& other) const {
    return known && other.known && device == other.device && file == other.file;
  }
};
Identity identityOf(const std::string& path);

class SafeFile {
 public:
  enum class Access { Shared, Private };  // Private: readable by its owner only (0600)

  SafeFile() = default;
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;
  // An unfinished file is abandoned: its temporary file removed.
  ~SafeFile();

  // Starts writing a new version of target. A link is followed to the file it
  // names, which is replaced in its own folder, so the link stays a link.
  // False with a French message when target is a folder or no plain file,
  // or when its folder is missing or refuses the temporary file.
  bool open(const std::string& target, Access access, std::string& error);
  // Buffered; a failure is kept and told by commit.
  void write(std::string_view text);
  // Flushes to the disk and puts the new file in the target's place. False
  // with a French message when anything failed: the old file is then whole.
  bool commit(std::string& error);
  // Drops what was written; the target is left as it was.
  void abandon();

  bool isOpen() const { return handle >= 0 || windowsHandle != nullptr; }

 private:
  bool flushBuffer();

  std::string target;    // the file replaced, links resolved
  std::string temporary;
  std::string buffer;
  int handle = -1;               // POSIX
  void* windowsHandle = nullptr;  // Windows
  int failure = 0;               // the first write error's system code
};

// Writes contents as the whole of target, through a SafeFile.
bool writeWhole(const std::string& target, std::string_view contents, SafeFile::Access access, std::string& error);

}  // namespace files
