// A diagnostic: one problem the checker found in a source text, as data.
// How it is printed (a console line with a caret, a mark in the page's
// editor) is the business of whoever shows it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace checker {

enum class Severity { Error, Warning };

// "erreur" or "attention", as the learner reads it.
std::string_view severityWord(Severity severity);

struct Diagnostic {
  // Where, as a person reads it: line and column from 1, the column and the
  // length counted in characters (a length may be 0: a place between two
  // characters, such as the end of a line).
  std::size_t line = 1;
  std::size_t column = 1;
  std::size_t length = 0;
  // The same place in bytes of the source.
  std::size_t offset = 0;
  std::size_t byteLength = 0;

  Severity severity = Severity::Error;
  std::string_view code;  // stable and short: "si-sans-fin", "nom-accent", ...
  std::string message;
  std::string suggestion;  // empty when no fix is plain
  // At level 1, for a construct that level 2 has: where it exists and how to
  // ask for it. Empty otherwise.
  std::string levelHint;
};

}  // namespace checker
