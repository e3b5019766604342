#include "text/visible.h"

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

// What a character becomes in a quoted line, and how many cells it takes.
struct Shown {
  std::string text;
  std::size_t cells;
};

Shown shownAt(std::string_view line, std::size_t at, std::size_t column) {
  const CodePoint point = codePointAt(line, at);
  if (!point.valid) return {std::string(kReplacementText), 1};
  if (point.value == U'\t') {
    const std::size_t cells = kTabStop - column % kTabStop;
    return {std::string(cells, ' '), cells};
  }
  if (isConcealing(point.value)) {
    std::string escape = escapedCodePoint(point.value);
    const std::size_t cells = escape.size();
    return {std::move(escape), cells};
  }
  const int columns = codePointColumns(point.value);
  return {std::string(line.substr(at, point.width)), static_cast<std::size_t>(columns < 0 ? 0 : columns)};
}

// The line without the carriage return that ends it.
std::string_view withoutReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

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
  std::size_t column = 0;
  for (std::size_t at = 0; at < line.size(); at += codePointAt(line, at).width) {
    Shown shown = shownAt(line, at, column);
    out += shown.text;
    column += shown.cells;
  }
  return out;
}

std::size_t visibleColumns(std::string_view line, std::size_t offset) {
  line = withoutReturn(line);
  std::size_t column = 0;
  for (std::size_t at = 0; at < line.size() && at < offset; at += codePointAt(line, at).width) {
    column += shownAt(line, at, column).cells;
  }
  return column;
}

}  // namespace text
