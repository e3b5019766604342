// The files of a folder, for a class run over a folder of copies. Names are
// UTF-8 on every system.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Whether path names a folder (links followed).
bool isFolder(const std::string& path);

// At most this many entries are read: a class is not a million files.
inline constexpr std::size_t kMostFolderEntries = 10000;

struct FolderEntry {
  std::string name;  // the last element only
  bool folder = false;
};

// The entries of the folder, sorted by name. False with a French message
// when it cannot be read; more entries than kMostFolderEntries is a failure.
bool folderEntries(const std::string& path, std::vector<FolderEntry>& entries, std::string& error);

}  // namespace platform
