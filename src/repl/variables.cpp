#include "repl/variables.h"

#include <cstddef>
#include <string>

#include "text/utf8.h"

namespace repl {

namespace {

bool holdsError(const runtime::Binding& binding) { return binding.value->kind() == runtime::ObjectKind::Error; }

}  // namespace

std::string_view getTypeName(std::string_view typeName) {
  if (typeName == "INTEGER") return "Entier";
  if (typeName == "BOOLEAN") return "Booléen";
  if (typeName == "NULL") return "Null";
  return typeName;
}

void showVariables(std::ostream& out, const runtime::Environment& env) {
  const runtime::Bindings& bindings = env.GetAll();
  // Error bindings still count here: a store holding only errors shows an
  // empty table rather than claiming there is nothing.
  if (bindings.empty()) {
    out << "📭 Aucune variable définie\n" << std::flush;
    return;
  }
  std::string text =
      "\n📊 VARIABLES ACTUELLES:\n"
      "┌─────────────────┬─────────────────┬─────────────────┐\n"
      "│ Nom             │ Valeur          │ Type            │\n"
      "├─────────────────┼─────────────────┼─────────────────┤\n";
  for (const runtime::Binding& b : bindings) {
    if (holdsError(b)) continue;
    text += "│ " + text::padRight(b.name, 15) + " │ " + text::padRight(b.value->String(), 15) + " │ " +
            text::padRight(getTypeName(b.value->Type()), 15) + " │\n";
  }
  text += "└─────────────────┴─────────────────┴─────────────────┘\n";
  out << text << std::flush;
}

// The store keeps the count and the first bindings that are not errors up to
// date as it changes, so this costs the same however many variables there are.
void showEnvironmentChanges(std::ostream& out, const runtime::Environment& env) {
  constexpr std::size_t kShown = 3;
  const std::size_t count = env.shownCount();
  if (count == 0) return;
  std::string items;
  for (const runtime::Binding& b : env.firstShown(kShown)) {
    if (!items.empty()) items += ", ";
    items += b.name + "=" + b.value->String();
  }
  std::string text = "💾 Variables: " + items;
  if (count > kShown) text += "... (+" + std::to_string(count - kShown) + " autres)";
  out << text << std::flush;
}

}  // namespace repl
