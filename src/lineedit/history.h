// Lines entered before, oldest first, within a bound on their number and on
// their bytes; and the walk through them with Up and Down.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace lineedit {

struct HistoryLimits {
  std::size_t maxEntries = 1000;
  // Bytes of all entries together, a line feed each included.
  std::size_t maxBytes = 256 * 1024;
};

class History {
 public:
  explicit History(HistoryLimits limits = {}) : limits(limits) {}

  // Keeps a line that was entered, unless it is blank, repeats the newest
  // entry or could never fit. The oldest entries go to make room. True if it
  // was kept.
  bool add(std::string_view line);

  const std::deque<std::string>& entries() const { return lines; }
  const HistoryLimits& bounds() const { return limits; }

 private:
  HistoryLimits limits;
  std::deque<std::string> lines;
  std::size_t bytes = 0;
};

// One walk through the history, for one line being edited. The line as it
// was before the first step back is kept and comes back after the newest
// entry.
class HistoryWalk {
 public:
  explicit HistoryWalk(const History& history) : history(history), position(history.entries().size()) {}

  // Back to the line being typed, for a new line.
  void restart();

  // The entry before the one shown, or nothing at the oldest. current is
  // what the line holds now.
  const std::string* older(std::string_view current);
  const std::string* newer();

 private:
  const History& history;
  std::size_t position;  // entries().size() while the line being typed shows
  std::string draft;
};

}  // namespace lineedit
