// The session's two views of its variable store: the table shown on demand
// and the one-line summary after each evaluated line. Both only read the
// store and leave out bindings that hold an error.
#pragma once

#include <ostream>
#include <string_view>

#include "runtime/environment.h"

namespace repl {

// French name of a value kind, from its type name.
std::string_view getTypeName(std::string_view typeName);

// The variables table, or the empty-store text.
void showVariables(std::ostream& out, const runtime::Environment& env);

// The summary line, without its line feed, or nothing.
void showEnvironmentChanges(std::ostream& out, const runtime::Environment& env);

}  // namespace repl
