// Exercises: the comment block a teacher writes, read into a title, a
// statement, givens and cases; each malformed line told with its number;
// and the block written again with the results a solution gave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercise/exercise.h"
#include "exercise/filled.h"

namespace {

using exercise::Value;

// A level-one block whose third case writes its keywords in lower case and whose second adds a
// number after CAS, and both still read as cases. The lone "#" line is not taken into the
// statement. The block stops at "somme = 0", the first line that is not a comment, so the program
// lines are not read as part of the exercise.
const char* const kSumExercise =
    "# EXERCICE : Somme des entiers de 1 à n\n"
    "# Calculez dans somme la somme 1 + 2 + ... + n.\n"
    "# Pour n = 0, la somme vaut 0.\n"
    "#\n"
    "# DONNÉES : n\n"
    "# RÉSULTATS : somme\n"
    "# CAS : n = 0\n"
    "#   ATTENDU : somme = 0\n"
    "# CAS 2 : n = 4\n"
    "#   ATTENDU : somme = 10\n"
    "# cas : n = -3\n"
    "#   attendu : somme = 0, fini = vrai\n"
    "somme = 0\n"
    "BOUCLE i DE 1 A n\n"
    "somme = somme + i\n"
    "FIN\n";

TEST(ExerciseBlock, ReadsTitleStatementGivensAndCases) {
  const exercise::Reading reading = exercise::read(kSumExercise);
  // The streamed message is evaluated only when the assertion fails, that is when the list is not
  // empty, so front() always has an element to read.
  ASSERT_TRUE(reading.problems.empty()) << reading.problems.front().message;
  const exercise::Exercise& ex = reading.exercise;
  EXPECT_EQ(ex.level, token::Level::One);
  EXPECT_EQ(ex.title, "Somme des entiers de 1 à n");
  EXPECT_EQ(ex.statement,
            (std::vector<std::string>{"Calculez dans somme la somme 1 + 2 + ... + n.", "Pour n = 0, la somme vaut 0."}));
  EXPECT_EQ(ex.givenNames, std::vector<std::string>{"n"});
  EXPECT_EQ(ex.resultNames, std::vector<std::string>{"somme"});
  ASSERT_EQ(ex.cases.size(), 3U);
  EXPECT_EQ(ex.cases[0].line, 7U);
  EXPECT_EQ(ex.cases[1].line, 9U);
  // The first field of a Value is its kind, the second its integer and the third its boolean, so
  // -3 is a negative integer whose boolean is unused.
  EXPECT_EQ(ex.cases[2].givens.front().value, (Value{Value::Kind::Integer, -3, false}));
  ASSERT_EQ(ex.cases[2].expected.size(), 2U);
  EXPECT_EQ(ex.cases[2].expected[1].name, "fini");
  // "vrai" reads as a Boolean with true in the third field and 0 as its integer.
  EXPECT_EQ(ex.cases[2].expected[1].value, (Value{Value::Kind::Boolean, 0, true}));
  // bindingsText joins the pairs as "name = value" with ", " between them, and writes true back as
  // "vrai".
  EXPECT_EQ(exercise::bindingsText(ex.cases[2].expected), "somme = 0, fini = vrai");
  // No AFFICHE line follows this case, so it does not check shown lines.
  EXPECT_FALSE(ex.cases[0].checksShown);
}

// The lines end in "\r\n", and none of the expected strings below keeps a "\r".
TEST(ExerciseBlock, LevelTwoTakesInputAndShownLinesVerbatim) {
  const exercise::Reading reading = exercise::read(
      "# niveau 2\r\n"
      "# EXERCICE : PGCD\r\n"
      "# CAS :\r\n"
      "#   LIRE : 12, -18\r\n"
      "#   LIRE : 7\r\n"
      "#   AFFICHE : PGCD : 6\r\n"
      "#   AFFICHE :   deux  espaces \r\n"
      "#   AFFICHE :\r\n"
      "LIRE a\r\n");
  ASSERT_TRUE(reading.problems.empty()) << reading.problems.front().message;
  const exercise::Exercise& ex = reading.exercise;
  EXPECT_EQ(ex.level, token::Level::Two);
  EXPECT_EQ(ex.levelLine, "# niveau 2");
  ASSERT_EQ(ex.cases.size(), 1U);
  // A CAS with nothing after ":" gives no givens.
  EXPECT_TRUE(ex.cases[0].givens.empty());
  // Replies are split on commas, trimmed, and appended across LIRE lines: "12, -18" then "7" give
  // three replies.
  EXPECT_EQ(ex.cases[0].input, (std::vector<std::string>{"12", "-18", "7"}));
  // Only the one space after ":" goes: the rest is AFFICHER's line.
  EXPECT_EQ(ex.cases[0].shown, (std::vector<std::string>{"PGCD : 6", "  deux  espaces ", ""}));
  EXPECT_TRUE(ex.cases[0].checksShown);
}

TEST(ExerciseBlock, EndsAtTheFirstLineThatIsNoComment) {
  // The empty fourth line ends the block, so the second CAS is never read.
  const exercise::Reading reading = exercise::read(
      "# EXERCICE : t\n# CAS : a = 1\n#   ATTENDU : b = 2\n\n# CAS : a = 2\n#   ATTENDU : b = 3\n");
  ASSERT_TRUE(reading.problems.empty());
  EXPECT_EQ(reading.exercise.cases.size(), 1U);
}

// The label names the test instance, line is the 1-based line of the first problem, and message is
// its exact text.
struct ProblemCase {
  const char* label;
  std::string source;
  std::size_t line;
  std::string message;
};

// gtest prints a parameter on failure through PrintTo; only the label is shown, not the struct's
// bytes.
void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.label; }

