// Diagnostics as the page's script reads them: a JSON array of objects with
// line, column, length (in characters), severity, code, message and
// suggestion.
#pragma once

#include <string>
#include <vector>

#include "checker/diagnostic.h"

namespace web {

std::string diagnosticsJson(const std::vector<checker::Diagnostic>& diagnostics);

// text as a JSON string, quotes included.
std::string jsonString(std::string_view text);

}  // namespace web
