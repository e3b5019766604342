// The checker: each mistake a learner makes gets its diagnostic at the right
// line and column, and nothing else; sound programs get none.
#include <gtest/gtest.h>

#include "printable.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <regex>
#include <string>
#include <vector>

#include "checker/catalogue.h"
#include "checker/checker.h"
#include "evaluator/program_run.h"
#include "parser/parser.h"
#include "token/level.h"

namespace {

using checker::Diagnostic;

// One diagnostic reduced to what a mistake case pins down: its 1-based line, its 1-based column
// counted in characters, and its code. The message, suggestion, severity and lengths are left to
// the dedicated tests below. For example, "x = -5" expects {1, 5, "signe-moins"}, because the
// minus is the fifth character.
struct Expected {
  std::size_t line;
  std::size_t column;
  std::string code;
};

// All three fields must match. EXPECT_EQ on two vectors of Expected compares them element by
// element, so a case fails on a wrong place, a wrong code, an extra or missing diagnostic, or the
// right diagnostics in another order.
bool operator==(const Expected& a, const Expected& b) {
  return a.line == b.line && a.column == b.column && a.code == b.code;
}

// Lets googletest print a mismatched Expected as "line:column code" instead of a dump of raw
// bytes.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.line << ":" << e.column << " " << e.code; }

// Keeps the checker's output in the order the checker returned it and copies each code into a
// std::string. Comparing the result with an expected list therefore also checks that diagnostics
// come in text order.
std::vector<Expected> found(const std::vector<Diagnostic>& diagnostics) {
  std::vector<Expected> out;
  for (const Diagnostic& d : diagnostics) out.push_back({d.line, d.column, std::string(d.code)});
  return out;
}

// One source text and the exact ordered list of diagnostics it must give. An empty list asserts
// that the checker finds nothing at all.
struct MistakeCase {
  std::string source;
  std::vector<Expected> expected;
};

// Names a parameterised case by its source passed through printable, so a case holding a NUL byte,
// a byte-order mark or a bidirectional control still shows up in the test output.
void PrintTo(const MistakeCase& c, std::ostream* os) { *os << testing_support::printable(c.source); }

// Runs every MistakeCase with default options, which the level tests at the end show to be level 1
// in file mode. Each INSTANTIATE_TEST_SUITE_P naming this fixture adds one more group of cases.
class FileMistakes : public ::testing::TestWithParam<MistakeCase> {};

// The whole ordered list is compared, so one test catches a misplaced diagnostic and a spurious
// extra one at the same time.
TEST_P(FileMistakes, AreFoundWhereTheyAre) {
  EXPECT_EQ(found(checker::check(GetParam().source)), GetParam().expected)
      << "source: " << testing_support::printable(GetParam().source, 200);
}

// The mistakes of a learner's first attempts, as the usability study met them.
INSTANTIATE_TEST_SUITE_P(
    WhatLearnersTyped, FileMistakes,
    ::testing::Values(
        MistakeCase{"x = -5", {{1, 5, "signe-moins"}}},
        MistakeCase{"x = 12,5", {{1, 5, "nombre-decimal"}}},
        MistakeCase{"x = 3.5", {{1, 5, "nombre-decimal"}}},
        MistakeCase{"x = 08", {{1, 5, "nombre-octal-invalide"}}},
        MistakeCase{"y = SI 1 > 3 ALORS 1 SINON 0", {{1, 29, "si-sans-fin"}}},
        MistakeCase{"y = SI 1 > 3 1 SINON 0 FIN", {{1, 14, "si-sans-alors"}}},
        MistakeCase{"x = 1\nSI x = 3 ALORS 1 SINON 0 FIN", {{2, 6, "egal-dans-condition"}}},
        MistakeCase{"x = 1\nSI x PLUS_GRAND 5 ALORS y = 1 SINON y = 0 FIN", {{2, 25, "affectation-dans-si"}}},
        MistakeCase{"x = 1\nx >= 3", {{2, 3, "superieur-ou-egal"}}},
        MistakeCase{"x = 1\nsi x > 3 alors 1 sinon 0 fin", {{2, 1, "mot-cle-minuscules"}}},
        MistakeCase{"x1 = 5", {{1, 1, "nom-chiffre"}}},
        MistakeCase{"élève = 3", {{1, 1, "nom-accent"}}},
        MistakeCase{"n = 7\nr = n % 2", {{2, 7, "modulo"}}},
        MistakeCase{"x = 1\nTANTQUE x > 0", {{2, 1, "tantque"}}},
        MistakeCase{"y = minimum + 1", {{1, 5, "nom-sans-valeur"}}}));

// Characters that cannot begin a token. Each is reported once, at its own first character: in "x =
// 1 && 2" column 7 is the first &. The NUL case builds its string with an explicit length of 11 so
// that the embedded \0 survives, and column 6 is the NUL just after "x = 1". The last case shows
// that after # everything up to the line end is comment, stray brace included.
INSTANTIATE_TEST_SUITE_P(
    BytesThatStartNoToken, FileMistakes,
    ::testing::Values(
        MistakeCase{"x = 1\nx <= 3", {{2, 3, "inferieur-ou-egal"}}},
        MistakeCase{"x = 1\nx => 3", {{2, 3, "superieur-ou-egal"}}},
        MistakeCase{"x = 1 && 2", {{1, 7, "et-logique"}}},
        MistakeCase{"x = 1 || 2", {{1, 7, "ou-logique"}}},
        MistakeCase{"x = !1", {{1, 5, "non-logique"}}},
        MistakeCase{"x = 1 <> 2", {{1, 7, "caractere-inconnu"}}},
        MistakeCase{"x = 'bonjour'", {{1, 5, "guillemets"}}},
        MistakeCase{"x = \"a b\" + 1", {{1, 5, "guillemets"}}},
        MistakeCase{"x = « a »", {{1, 5, "guillemets"}}},
        MistakeCase{"x = 2 × 3", {{1, 7, "caractere-inconnu"}}},
        MistakeCase{"x = 1 + 2x", {{1, 9, "nombre-colle"}}},
        MistakeCase{"note2b = 1", {{1, 1, "nom-chiffre"}}},
        MistakeCase{"x = 1 000 000", {{1, 5, "nombre-coupe"}}},
        MistakeCase{"x = 5;", {{1, 6, "point-virgule"}}},
        MistakeCase{std::string("x = 1\0y = 2", 11), {{1, 6, "octet-nul"}}},
        MistakeCase{"x = 1\nélève2 = x", {{2, 1, "nom-accent"}}},
        MistakeCase{"total = 0 # un # puis {\n", {}}));

// A leading zero is flagged as octal ("010"), and "x = 0, y = 00" is stopped at the comma in
// column 6 before 00 is looked at. 9223372036854775807 is the largest signed 64-bit value, so it
// passes and one more is too large. The long literal with a leading zero is reported as octal, not
// as too large.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FileMistakes,
    ::testing::Values(MistakeCase{"x = 010", {{1, 5, "nombre-octal"}}},
                      MistakeCase{"x = 0, y = 00", {{1, 6, "caractere-inconnu"}}},
                      MistakeCase{"x = 9223372036854775808", {{1, 5, "nombre-trop-grand"}}},
                      MistakeCase{"x = 9223372036854775807", {}},
                      MistakeCase{"x = 0777777777777777777777", {{1, 5, "nombre-octal"}}}));