class ExerciseProblems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ExerciseProblems, AreToldWithTheirLine) {
  const exercise::Reading reading = exercise::read(GetParam().source);
  ASSERT_FALSE(reading.problems.empty());
  EXPECT_EQ(reading.problems.front().line, GetParam().line);
  EXPECT_EQ(reading.problems.front().message, GetParam().message);
}

const std::string kHead = "# EXERCICE : t\n# DONNÉES : n\n";  // the case lines start at line 3

INSTANTIATE_TEST_SUITE_P(
    Lines, ExerciseProblems,
    ::testing::Values(
        ProblemCase{"no title", "# CAS : n = 1\n#   ATTENDU : s = 1\n", 1,
                    "ce fichier n'est pas un exercice : il lui faut en tête une ligne « # EXERCICE : titre »"},
        ProblemCase{"plain program", "x = 1\n", 1,
                    "ce fichier n'est pas un exercice : il lui faut en tête une ligne « # EXERCICE : titre »"},
        ProblemCase{"no case", "# EXERCICE : t\n# rien\n", 1,
                    "aucun CAS : un exercice en donne au moins un, comme « # CAS : n = 10 »"},
        ProblemCase{"empty title", "# EXERCICE :  \n# CAS :\n", 1, "EXERCICE attend un titre après « : »"},
        ProblemCase{"two titles", "# EXERCICE : a\n# EXERCICE : b\n# CAS :\n", 2, "un seul titre EXERCICE par fichier"},
        ProblemCase{"missing equals", kHead + "# CAS : n 10\n", 3, "« n 10 » : il manque « = » ; écrivez nom = valeur"},
        ProblemCase{"decimal comma", kHead + "# CAS : n = 12,5\n", 3,
                    "« 12,5 » n'est pas une valeur : un entier (sans virgule), vrai ou faux"},
        ProblemCase{"decimal point", kHead + "# CAS : n = 12.5\n", 3,
                    "« 12.5 » n'est pas une valeur : un entier (sans virgule), vrai ou faux"},
        ProblemCase{"too large", kHead + "# CAS : n = 9223372036854775808\n", 3,
                    "« 9223372036854775808 » n'est pas une valeur : un entier (sans virgule), vrai ou faux"},
        ProblemCase{"no value", kHead + "# CAS : n =\n", 3,
                    "il manque la valeur de « n » après « = »"},
        ProblemCase{"bad name", kHead + "# CAS : n2 = 1\n", 3,
                    "« n2 » n'est pas un nom de variable (des lettres et _, pas un mot-clé)"},
        ProblemCase{"keyword as name", "# EXERCICE : t\n# DONNÉES : FIN\n# CAS :\n", 2,
                    "« FIN » n'est pas un nom de variable (des lettres et _, pas un mot-clé)"},
        ProblemCase{"given twice", kHead + "# CAS : n = 1, n = 2\n", 3, "« n » est donné deux fois"},
        ProblemCase{"not a given", kHead + "# CAS : n = 1, k = 2\n#   ATTENDU : s = 1\n", 3,
                    "« k » n'est pas une donnée de l'exercice (DONNÉES : n)"},
        ProblemCase{"given missing", kHead + "# CAS : n = 1\n#   ATTENDU : s = 1\n# CAS :\n#   ATTENDU : s = 1\n", 5,
                    "il manque la donnée « n » à ce cas"},
        ProblemCase{"expected before a case", kHead + "#   ATTENDU : s = 1\n# CAS : n = 1\n", 3,
                    "ATTENDU appartient à un cas : écrivez d'abord une ligne « # CAS : … »"},
        ProblemCase{"empty expected", kHead + "# CAS : n = 1\n#   ATTENDU :\n", 4,
                    "ATTENDU attend nom = valeur, comme « ATTENDU : somme = 55 »"},
        ProblemCase{"input at level 1", kHead + "# CAS : n = 1\n#   LIRE : 3\n", 4,
                    "LIRE ne sert qu'au niveau 2, où LIRE et AFFICHER existent (première ligne « # niveau 2 »)"},
        ProblemCase{"shown at level 1", kHead + "# CAS : n = 1\n#   AFFICHE : 3\n", 4,
                    "AFFICHE ne sert qu'au niveau 2, où LIRE et AFFICHER existent (première ligne « # niveau 2 »)"},
        ProblemCase{"empty reply", "# niveau 2\n# EXERCICE : t\n# CAS :\n#   LIRE : 3,,4\n", 4,
                    "LIRE attend des réponses séparées par des virgules, comme « LIRE : 12, 18 »"},
        ProblemCase{"prose among cases", kHead + "# CAS : n = 1\n# puis un autre\n", 4,
                    "après le premier CAS, une ligne commence par CAS, LIRE, ATTENDU ou AFFICHE suivi de « : »"},
        ProblemCase{"givens after a case", kHead + "# CAS : n = 1\n# RÉSULTATS : s\n", 4,
                    "RÉSULTATS se place avant le premier CAS"},
        ProblemCase{"name twice", "# EXERCICE : t\n# RESULTATS : s, s\n# CAS :\n", 2, "« s » est nommé deux fois"}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) {
      std::string name;
      // gtest accepts only letters, digits and underscores in parameter names, so the spaces of
      // each label become underscores.
      for (const char c : std::string(info.param.label)) name += c == ' ' ? '_' : c;
      return name;
    });

