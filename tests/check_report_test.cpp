// What `sorvane --verifier` prints: the compiler-like line, the source line
// with its caret, the suggestion and the summary.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frontend/check_report.h"

namespace {

std::string checked(const std::string& source, int* status = nullptr) {
  std::ostringstream out;
  const int s = frontend::printCheck(out, "prog.sorvane", source);
  if (status != nullptr) *status = s;
  return out.str();
}

TEST(CheckReport, PrintsEachDiagnosticThenTheSummary) {
  int status = -1;
  EXPECT_EQ(checked("x = -5\ny = z\n", &status),
            "prog.sorvane:1:5: erreur: pas de signe moins devant un nombre ou un nom : le langage n'a que la "
            "soustraction\n"
            "x = -5\n"
            "    ^\n"
            "  suggestion: écrivez 0 - 5\n"
            "\n"
            "prog.sorvane:2:5: attention: « z » est lu ici avant d'avoir reçu une valeur dans le programme\n"
            "y = z\n"
            "    ^\n"
            "  suggestion: donnez-lui d'abord une valeur, par exemple z = 0\n"
            "\n"
            "1 erreur, 1 avertissement\n");
  EXPECT_EQ(status, 1);
}

TEST(CheckReport, ASoundProgramSaysSoAndSucceeds) {
  int status = -1;
  EXPECT_EQ(checked("x = 1\n", &status), "Aucun problème trouvé.\n");
  EXPECT_EQ(status, 0);
}

TEST(CheckReport, WarningsAloneSucceed) {
  int status = -1;
  const std::string out = checked("y = a\nz = b\n", &status);
  EXPECT_NE(out.find("\n0 erreur, 2 avertissements\n"), std::string::npos) << out;
  EXPECT_EQ(status, 0);
}

// Each kind of warning: a program that runs as written, whose check says
// "attention" and succeeds, so that a script or a grader does not refuse it.
TEST(CheckReport, EachKindOfWarningAloneSucceeds) {
  const struct {
    const char* source;
    const char* heading;
  } cases[] = {
      {"x = 1;\n", "prog.sorvane:1:6: attention: point-virgule inutile"},
      {"x = 010\n", "prog.sorvane:1:5: attention: « 010 » commence par 0"},
      {"y = (SI 1 > 2 ALORS 1 FIN) + 1\n", "prog.sorvane:1:6: attention: ce SI n'a pas de SINON"},
      {"y = a\n", "prog.sorvane:1:5: attention: « a » est lu ici avant"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    int status = -1;
    const std::string out = checked(c.source, &status);
    EXPECT_EQ(out.rfind(c.heading, 0), 0u) << out;
    EXPECT_NE(out.find("\n0 erreur, 1 avertissement\n"), std::string::npos) << out;
    EXPECT_EQ(status, 0);
  }
}

// The caret stands under the column whatever comes before it: tabs are kept,
// a wide character takes two columns, and ~ marks the rest of the place.
TEST(CheckReport, TheCaretLinesUpUnderThePlace) {
  struct Row {
    std::string source;
    std::string marks;
  };
  const std::vector<Row> rows = {
      {"x =\t-5", "   \t^"},
      {"élève = 3", "^~~~~"},
      {"x = 漢 + -5", "    ^"},  // the first diagnostic: the wide character itself
      {"y = SI 1 ALORS 2 SINON 3", "                        ^"},
  };
  for (const Row& row : rows) {
    const std::string out = checked(row.source);
    const std::size_t first = out.find('\n');
    const std::size_t second = out.find('\n', first + 1);
    const std::size_t third = out.find('\n', second + 1);
    EXPECT_EQ(out.substr(second + 1, third - second - 1), row.marks) << out;
  }
}

TEST(CheckReport, AWideCharacterBeforeThePlaceTakesTwoColumns) {
  const std::string out = checked("x = 漢 % 2");
  EXPECT_NE(out.find(":1:7: erreur: « % »"), std::string::npos) << out;
  EXPECT_NE(out.find("\nx = 漢 % 2\n       ^\n"), std::string::npos) << out;
}

}  // namespace

namespace {

// A text with thousands of problems prints the first ones, says how many
// more there are, and still sums them all up.
TEST(CheckReport, PrintsTheFirstHundredAndCountsTheRest) {
  std::string source;
  for (int i = 0; i < 150; ++i) source += "x = 1 % 2\n";
  const std::string out = checked(source);
  std::size_t printed = 0;
  for (std::size_t at = out.find(": erreur: "); at != std::string::npos; at = out.find(": erreur: ", at + 1)) ++printed;
  EXPECT_EQ(printed, frontend::kMaxPrinted);
  EXPECT_NE(out.find("\n… et 50 autres problèmes après la ligne 100 : corrigez d'abord ceux-ci.\n\n150 erreurs, 0 "
                     "avertissement\n"),
            std::string::npos)
      << out.substr(out.size() - 300);
}

}  // namespace