// Words that a learner carries over from other languages or from pseudo-code each get their own
// code at the word. Mixed-case or lowercase spellings such as Si, et and de are ordinary names
// once they are given a value, so those programs pass. In "BOUCLE i de 1 a 3" only the first
// lowercase keyword is reported, at column 10.
INSTANTIATE_TEST_SUITE_P(
    WordsALearnerExpects, FileMistakes,
    ::testing::Values(MistakeCase{"TANT QUE i < 3", {{1, 1, "tantque"}}},
                      MistakeCase{"POUR i DE 1 A 3", {{1, 1, "pour"}}},
                      MistakeCase{"x = 1\nAFFICHER x", {{2, 1, "afficher"}}},
                      MistakeCase{"LIRE x", {{1, 1, "lire"}}},
                      MistakeCase{"x = 1 ET 2", {{1, 7, "et-logique"}}},
                      MistakeCase{"x = 1 or 2", {{1, 7, "ou-logique"}}},
                      MistakeCase{"x = NON 1", {{1, 5, "non-logique"}}},
                      MistakeCase{"x = VRAI", {{1, 5, "vrai-faux"}}},
                      MistakeCase{"x = 1\nRETOUR x", {{2, 1, "retour"}}},
                      MistakeCase{"Si = 1\nx = Si", {}},
                      MistakeCase{"et = 1\nx = et + 1", {}},
                      MistakeCase{"a = 1\nde = 2\nx = a + de", {}},
                      MistakeCase{"BOUCLE i de 1 a 3\nFIN", {{1, 10, "mot-cle-minuscules"}}},
                      MistakeCase{"x = a + 1", {{1, 5, "nom-sans-valeur"}}}));

// A keyword given a value, as a maths habit names points A and B: said once
// where it is given one and where it is read, and nothing else on its line.
INSTANTIATE_TEST_SUITE_P(
    ReservedWordsAsNames, FileMistakes,
    ::testing::Values(MistakeCase{"A = 48\nB = 36\nr = A + B", {{1, 1, "mot-reserve-comme-nom"},
                                                                {3, 5, "mot-reserve-comme-nom"}}},
                      MistakeCase{"FIN = 3\nx = (FIN * 2) + FIN", {{1, 1, "mot-reserve-comme-nom"},
                                                                  {2, 6, "mot-reserve-comme-nom"},
                                                                  {2, 17, "mot-reserve-comme-nom"}}},
                      MistakeCase{"x = 1; SI = 2", {{1, 8, "mot-reserve-comme-nom"}}},
                      // A given a value elsewhere is still the loop's word in a loop's header.
                      MistakeCase{"A = 2\nBOUCLE i DE 1 A A\nFIN", {{1, 1, "mot-reserve-comme-nom"},
                                                                      {2, 17, "mot-reserve-comme-nom"}}},
                      // Never given a value: the loop's own A is no name.
                      MistakeCase{"s = 0\nBOUCLE i DE 1 A 3\ns = s + i\nFIN", {}}));

// A missing closing parenthesis is placed just past the last character of the line: "x = (1 + 2"
// is 10 characters long, so the column is 11. The CRLF case shows that \r does not count as a
// character. The last case opens kMaxNestingDepth + 1 parentheses and expects the report at the
// first one beyond the limit. The two cases with "ALORS 1 FIN" show that a SI without SINON passes
// when it is the whole right side but not inside a sum.
INSTANTIATE_TEST_SUITE_P(
    BrokenConstructs, FileMistakes,
    ::testing::Values(
        MistakeCase{"x = 1\nSI x > 3\nALORS 1 SINON 0 FIN", {{2, 1, "si-sur-plusieurs-lignes"}}},
        MistakeCase{"x = 1\nSI x PLUS_GRAND 5 ALORS\ny = 1\nSINON\ny = 0\nFIN\n", {{2, 1, "si-sur-plusieurs-lignes"}}},
        MistakeCase{"x = 1\ny = SI x > 3 ALORS 1 2 FIN", {{2, 22, "si-sans-fin"}}},
        MistakeCase{"BOUCLE i DE 1 A 3\nSI i EGAL 2 ALORS x = 1 FIN\nFIN\n", {{2, 19, "affectation-dans-si"}}},
        MistakeCase{"BOUCLE DE 1 A 3\nFIN", {{1, 8, "boucle-sans-compteur"}}},
        MistakeCase{"BOUCLE i 1 A 3\nFIN", {{1, 10, "boucle-sans-de"}}},
        MistakeCase{"BOUCLE i DE 1 3\nFIN", {{1, 15, "boucle-sans-a"}}},
        MistakeCase{"BOUCLE i DE 1 A 3\nx = i\n", {{1, 1, "boucle-sans-fin"}}},
        MistakeCase{"BOUCLE i DE 1 A 2\nBOUCLE j DE 1 A 2\nx = j\nFIN\n", {{1, 1, "boucle-sans-fin"}}},
        MistakeCase{"x = 1\nFIN", {{2, 1, "fin-en-trop"}}},
        MistakeCase{"x = (1 + 2", {{1, 11, "parenthese-fermante"}}},
        MistakeCase{"x = (1 + 2\r\ny = 3", {{1, 11, "parenthese-fermante"}}},
        MistakeCase{"x = (1 + (2", {{1, 12, "parenthese-fermante"}}},
        MistakeCase{"x = 1)", {{1, 6, "parenthese-en-trop"}}},
        MistakeCase{"x = 1 +", {{1, 8, "valeur-manquante"}}},
        MistakeCase{"x = 1 +\n2", {{1, 8, "valeur-manquante"}}},
        MistakeCase{"x = 1 >", {{1, 8, "valeur-manquante"}}},
        MistakeCase{"x =", {{1, 4, "valeur-manquante"}}},
        MistakeCase{"x = 1\ny = SI x > ALORS 1 SINON 0 FIN", {{2, 12, "valeur-manquante"}}},
        MistakeCase{"x = SI ALORS 1 SINON 0 FIN", {{1, 8, "valeur-manquante"}}},
        MistakeCase{"x = 3 * -2", {{1, 9, "signe-moins"}}},
        MistakeCase{"a = 1\nb = a a", {{2, 7, "operateur-manquant"}}},
        MistakeCase{"x = 1\n* 3", {{2, 1, "operateur-sans-gauche"}}},
        MistakeCase{"x = 1\nALORS 2", {{2, 1, "mot-cle-mal-place"}}},
        MistakeCase{"z = 1\nx = y = z", {{2, 5, "nom-sans-valeur"}, {2, 7, "egal-en-trop"}}},
        MistakeCase{"x = 1\ny = x + SI x > 3 ALORS 1 FIN", {{2, 9, "si-sans-sinon"}}},
        MistakeCase{"x = 1\ny = SI x > 3 ALORS 1 FIN", {}},
        MistakeCase{std::string(parser::kMaxNestingDepth + 1, '(') + "1",
                    {{1, parser::kMaxNestingDepth + 1, "trop-imbrique"}}}));

