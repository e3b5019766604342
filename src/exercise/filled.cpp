/*
 * Rebuilds an exercise block from its recorded lines with new results. Every old ATTENDU and
 * AFFICHE line is dropped, and fresh ones go after each case's last CAS or LIRE line.
 * fitsInComment lets callers test an AFFICHER line before it enters such a line.
 */
#include "exercise/filled.h"

namespace exercise {

// The explicit length 3 keeps the NUL as the set's third character; a plain literal would end
// before it.
bool fitsInComment(std::string_view line) { return line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

std::string filledText(const Exercise& exercise, const std::vector<Results>& results) {
  // Where each case's new lines go: after its last CAS or LIRE line.
  std::vector<std::size_t> lastOwn(exercise.cases.size(), 0);
  // block is in source order, so the last assignment for each case wins: lastOwn holds the index
  // of its final CAS or LIRE line.
  for (std::size_t i = 0; i < exercise.block.size(); ++i) {
    const BlockLine& line = exercise.block[i];
    if (line.kind == BlockLine::Kind::CaseStart || line.kind == BlockLine::Kind::Input) lastOwn[line.caseIndex] = i;
  }
  std::string text;
  if (!exercise.levelLine.empty()) text += exercise.levelLine + "\n";
  for (std::size_t i = 0; i < exercise.block.size(); ++i) {
    const BlockLine& line = exercise.block[i];
    if (line.kind == BlockLine::Kind::Expected || line.kind == BlockLine::Kind::Shown) continue;
    text += line.text + "\n";
    // Only that final line gets new lines. A case beyond the end of results ends up with no
    // ATTENDU or AFFICHE line at all, since its old ones were skipped above.
    if (line.kind == BlockLine::Kind::Text || lastOwn[line.caseIndex] != i || line.caseIndex >= results.size()) {
      continue;
    }
    const Results& filled = results[line.caseIndex];
    // An empty expected list writes no ATTENDU line; each shown line gets its own AFFICHE line.
    if (!filled.expected.empty()) text += "#   ATTENDU : " + bindingsText(filled.expected) + "\n";
    for (const std::string& shown : filled.shown) text += "#   AFFICHE : " + shown + "\n";
  }
  return text;
}

}  // namespace exercise