TEST(ExerciseProblems, AreKeptToABoundedList) {
  std::string source = kHead;
  // "x" is a name, not a value, so each of the 500 lines gives a problem, far more than the list
  // may hold.
  for (int i = 0; i < 500; ++i) source += "# CAS : n = x\n";
  // The list fills up to its cap exactly and stops there.
  EXPECT_EQ(exercise::read(source).problems.size(), exercise::kMaxProblems);
}

TEST(ExerciseProblems, ACaseThatExpectsNothingCannotGrade) {
  const exercise::Reading reading = exercise::read(kHead + "# CAS : n = 1\n#   ATTENDU : s = 2\n# CAS : n = 2\n");
  // A case that expects nothing is no reading problem; only uncheckedCases reports it.
  ASSERT_TRUE(reading.problems.empty());
  const std::vector<exercise::Problem> unchecked = exercise::uncheckedCases(reading.exercise);
  ASSERT_EQ(unchecked.size(), 1U);
  EXPECT_EQ(unchecked.front().line, 5U);
}

TEST(FilledExercise, ReplacesExpectedLinesAndDropsTheProgram) {
  const exercise::Reading reading = exercise::read(kSumExercise);
  ASSERT_TRUE(reading.problems.empty());
  // Each Results holds a case's bindings and then its shown lines, and they are matched to the
  // cases by index.
  const std::vector<exercise::Results> results = {
      {{{"somme", Value{Value::Kind::Integer, 0, false}}}, {}},
      {{{"somme", Value{Value::Kind::Integer, 10, false}}}, {}},
      {{{"somme", Value{Value::Kind::Integer, -7, false}}}, {}},
  };
  // The CAS lines come back as written, lower-case "cas" and "CAS 2" included. Each expected line
  // is rewritten as "#   ATTENDU : " followed by that case's result bindings, so the third case's
  // two bindings become one, set to -7. The program lines after the block are gone.
  EXPECT_EQ(exercise::filledText(reading.exercise, results),
            "# EXERCICE : Somme des entiers de 1 à n\n"
            "# Calculez dans somme la somme 1 + 2 + ... + n.\n"
            "# Pour n = 0, la somme vaut 0.\n"
            "#\n"
            "# DONNÉES : n\n"
            "# RÉSULTATS : somme\n"
            "# CAS : n = 0\n"
            "#   ATTENDU : somme = 0\n"
            "# CAS 2 : n = 4\n"
            "#   ATTENDU : somme = 10\n"
            "# cas : n = -3\n"
            "#   ATTENDU : somme = -7\n");
}

