// The tables of level 2's cases, one for each thing it adds: a source, the
// replies LIRE is given, and what must come out (the value, the bindings in
// first-binding order, AFFICHER's lines). Worked out by hand from the rules
// of level 2, and run both as the console runs a file and through the page.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "printable.h"

namespace testing_support {

struct LevelTwoCase {
  std::string source;
  std::string result;      // "KIND display"
  std::string bindings;    // in first-binding order
  std::string shown = "";  // AFFICHER's lines, each followed by "|"
  std::vector<std::string> replies = {};
};

inline void PrintTo(const LevelTwoCase& c, std::ostream* os) { *os << printable(c.source); }

inline const std::string kNoValue =
    "ERROR ERROR: ce SI n'a pas de valeur : sa condition est fausse et il n'a pas de SINON";

inline const std::vector<LevelTwoCase> kConditionLoopCases = {
    LevelTwoCase{"n = 0\nTANTQUE n < 5\n  n = n + 1\nFIN\nn", "INTEGER 5", "n=5"},
    // Euclid: gcd(48, 18) = 6.
    LevelTwoCase{"a = 48\nb = 18\nTANTQUE b != 0\n r = a % b\n a = b\n b = r\nFIN\na", "INTEGER 6", "a=6, b=0, r=0"},
    LevelTwoCase{"s = 0; i = 1\nTANTQUE i <= 4 s = s + i; i = i + 1 FIN", "INTEGER 5", "s=10, i=5"},
    // False at once: the body never runs.
    LevelTwoCase{"TANTQUE FAUX x = 1 FIN", "NULL null", ""},
    // Truthiness as for SI: a number other than 0 is true.
    LevelTwoCase{"n = 3\nTANTQUE n\n n = n - 1\nFIN", "INTEGER 0", "n=0"},
    LevelTwoCase{"TANTQUE y < 3 FIN", "ERROR ERROR: « y » n'a pas encore de valeur", ""},
    LevelTwoCase{"i = 0\nTANTQUE i < 2\n  j = 0\n  TANTQUE j < 3 j = j + 1 FIN\n  i = i + 1\nFIN", "INTEGER 2",
                 "i=2, j=3"}};

inline const std::vector<LevelTwoCase> kCountedLoopCases = {
    LevelTwoCase{"s = 0\nPOUR i DE 1 A 4\n  s = s + i\nFIN", "INTEGER 10", "s=10, i=4"},
    LevelTwoCase{"POUR i DE 3 A 1 x = 1 FIN", "NULL null", ""},
    LevelTwoCase{"POUR i DE 1 A VRAI FIN", "ERROR ERROR: les bornes de la boucle doivent être des nombres", ""}};

inline const std::vector<LevelTwoCase> kConditionalStatementsCases = {
    LevelTwoCase{"x = 7\nSI x > 5 ALORS y = 1 FIN", "INTEGER 1", "x=7, y=1"},
    // No branch taken, as a statement: nothing happens, no error.
    LevelTwoCase{"x = 3\nSI x > 5 ALORS y = 1 FIN", "NULL null", "x=3"},
    LevelTwoCase{"x = 9\nSI x > 5 ALORS\n y = 1\nSINON SI x > 2 ALORS\n y = 2\nSINON\n y = 3\nFIN", "INTEGER 1",
                 "x=9, y=1"},
    LevelTwoCase{"x = 3\nSI x > 5 ALORS\n y = 1\nSINON SI x > 2 ALORS\n y = 2\nSINON\n y = 3\nFIN", "INTEGER 2",
                 "x=3, y=2"},
    LevelTwoCase{"x = 0\nSI x > 5 ALORS\n y = 1\nSINON SI x > 2 ALORS\n y = 2\nSINON\n y = 3\nFIN", "INTEGER 3",
                 "x=0, y=3"},
    LevelTwoCase{"x = 0\nSI x > 5 ALORS\n y = 1\nSINON SI x > 2 ALORS\n y = 2\nFIN", "NULL null", "x=0"},
    LevelTwoCase{"y = SI 1 < 2 ALORS 1 SINON 0 FIN", "INTEGER 1", "y=1"},
    LevelTwoCase{"y = SI 1 > 2 ALORS 1 SINON 0 FIN", "INTEGER 0", "y=0"},
    // The value is the last statement's of the branch taken.
    LevelTwoCase{"y = SI VRAI ALORS\n a = 4\n a * 10\nFIN", "INTEGER 40", "a=4, y=40"},
    // Used as a value with no branch taken and no SINON: an error, never a null.
    LevelTwoCase{"y = SI 1 > 2 ALORS 1 FIN", kNoValue, "y=" + kNoValue.substr(6)},
    LevelTwoCase{"z = 1 + SI FAUX ALORS 2 FIN", kNoValue, "z=" + kNoValue.substr(6)},
    LevelTwoCase{"POUR i DE 1 A SI FAUX ALORS 3 FIN\nFIN", kNoValue, ""},
    LevelTwoCase{"x = 1\nSI x == 1 ALORS\n SI x > 0 ALORS y = 5 FIN\n z = 2\nFIN", "INTEGER 2", "x=1, y=5, z=2"},
    // Statements of a branch run in order and see each other's names.
    LevelTwoCase{"SI VRAI ALORS a = 1; b = a + 1 FIN", "INTEGER 2", "a=1, b=2"}};

inline const std::vector<LevelTwoCase> kOperatorsCases = {
    LevelTwoCase{"-5", "INTEGER -5", ""}, LevelTwoCase{"3 * -2", "INTEGER -6", ""},
    LevelTwoCase{"2 - -3", "INTEGER 5", ""}, LevelTwoCase{"x = 4\n-x", "INTEGER -4", "x=4"},
    LevelTwoCase{"- (2 + 3)", "INTEGER -5", ""}, LevelTwoCase{"- - 7", "INTEGER 7", ""},
    // The remainder has the dividend's sign.
    LevelTwoCase{"7 % 3", "INTEGER 1", ""}, LevelTwoCase{"-7 % 3", "INTEGER -1", ""},
    LevelTwoCase{"7 % -3", "INTEGER 1", ""}, LevelTwoCase{"-7 MOD 3", "INTEGER -1", ""},
    LevelTwoCase{"12 MOD 4", "INTEGER 0", ""},
    LevelTwoCase{"a = -7\nb = 2\n(a / b) * b + a % b == a", "BOOLEAN vrai", "a=-7, b=2"},
    LevelTwoCase{"7 % 0", "ERROR ERROR: division par zéro", ""},
    LevelTwoCase{"7 / 0", "ERROR ERROR: division par zéro", ""}, LevelTwoCase{"3 >= 3", "BOOLEAN vrai", ""},
    LevelTwoCase{"2 >= 3", "BOOLEAN faux", ""}, LevelTwoCase{"3 <= 2", "BOOLEAN faux", ""},
    LevelTwoCase{"3 PLUS_GRAND_OU_EGAL 4", "BOOLEAN faux", ""},
    LevelTwoCase{"3 PLUS_PETIT_OU_EGAL 4", "BOOLEAN vrai", ""},
    LevelTwoCase{"x = 5\nSI x >= 5 ALORS 1 SINON 2 FIN", "INTEGER 1", "x=5"}, LevelTwoCase{"VRAI", "BOOLEAN vrai", ""},
    LevelTwoCase{"x = FAUX", "BOOLEAN faux", "x=faux"}, LevelTwoCase{"VRAI ET FAUX", "BOOLEAN faux", ""},
    LevelTwoCase{"VRAI ET VRAI", "BOOLEAN vrai", ""}, LevelTwoCase{"FAUX OU VRAI", "BOOLEAN vrai", ""},
    LevelTwoCase{"FAUX OU FAUX", "BOOLEAN faux", ""}, LevelTwoCase{"NON FAUX", "BOOLEAN vrai", ""},
    // The right side runs only when needed.
    LevelTwoCase{"FAUX ET y", "BOOLEAN faux", ""}, LevelTwoCase{"VRAI OU y", "BOOLEAN vrai", ""},
    LevelTwoCase{"VRAI ET y", "ERROR ERROR: « y » n'a pas encore de valeur", ""},
    LevelTwoCase{"x = 0\nSI x != 0 ET 10 / x > 1 ALORS 1 SINON 2 FIN", "INTEGER 2", "x=0"},
    // Booleans only.
    LevelTwoCase{"1 ET VRAI", "ERROR ERROR: « ET » attend deux booléens, il a reçu un nombre", ""},
    LevelTwoCase{"VRAI ET 1", "ERROR ERROR: « ET » attend deux booléens, il a reçu un nombre", ""},
    LevelTwoCase{"FAUX OU 2", "ERROR ERROR: « OU » attend deux booléens, il a reçu un nombre", ""},
    LevelTwoCase{"NON 3", "ERROR ERROR: « NON » attend un booléen, il a reçu un nombre", ""},
    LevelTwoCase{"-VRAI", "ERROR ERROR: « - » attend un nombre, il a reçu un booléen", ""},
    // Precedence, loosest first: OU, ET, NON, comparisons, + -, * / % MOD, unary minus.
    LevelTwoCase{"NON VRAI OU VRAI", "BOOLEAN vrai", ""}, LevelTwoCase{"FAUX ET FAUX OU VRAI", "BOOLEAN vrai", ""},
    LevelTwoCase{"VRAI OU VRAI ET FAUX", "BOOLEAN vrai", ""}, LevelTwoCase{"NON 1 > 2", "BOOLEAN vrai", ""},
    LevelTwoCase{"1 + 2 * 3 == 7 ET NON 2 > 3 OU FAUX", "BOOLEAN vrai", ""},
    LevelTwoCase{"2 + 7 % 4 * 2", "INTEGER 8", ""}, LevelTwoCase{"1 + 1 < 3", "BOOLEAN vrai", ""}};

// Past 64 bits the run ends instead of wrapping.
inline const std::vector<LevelTwoCase> kOverflowCases = {
    LevelTwoCase{"9223372036854775807 + 1",
                 "ERROR ERROR: dépassement : 9223372036854775807 + 1 ne tient pas dans un entier de 64 bits", ""},
    LevelTwoCase{"-9223372036854775807 - 2",
                 "ERROR ERROR: dépassement : -9223372036854775807 - 2 ne tient pas dans un entier de 64 bits", ""},
    LevelTwoCase{"4294967296 * 4294967296",
                 "ERROR ERROR: dépassement : 4294967296 * 4294967296 ne tient pas dans un entier de 64 bits", ""},
    LevelTwoCase{"m = -9223372036854775807 - 1\nm / -1",
                 "ERROR ERROR: dépassement : -9223372036854775808 / -1 ne tient pas dans un entier de 64 bits",
                 "m=-9223372036854775808"},
    LevelTwoCase{"m = -9223372036854775807 - 1\n-m",
                 "ERROR ERROR: dépassement : -(-9223372036854775808) ne tient pas dans un entier de 64 bits",
                 "m=-9223372036854775808"},
    LevelTwoCase{"m = -9223372036854775807 - 1\nm % -1", "INTEGER 0", "m=-9223372036854775808"},
    LevelTwoCase{"9223372036854775807 - 1 + 1", "INTEGER 9223372036854775807", ""},
    // 20! fits, 21! does not.
    LevelTwoCase{"f = 1\nPOUR i DE 1 A 21\n f = f * i\nFIN",
                 "ERROR ERROR: dépassement : 2432902008176640000 * 21 ne tient pas dans un entier de 64 bits",
                 "f=ERROR: dépassement : 2432902008176640000 * 21 ne tient pas dans un entier de 64 bits, i=21"}};

inline const std::vector<LevelTwoCase> kCommentsAndLayoutCases = {
    LevelTwoCase{"  x = 1 # un\n    # deux\n# trois\n\ty = x + 1", "INTEGER 2", "x=1, y=2"},
    LevelTwoCase{"# a\n# b\n# c\n      z = 3", "INTEGER 3", "z=3"},
    LevelTwoCase{"SI VRAI ALORS # ouvre\n  a = 1 # dedans\nFIN # ferme", "INTEGER 1", "a=1"}};

inline const std::vector<LevelTwoCase> kShowCases = {
    LevelTwoCase{"AFFICHER \"x =\", 3 + 4", "NULL null", "", "x = 7|"},
    LevelTwoCase{"AFFICHER 1 < 2, NON VRAI", "NULL null", "", "vrai faux|"},
    // The loop's value is its body's last statement's: AFFICHER's, none.
    LevelTwoCase{"POUR i DE 1 A 3\n AFFICHER i, i * i\nFIN", "NULL null", "i=3", "1 1|2 4|3 9|"},
    // Lines are written as the run goes: those before a failure stay.
    LevelTwoCase{"AFFICHER 1\nAFFICHER q\nAFFICHER 3", "ERROR ERROR: « q » n'a pas encore de valeur", "", "1|"},
    LevelTwoCase{"x = \"a\"", "ERROR ERROR: un texte entre guillemets ne s'écrit qu'après AFFICHER",
                 "x=ERROR: un texte entre guillemets ne s'écrit qu'après AFFICHER"}};

inline const std::vector<LevelTwoCase> kReadCases = {
    LevelTwoCase{"LIRE a, b\nc = a + b", "INTEGER -1", "a=3, b=-4, c=-1", "", {"3", " -4 "}},
    LevelTwoCase{"LIRE n\nAFFICHER n * 2", "NULL null", "n=21", "42|", {"21"}},
    LevelTwoCase{"LIRE n", "ERROR ERROR: LIRE n : « douze » n'est pas un nombre entier", "", "", {"douze"}},
    LevelTwoCase{
        "LIRE a, b", "ERROR ERROR: LIRE b : l'entrée est finie, « b » n'a pas reçu de valeur", "a=1", "", {"1"}}};

// Every table, by name.
struct LevelTwoTable {
  const char* name;
  const std::vector<LevelTwoCase>& cases;
};

inline const LevelTwoTable kLevelTwoTables[] = {
    {"ConditionLoop", kConditionLoopCases},
    {"CountedLoop", kCountedLoopCases},
    {"ConditionalStatements", kConditionalStatementsCases},
    {"Operators", kOperatorsCases},
    {"Overflow", kOverflowCases},
    {"CommentsAndLayout", kCommentsAndLayoutCases},
    {"Show", kShowCases},
    {"Read", kReadCases},
};

}  // namespace testing_support