// Names read before they get a value: in the order of the text, each once.
INSTANTIATE_TEST_SUITE_P(
    NamesWithoutValue, FileMistakes,
    ::testing::Values(MistakeCase{"x = x + 1", {{1, 5, "nom-sans-valeur"}}},
                      MistakeCase{"s = 0\nBOUCLE i DE 1 A 3\ns = s + i\nFIN", {}},
                      MistakeCase{"BOUCLE i DE 1 A 3\ns = s + i\nFIN\ns", {{2, 5, "nom-sans-valeur"}}},
                      MistakeCase{"y = b + b * b", {{1, 5, "nom-sans-valeur"}}},
                      MistakeCase{"y = BOUCLE i DE 1 A 2 FIN + i", {}}));

// Characters that turn or hide text are flagged wherever they are, comments
// included (the run ignores a comment, the reader does not). A byte-order
// mark that starts the file is no such character, and takes no column.
INSTANTIATE_TEST_SUITE_P(
    HiddenCharacters, FileMistakes,
    ::testing::Values(MistakeCase{"# \u202E commentaire\nx = 1\n", {{1, 3, "caractere-invisible"}}},
                      MistakeCase{"x = 1 # ok \u2066\u2069\n", {{1, 12, "caractere-invisible"},
                                                                  {1, 13, "caractere-invisible"}}},
                      MistakeCase{"x = 1 # a\u200Bb\u200Dc\u2060\n", {{1, 10, "caractere-invisible"},
                                                                       {1, 12, "caractere-invisible"},
                                                                       {1, 14, "caractere-invisible"}}},
                      MistakeCase{"# \u200E\u200F\u061C\n", {{1, 3, "caractere-invisible"},
                                                             {1, 4, "caractere-invisible"},
                                                             {1, 5, "caractere-invisible"}}},
                      MistakeCase{"\xEF\xBB\xBFx = 1\n", {}},
                      MistakeCase{"\xEF\xBB\xBFx = -5\n", {{1, 5, "signe-moins"}}},
                      MistakeCase{"x = 1 #\xEF\xBB\xBF\n", {{1, 8, "caractere-invisible"}}}));

// The message names a hidden character by its code point and Unicode name, between guillemets, and
// must not contain the character itself, which would turn the rest of the message around. The
// diagnostic is a Warning, not an error.
TEST(CheckerMessages, AHiddenCharacterIsNamedNotShown) {
  const std::vector<Diagnostic> diagnostics = checker::check("# fin \u202E\n");
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].severity, checker::Severity::Warning);
  EXPECT_NE(diagnostics[0].message.find("« U+202E (RIGHT-TO-LEFT OVERRIDE) »"), std::string::npos)
      << diagnostics[0].message;
  EXPECT_EQ(diagnostics[0].message.find("\u202E"), std::string::npos) << "the character itself is not in the message";
}

// What the lexer makes of comments and line ends is harmless where it stands.
INSTANTIATE_TEST_SUITE_P(
    HarmlessOddities, FileMistakes,
    ::testing::Values(MistakeCase{"# a\r\n\r\nx = 1\r\n", {}},
                      MistakeCase{"# a\n  x = 1\n", {}},
                      MistakeCase{"#a\n#b\n#c\nx = 1\n", {}},
                      MistakeCase{"x = 1\n\n\ny = x\n", {}},
                      MistakeCase{"x = 1; y = 2\n", {}}));

TEST(CheckerPlaces, CountCharactersNotBytes) {
  const std::vector<Diagnostic> diagnostics = checker::check("é = 1\nà = x + 1");
  ASSERT_EQ(diagnostics.size(), 2u);
  EXPECT_EQ(diagnostics[1].line, 2u);
  EXPECT_EQ(diagnostics[1].column, 1u);
  EXPECT_EQ(diagnostics[1].length, 1u);
  EXPECT_EQ(diagnostics[1].byteLength, 2u);
}

// The end of the text too, when the text ends with a line feed.
TEST(CheckerPlaces, AnEndOfLineIsAPlaceOfNoLengthAfterItsLastCharacter) {
  // The comment and its é belong to the line's length. "x = (1 + 2 # é" has 14 characters, so the
  // end of the line is column 15 (it would be 16 in bytes). The place has length 0 because no
  // character is there to underline.
  const std::vector<Diagnostic> diagnostics = checker::check("x = (1 + 2 # é\n");
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].code, "parenthese-fermante");
  EXPECT_EQ(diagnostics[0].line, 1u);
  EXPECT_EQ(diagnostics[0].column, 15u);
  EXPECT_EQ(diagnostics[0].length, 0u);
}