TEST(FilledExercise, ReadsBackAsTheSameCases) {
  const exercise::Reading reading = exercise::read(
      "# niveau 2\n# EXERCICE : t\n# CAS :\n#   LIRE : 4\n# CAS :\n#   LIRE : 5\n#   AFFICHE : vieux\nLIRE n\n");
  ASSERT_TRUE(reading.problems.empty());
  // The first case's second shown line begins with a space; reading it back keeps that space,
  // since only the one space after ":" is dropped.
  const std::vector<exercise::Results> results = {
      {{{"n", Value{Value::Kind::Integer, 4, false}}}, {"a : b", " espace devant"}},
      {{{"fini", Value{Value::Kind::Boolean, 0, false}}}, {}},
  };
  const std::string filled = exercise::filledText(reading.exercise, results);
  // No program line is written into the filled text.
  EXPECT_EQ(filled.find("LIRE n"), std::string::npos);
  const exercise::Reading again = exercise::read(filled);
  ASSERT_TRUE(again.problems.empty()) << again.problems.front().message;
  ASSERT_EQ(again.exercise.cases.size(), 2U);
  // The LIRE replies come from the original case, not from the results.
  EXPECT_EQ(again.exercise.cases[0].input, std::vector<std::string>{"4"});
  EXPECT_EQ(again.exercise.cases[0].shown, (std::vector<std::string>{"a : b", " espace devant"}));
  EXPECT_EQ(exercise::bindingsText(again.exercise.cases[1].expected), "fini = faux");
  // The old "vieux" line is dropped and no AFFICHE line is written for an empty list of shown
  // lines, so the second case no longer checks shown lines.
  EXPECT_FALSE(again.exercise.cases[1].checksShown);
}

TEST(FilledExercise, ALineBreakCannotStandInAComment) {
  EXPECT_TRUE(exercise::fitsInComment("PGCD : 6"));
  EXPECT_FALSE(exercise::fitsInComment("a\nb"));
  EXPECT_FALSE(exercise::fitsInComment("a\rb"));
  // The length of 3 keeps the NUL inside the string; built from the literal alone, the string
  // would stop at "a". A line feed, carriage return or NUL in a written comment line would cut it,
  // so fitsInComment rejects all three.
  EXPECT_FALSE(exercise::fitsInComment(std::string("a\0b", 3)));
}

}  // namespace
