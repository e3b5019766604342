#include "frontend/session_hints.h"

#include <utility>

#include "checker/checker.h"
#include "explain/runtime_errors.h"
#include "runtime/interruption.h"
#include "text/visible.h"

namespace frontend {

namespace {

std::string hintOf(const checker::Diagnostic& d) {
  std::string text = "💡 colonne " + std::to_string(d.column) + " : " + d.message + ".";
  if (!d.suggestion.empty()) text += " Suggestion : " + d.suggestion + ".";
  return text;
}

}  // namespace

void SessionHints::checkLine(std::string_view trimmed, const runtime::Environment& env) {
  diagnostics.clear();
  warnings.clear();
  explanation.clear();
  checker::Options options;
  options.mode = checker::Mode::Session;
  options.level = level;
  options.knownName = [&env](std::string_view name) { return env.Get(name).second; };
  for (const checker::Diagnostic& d : checker::check(trimmed, options)) {
    (d.severity == checker::Severity::Error ? diagnostics : warnings).push_back(hintOf(d));
  }
}

void SessionHints::lineRan(std::string_view trimmed, const runtime::ObjectRef& result,
                           const runtime::Environment& env) {
  if (!result || result->kind() != runtime::ObjectKind::Error || runtime::isInterruption(*result)) return;
  const auto& error = static_cast<const runtime::Error&>(*result);
  const std::string meaning = explain::explainRuntimeError(error.Message);
  if (!meaning.empty()) {
    explanation = "💡 " + meaning;
    for (const HeldError& held : heldErrors) {
      if (held.error.get() == result.get()) {
        explanation += " Cette erreur vient d'une ligne précédente, « " + held.line +
                       " » : une variable l'a gardée comme valeur depuis.";
      }
    }
  }
  // Only a failed line can leave an error in a variable: the errors held
  // now, the earlier ones with their lines, the new ones with this one.
  std::vector<HeldError> now;
  for (const auto& binding : env.GetAll()) {
    if (binding.value->kind() != runtime::ObjectKind::Error) continue;
    std::string line(trimmed);
    for (const HeldError& held : heldErrors) {
      if (held.error.get() == binding.value.get()) line = held.line;
    }
    now.push_back({binding.value, std::move(line)});
  }
  heldErrors = std::move(now);
}

std::string SessionHints::take() {
  std::vector<std::string> lines = std::move(diagnostics);
  // A failed line's own explanation says more than a warning about it.
  if (explanation.empty()) {
    lines.insert(lines.end(), warnings.begin(), warnings.end());
  } else {
    lines.push_back(std::move(explanation));
  }
  diagnostics.clear();
  warnings.clear();
  explanation.clear();
  std::string text;
  // A hint quotes the learner's line: nothing in it may act on the page's text.
  for (const std::string& line : lines) text += text::visible(line) + "\n";
  return text;
}

}  // namespace frontend
