/*
 * Records once where each line starts, then answers every question about an offset or a line from
 * those starts by binary search, without scanning the text again.
 */
#include "lexer/source_map.h"

#include <algorithm>

#include "text/utf8.h"

namespace lexer {

SourceMap::SourceMap(std::string_view source) : text(source) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) markBytes = kByteOrderMark.size();
  lineStarts.push_back(0);
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    lineStarts.push_back(at + 1);
  }
}

std::size_t SourceMap::lineOf(std::size_t offset) const {
  offset = std::min(offset, text.size());
  return static_cast<std::size_t>(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - lineStarts.begin());
}

Position SourceMap::positionOf(std::size_t offset) const {
  offset = std::min(offset, text.size());
  const std::size_t line = lineOf(offset);
  const std::size_t start = lineStart(line);
  if (offset <= start) return {line, 1};
  // The whole line, so that a character the offset falls inside is read whole.
  const std::size_t end = line < lineStarts.size() ? lineStarts[line] : text.size();
  return {line, text::columnOf(text.substr(start, end - start), offset - start)};
}

std::size_t SourceMap::lineStart(std::size_t line) const {
  if (line == 0 || line > lineStarts.size()) return text.size();
  return line == 1 ? markBytes : lineStarts[line - 1];
}

std::string_view SourceMap::lineText(std::size_t line) const {
  if (line == 0 || line > lineStarts.size()) return {};
  const std::size_t start = lineStart(line);
  // The next line's start less one leaves out its line feed.
  std::size_t end = line < lineStarts.size() ? lineStarts[line] - 1 : text.size();
  if (end > start && text[end - 1] == '\r') --end;
  return text.substr(start, end - start);
}

}  // namespace lexer
