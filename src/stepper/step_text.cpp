#include "stepper/step_text.h"

#include "text/visible.h"

namespace stepper {

std::string stepHeading(std::size_t line, std::string_view lineText) {
  // Leading blanks of the line say nothing here; the rest is shown as it is
  // written, but for what would act on a terminal or hide from the reader.
  const std::size_t first = lineText.find_first_not_of(" \t");
  const std::string_view shown = first == std::string_view::npos ? std::string_view() : lineText.substr(first);
  return "▶ ligne " + std::to_string(line) + " │ " + text::visibleLine(shown) + "\n";
}

std::string changesText(const std::vector<Change>& changes) {
  if (changes.empty()) return "   (aucune variable n'a changé)\n";
  std::string text;
  for (const Change& change : changes) {
    if (change.isNew) {
      text += "   " + change.name + " : " + change.after + "   ✨ nouvelle variable\n";
    } else {
      text += "   " + change.name + " : " + change.before + " → " + change.after + "\n";
    }
  }
  return text;
}

}  // namespace stepper
