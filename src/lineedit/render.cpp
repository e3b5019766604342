#include "lineedit/render.h"

#include <vector>

#include "text/char_width.h"
#include "lineedit/highlight.h"
#include "text/utf8.h"
#include "text/visible.h"

namespace lineedit {

namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kClearBelow = "\x1b[J";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Position {
  int row = 0;
  int column = 0;
};

// Places characters as the terminal does: one that does not fit in what is
// left of a row goes to the start of the next one.
class Cursor {
 public:
  explicit Cursor(int columns) : columns(columns < 1 ? 1 : columns) {}

  // Where a character of this width goes; the cursor moves past it.
  Position place(int width) {
    if (at.column + width > columns && at.column > 0) at = {at.row + 1, 0};
    const Position placed = at;
    at.column += width;
    return placed;
  }
  // Where the next character would go if it is one column wide.
  Position next() const { return at.column >= columns ? Position{at.row + 1, 0} : at; }
  bool atMargin() const { return at.column >= columns; }

 private:
  int columns;
  Position at;
};

void placeText(Cursor& cursor, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const text::Cluster cluster = text::clusterAt(text, at);
    cursor.place(cluster.columns);
    at += cluster.bytes;
  }
}

// Where the character at byte `target` of the frame's text starts on screen.
Position positionOf(const Frame& frame, std::size_t target) {
  Cursor cursor(frame.columns);
  placeText(cursor, frame.prompt);
  for (std::size_t at = 0; at < frame.text.size();) {
    const text::Cluster cluster = text::clusterAt(frame.text, at);
    if (at >= target) {
      Cursor probe = cursor;
      const Position placed = probe.place(cluster.columns);
      return cluster.columns == 0 ? cursor.next() : placed;
    }
    cursor.place(cluster.columns);
    at += cluster.bytes;
  }
  return cursor.next();
}

// The character as written: a byte that is no valid UTF-8, a control
// character (C1 included) or an invisible one shows as U+FFFD; a tab as one
// space, so that every column is accounted for.
void appendShown(std::string& out, std::string_view cluster) {
  const text::CodePoint first = text::decodeCodePoint(cluster);
  if (first.valid && first.value == U'\t') {
    out += ' ';
  } else if (!first.valid || text::isConcealing(first.value)) {
    out += kReplacement;
  } else {
    out += cluster.substr(0, first.width);
  }
  out += cluster.substr(first.width);
}

void appendMove(std::string& out, int count, char direction) {
  if (count <= 0) return;
  out += "\x1b[";
  out += std::to_string(count);
  out += direction;
}

}  // namespace

int cursorRowOf(const Frame& frame) { return positionOf(frame, frame.cursor).row; }

Drawing redraw(const Frame& frame, int previousCursorRow) {
  Drawing drawing{{}, 0, false};
  std::string& out = drawing.output;
  appendMove(out, previousCursorRow, 'A');
  out += '\r';
  out += frame.prompt;

  Cursor cursor(frame.columns);
  placeText(cursor, frame.prompt);
  const std::vector<Span> spans = frame.colour ? highlight(frame.text, frame.level) : std::vector<Span>{};
  std::size_t span = 0;
  TextClass shownClass = TextClass::Plain;
  for (std::size_t at = 0; at < frame.text.size();) {
    if (frame.colour) {
      while (span + 1 < spans.size() && spans[span].start + spans[span].length <= at) ++span;
      const TextClass textClass = spans[span].textClass;
      if (textClass != shownClass) {
        if (shownClass != TextClass::Plain) out += kReset;
        out += colourOf(textClass);
        shownClass = textClass;
      }
    }
    const text::Cluster cluster = text::clusterAt(frame.text, at);
    cursor.place(cluster.columns);
    appendShown(out, frame.text.substr(at, cluster.bytes));
    at += cluster.bytes;
  }
  if (shownClass != TextClass::Plain) out += kReset;

  // At the right margin the terminal waits to wrap until the next character:
  // go down now, so that the cursor stands where the next one would.
  Position end = cursor.next();
  if (cursor.atMargin()) {
    out += "\r\n";
    drawing.cursorAtRowStart = true;
  }
  out += kClearBelow;

  const Position target = positionOf(frame, frame.cursor);
  if (target.row != end.row || target.column != end.column) {
    drawing.cursorAtRowStart = false;
    appendMove(out, end.row - target.row, 'A');
    out += '\r';
    appendMove(out, target.column, 'C');
  }
  drawing.cursorRow = target.row;
  return drawing;
}

}  // namespace lineedit
