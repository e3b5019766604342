/*
 * Keeps entered lines under a count and a byte limit, dropping the oldest first, and walks them
 * from newest to oldest, keeping the line being typed as a draft.
 */
#include "lineedit/history.h"

#include "text/utf8.h"

namespace lineedit {

bool History::add(std::string_view line) {
  if (text::trimSpace(line).empty()) return false;
  if (!lines.empty() && lines.back() == line) return false;
  // Each line costs its bytes plus one; a line too costly on its own is refused rather than
  // emptying the list.
  const std::size_t cost = line.size() + 1;
  if (cost > limits.maxBytes || limits.maxEntries == 0) return false;
  lines.emplace_back(line);
  bytes += cost;
  while (lines.size() > limits.maxEntries || bytes > limits.maxBytes) {
    bytes -= lines.front().size() + 1;
    lines.pop_front();
  }
  return true;
}

void HistoryWalk::restart() {
  position = history.entries().size();
  draft.clear();
}

const std::string* HistoryWalk::older(std::string_view current) {
  if (position == 0) return nullptr;
  // Leaving the newest end saves the typed line, which newer() returns on coming back there.
  if (position == history.entries().size()) draft.assign(current);
  --position;
  return &history.entries()[position];
}

const std::string* HistoryWalk::newer() {
  const std::size_t size = history.entries().size();
  if (position >= size) return nullptr;
  ++position;
  return position == size ? &draft : &history.entries()[position];
}

}  // namespace lineedit
