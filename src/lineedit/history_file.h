// The history kept across sessions, in a file of one entry a line. The file
// stays within bounds: it may grow to twice the history's limits between
// rewrites, and is read from its end, never more than the limits at once. A
// file that cannot be read or written only leaves the history to this
// session: nothing here fails loudly.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "lineedit/history.h"

namespace lineedit {

// $XDG_STATE_HOME/sorvane/history, or ~/.local/state/sorvane/history when
// that variable is unset, empty or relative. Empty when neither is known.
// Either argument may be null (the variable is not set).
std::filesystem::path historyPath(const char* xdgStateHome, const char* home);

class HistoryFile {
 public:
  explicit HistoryFile(std::filesystem::path path) : path(std::move(path)) {}

  // Adds the file's newest entries to history (oldest first), as many as its
  // limits keep. A file found over them is rewritten within them. False if
  // there was no file to read.
  bool load(History& history);
  // Adds one entry at the end of the file, creating it and its folders when
  // missing; once the file holds twice what history's limits allow, it is
  // rewritten from history. False if it could not be written.
  bool append(std::string_view line, const History& history);
  // Replaces the file by history's entries. False if that failed; the old
  // file is then left as it was.
  bool rewrite(const History& history);

 private:
  std::filesystem::path path;
  std::size_t entriesInFile = 0;
  std::size_t bytesInFile = 0;
};

}  // namespace lineedit
