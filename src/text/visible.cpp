#include "text/visible.h"

#include <algorithm>
#include <string>

#include "text/char_width.h"
#include "text/utf8.h"

namespace text {

namespace {

constexpr std::size_t kTabStop = 8;

struct Named {
  char32_t codePoint;
  std::string_view name;
};

// Sorted by code point.
constexpr Named kHidden[] = {
    {0x061C, "ARABIC LETTER MARK"},
    {0x200B, "ZERO WIDTH SPACE"},
    {0x200C, "ZERO WIDTH NON-JOINER"},
    {0x200D, "ZERO WIDTH JOINER"},
    {0x200E, "LEFT-TO-RIGHT MARK"},
    {0x200F, "RIGHT-TO-LEFT MARK"},
    {0x202A, "LEFT-TO-RIGHT EMBEDDING"},
    {0x202B, "RIGHT-TO-LEFT EMBEDDING"},
    {0x202C, "POP DIRECTIONAL FORMATTING"},
    {0x202D, "LEFT-TO-RIGHT OVERRIDE"},
    {0x202E, "RIGHT-TO-LEFT OVERRIDE"},
    {0x2060, "WORD JOINER"},
    {0x2066, "LEFT-TO-RIGHT ISOLATE"},
    {0x2067, "RIGHT-TO-LEFT ISOLATE"},
    {0x2068, "FIRST STRONG ISOLATE"},
    {0x2069, "POP DIRECTIONAL ISOLATE"},
    {0xFEFF, "ZERO WIDTH NO-BREAK SPACE"},
};

// Other format characters that draw nothing or break the line on some
// terminals: soft hyphen aside, they are never meant to be seen as they are.
bool isOtherInvisible(char32_t c) {
  return c == 0x180E || (c >= 0x2061 && c <= 0x2064) || c == 0x2028 || c == 0x2029 ||
         (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

// The cells of "<U+001B>" and its kin: the hex digits (at least four) and
// four more.
std::size_t escapeCells(char32_t c) {
  std::size_t digits = 4;
  while (digits < 8 && (c >> (4 * digits)) != 0) ++digits;
  return digits + 4;
}

// How many cells a character takes in a quoted line when it starts at
// `column`: counted without making its text, since places on a long line
// are found by walking it.
std::size_t cellsOf(const CodePoint& point, std::size_t column) {
  if (!point.valid) return 1;
  if (point.value == U'\t') return kTabStop - column % kTabStop;
  if (isConcealing(point.value)) return escapeCells(point.value);
  const int columns = codePointColumns(point.value);
  return static_cast<std::size_t>(columns < 0 ? 0 : columns);
}

// What a character becomes in a quoted line.
std::string shownText(std::string_view line, std::size_t at, const CodePoint& point, std::size_t cells) {
  if (!point.valid) return std::string(kReplacementText);
  if (point.value == U'\t') return std::string(cells, ' ');
  if (isConcealing(point.value)) return escapedCodePoint(point.value);
  return std::string(line.substr(at, point.width));
}

// Each character of a line, with the cell it starts at and the cells it
// takes, until f returns false.
template <class F>
void walkCells(std::string_view line, F&& f) {
  std::size_t column = 0;
  for (std::size_t at = 0; at < line.size();) {
    const CodePoint point = codePointAt(line, at);
    const std::size_t cells = cellsOf(point, column);
    if (!f(at, point, column, cells)) return;
    column += cells;
    at += point.width;
  }
}

// The line without the carriage return that ends it.
std::string_view withoutReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The widest single character a quoted line shows: an escape of six hex
// digits.
constexpr std::size_t kWidestShown = 10;

}  // namespace

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

std::string_view hiddenName(char32_t c) {
  for (const Named& row : kHidden) {
    if (row.codePoint == c) return row.name;
  }
  return {};
}

bool isConcealing(char32_t c) { return isControl(c) || !hiddenName(c).empty() || isOtherInvisible(c); }

std::string escapedCodePoint(char32_t c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned value = static_cast<unsigned>(c); value != 0 || hex.size() < 4; value >>= 4) {
    hex.insert(hex.begin(), kDigits[value & 0xF]);
  }
  return "<U+" + hex + ">";
}

std::string namedCodePoint(char32_t c) {
  const std::string escape = escapedCodePoint(c);
  std::string out = escape.substr(1, escape.size() - 2);
  const std::string_view name = hiddenName(c);
  if (!name.empty()) out += " (" + std::string(name) + ")";
  return out;
}

std::string visible(std::string_view text, Breaks breaks) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const CodePoint point = codePointAt(text, at);
    const auto byte = static_cast<unsigned char>(text[at]);
    if (!point.valid) {
      if (byte >= 0x80 && byte < 0xA0) {
        out += kReplacementText;
      } else {
        out += static_cast<char>(byte);
      }
    } else if (breaks == Breaks::Kept && (point.value == U'\n' || point.value == U'\t')) {
      out += static_cast<char>(byte);
    } else if (isConcealing(point.value)) {
      out += escapedCodePoint(point.value);
    } else {
      out += text.substr(at, point.width);
    }
    at += point.width;
  }
  return out;
}

