// What to write to a terminal to show the prompt and the line being edited,
// wrapped over as many rows as it needs, with the cursor in place. Rows are
// counted from the one the prompt starts on; all cursor moves are relative,
// so the drawing works wherever on the screen the prompt is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "token/level.h"

namespace lineedit {

struct Frame {
  std::string_view prompt;
  std::string_view text;
  std::size_t cursor;  // byte offset in text, at the start of a character
  int columns;         // the terminal's width
  bool colour;
  token::Level level = token::Level::One;  // whose words are coloured
};

struct Drawing {
  std::string output;
  int cursorRow;         // where the cursor stands once output is written
  bool cursorAtRowStart; // the line ends at the right margin and the cursor, at its end, went down
};

// The row the cursor stands on once frame is drawn.
int cursorRowOf(const Frame& frame);

// Replaces what is drawn, whose cursor stands previousCursorRow rows below the
// prompt's, by frame.
Drawing redraw(const Frame& frame, int previousCursorRow);

}  // namespace lineedit