// The texts a learner reads, for the mistakes of the study.
TEST(CheckerMessages, SayWhatWasExpectedAndTheFix) {
  // One learner-facing text per source. An empty suggestion means the diagnostic carries none.
  struct Row {
    std::string source;
    std::string message;
    std::string suggestion;
  };
  // The suggestions quote the learner's own text where they can. For "n % 2" it names n and 2, but
  // with a parenthesised left side it falls back to a and b. The suggested replacement for a
  // reserved word is its lowercase form, or prefixed with mon_ when that lowercase name is already
  // used in the file.
  const std::vector<Row> rows = {
      {"x = -5", "pas de signe moins devant un nombre ou un nom : le langage n'a que la soustraction",
       "écrivez 0 - 5"},
      {"x = 1\nSI x PLUS_GRAND 5 ALORS y = 1 SINON y = 0 FIN",
       "une affectation dans une branche de SI n'affecte rien : les branches d'un SI sont des valeurs, pas des "
       "instructions",
       "affectez le SI entier : y = SI x PLUS_GRAND 5 ALORS 1 SINON 0 FIN"},
      {"x = 1\nSI x = 3 ALORS 1 SINON 0 FIN",
       "« = » dans une condition : = donne une valeur à une variable, pour comparer il faut == (ou EGAL)",
       "écrivez : SI x == 3 ALORS 1 SINON 0 FIN"},
      {"x = 1\nsi x > 3 alors 1 sinon 0 fin",
       "« si » n'est pas un mot-clé : les mots-clés s'écrivent en majuscules (SI)",
       "écrivez : SI x > 3 ALORS 1 SINON 0 FIN"},
      {"élève = 3", "« élève » : un nom ne peut pas contenir de lettre accentuée", "écrivez eleve"},
      {"x1 = 5", "« x1 » : un nom ne contient que des lettres et _, pas de chiffres (ici le nom x suivi du nombre 1)",
       "écrivez par exemple x_un"},
      {"n = 7\nr = n % 2", "« % » n'existe pas : le langage n'a pas d'opérateur pour le reste d'une division",
       "le reste de n par 2 s'écrit n - (n / 2) * 2"},
      {"x = (1 + 2) % 3", "« % » n'existe pas : le langage n'a pas d'opérateur pour le reste d'une division",
       "le reste de a par b s'écrit a - (a / b) * b"},
      {"y = SI 1 > 3 ALORS 1 SINON 0\n", "il manque FIN pour fermer le SI, avant la fin de la ligne",
       "ajoutez FIN au bout : y = SI 1 > 3 ALORS 1 SINON 0 FIN"},
      {"x = 1 +", "il manque une valeur après « + », avant la fin du fichier", ""},
      {"x = 1)", "« ) » en trop : aucune parenthèse n'est ouverte ici", "enlevez cette parenthèse"},
      {"A = 48", "« A » est un mot réservé du langage : il ne peut pas servir de nom",
       "choisissez un autre nom, par exemple a, et écrivez-le partout à la place de A"},
      // The name in small letters is taken: another.
      {"a = 1\nFIN = a", "« FIN » est un mot réservé du langage : il ne peut pas servir de nom",
       "choisissez un autre nom, par exemple fin, et écrivez-le partout à la place de FIN"},
      {"fin = 1\nFIN = fin", "« FIN » est un mot réservé du langage : il ne peut pas servir de nom",
       "choisissez un autre nom, par exemple mon_fin, et écrivez-le partout à la place de FIN"},
  };
  // Each source must yield exactly one diagnostic. The ASSERT ends the test before diagnostics[0]
  // is read from an empty or longer list.
  for (const Row& row : rows) {
    const std::vector<Diagnostic> diagnostics = checker::check(row.source);
    ASSERT_EQ(diagnostics.size(), 1u) << row.source;
    EXPECT_EQ(diagnostics[0].message, row.message) << row.source;
    EXPECT_EQ(diagnostics[0].suggestion, row.suggestion) << row.source;
  }
}

// The renaming suggested, applied where the word is flagged, gives a program
// the checker passes and that computes what the learner meant: 48 + 36.
TEST(CheckerSuggestions, AReservedWordRenamedAsSuggestedRunsAsMeant) {
  // The trailing r makes r the program's result. A is flagged where it is assigned and where it is
  // read, while B is not flagged at all, so exactly two diagnostics are expected.
  const std::string source = "A = 48\nB = 36\nr = A + B\nr";
  const std::vector<Diagnostic> diagnostics = checker::check(source);
  ASSERT_EQ(diagnostics.size(), 2u);
  // Pulls the suggested name out of the first suggestion ("par exemple a,"), so the test keeps
  // working if the suggestion's wording around the name changes.
  std::smatch name;
  ASSERT_TRUE(std::regex_search(diagnostics[0].suggestion, name, std::regex("par exemple ([a-z_]+),")))
      << diagnostics[0].suggestion;
  std::string renamed = source;
  // From the end, so that each offset still holds.
  for (auto d = diagnostics.rbegin(); d != diagnostics.rend(); ++d) renamed.replace(d->offset, d->byteLength, name[1]);
  EXPECT_EQ(renamed, "a = 48\nB = 36\nr = a + B\nr");
  // The renamed program must be fully clean, so the suggestion does not merely trade one
  // diagnostic for another.
  EXPECT_EQ(found(checker::check(renamed)), std::vector<Expected>{});
  // Runs the renamed program in a fresh environment, so the result depends on this text alone.
  auto env = runtime::NewEnvironment();
  evaluator::ProgramRun run(renamed, *env, {});
  // resume is called repeatedly until the reported state is Finished. Only after that is result()
  // read, expecting 48 + 36 = 84.
  while (run.resume().state != machine::Outcome::State::Finished) {
  }
  EXPECT_EQ(run.result()->String(), "84");
}

// Each code once in the catalogue, in the order of its enum, with a message.
TEST(CheckerCatalogue, HasOneRowPerCodeWithADistinctSlug) {
  // Collects the slugs. insert(...).second is false on a duplicate, so each slug must be distinct
  // across the catalogue.
  std::set<std::string_view> slugs;
  for (std::size_t i = 0; i < checker::catalogue().size(); ++i) {
    const checker::CatalogueRow& row = checker::catalogue()[i];
    // Row i must carry the code whose enum value is i, so the catalogue can be indexed directly by
    // a code.
    EXPECT_EQ(static_cast<std::size_t>(row.code), i) << row.slug;
    EXPECT_TRUE(slugs.insert(row.slug).second) << row.slug;
    EXPECT_FALSE(row.message.empty()) << row.slug;
  }
}

// Reads the whole file in binary mode, so CRLF line ends and raw bytes reach the checker
// unchanged. A file that fails to open records a non-fatal failure and yields an empty string.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Run from the source tree (see CMakeLists.txt).
TEST(CheckerSoundPrograms, TheExamplesAndTheValidGoldenInputsGiveNone) {
  // Paths are relative to the working directory. Each file must give no diagnostic at default
  // options, empty and long-named golden inputs included.
  for (const std::string path : {"examples/somme.sorvane", "examples/table_multiplication.sorvane",
                                 "examples/conditions.sorvane", "examples/factorielle.sorvane",
                                 "tests/golden/file_empty/vide.sorvane", "tests/golden/file_null_result/rien.sorvane",
                                 "tests/golden/file_report/rapport.sorvane",
                                 "tests/golden/file_long_name/"
                                 "un_nom_de_fichier_bien_plus_long_que_le_cadre_du_rapport.sorvane"}) {
    const std::string source = fileText(path);
    EXPECT_EQ(found(checker::check(source)), std::vector<Expected>{}) << path;
  }
}

// Checks one line in session mode. knownName is set only when a store is passed: without it, no
// name is treated as lacking a value. The lambda holds the pointer, so the vector has to outlive
// the check call, which it does because the call finishes before returning.
std::vector<Expected> inSession(const std::string& line, const std::vector<std::string>* known = nullptr) {
  checker::Options options;
  options.mode = checker::Mode::Session;
  if (known != nullptr) {
    options.knownName = [known](std::string_view name) {
      return std::find(known->begin(), known->end(), name) != known->end();
    };
  }
  return found(checker::check(line, options));
}

