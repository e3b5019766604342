// The rules that read the text itself, token by token: bytes that start no
// token, names with accents or digits, decimal numbers, operators of other
// languages, the words a learner expects.
#pragma once

#include <vector>

#include "checker/finding.h"

namespace checker {

struct TextFindings {
  std::vector<Finding> findings;
  // Findings at this offset and after were left out past the cap.
  std::size_t keptBefore;
};

TextFindings textFindings(const Context& context, std::size_t cap);

}  // namespace checker
