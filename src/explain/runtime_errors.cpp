/*
 * Turns the interpreter's English runtime error messages into French explanations and places them
 * on a source line. explainRuntimeError matches a message either exactly or by a known prefix and
 * hands the rest to a helper. explainFailedRun turns byte offsets into line and column through a
 * SourceMap, and prefers the origin offset over the offset where the run stopped. Misspelled
 * keywords reuse the checker's catalogue wording, so a learner reads the same sentence before and
 * during a run.
 */
#include "explain/runtime_errors.h"

#include "checker/catalogue.h"
#include "checker/words.h"
#include "lexer/source_map.h"
#include "runtime/object.h"

namespace explain {

namespace {

// The checker's catalogue words the same mistakes, met before the run.
using checker::Blanks;
using checker::Code;
using checker::fillIn;
using checker::keywordInOtherCase;
using checker::learnerWord;
using checker::LearnerWord;
using checker::rowOf;

// These are compared byte for byte, so any change in the interpreter's wording leaves that message
// without an explanation.
constexpr std::string_view kNotFound = "identifier not found: ";
constexpr std::string_view kUnknownOperator = "unknown operator: ";
constexpr std::string_view kDivisionByZero = "division by zero";
constexpr std::string_view kLoopBounds = "loop bounds must be integers";

// A type name not listed here is shown as it comes.
std::string kindInFrench(std::string_view type) {
  if (type == "INTEGER") return "un nombre entier";
  if (type == "BOOLEAN") return "un booléen (vrai ou faux)";
  if (type == "NULL") return "null, c'est-à-dire pas de valeur";
  return std::string(type);
}

// Tried in order: a word the catalogue knows, then a keyword typed in another case, and otherwise
// a variable read before it was given a value.
std::string notFound(std::string_view name) {
  if (const LearnerWord* row = learnerWord(name)) {
    return fillIn(rowOf(row->code).message, {std::string(name)}, Blanks::Allowed) + ".";
  }
  if (const auto keyword = keywordInOtherCase(name)) {
    return fillIn(rowOf(Code::LowercaseKeyword).message, {std::string(name), std::string(*keyword)}, Blanks::Allowed) +
           ".";
  }
  const std::string quoted = "« " + std::string(name) + " »";
  return quoted + " n'a pas encore de valeur : le programme la lit avant de la lui donner. Donnez-lui d'abord une "
                  "valeur, par exemple " +
         std::string(name) + " = 0.";
}

// "INTEGER + NULL": the two kinds that met and the operator between them.
std::string unknownOperator(std::string_view rest) {
  // The rest is split at its first and last spaces: "INTEGER + NULL" gives INTEGER, + and NULL,
  // and a longer operator such as "!=" stays whole. With fewer than two spaces, the whole rest is
  // quoted as the operator.
  const std::size_t first = rest.find(' ');
  const std::size_t last = rest.rfind(' ');
  if (first == std::string_view::npos || first == last) {
    return "l'opérateur « " + std::string(rest) + " » n'existe pas.";
  }
  const std::string_view left = rest.substr(0, first);
  const std::string_view op = rest.substr(first + 1, last - first - 1);
  const std::string_view right = rest.substr(last + 1);
  std::string text = "« " + std::string(op) + " » ne s'applique qu'à deux nombres entiers ; ici il reçoit " +
                     kindInFrench(left) + " à gauche et " + kindInFrench(right) + " à droite.";
  // The NULL advice wins, so "BOOLEAN == NULL" gets only that one.
  if (left == "NULL" || right == "NULL") {
    text += " Une valeur absente vient d'une expression incomplète (par exemple x >= 3, ou un signe moins devant "
            "un nombre) ou d'un SI sans SINON dont la condition est fausse : sorvane --verifier montre où.";
  } else if (left == "BOOLEAN" || right == "BOOLEAN") {
    text += " Une comparaison donne vrai ou faux, qui ne se calcule pas : pour combiner deux conditions, "
            "imbriquez deux SI.";
  }
  return text;
}

}  // namespace

std::string explainRuntimeError(std::string_view message) {
  if (message.substr(0, kNotFound.size()) == kNotFound) return notFound(message.substr(kNotFound.size()));
  if (message == kDivisionByZero) {
    return "division par zéro : le nombre par lequel on divise vaut 0. Vérifiez-le avant, par exemple "
           "SI b != 0 ALORS a / b SINON 0 FIN.";
  }
  if (message.substr(0, kUnknownOperator.size()) == kUnknownOperator) {
    return unknownOperator(message.substr(kUnknownOperator.size()));
  }
  if (message == kLoopBounds) {
    return "les bornes d'une BOUCLE, après DE et après A, doivent être des nombres entiers ; ici l'une d'elles est "
           "vrai, faux ou une valeur absente.";
  }
  // An empty result means no explanation, which explainFailedRun turns into an empty note.
  return {};
}

RuntimeErrorNote explainFailedRun(std::string_view source, std::string_view message, std::size_t origin,
                                  std::size_t surfacedAt) {
  RuntimeErrorNote note;
  const std::string meaning = explainRuntimeError(message);
  if (meaning.empty()) return note;
  const lexer::SourceMap map(source);
  // The origin wins over where the run stopped, since a value can carry the error from the line
  // where it arose.
  const std::size_t arose = origin != runtime::kNoPosition ? origin : surfacedAt;
  // With no position at all, the text carries no "Ligne" prefix and line stays 0.
  if (arose == runtime::kNoPosition) {
    note.text = meaning;
    return note;
  }
  const lexer::Position where = map.positionOf(arose);
  note.line = where.line;
  note.column = where.column;
  note.text = "Ligne " + std::to_string(where.line) + " : " + meaning;
  // The second sentence appears only when both offsets are known and fall on different lines;
  // otherwise surfacedLine stays 0.
  if (origin != runtime::kNoPosition && surfacedAt != runtime::kNoPosition) {
    const std::size_t surfaced = map.lineOf(surfacedAt);
    if (surfaced != where.line) {
      note.surfacedLine = surfaced;
      note.text += " Le programme s'est arrêté ligne " + std::to_string(surfaced) +
                   " : une variable y est lue qui garde cette erreur comme valeur depuis la ligne " +
                   std::to_string(where.line) + ".";
    }
  }
  return note;
}

}  // namespace explain
