// What the step-by-step mode writes for one step: the line that ran, with a
// marker, then the variables it changed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "stepper/snapshot.h"

namespace stepper {

// "▶ ligne 3 │ total = total + i", the text as written in the source, with
// its controls and invisible characters escaped (text::visibleLine).
std::string stepHeading(std::size_t line, std::string_view lineText);

// One line per change: "nom : ancienne → nouvelle", or "nom : valeur
// (nouvelle variable)"; a line saying so when nothing changed.
std::string changesText(const std::vector<Change>& changes);

}  // namespace stepper
