/*
 * Builds the catalogue table from the same row list that defines the codes, and fills message
 * patterns with their arguments. A compile-time check holds each row at its code's index, so rowOf
 * indexes the array directly.
 */
#include "checker/catalogue.h"

#include <cstddef>
#include <iterator>

namespace checker {

namespace {

#define SORVANE_CATALOGUE_ROW(name, slug, severity, message, suggestion, fallback) \
  CatalogueRow{Code::name, slug, Severity::severity, message, suggestion, fallback},
constexpr CatalogueRow kCatalogue[] = {SORVANE_DIAGNOSTICS(SORVANE_CATALOGUE_ROW)};
#undef SORVANE_CATALOGUE_ROW

// Each row sits at its code's index: rowOf looks rows up by it.
constexpr bool inCodeOrder() {
  for (std::size_t i = 0; i < std::size(kCatalogue); ++i) {
    if (static_cast<std::size_t>(kCatalogue[i].code) != i) return false;
  }
  return true;
}
static_assert(inCodeOrder());

}  // namespace

// Any severity other than Error is written as attention.
std::string_view severityWord(Severity severity) { return severity == Severity::Error ? "erreur" : "attention"; }

std::span<const CatalogueRow> catalogue() { return kCatalogue; }

const CatalogueRow& rowOf(Code code) { return kCatalogue[static_cast<std::size_t>(code)]; }

std::string fillIn(std::string_view pattern, const std::vector<std::string>& args, Blanks blanks) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A place is exactly a brace, one digit from 1 to 9 and a brace; anything else, such as {0} or
    // {10}, is copied as plain text.
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
        pattern[i + 2] == '}') {
      // Places count from one: with args {"x"}, "a {1} b" gives "a x b", while "{2}" finds no
      // argument and makes the whole result empty.
      const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n >= args.size() || (blanks == Blanks::Refused && args[n].empty())) return {};
      out += args[n];
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace checker
