// What `sorvane --verifier` prints: the compiler-like line, the source line
// with its caret, the suggestion and the summary.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "checker/checker.h"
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

// The caret stands under the column whatever comes before it: a tab is
// expanded as in the quoted line, a wide character takes two columns, and ~
// marks the rest of the place.
TEST(CheckReport, TheCaretLinesUpUnderThePlace) {
  struct Row {
    std::string source;
    std::string marks;
  };
  const std::vector<Row> rows = {
      {"x =\t-5", "        ^"},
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

// Columns and carets agree: the column counts characters (a stray byte and a
// tab count one), the caret stands under the place in what the quoted line
// shows (a bad byte as one U+FFFD, an emoji two cells, a tab to the next
// multiple of 8, a control as its eight-cell escape). Each row's place is the
// "1,5" its line ends with.
TEST(CheckReport, ColumnsAndCaretsAgreeOnStrayBytesAccentsEmojiAndTabs) {
  const struct {
    std::string source;
    std::size_t column;
    std::string quoted;
    std::size_t cellsBefore;
  } rows[] = {
      {"x = \x80\x80\x80 + 1,5", 11, "x = \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD + 1,5", 10},
      {"élève = 1,5", 9, "élève = 1,5", 8},
      {"e\xCC\x81 = 1,5", 6, "e\xCC\x81 = 1,5", 4},
      {"😀 = 1,5", 5, "😀 = 1,5", 5},
      {"\tx = 1,5", 6, "        x = 1,5", 12},
      {"a\tb = 1,5", 7, "a       b = 1,5", 12},
      {"\xE2\x82 = 1,5", 6, "\xEF\xBF\xBD\xEF\xBF\xBD = 1,5", 5},
      {"\x1b = 1,5", 5, "<U+001B> = 1,5", 11},
      {"x = 1,5\r", 5, "x = 1,5", 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.quoted);
    const std::string out = checked(row.source);
    const std::string head = "prog.sorvane:1:" + std::to_string(row.column) + ": erreur: « 1,5 »";
    const std::size_t at = out.find(head);
    ASSERT_NE(at, std::string::npos) << out;
    const std::size_t quoted = out.find('\n', at) + 1;
    const std::size_t marks = out.find('\n', quoted) + 1;
    EXPECT_EQ(out.substr(quoted, marks - quoted), row.quoted + "\n");
    EXPECT_EQ(out.substr(marks, out.find('\n', marks) - marks), std::string(row.cellsBefore, ' ') + "^~~");
  }
}

// The line: three stray bytes, one diagnostic each at its own column
// with its caret under it, and "1,5" after them.
TEST(CheckReport, StrayBytesEachHaveTheirColumnAndCaret) {
  const std::string out = checked("x = \x80\x80\x80 + 1,5");
  const std::string line = "x = \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD + 1,5\n";
  for (const std::size_t column : {5u, 6u, 7u}) {
    EXPECT_NE(out.find("prog.sorvane:1:" + std::to_string(column) + ": erreur: le caractère « \\x80 »" +
                       " n'existe pas dans le langage\n" + line + std::string(column - 1, ' ') + "^\n"),
              std::string::npos)
        << out;
  }
}

// A file's text and name reach the report only escaped: a line written to
// wipe the screen and claim success is shown for what it is.
TEST(CheckReport, ControlsInTheLineAndThePathAreShownNotSent) {
  std::ostringstream out;
  frontend::printCheck(out, "d\x1b[2J.sorvane", "\r\x1b[2K\x1b[1A\x1b[2K\x1b]0;devoir OK\aAucun problème trouvé.\x1b[8m\n");
  const std::string text = out.str();
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 || byte == '\n') << "raw control " << static_cast<int>(byte) << " in\n" << text;
  }
  EXPECT_NE(text.find("d<U+001B>[2J.sorvane:1:"), std::string::npos) << text;
  EXPECT_NE(text.find("\n<U+000D><U+001B>[2K<U+001B>[1A<U+001B>[2K<U+001B>]0;devoir OK<U+0007>Aucun problème "
                      "trouvé.<U+001B>[8m\n"),
            std::string::npos)
      << text;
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

// The hint to level 2 is a line of its own after the suggestion, printed
// only when asked (a terminal); without it the report is level 1's as before.
TEST(CheckReport, TheLevelTwoHintIsALineOfItsOwnWhenAsked) {
  const std::string withoutHint =
      "prog.sorvane:1:5: erreur: pas de signe moins devant un nombre ou un nom : le langage n'a que la "
      "soustraction\n"
      "x = -5\n"
      "    ^\n"
      "  suggestion: écrivez 0 - 5\n"
      "\n"
      "1 erreur, 0 avertissement\n";
  EXPECT_EQ(checked("x = -5\n"), withoutHint);
  std::ostringstream out;
  frontend::CheckSetting setting;
  setting.levelHints = true;
  EXPECT_EQ(frontend::printCheck(out, "prog.sorvane", "x = -5\n", setting), 1);
  EXPECT_EQ(out.str(),
            "prog.sorvane:1:5: erreur: pas de signe moins devant un nombre ou un nom : le langage n'a que la "
            "soustraction\n"
            "x = -5\n"
            "    ^\n"
            "  suggestion: écrivez 0 - 5\n"
            "  💡 Le signe moins existe au niveau 2 du langage : écrivez « # niveau 2 » sur la première ligne du "
            "fichier\n"
            "\n"
            "1 erreur, 0 avertissement\n");
}

// The level given as for a run: the same text is sound at level 2.
TEST(CheckReport, TheLevelGivenIsTheOneChecked) {
  std::ostringstream out;
  frontend::CheckSetting setting;
  setting.level = token::Level::Two;
  setting.levelHints = true;
  EXPECT_EQ(frontend::printCheck(out, "prog.sorvane", "x = -5\nAFFICHER x % 3\n", setting), 0);
  EXPECT_EQ(out.str(), "Aucun problème trouvé.\n");
}

}  // namespace

