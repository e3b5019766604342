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

}  // namespace text
