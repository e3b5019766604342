// What `sorvane --verifier` prints for several files or a folder: each
// file's diagnostics under its name, then a table of the errors and
// warnings of each.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "frontend/check_report.h"

namespace frontend {

// The exit status: 1 when any file has an error or cannot be read.
int printChecks(std::ostream& out, const std::vector<std::string>& paths, const CheckSetting& setting = {});

}  // namespace frontend