// A loop header or a SI whose FIN is not on the same line is incomplete. The loop is reported at
// its keyword (column 1) and the SI where it starts (column 5). A line holding only a comment is
// flagged, and a whole loop written on one line passes.
TEST(CheckerSession, ALineIsAProgramOfItsOwn) {
  EXPECT_EQ(inSession("BOUCLE i DE 1 A 10"), (std::vector<Expected>{{1, 1, "ligne-incomplete"}}));
  EXPECT_EQ(inSession("y = SI 1 > 0 ALORS 1 SINON 0"), (std::vector<Expected>{{1, 5, "ligne-incomplete"}}));
  EXPECT_EQ(inSession("# rien"), (std::vector<Expected>{{1, 1, "commentaire-seul"}}));
  EXPECT_EQ(inSession("FIN"), (std::vector<Expected>{{1, 1, "fin-en-trop"}}));
  EXPECT_EQ(inSession("BOUCLE i DE 1 A 10 t = i FIN"), std::vector<Expected>{});
}

// The same line "x + 1" is judged by the store it is given. It passes with x stored, fails with an
// empty store, and passes with no store at all.
TEST(CheckerSession, NamesAreReadAgainstTheStoreWhenItIsKnown) {
  const std::vector<std::string> store = {"x"};
  const std::vector<std::string> empty;
  EXPECT_EQ(inSession("x + 1", &store), std::vector<Expected>{});
  EXPECT_EQ(inSession("x + 1", &empty), (std::vector<Expected>{{1, 1, "nom-sans-valeur"}}));
  EXPECT_EQ(inSession("x + 1"), std::vector<Expected>{});
  // A word a learner expects is not one once the store holds it.
  const std::vector<std::string> withEt = {"et"};
  // A stored name wins over the word a learner expects. With the store holding et, "et + 1" is
  // plain arithmetic, while with an empty store it is read as the logical and.
  EXPECT_EQ(inSession("et + 1", &withEt), std::vector<Expected>{});
  EXPECT_EQ(inSession("et + 1", &empty), (std::vector<Expected>{{1, 1, "et-logique"}}));
}

// Level 2: the checker reads the grammar of the level the file asks for, or
// the level given as for a run.
std::vector<Expected> atLevelTwo(const std::string& source) {
  // The level given here overrides whatever level the file's first line asks for, as CheckerLevels
  // shows.
  checker::Options options;
  options.level = token::Level::Two;
  return found(checker::check(source, options));
}

// Sound level-2 programs, the examples and the runs of the level's own
// tables whose result is no error, get no diagnostic at all.
TEST(CheckerLevelTwo, SoundProgramsGiveNone) {
  // Each level-2 example file must pass at default options, which relies on the file declaring its
  // level on its first line.
  for (const std::string path : {"examples/niveau2/diviseurs.sorvane", "examples/niveau2/factorielle.sorvane",
                                 "examples/niveau2/maximum.sorvane", "examples/niveau2/pgcd.sorvane",
                                 "examples/niveau2/secondes.sorvane"}) {
    EXPECT_EQ(found(checker::check(fileText(path))), std::vector<Expected>{}) << path;
  }
  // These programs use constructs that level 1 rejects (unary minus, %, >=, TANTQUE, POUR,
  // AFFICHER, LIRE) and must all pass at level 2. In AFFICHER "l'âge : ", 12,5 the comma separates
  // two values, so 12,5 is not read as a decimal there. The SI guarded by x != 0 shows that a
  // division by a name holding 0 gets no diagnostic.
  const char* const sound[] = {
      "n = 0\nTANTQUE n < 5\n  n = n + 1\nFIN\nn",
      "a = 48\nb = 18\nTANTQUE b != 0\n r = a % b\n a = b\n b = r\nFIN\na",
      "s = 0; i = 1\nTANTQUE i <= 4 s = s + i; i = i + 1 FIN",
      "TANTQUE FAUX x = 1 FIN",
      "n = 3\nTANTQUE n\n n = n - 1\nFIN",
      "i = 0\nTANTQUE i < 2\n  j = 0\n  TANTQUE j < 3 j = j + 1 FIN\n  i = i + 1\nFIN",
      "s = 0\nPOUR i DE 1 A 4\n  s = s + i\nFIN",
      "POUR i DE 3 A 1 x = 1 FIN",
      "x = 7\nSI x > 5 ALORS y = 1 FIN",
      "x = 9\nSI x > 5 ALORS\n y = 1\nSINON SI x > 2 ALORS\n y = 2\nSINON\n y = 3\nFIN",
      "x = 0\nSI x > 5 ALORS\n y = 1\nSINON SI x > 2 ALORS\n y = 2\nFIN",
      "y = SI 1 < 2 ALORS 1 SINON 0 FIN",
      "y = SI VRAI ALORS\n a = 4\n a * 10\nFIN",
      "x = 1\nSI x == 1 ALORS\n SI x > 0 ALORS y = 5 FIN\n z = 2\nFIN",
      "SI VRAI ALORS a = 1; b = a + 1 FIN",
      "-5", "3 * -2", "2 - -3", "x = 4\n-x", "- (2 + 3)", "- - 7", "7 % 3", "-7 % 3", "7 % -3", "-7 MOD 3",
      "a = -7\nb = 2\n(a / b) * b + a % b == a",
      "3 >= 3", "3 <= 2", "3 PLUS_GRAND_OU_EGAL 4", "3 PLUS_PETIT_OU_EGAL 4", "VRAI", "x = FAUX",
      "VRAI ET FAUX", "FAUX OU VRAI", "NON FAUX", "NON VRAI OU VRAI", "NON 1 > 2",
      "x = 0\nSI x != 0 ET 10 / x > 1 ALORS 1 SINON 2 FIN",
      "1 + 2 * 3 == 7 ET NON 2 > 3 OU FAUX", "2 + 7 % 4 * 2", "1 + 1 < 3",
      "9223372036854775807 - 1 + 1",
      "  x = 1 # un\n    # deux\n# trois\n\ty = x + 1",
      "# a\n# b\n# c\n      z = 3",
      "SI VRAI ALORS # ouvre\n  a = 1 # dedans\nFIN # ferme",
      "AFFICHER \"x =\", 3 + 4",
      "AFFICHER 1 < 2, NON VRAI",
      "POUR i DE 1 A 3\n AFFICHER i, i * i\nFIN",
      "AFFICHER \"l'âge : \", 12,5",
      "LIRE a, b\nc = a + b",
      "LIRE n\nAFFICHER n * 2",
  };
  // Each program is checked twice, once with the level option and once with the level declared on
  // a prepended first line. Both must give nothing, even though the prepended line shifts every
  // line number by one.
  for (const char* source : sound) {
    EXPECT_EQ(atLevelTwo(source), std::vector<Expected>{}) << testing_support::printable(source);
    // The first line asks for the level as well as the option does.
    EXPECT_EQ(found(checker::check(std::string("# niveau 2\n") + source)), std::vector<Expected>{})
        << testing_support::printable(source);
  }
}

