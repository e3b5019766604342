#include "lineedit/history_file.h"

#include <fstream>
#include <string>
#include <system_error>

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

void makePrivate(const fs::path& file) {
  std::error_code error;
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
}

}  // namespace

fs::path historyPath(const char* xdgStateHome, const char* home) {
  if (xdgStateHome != nullptr && fs::path(xdgStateHome).is_absolute()) {
    return fs::path(xdgStateHome) / "sorvane" / "history";
  }
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "state" / "sorvane" / "history";
  return {};
}

bool HistoryFile::load(History& history) {
  std::error_code error;
  if (path.empty() || !fs::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  // Only the end can hold entries the limits keep.
  const auto limit = static_cast<std::streamoff>(history.bounds().maxBytes);
  const std::streamoff start = size > limit ? size - limit : 0;
  in.seekg(start);
  std::string text(static_cast<std::size_t>(size - start), '\0');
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
  std::size_t lines = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    history.add(std::string_view(text).substr(at, end - at));
    ++lines;
    at = end + 1;
  }
  entriesInFile = lines;
  bytesInFile = static_cast<std::size_t>(size);
  if (start > 0 || lines > history.bounds().maxEntries) rewrite(history);
  return true;
}

bool HistoryFile::append(std::string_view line, const History& history) {
  if (path.empty()) return false;
  createFolders(path.parent_path());
  std::error_code error;
  const bool existed = fs::exists(path, error);
  {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) return false;
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.put('\n');
    out.flush();
    if (!out) return false;
  }
  if (!existed) makePrivate(path);
  ++entriesInFile;
  bytesInFile += line.size() + 1;
  const HistoryLimits& limits = history.bounds();
  if (entriesInFile > 2 * limits.maxEntries || bytesInFile > 2 * limits.maxBytes) return rewrite(history);
  return true;
}

bool HistoryFile::rewrite(const History& history) {
  if (path.empty()) return false;
  createFolders(path.parent_path());
  fs::path fresh = path;
  fresh += ".new";
  std::size_t bytes = 0;
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const std::string& entry : history.entries()) {
      out.write(entry.data(), static_cast<std::streamsize>(entry.size()));
      out.put('\n');
      bytes += entry.size() + 1;
    }
    out.flush();
    if (!out) {
      std::error_code ignored;
      fs::remove(fresh, ignored);
      return false;
    }
  }
  makePrivate(fresh);
  // Whole or not at all: a rename replaces the old file in one step.
  std::error_code error;
  fs::rename(fresh, path, error);
  if (error) {
    fs::remove(fresh, error);
    return false;
  }
  entriesInFile = history.entries().size();
  bytesInFile = bytes;
  return true;
}

}  // namespace lineedit
