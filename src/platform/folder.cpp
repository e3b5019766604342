/*
 * Lists a folder's entries, sorted by name, and tells whether a path is a folder; paths pass
 * through char8_t strings so names stay UTF-8, and failures get French messages.
 */
#include "platform/folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files/system_error.h"
#include "text/visible.h"

namespace platform {

namespace {

// UTF-8 bytes as a path, and back: Windows keeps its names in UTF-16.
std::filesystem::path pathOf(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string textOf(const std::filesystem::path& path) {
  const std::u8string bytes = path.u8string();
  return std::string(bytes.begin(), bytes.end());
}

std::string messageOf(const std::error_code& failure) {
#ifdef _WIN32
  if (failure.category() != std::generic_category()) {
    return files::frenchWindowsError(static_cast<unsigned long>(failure.value()));
  }
#endif
  return files::frenchErrno(failure.value());
}

}  // namespace

bool isFolder(const std::string& path) {
  std::error_code failure;
  // The error_code overload reports a failure as false instead of throwing.
  return std::filesystem::is_directory(pathOf(path), failure);
}

bool folderEntries(const std::string& path, std::vector<FolderEntry>& entries, std::string& error) {
  entries.clear();
  std::error_code failure;
  std::filesystem::directory_iterator it(pathOf(path), failure);
  // With an error code, increment does not throw on a failed step; it ends the loop, and the
  // failure is reported below.
  for (; !failure && it != std::filesystem::directory_iterator(); it.increment(failure)) {
    // Checked before the push, so the entry after the 10000th makes the call fail.
    if (entries.size() >= kMostFolderEntries) {
      error = "le dossier « " + text::visiblePath(path) + " » a plus de " + std::to_string(kMostFolderEntries) +
              " fichiers";
      return false;
    }
    // When an entry's kind cannot be told, the entry counts as no folder rather than as a failed
    // read.
    std::error_code kind;
    entries.push_back({textOf(it->path().filename()), it->is_directory(kind)});
  }
  if (failure) {
    error = "le dossier « " + text::visiblePath(path) + " » ne se lit pas : " + messageOf(failure);
    return false;
  }
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return true;
}

}  // namespace platform
