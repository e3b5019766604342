// The rules that read the text itself, token by token: bytes that start no
// token, names with accents or digits, decimal numbers, operators of other
// languages, the words a learner expects.
#pragma once

#include <vector>

#include "checker/finding.h"

namespace checker {

std::vector<Finding> textFindings(const Context& context);

}  // namespace checker