std::string visibleLine(std::string_view line) {
  line = withoutReturn(line);
  std::string out;
  out.reserve(line.size());
  walkCells(line, [&](std::size_t at, const CodePoint& point, std::size_t, std::size_t cells) {
    out += shownText(line, at, point, cells);
    return true;
  });
  return out;
}

std::size_t visibleColumns(std::string_view line, std::size_t offset) {
  line = withoutReturn(line);
  std::size_t end = 0;
  walkCells(line, [&](std::size_t at, const CodePoint&, std::size_t column, std::size_t cells) {
    if (at >= offset) return false;
    end = column + cells;
    return true;
  });
  return end;
}

}  // namespace text

namespace text {

QuotedLine quotedLine(std::string_view line, std::size_t from, std::size_t to, std::size_t width) {
  line = withoutReturn(line);
  width = width < kNarrowestWindow ? kNarrowestWindow : width;
  const std::size_t caret = visibleColumns(line, from);
  // Cells after the place's first character, and where the place ends.
  std::size_t firstEnd = caret;
  std::size_t rest = 0;
  if (from < line.size()) {
    firstEnd = visibleColumns(line, from + codePointAt(line, from).width);
    if (to > from) rest = std::max(visibleColumns(line, to), firstEnd) - firstEnd;
  }

  bool fits = true;
  walkCells(line, [&](std::size_t, const CodePoint&, std::size_t column, std::size_t cells) {
    fits = column + cells <= width;
    return fits;
  });
  if (fits) return {visibleLine(line), caret, rest};

  // Left whole when the caret and a little of the place fit before the cut
  // on the right; else the caret in the middle, both sides cut. The cut
  // mark takes one cell.
  const std::size_t both = width - 2;  // content cells when both sides are cut
  const std::size_t wanted = std::min(rest + 1, width / 4) + kWidestShown;
  const bool leftWhole = caret + wanted <= width - 1 || caret <= both / 2;
  std::size_t start = leftWhole ? 0 : caret - both / 2;
  std::size_t end = leftWhole ? width - 1 : start + both;

  std::string window;
  std::size_t first = 0;  // the cell where the window's text starts
  std::size_t last = 0;   // and where it ends
  bool cutAfter = false;
  const auto render = [&] {
    window.clear();
    first = std::string::npos;
    last = start;
    cutAfter = false;
    walkCells(line, [&](std::size_t at, const CodePoint& point, std::size_t column, std::size_t cells) {
      if (column < start) return true;
      if (column + cells > end) {
        cutAfter = true;
        return false;
      }
      if (first == std::string::npos) first = column;
      window += shownText(line, at, point, cells);
      last = column + cells;
      return true;
    });
    if (first == std::string::npos) first = start;
  };
  render();
  if (!cutAfter && !leftWhole && last < end) {
    // The line ends inside the window: the room left goes to the left side.
    // The line is wider than the window, so the left side is still cut.
    end = last;
    start = last - (width - 1);
    render();
  }

  QuotedLine quoted;
  const bool cutBefore = first > 0;
  if (cutBefore) quoted.text = kCutMark;
  quoted.text += window;
  if (cutAfter) quoted.text += kCutMark;
  quoted.caret = (cutBefore ? 1 : 0) + caret - first;
  const std::size_t markEnd = std::min(firstEnd + rest, last);
  quoted.marked = markEnd > firstEnd ? markEnd - firstEnd : 0;
  return quoted;
}

}  // namespace text
