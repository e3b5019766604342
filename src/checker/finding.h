// A problem as the rules find it, before it becomes a diagnostic: a code,
// a place in bytes and the texts its message needs.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "checker/catalogue.h"
#include "checker/checker.h"
#include "checker/source_tokens.h"
#include "lexer/source_map.h"
#include "token/level.h"

namespace checker {

// How a finding stands among the others.
enum class Standing {
  // Read in the text itself: always shown. An error of this kind also hides
  // what the parse makes of the rest of its line, which follows from it.
  OnItsOwn,
  // What the parser or the tree show: hidden where an earlier problem
  // explains it.
  Consequence,
};

struct Finding {
  Code code;
  std::size_t offset;
  std::size_t length;  // in bytes
  std::vector<std::string> args;
  Standing standing = Standing::Consequence;
};

// How many findings a producer keeps before it stops storing them: beyond
// that, only where the first one left out lies is remembered. A text of
// millions of mistakes then costs no more memory than a sound one.
struct Keeping {
  std::size_t cap = static_cast<std::size_t>(-1);
  // The smallest offset of a finding left out: everything before it is whole.
  std::size_t keptBefore = static_cast<std::size_t>(-1);

  bool full(std::size_t kept) const { return kept >= cap; }
  void leaveOut(std::size_t offset) { keptBefore = offset < keptBefore ? offset : keptBefore; }
};

// What every rule reads.
struct Context {
  std::string_view source;
  const SourceTokens& tokens;
  const lexer::SourceMap& map;
  Mode mode;
  token::Level level;
  // Names that get a value somewhere in the text: assigned, or loop counters.
  const std::set<std::string, std::less<>>& assignedNames;
  // Names the session's store holds; empty outside the session.
  const std::function<bool(std::string_view)>& knownName;

  bool levelTwo() const { return level == token::Level::Two; }

  bool hasValue(std::string_view name) const {
    return assignedNames.find(name) != assignedNames.end() || (knownName && knownName(name));
  }

  // The text of the line that holds offset, without its line end.
  std::string_view lineAround(std::size_t offset) const;
};

}  // namespace checker
