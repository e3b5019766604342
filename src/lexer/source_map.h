// Where a byte of a source text is, as a person reads it: its line and its
// column, both from 1, the column counted in characters (text::columnOf). The
// checker, the stepper and the explanations of runtime errors all point with
// it. A byte-order mark that starts the text belongs to no line: editors
// hide it, so the first line's first character is at column 1.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace lexer {

struct Position {
  std::size_t line = 1;
  std::size_t column = 1;
};

class SourceMap {
 public:
  // text must outlive the map.
  explicit SourceMap(std::string_view text);

  Position positionOf(std::size_t offset) const;
  // The line alone, without counting the characters before the offset: the
  // cheap question when many places on one long line are asked about.
  std::size_t lineOf(std::size_t offset) const;
  // The text of a line (from 1), without its line feed or the carriage
  // return before it; empty past the last line.
  std::string_view lineText(std::size_t line) const;
  std::size_t lineCount() const { return lineStarts.size(); }
  // The byte offset where a line (from 1) starts: past the byte-order mark
  // on the first line.
  std::size_t lineStart(std::size_t line) const;

 private:
  std::string_view text;
  std::vector<std::size_t> lineStarts;
  std::size_t markBytes = 0;  // of a byte-order mark at the start
};

// The three bytes of a UTF-8 byte-order mark.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace lexer
