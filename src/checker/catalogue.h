// The list of everything the checker can say: one row per problem, with its
// stable code, its severity, its message and its suggestion, the places that
// change from one case to the next written {1}, {2}, ...
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "checker/catalogue_rows.h"
#include "checker/diagnostic.h"

namespace checker {

// One code per row of the catalogue, in its order.
enum class Code : std::uint8_t {
#define SORVANE_CODE_NAME(name, ...) name,
  SORVANE_DIAGNOSTICS(SORVANE_CODE_NAME)
#undef SORVANE_CODE_NAME
};

struct CatalogueRow {
  Code code;
  std::string_view slug;
  Severity severity;
  std::string_view message;
  // A suggestion that needs a place left empty falls back to the second one
  // (which may be empty: no suggestion then).
  std::string_view suggestion;
  std::string_view fallbackSuggestion;
};

const CatalogueRow& rowOf(Code code);

// All rows, in the order of the codes, for the tests and for whoever lists
// the codes.
std::span<const CatalogueRow> catalogue();

// Whether an empty argument may fill a place: a message may have an empty
// part, a suggestion built from nothing is no suggestion.
enum class Blanks { Allowed, Refused };

// pattern with {1}, {2}, ... replaced by args; empty when it needs an
// argument that is missing (or empty, when blanks are refused).
std::string fillIn(std::string_view pattern, const std::vector<std::string>& args, Blanks blanks);

}  // namespace checker
