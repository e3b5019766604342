#include "lexer/source_map.h"

#include <algorithm>

namespace lexer {

std::size_t characterCount(std::string_view bytes) {
  std::size_t count = 0;
  for (const char c : bytes) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

SourceMap::SourceMap(std::string_view source) : text(source) {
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
  const std::size_t start = lineStarts[line - 1];
  const std::size_t before = characterCount(text.substr(start, offset - start));
  // A byte inside a character points at that character.
  const bool inside = offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80 && before > 0;
  return {line, inside ? before : before + 1};
}

std::size_t SourceMap::lineStart(std::size_t line) const {
  if (line == 0 || line > lineStarts.size()) return text.size();
  return lineStarts[line - 1];
}

std::string_view SourceMap::lineText(std::size_t line) const {
  if (line == 0 || line > lineStarts.size()) return {};
  const std::size_t start = lineStarts[line - 1];
  std::size_t end = line < lineStarts.size() ? lineStarts[line] - 1 : text.size();
  if (end > start && text[end - 1] == '\r') --end;
  return text.substr(start, end - start);
}

}  // namespace lexer
