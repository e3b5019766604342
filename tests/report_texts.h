// Reports and bindings as text the tests can compare whole.
#pragma once

#include <regex>
#include <string>

#include "runtime/environment.h"
#include "runtime/object.h"

namespace testing_support {

// A report without its duration, which differs from run to run.
inline std::string withoutDuration(const std::string& report) {
  return std::regex_replace(report, std::regex("Temps d'exécution: \\S+"), "Temps d'exécution: -");
}

// The bindings in their order, as "name=value, ...".
inline std::string bindingsOf(const runtime::Environment& env) {
  std::string out;
  for (const auto& binding : env.GetAll()) {
    if (!out.empty()) out += ", ";
    out += binding.name + "=" + binding.value->String();
  }
  return out;
}

}  // namespace testing_support
