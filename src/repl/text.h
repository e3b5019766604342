// Small text helpers shared by the session and the file report: console
// columns are counted in code points, not bytes, and both name value kinds
// the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace repl {

// Code points in a UTF-8 text; each byte that starts no valid sequence counts
// as one, so any byte string has a width.
std::size_t codePointCount(std::string_view text);

// text followed by spaces up to width code points; a wider text is kept whole.
std::string padRight(std::string_view text, std::size_t width);

// text without the Unicode white space at either end.
std::string_view trimSpace(std::string_view text);

// French name of a value kind, from its type name.
std::string_view getTypeName(std::string_view typeName);

}  // namespace repl