namespace {

// A line of thousands of characters is quoted as a window of at most
// kQuotedLineWidth cells that holds the caret: here the mistake is near the
// line's end, so the window is the line's last 199 cells after « … ».
TEST(CheckReport, AVeryLongLineIsQuotedAsAWindow) {
  std::string line = "x";
  for (int i = 0; i < 1000; ++i) line += " + 1";
  line += " % 2";
  ASSERT_EQ(line.size(), 4005u);
  ASSERT_EQ(frontend::kQuotedLineWidth, 200u);
  const std::string out = checked(line + "\n");
  EXPECT_NE(out.find("prog.sorvane:1:4003: erreur: ", 0), std::string::npos) << out.substr(0, 300);
  EXPECT_NE(out.find("\n…" + line.substr(3806) + "\n" + std::string(197, ' ') + "^\n"), std::string::npos)
      << out.substr(0, 600);
  EXPECT_EQ(out.find(line), std::string::npos);
}

}  // namespace

namespace {

std::string mistakes(int lines) {
  std::string source;
  for (int i = 0; i < lines; ++i) source += "x = 1 % 2\n";
  return source;
}

// Past checker::kDiagnosticLimit the check stops building diagnostics and
// the summary says that more follow; at the limit exactly, nothing is left
// out and the summary is the usual one.
TEST(CheckReport, StopsAtTheLimitAndSaysSo) {
  ASSERT_EQ(checker::kDiagnosticLimit, 5000u);
  int status = -1;
  const std::string past = checked(mistakes(6000), &status);
  EXPECT_EQ(status, 1);
  const std::string tail =
      "\n… et plus de 4900 autres problèmes après la ligne 100 : corrigez d'abord ceux-ci.\n\n"
      "5000 erreurs, 0 avertissement, et d'autres encore après la ligne 5000 : la vérification s'arrête à 5000 "
      "problèmes.\n";
  ASSERT_GE(past.size(), tail.size());
  EXPECT_EQ(past.substr(past.size() - tail.size()), tail);

  const std::string at = checked(mistakes(5000));
  const std::string usual =
      "\n… et 4900 autres problèmes après la ligne 100 : corrigez d'abord ceux-ci.\n\n5000 erreurs, 0 avertissement\n";
  ASSERT_GE(at.size(), usual.size());
  EXPECT_EQ(at.substr(at.size() - usual.size()), usual);
}

}  // namespace