// Same shape as FileMistakes, but each source is checked at level 2 through atLevelTwo.
class LevelTwoMistakes : public ::testing::TestWithParam<MistakeCase> {};

TEST_P(LevelTwoMistakes, AreFoundWhereTheyAre) {
  EXPECT_EQ(atLevelTwo(GetParam().source), GetParam().expected)
      << "source: " << testing_support::printable(GetParam().source, 200);
}

// A block left open is reported at the line of the keyword that opened it. When a SI inside a loop
// takes the loop's FIN, the loop is the one reported. A one-line SI stays an expression whose
// missing FIN is placed at the end of its line: "y = SI x > 3 ALORS 1 SINON 0" is 28 characters
// long, hence column 29.
INSTANTIATE_TEST_SUITE_P(
    Blocks, LevelTwoMistakes,
    ::testing::Values(
        MistakeCase{"x = 1\nSI x > 0 ALORS\n  y = 1\n", {{2, 1, "bloc-sans-fin"}}},
        MistakeCase{"n = 3\nTANTQUE n > 0\n  n = n - 1\n", {{2, 1, "bloc-sans-fin"}}},
        MistakeCase{"POUR i DE 1 A 3\n  AFFICHER i\n", {{1, 1, "bloc-sans-fin"}}},
        // The SI takes the loop's FIN: the loop is the one left open.
        MistakeCase{"i = 0\nTANTQUE i < 3\n  SI i == 1 ALORS\n    AFFICHER i\n  i = i + 1\nFIN\n",
                    {{2, 1, "bloc-sans-fin"}}},
        MistakeCase{"x = 1\ny = SI x > 3 ALORS 1 SINON 0\nz = 2\n", {{2, 29, "si-sans-fin"}}},
        MistakeCase{"x = 1\nSI x > 0 ALORS\n  y = 1\nSINON\n  y = 2\nSINON SI x < 0 ALORS\n  y = 3\nFIN\n",
                    {{6, 1, "sinon-apres-sinon"}}},
        MistakeCase{"x = 1\nSI x > 0\n  y = 1\nFIN", {{2, 9, "si-sans-alors"}}},
        MistakeCase{"x = 1\nSI x = 3 ALORS\n  y = 1\nFIN", {{2, 6, "egal-dans-condition"}}},
        MistakeCase{"x = 1\nFIN", {{2, 1, "fin-en-trop"}}},
        MistakeCase{"x = 1\nSINON\n", {{2, 1, "mot-cle-mal-place"}}},
        MistakeCase{"x = 1\nTANTQUE x < 3\n  x = x + 1\nSINON\nFIN\n", {{4, 1, "mot-cle-mal-place"}}},
        MistakeCase{"POUR DE 1 A 3\nFIN", {{1, 6, "boucle-sans-compteur"}}},
        MistakeCase{"POUR i 1 A 3\nFIN", {{1, 8, "boucle-sans-de"}}}));

// A missing or wrong operand is reported where it should be. LIRE 5 is flagged at the 5 in column
// 6, and "AFFICHER x," at the end of its 11-character line, column 12. A quoted text anywhere but
// after AFFICHER has its own code.
INSTANTIATE_TEST_SUITE_P(
    Statements, LevelTwoMistakes,
    ::testing::Values(
        MistakeCase{"x = 1\nTANTQUE\n  x = x - 1\nFIN", {{2, 8, "valeur-manquante"}}},
        MistakeCase{"LIRE\nx = 1", {{1, 5, "valeur-manquante"}}},
        MistakeCase{"LIRE 5", {{1, 6, "valeur-manquante"}}},
        // A prompt in LIRE, as other languages write it: the rest of the
        // line follows from the first mistake.
        MistakeCase{"LIRE \"Votre âge\", age", {{1, 6, "valeur-manquante"}}},
        MistakeCase{"AFFICHER\n", {{1, 9, "valeur-manquante"}}},
        MistakeCase{"x = 1\nAFFICHER x,\n", {{2, 12, "valeur-manquante"}}},
        MistakeCase{"x = \"a\"", {{1, 5, "texte-hors-afficher"}}},
        MistakeCase{"\"bonjour\"", {{1, 1, "texte-hors-afficher"}}},
        MistakeCase{"AFFICHER \"bonjour\n", {{1, 10, "texte-non-ferme"}}},
        MistakeCase{"AFFICHER « bonjour »", {{1, 10, "guillemets-droits"}}},
        MistakeCase{"x = 12,5", {{1, 5, "nombre-decimal"}}}));

// A kind mismatch is flagged at the operator, not at the operand. In "y = (x > 1) + 1" column 13
// is the +. It is flagged only when the operand is a literal or a comparison of the wrong kind,
// since names may hold either kind. A SI without SINON used as a value is reported at that SI. In
// the chain case it is the inner SI, at column 32, that lacks the SINON.
INSTANTIATE_TEST_SUITE_P(
    Operators, LevelTwoMistakes,
    ::testing::Values(
        MistakeCase{"x = 1 ET VRAI", {{1, 7, "logique-sur-nombre"}}},
        MistakeCase{"x = 3\ny = x == 1 OU 2", {{2, 12, "logique-sur-nombre"}}},
        MistakeCase{"x = NON 3", {{1, 5, "logique-sur-nombre"}}},
        MistakeCase{"x = -VRAI", {{1, 5, "calcul-sur-booleen"}}},
        MistakeCase{"x = 2\ny = (x > 1) + 1", {{2, 13, "calcul-sur-booleen"}}},
        // Names may hold either kind: nothing is certain.
        MistakeCase{"a = 1\nb = 2\nx = a ET b", {}},
        MistakeCase{"x = VRAI && FAUX", {{1, 10, "symbole-inconnu"}}},
        MistakeCase{"x = NON !VRAI", {{1, 9, "symbole-inconnu"}}},
        MistakeCase{"x = 3\ny = x => 2", {{2, 7, "symbole-inconnu"}}},
        MistakeCase{"x = TRUE", {{1, 5, "mot-inconnu"}}},
        MistakeCase{"afficher 3", {{1, 1, "mot-cle-minuscules"}}},
        MistakeCase{"x = 1\ny = SI x > 3 ALORS 1 FIN", {{2, 5, "si-sans-sinon"}}},
        MistakeCase{"x = 1\ny = x + SI x > 3 ALORS 1 SINON SI x > 0 ALORS 2 FIN", {{2, 32, "si-sans-sinon"}}},
        MistakeCase{"x = 1\nSI x > 3 ALORS y = 1 FIN", {}},
        MistakeCase{"x = 1\nRETOUR x", {{2, 1, "retour"}}}));

