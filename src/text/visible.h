// Text from a file, a path or the learner, made safe to print: every
// character that would act on a terminal or hide from the reader (control
// characters, bidi controls, invisible format characters) is written out as
// <U+001B>, in pipes and files too, so that what is shown is what is there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// C0 and C1 control characters and DEL.
bool isControl(char32_t codePoint);

// Characters that change the order of the text around them or take no room:
// bidi embeddings, overrides, isolates and marks, zero-width characters.
// Their English name ("RIGHT-TO-LEFT OVERRIDE"), or empty for any other.
std::string_view hiddenName(char32_t codePoint);

// Whether a character is never printed as itself: a control character, one
// with a hidden name, or another invisible format character.
bool isConcealing(char32_t codePoint);

// "<U+001B>": upper-case hex, at least four digits.
std::string escapedCodePoint(char32_t codePoint);

// "U+202E (RIGHT-TO-LEFT OVERRIDE)", how the checker names such a character.
std::string namedCodePoint(char32_t codePoint);

// Text with every concealing character escaped. Tabs and line feeds are kept
// when they may stay (a message), escaped when not (a path, which is one
// line). Other bytes are kept, but a stray byte in 0x80-0x9F, which an 8-bit
// terminal would take as a control, shows as U+FFFD.
enum class Breaks { Kept, Escaped };
std::string visible(std::string_view text, Breaks breaks = Breaks::Kept);

// A path as printed: every control escaped, a line feed and a tab included.
inline std::string visiblePath(std::string_view path) { return visible(path, Breaks::Escaped); }

// One source line as quoted under a message or in a step heading: tabs
// expanded to the next multiple of 8 cells, a carriage return at its end
// dropped, invalid UTF-8 shown as U+FFFD, concealing characters escaped.
std::string visibleLine(std::string_view line);

// The cells that visibleLine(line) takes up to byte `offset` of line: where
// a caret under that byte goes.
std::size_t visibleColumns(std::string_view line, std::size_t offset);

// A quoted line with the place of bytes [from, to) marked under it: a caret
// under the place's first character and ~ under the rest of it.
struct QuotedLine {
  std::string text;    // what visibleLine shows, or a window of it
  std::size_t caret;   // cells of text before the caret
  std::size_t marked;  // cells of ~ after the caret
};

// The fewest cells a window is cut to: room for the widest character shown
// (an escape such as <U+10FFFF>) and context on both sides of it.
inline constexpr std::size_t kNarrowestWindow = 40;
// The ellipsis that stands for the cells cut off a side of a window.
inline constexpr std::string_view kCutMark = "…";

// The quoted line whole when visibleLine(line) takes at most `width` cells
// (at least kNarrowestWindow); else a window of at most `width` cells around
// the place, with kCutMark on each side that was cut, the caret moved with
// it. The window keeps the place's start, and as much as fits of the rest;
// a character that would cross an edge is left out whole. Walks the line
// only up to the window's end.
QuotedLine quotedLine(std::string_view line, std::size_t from, std::size_t to, std::size_t width);

}  // namespace text
