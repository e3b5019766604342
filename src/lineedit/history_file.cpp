#include "lineedit/history_file.h"

#include <fstream>
#include <string>
#include <system_error>

#include "files/append_file.h"
#include "files/safe_file.h"

namespace lineedit {

namespace {

namespace fs = std::filesystem;

// Entries are private to their user: the folder and the file are made so.
void createFolders(const fs::path& folder) {
  std::error_code error;
  if (fs::exists(folder, error)) return;
  fs::create_directories(folder, error);
  if (!error) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
}

}  // namespace

fs::path historyPath(const char* xdgStateHome, const char* home) {
  if (xdgStateHome != nullptr && fs::path(xdgStateHome).is_absolute()) {
    return fs::path(xdgStateHome) / "sorvane" / "history";
  }
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "state" / "sorvane" / "history";
  return {};
}

namespace {

// The UTF-8 form of a path, as the file functions take it.
std::string utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The file's newest entries, as many as history's limits keep, added to
// history; the file's size in size. Only the end of a long file is read.
// False when there is no file to read.
bool readNewest(const fs::path& path, History& history, std::size_t& lines, std::size_t& size, bool& cut) {
  std::error_code error;
  if (path.empty() || !fs::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (end < 0) return false;
  const auto limit = static_cast<std::streamoff>(history.bounds().maxBytes);
  const std::streamoff start = end > limit ? end - limit : 0;
  in.seekg(start);
  std::string text(static_cast<std::size_t>(end - start), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  // Windows renames nothing over a file still open.
  in.close();
  std::size_t at = 0;
  if (start > 0) {
    // The first line read is the end of one that began before start.
    const std::size_t feed = text.find('\n');
    at = feed == std::string::npos ? text.size() : feed + 1;
  }
  lines = 0;
  while (at < text.size()) {
    std::size_t lineEnd = text.find('\n', at);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    history.add(std::string_view(text).substr(at, lineEnd - at));
    ++lines;
    at = lineEnd + 1;
  }
  size = static_cast<std::size_t>(end);
  cut = start > 0;
  return true;
}

}  // namespace

bool HistoryFile::load(History& history) {
  std::size_t lines = 0;
  std::size_t size = 0;
  bool cut = false;
  if (!readNewest(path, history, lines, size, cut)) return false;
  entriesInFile = lines;
  bytesInFile = size;
  if (cut || lines > history.bounds().maxEntries) rewrite(history);
  return true;
}

bool HistoryFile::append(std::string_view line, const History& history) {
  if (path.empty()) return false;
  createFolders(path.parent_path());
  std::string entry(line);
  entry += '\n';
  if (!files::appendPrivate(utf8(path), entry)) return false;
  ++entriesInFile;
  bytesInFile += entry.size();
  const HistoryLimits& limits = history.bounds();
  if (entriesInFile > 2 * limits.maxEntries || bytesInFile > 2 * limits.maxBytes) return rewrite(history);
  return true;
}

bool HistoryFile::rewrite(const History& history) {
  if (path.empty()) return false;
  createFolders(path.parent_path());
  // Another session may have added lines since this one read the file:
  // they are in the file, in the order they came, with this session's own.
  History merged(history.bounds());
  std::size_t lines = 0;
  std::size_t size = 0;
  bool cut = false;
  const History& kept = readNewest(path, merged, lines, size, cut) ? merged : history;
  std::string text;
  for (const std::string& entry : kept.entries()) {
    text += entry;
    text += '\n';
  }
  // Whole or not at all, private, and through a link to the file it names.
  std::string failure;
  if (!files::writeWhole(utf8(path), text, files::SafeFile::Access::Private, failure)) return false;
  entriesInFile = kept.entries().size();
  bytesInFile = text.size();
  return true;
}

}  // namespace lineedit
