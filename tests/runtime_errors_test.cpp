// Runtime errors explained in French, on the line where they arose: the
// errors come from real runs, with the place the engine gave them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "explain/runtime_errors.h"
#include "evaluator/evaluator.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "runtime/environment.h"
#include "runtime/interruption.h"

namespace {

// The error's message and the source offset the evaluator gave for it.
struct Failed {
  std::string message;
  std::size_t origin;
};

// If the run ends without an Error, the test is marked failed and an empty message with origin 0
// is returned, so the caller's checks fail as well instead of crashing.
Failed run(const std::string& source) {
  auto l = lexer::New(source);
  auto p = parser::New(l);
  const auto program = p.ParseProgram();
  const auto env = runtime::NewEnvironment();
  const runtime::ObjectRef result = evaluator::Evaluate(program.get(), *env);
  EXPECT_EQ(result->Type(), "ERROR") << source;
  if (result->Type() != "ERROR") return {};
  // The static_cast holds only because the type tag was checked just above.
  const auto& error = static_cast<const runtime::Error&>(*result);
  return {error.Message, error.Origin};
}

// The source, the line the note must name counting from 1, and the whole expected French text.
struct ExplainedCase {
  std::string source;
  std::size_t line;
  std::string text;
};

class RuntimeErrors : public ::testing::TestWithParam<ExplainedCase> {};

TEST_P(RuntimeErrors, AreExplainedOnTheirLine) {
  const Failed failed = run(GetParam().source);
  // The same offset is passed as the place of origin and the place it surfaced, so the note names
  // a single line and surfacedLine stays 0.
  const explain::RuntimeErrorNote note =
      explain::explainFailedRun(GetParam().source, failed.message, failed.origin, failed.origin);
  EXPECT_EQ(note.line, GetParam().line) << failed.message;
  EXPECT_EQ(note.surfacedLine, 0u);
  EXPECT_EQ(note.text, GetParam().text) << failed.message;
}

INSTANTIATE_TEST_SUITE_P(
    EachMessage, RuntimeErrors,
    ::testing::Values(
        ExplainedCase{"x = 1\ny = minimum + 1", 2,
                      "Ligne 2 : « minimum » n'a pas encore de valeur : le programme la lit avant de la lui donner. "
                      "Donnez-lui d'abord une valeur, par exemple minimum = 0."},
        ExplainedCase{"x = 0\n\ny = 5 / x", 3,
                      "Ligne 3 : division par zéro : le nombre par lequel on divise vaut 0. Vérifiez-le avant, par "
                      "exemple SI b != 0 ALORS a / b SINON 0 FIN."},
        ExplainedCase{"x = 1\ny = x + (1 < 2)", 2,
                      "Ligne 2 : « + » ne s'applique qu'à deux nombres entiers ; ici il reçoit un nombre entier à "
                      "gauche et un booléen (vrai ou faux) à droite. Une comparaison donne vrai ou faux, qui ne se "
                      "calcule pas : pour combiner deux conditions, imbriquez deux SI."},
        ExplainedCase{"x = 3\ny = x >= 3", 2,
                      "Ligne 2 : « > » ne s'applique qu'à deux nombres entiers ; ici il reçoit un nombre entier à "
                      "gauche et null, c'est-à-dire pas de valeur à droite. Une valeur absente vient d'une expression "
                      "incomplète (par exemple x >= 3, ou un signe moins devant un nombre) ou d'un SI sans SINON dont "
                      "la condition est fausse : sorvane --verifier montre où."},
        ExplainedCase{"t = 0\nBOUCLE i DE 1 < 2 A 3\nt = t + i\nFIN", 2,
                      "Ligne 2 : les bornes d'une BOUCLE, après DE et après A, doivent être des nombres entiers ; ici "
                      "l'une d'elles est vrai, faux ou une valeur absente."},
        ExplainedCase{"y = si", 1,
                      "Ligne 1 : « si » n'est pas un mot-clé : les mots-clés s'écrivent en majuscules (SI)."},
        ExplainedCase{"y = AFFICHER", 1,
                      "Ligne 1 : « AFFICHER » n'existe pas : un programme n'affiche rien lui-même."}));

TEST(RuntimeErrorNotes, AnErrorCarriedByAVariableNamesBothLines) {
  const std::string source = "a = 1\nb = 2 / (a - 1)\nc = 3\nd = b + 1";
  const std::size_t origin = source.find('/');
  const std::size_t surfaced = source.find("b + 1");
  const explain::RuntimeErrorNote note = explain::explainFailedRun(source, "division by zero", origin, surfaced);
  EXPECT_EQ(note.line, 2u);
  EXPECT_EQ(note.column, 7u);
  EXPECT_EQ(note.surfacedLine, 4u);
  EXPECT_NE(note.text.find("Le programme s'est arrêté ligne 4 : une variable y est lue qui garde cette erreur comme "
                           "valeur depuis la ligne 2."),
            std::string::npos)
      << note.text;
}

TEST(RuntimeErrorNotes, WithoutAPlaceTheMeaningStaysAndNoLineIsMade) {
  const explain::RuntimeErrorNote note =
      explain::explainFailedRun("x = 1 / 0", "division by zero", runtime::kNoPosition, runtime::kNoPosition);
  EXPECT_EQ(note.line, 0u);
  EXPECT_EQ(note.text.rfind("division par zéro", 0), 0u) << note.text;
}

TEST(RuntimeErrorNotes, TheUsersStopNeedsNoExplanation) {
  // The message the runtime gives for a user's stop is explained by an empty string, while other
  // messages, such as an unknown operator, are still translated.
  EXPECT_EQ(explain::explainRuntimeError(runtime::kInterruptedMessage), "");
  EXPECT_EQ(explain::explainRuntimeError("unknown operator: %"), "l'opérateur « % » n'existe pas.");
}

}  // namespace
