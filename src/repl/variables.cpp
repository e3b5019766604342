#include "repl/variables.h"

#include <cstddef>
#include <string>

#include "repl/text.h"

namespace repl {

namespace {

bool holdsError(const evaluator::Binding& binding) { return binding.value->Type() == "ERROR"; }

}  // namespace

void showVariables(std::ostream& out, const evaluator::Environment& env) {
  const evaluator::Store& store = env.GetAll();
  // Error bindings still count here: a store holding only errors shows an
  // empty table rather than claiming there is nothing.
  if (store.empty()) {
    out << "📭 Aucune variable définie\n" << std::flush;
    return;
  }
  std::string text =
      "\n📊 VARIABLES ACTUELLES:\n"
      "┌─────────────────┬─────────────────┬─────────────────┐\n"
      "│ Nom             │ Valeur          │ Type            │\n"
      "├─────────────────┼─────────────────┼─────────────────┤\n";
  for (const evaluator::Binding& b : store) {
    if (holdsError(b)) continue;
    text += "│ " + padRight(b.name, 15) + " │ " + padRight(b.value->String(), 15) + " │ " +
            padRight(getTypeName(b.value->Type()), 15) + " │\n";
  }
  text += "└─────────────────┴─────────────────┴─────────────────┘\n";
  out << text << std::flush;
}

void showEnvironmentChanges(std::ostream& out, const evaluator::Environment& env) {
  constexpr std::size_t kShown = 3;
  std::string items;
  std::size_t count = 0;
  for (const evaluator::Binding& b : env.GetAll()) {
    if (holdsError(b)) continue;
    if (count < kShown) {
      if (count > 0) items += ", ";
      items += b.name + "=" + b.value->String();
    }
    ++count;
  }
  if (count == 0) return;
  std::string text = "💾 Variables: " + items;
  if (count > kShown) text += "... (+" + std::to_string(count - kShown) + " autres)";
  out << text << std::flush;
}

}  // namespace repl
