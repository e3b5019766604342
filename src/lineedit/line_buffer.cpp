/*
 * Edits the line in place as byte offsets into one string: character moves and deletes take their
 * step sizes from text::clusterAt and previousClusterStart, while word moves and kills scan single
 * bytes for spaces and tabs, which never occur inside a UTF-8 sequence of several bytes.
 */
#include "lineedit/line_buffer.h"

#include "text/char_width.h"

namespace lineedit {

namespace {

bool isBlank(char byte) { return byte == ' ' || byte == '\t'; }

}  // namespace

void LineBuffer::assign(std::string_view text) {
  line.assign(text);
  at = line.size();
}

void LineBuffer::assign(std::string_view text, std::size_t cursor) {
  line.assign(text);
  // A cursor past the end is clamped: "abc" with cursor 9 leaves it at 3.
  at = cursor < line.size() ? cursor : line.size();
}

void LineBuffer::insert(std::string_view text) {
  line.insert(at, text);
  at += text.size();
}

void LineBuffer::moveLeft() { at = text::previousClusterStart(line, at); }

void LineBuffer::moveRight() {
  if (at < line.size()) at += text::clusterAt(line, at).bytes;
}

std::size_t LineBuffer::wordStartBefore(std::size_t from) const {
  while (from > 0 && isBlank(line[from - 1])) --from;
  while (from > 0 && !isBlank(line[from - 1])) --from;
  return from;
}

void LineBuffer::moveWordLeft() { at = wordStartBefore(at); }

void LineBuffer::moveWordRight() {
  while (at < line.size() && isBlank(line[at])) ++at;
  while (at < line.size() && !isBlank(line[at])) ++at;
}

void LineBuffer::deleteBackward() {
  const std::size_t start = text::previousClusterStart(line, at);
  line.erase(start, at - start);
  at = start;
}

void LineBuffer::deleteForward() {
  if (at < line.size()) line.erase(at, text::clusterAt(line, at).bytes);
}

// The cursor now equals the line's size, so it stays valid without moving.
void LineBuffer::killToEnd() { line.erase(at); }

void LineBuffer::killToStart() {
  line.erase(0, at);
  at = 0;
}

void LineBuffer::killWordBackward() {
  // From "ls -la " with the cursor at 7, skipping the blank reaches 6 and skipping "-la" reaches
  // 3, so "-la " is erased and "ls " stays.
  const std::size_t start = wordStartBefore(at);
  line.erase(start, at - start);
  at = start;
}

}  // namespace lineedit