// The texts a learner reads for level 2's mistakes.
TEST(CheckerLevelTwo, SayWhatWasExpectedAndTheFix) {
  // One level-2 source and the exact texts it must produce.
  struct Row {
    std::string source;
    std::string message;
    std::string suggestion;
  };
  // For an unclosed block that contains another block, the suggestion also points to the inner
  // block, since the block that takes the wrong FIN may be the inner one.
  const std::vector<Row> rows = {
      {"x = 1\nSI x > 0 ALORS\n  y = 1\n", "ce SI n'a pas de FIN : son bloc va jusqu'à la fin du fichier",
       "ajoutez FIN sur la ligne qui suit sa dernière instruction"},
      {"i = 0\nTANTQUE i < 3\n  SI i == 1 ALORS\n    AFFICHER i\n  i = i + 1\nFIN\n",
       "ce TANTQUE n'a pas de FIN : son bloc va jusqu'à la fin du fichier",
       "ajoutez FIN sur la ligne qui suit sa dernière instruction, ou au bout d'un bloc ouvert dans le sien, si "
       "c'est celui-là qui n'est pas fermé"},
      {"x = 1\ny = SI x > 3 ALORS 1 SINON 0\nz = 2\n", "il manque FIN pour fermer le SI, avant la fin de la ligne",
       "ajoutez FIN au bout : y = SI x > 3 ALORS 1 SINON 0 FIN"},
      {"x = 1\nSI x > 0 ALORS\n  y = 1\nSINON\n  y = 2\nSINON SI x < 0 ALORS\n  y = 3\nFIN\n",
       "« SINON SI » après le SINON de ce SI : le SINON est sa dernière branche, juste avant FIN",
       "placez les SINON SI avant le SINON"},
      {"x = 1\nSI x > 0\n  y = 1\nFIN", "il manque ALORS après la condition du SI, avant la fin de la ligne",
       "un SI s'écrit SI condition ALORS, puis ses instructions, puis FIN"},
      {"x = 1\nTANTQUE\n  x = x - 1\nFIN", "il manque la condition du TANTQUE, avant la fin de la ligne",
       "TANTQUE condition, puis les instructions à répéter, puis FIN"},
      {"LIRE\n", "il manque le nom de la variable que LIRE doit remplir, avant la fin de la ligne",
       "LIRE n donne à n le nombre tapé au clavier"},
      {"AFFICHER\n", "il manque ce qu'AFFICHER doit montrer, avant la fin de la ligne",
       "AFFICHER montre des valeurs et des textes, séparés par des virgules : AFFICHER \"x =\", x"},
      {"x = \"a\"",
       "un texte entre guillemets ne s'écrit qu'après AFFICHER : ailleurs, une valeur est un nombre, vrai ou faux",
       "pour le montrer, écrivez AFFICHER \"a\""},
      {"x = 3\ny = x == 1 OU 2", "« OU » relie des conditions (vrai ou faux), mais « 2 » est un nombre",
       "comparez de chaque côté : x == 1 OU x == 2"},
      {"x = -VRAI", "« - » calcule sur des nombres, mais « VRAI » est vrai ou faux", ""},
      {"x = VRAI && FAUX", "« && » n'existe pas : on écrit ET", "par exemple x > 0 ET x < 10"},
      {"x = TRUE", "« TRUE » n'est pas un mot du langage : on écrit VRAI", "fini = VRAI"},
      {"POUR i 1 A 3\nFIN", "il manque DE après le compteur du POUR, à la place de « 1 »",
       "une boucle s'écrit POUR i DE 1 A 10, puis le corps, puis FIN"},
      {"x = 1\nFIN", "FIN en trop : aucun SI, TANTQUE, POUR ni BOUCLE n'est ouvert ici", "enlevez ce FIN"},
      {"x = 1\ny = SI x > 3 ALORS 1 FIN",
       "ce SI n'a pas de SINON : quand la condition est fausse il n'a pas de valeur, et ce calcul s'arrête sur une "
       "erreur",
       "ajoutez la valeur de ce cas avant FIN : … SINON 0 FIN"},
  };
  // Each source must give exactly one diagnostic at level 2, with the exact message and
  // suggestion, and no levelHint, because the file is already at level 2.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.source);
    checker::Options options;
    options.level = token::Level::Two;
    const std::vector<Diagnostic> diagnostics = checker::check(row.source, options);
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].message, row.message);
    EXPECT_EQ(diagnostics[0].suggestion, row.suggestion);
    EXPECT_EQ(diagnostics[0].levelHint, "") << "a level-2 file is told nothing of level 2";
  }
}

