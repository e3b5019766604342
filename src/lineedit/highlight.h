// Colour of the line as it is typed, in the classes the browser page's
// editor uses: keywords, word operators, numbers, comments and symbol
// operators. Only the display depends on it; what runs is the line's bytes.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "token/level.h"

namespace lineedit {

enum class TextClass { Plain, Keyword, WordOperator, Number, Comment, Operator };

struct Span {
  std::size_t start;
  std::size_t length;
  TextClass textClass;

  bool operator==(const Span&) const = default;
};

// The line cut into spans, in order and covering it whole; neighbouring
// plain text may come as several spans. At level 2 its words and symbols are
// coloured too, and a text in double quotes is plain whatever it holds.
std::vector<Span> highlight(std::string_view line, token::Level level = token::Level::One);

// The terminal's select-graphic-rendition sequence that starts a class;
// empty for plain text.
std::string_view colourOf(TextClass textClass);

}  // namespace lineedit
