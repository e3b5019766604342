// An exercise written again with the results a solution gave: the block as
// the teacher wrote it, each case's ATTENDU and AFFICHE lines replaced by
// the new ones, and no program after it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exercise/exercise.h"

namespace exercise {

struct Results {
  std::vector<Binding> expected;
  std::vector<std::string> shown;
};

// results has one entry for each case, in order.
std::string filledText(const Exercise& exercise, const std::vector<Results>& results);

// Whether AFFICHER's line can stand in a comment line: no line break, which
// would end the comment, and no NUL byte, which ends a level-1 text.
bool fitsInComment(std::string_view line);

}  // namespace exercise