// At level 1, a construct that level 2 has gets a hint beside its
// diagnostic; the diagnostic itself is level 1's, unchanged.
TEST(CheckerLevelOne, ALevelTwoConstructIsToldWhereItExists) {
  // Shared tail of every file-mode hint, telling the learner which first line to write. The
  // session hint at the end differs.
  const std::string file =
      " existe au niveau 2 du langage : écrivez « # niveau 2 » sur la première ligne du fichier";
  // Each case names the code of the diagnostic expected to carry the hint. Other diagnostics from
  // the same source must carry none.
  const struct {
    std::string source;
    std::string code;  // of the diagnostic that carries the hint
    std::string hint;  // empty: none
  } cases[] = {
      {"x = 1\nTANTQUE x > 0", "tantque", "« TANTQUE »" + file},
      {"POUR i DE 1 A 3", "pour", "« POUR »" + file},
      {"x = 1\nSI x PLUS_GRAND 5 ALORS y = 1 SINON y = 0 FIN", "affectation-dans-si",
       "Le SI qui contient des instructions, sur une ligne ou plusieurs," + file},
      {"x = 1\nSI x > 3 ALORS\ny = 1\nFIN", "si-sur-plusieurs-lignes",
       "Le SI qui contient des instructions, sur une ligne ou plusieurs," + file},
      {"x = -5", "signe-moins", "Le signe moins" + file},
      {"n = 7\nr = n % 2", "modulo", "« % »" + file},
      {"n = 7\nr = n MOD 2", "operateur-manquant", "« MOD »" + file},
      {"x = 1\nx >= 3", "superieur-ou-egal", "« >= »" + file},
      {"x = 1\nx <= 3", "inferieur-ou-egal", "« <= »" + file},
      {"x = 1 ET 2", "et-logique", "« ET »" + file},
      {"x = 1 OU 2", "ou-logique", "« OU »" + file},
      {"x = NON 1", "non-logique", "« NON »" + file},
      {"x = VRAI", "vrai-faux", "« VRAI »" + file},
      {"x = FAUX", "vrai-faux", "« FAUX »" + file},
      {"x = 1\nAFFICHER x", "afficher", "« AFFICHER »" + file},
      {"LIRE x", "lire", "« LIRE »" + file},
      // Other spellings exist at no level: no hint.
      {"x = 1 && 2", "et-logique", ""},
      {"x = 1\nx => 3", "superieur-ou-egal", ""},
      {"x = TRUE", "vrai-faux", ""},
      {"x = 1\nPRINT x", "afficher", ""},
      {"x = 1\nRETOUR x", "retour", ""},
  };
  // Finds the first diagnostic with the given code. The ASSERT makes sure it exists before it is
  // dereferenced, and then every other diagnostic is checked for an empty hint. MOD at level 1 is
  // read as a name, giving operateur-manquant, and that diagnostic still carries the MOD hint.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const std::vector<Diagnostic> diagnostics = checker::check(c.source);
    const auto carrier = std::find_if(diagnostics.begin(), diagnostics.end(),
                                      [&](const Diagnostic& d) { return d.code == c.code; });
    ASSERT_NE(carrier, diagnostics.end());
    EXPECT_EQ(carrier->levelHint, c.hint);
    for (const Diagnostic& d : diagnostics) {
      if (&d == &*carrier) continue;
      EXPECT_EQ(d.levelHint, "") << d.code;
    }
  }
  // In the session the level is chosen when it opens.
  checker::Options session;
  session.mode = checker::Mode::Session;
  const std::vector<Diagnostic> inSession = checker::check("x = -5", session);
  ASSERT_EQ(inSession.size(), 1u);
  EXPECT_EQ(inSession[0].levelHint,
            "Le signe moins existe au niveau 2 du langage : ouvrez la session avec « sorvane --niveau 2 »");
}

// The option wins over the first line, both ways.
TEST(CheckerLevels, TheOptionChoosesTheLevelAsForARun) {
  checker::Options one;
  one.level = token::Level::One;
  EXPECT_EQ(found(checker::check("# niveau 2\nx = -5", one)), (std::vector<Expected>{{2, 5, "signe-moins"}}));
  EXPECT_EQ(found(checker::check("# niveau 2\nx = -5")), std::vector<Expected>{});
  EXPECT_EQ(found(checker::check("x = -5")), (std::vector<Expected>{{1, 5, "signe-moins"}}));
  EXPECT_EQ(atLevelTwo("x = -5"), std::vector<Expected>{});
}

}  // namespace

namespace {

// The limit keeps the first diagnostics in the order of the text, whatever
// rule found them, and says whether any was left out.
TEST(CheckerLimit, KeepsTheFirstInTextOrder) {
  // Four mistakes, one per line, found by different rules. The full check is the reference against
  // which every limit is compared.
  const std::string source = "x = -5\ny = 1 % 2\nz = 3.5\nw = -1\n";
  const std::vector<Diagnostic> all = checker::check(source);
  ASSERT_EQ(all.size(), 4u);
  // Every limit from 0 to 5 must keep a prefix of the full list, of min(limit, 4) diagnostics.
  // stopped is true only when something was left out: it is false at limit 4, where all four fit,
  // and true at limit 0, where none are kept.
  for (std::size_t limit = 0; limit <= 5; ++limit) {
    SCOPED_TRACE(limit);
    checker::Options options;
    options.limit = limit;
    const checker::Checked limited = checker::checkUpToLimit(source, options);
    const std::size_t kept = std::min<std::size_t>(limit, 4);
    EXPECT_EQ(found(limited.diagnostics), found({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept)}));
    EXPECT_EQ(limited.stopped, limit < 4);
  }
}

// Past its limit the checker stops keeping what it finds; what it shows must
// still be exactly the first problems of the whole text. Each text repeats a
// line hundreds of times, so that each kind of rule (the text's, the
// parse's, the tree's, and problems explained away by an earlier one) finds
// far more than a small limit.
TEST(CheckerLimit, ACutNeverChangesTheFirstProblems) {
  // Each # in the line is replaced by the copy's index, so the 400 copies use distinct names (x0,
  // x1, …). Each name is reported only once, so with a single shared name the rules about names
  // would find only one problem instead of hundreds.
  const auto repeated = [](const std::string& head, const std::string& line) {
    std::string text = head;
    for (int i = 0; i < 400; ++i) text += std::regex_replace(line, std::regex("#"), std::to_string(i));
    return text;
  };
  const std::string texts[] = {
      repeated("", "x = 1,5\n"),                          // read in the text
      repeated("", "x# = \n"),                            // the parse finds no value
      repeated("", "y = z# + 1\n"),                       // the tree: never assigned
      repeated("", "a# = 1,5 + \nb# = c# * 2\n"),         // all three, mixed
      repeated("SI x ALORS\n", "y = \n"),                // explained by a construct left open
      repeated("x = 1\n", "y = x 2,5 *\n"),              // a text error, then its consequences
      repeated("# niveau 2\n", "AFFICHER\nLIRE\n"),      // level 2's own statements
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing_support::printable(text));
    const std::vector<Diagnostic> all = checker::check(text);
    // More than 200 diagnostics per text ensures that even the largest limit tested below cuts
    // something.
    ASSERT_GT(all.size(), 200u);
    // The limits range from 1 to one short of the total, so a cut that drops only the last
    // diagnostic is covered too.
    for (const std::size_t limit : {std::size_t{1}, std::size_t{7}, std::size_t{60}, all.size() - 1}) {
      SCOPED_TRACE(limit);
      checker::Options options;
      options.limit = limit;
      const checker::Checked limited = checker::checkUpToLimit(text, options);
      // The kept diagnostics must be exactly the first limit diagnostics of the full check, and
      // stopped must report that the rest was left out.
      EXPECT_EQ(found(limited.diagnostics), found({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(limit)}));
      EXPECT_TRUE(limited.stopped);
    }
  }
}

// A token longer than what a packed token holds keeps its whole length: the
// accented name here is one word of 70,002 bytes.
TEST(CheckerLimit, ATokenOfAnyLengthIsWhole) {
  // é takes 2 bytes in UTF-8 and is followed by 70000 'a', so byteLength must be 70002 and length,
  // counted in characters, 1 + 70000 = 70001.
  const std::string name = "\xC3\xA9" + std::string(70000, 'a');
  const std::vector<Diagnostic> diagnostics = checker::check(name + " = 1\n");
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].code, "nom-accent");
  EXPECT_EQ(diagnostics[0].byteLength, name.size());
  EXPECT_EQ(diagnostics[0].length, 70001u);
}

}  // namespace
