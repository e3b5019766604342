// Runtime errors explained: the messages stay the language's own English
// texts; beside them a learner reads what happened, in French, and on which
// line the failure arose.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace explain {

// What a runtime error's message means, in French; empty for a message no
// run of the language makes (the user's stop, say).
std::string explainRuntimeError(std::string_view message);

struct RuntimeErrorNote {
  // Where the failure arose, from 1; 0 when the run did not say.
  std::size_t line = 0;
  std::size_t column = 0;
  // Where the failed run surfaced, when a variable carried the error there
  // from an earlier line: 0 otherwise.
  std::size_t surfacedLine = 0;
  std::string text;  // "Ligne 3 : ...", empty when there is nothing to explain
};

// A failed run of source: the error's message, the offset where it arose
// (its origin) and the offset where the run stopped on it, each
// runtime::kNoPosition when unknown.
RuntimeErrorNote explainFailedRun(std::string_view source, std::string_view message, std::size_t origin,
                                  std::size_t surfacedAt);

}  // namespace explain
