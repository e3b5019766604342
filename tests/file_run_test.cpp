// File runs: a program is compiled and run in pieces, statement after
// statement; a long one spans many pieces and behaves as one program.
#include <gtest/gtest.h>

#include <sstream>
#include <optional>
#include <string>

#include "frontend/file_run.h"
#include "token/level.h"

namespace {

struct Outcome {
  int status;
  std::string report;
};

Outcome runSource(std::string source) {
  std::ostringstream out;
  const int status = frontend::executeSource(out, "prog.sorvane", std::move(source), [] { return std::string("00:00:00 - 01/01/2026"); });
  return {status, out.str()};
}

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(FileRun, ManyStatementsRunAsOneProgram) {
  const Outcome outcome = runSource("x = 0\n" + repeat("x = x + 1\ny = x * 2 - (x / 3)\n", 30000) + "x");
  EXPECT_EQ(outcome.status, frontend::kRunSucceeded);
  EXPECT_NE(outcome.report.find("   📊 30000\n"), std::string::npos);
  EXPECT_NE(outcome.report.find("│ y                       │ 50000 "), std::string::npos);
}

TEST(FileRun, AFailureStopsTheProgramWhereverItIs) {
  const Outcome outcome = runSource(repeat("x = 1\n", 25000) + "y = inconnu\n" + repeat("z = 2\n", 25000));
  EXPECT_EQ(outcome.status, frontend::kRunFailed);
  EXPECT_NE(outcome.report.find("   identifier not found: inconnu\n"), std::string::npos);
  EXPECT_EQ(outcome.report.find("│ z "), std::string::npos);
  EXPECT_NE(outcome.report.find("Variables créées: 1\n"), std::string::npos);
}

TEST(FileRun, ValueIsTheLastStatementsOrNull) {
  EXPECT_NE(runSource("x = 6 * 7").report.find("   📊 42\n"), std::string::npos);
  EXPECT_EQ(runSource("x = 6 * 7\nSI 0 ALORS 1 FIN").report.find("RÉSULTAT FINAL"), std::string::npos);
  EXPECT_EQ(runSource("").status, frontend::kRunSucceeded);
}

}  // namespace

namespace {

// The bytes of a text, as a pipe gives them.
class TextBytes final : public repl::ByteSource {
 public:
  explicit TextBytes(std::string text) : text(std::move(text)) {}
  int next() override { return at < text.size() ? static_cast<unsigned char>(text[at++]) : kEnd; }

 private:
  std::string text;
  std::size_t at = 0;
};

// The report's header for prog.sorvane: its name padded to 45 columns, the
// date line padded as the report pads it.
const std::string kHeader =
    "\n╔══════════════════════════════════════════════════════════════╗\n"
    "║  🚀 EXÉCUTION: prog.sorvane" + std::string(45 - 12, ' ') + "  ║\n"
    "║  📅 00:00:00 - 01/01/2026" + std::string(37, ' ') + "║\n"
    "╚══════════════════════════════════════════════════════════════╝\n\n";

Outcome runLevelTwo(std::string source, std::string input, std::optional<token::Level> level = std::nullopt) {
  std::ostringstream out;
  TextBytes bytes(std::move(input));
  frontend::RunSetting setting;
  setting.level = level;
  setting.input = &bytes;
  const int status = frontend::executeSource(
      out, "prog.sorvane", std::move(source), [] { return std::string("00:00:00 - 01/01/2026"); }, nullptr, setting);
  return {status, out.str()};
}

// AFFICHER's lines come under one heading right after the header, LIRE's
// prompts among them with the piped reply echoed, then a blank line and the
// usual report.
TEST(LevelTwoFileRun, ShowsLinesAndEchoesPipedReplies) {
  const Outcome outcome =
      runLevelTwo("# niveau 2\nLIRE s\nAFFICHER s, \"s =\", s / 60, \"min\", s % 60, \"s\"\n", "  125 \n");
  EXPECT_EQ(outcome.status, frontend::kRunSucceeded);
  EXPECT_EQ(outcome.report.substr(0, kHeader.size()), kHeader);
  EXPECT_EQ(outcome.report.substr(kHeader.size(), outcome.report.find("💾") - kHeader.size()),
            "📤 AFFICHAGE:\n❓ s ?   125 \n125 s = 2 min 5 s\n\n");
}

TEST(LevelTwoFileRun, ErrorsAreFrenchWithTheirLine) {
  const struct {
    std::string source;
    std::string input;
    std::string message;
  } cases[] = {
      {"# niveau 2\nx = 1\n\n\ny = x / 0\n", "", "   Ligne 5 : division par zéro\n"},
      {"# niveau 2\n\nz = minimum + 1\n", "", "   Ligne 3 : « minimum » n'a pas encore de valeur\n"},
      {"# niveau 2\nx = VRAI + 1\n", "", "   Ligne 2 : « + » attend deux nombres, il a reçu un booléen et un nombre\n"},
      {"# niveau 2\nx = 4611686018427387904\n\ny = x * 2\n", "",
       "   Ligne 4 : dépassement : 4611686018427387904 * 2 ne tient pas dans un entier de 64 bits\n"},
      {"# niveau 2\nLIRE n\n", "douze\n", "   Ligne 2 : LIRE n : « douze » n'est pas un nombre entier\n"},
      {"# niveau 2\nLIRE n\n", "", "   Ligne 2 : LIRE n : l'entrée est finie, « n » n'a pas reçu de valeur\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = runLevelTwo(c.source, c.input);
    EXPECT_EQ(outcome.status, frontend::kRunFailed) << c.source;
    EXPECT_NE(outcome.report.find("❌ ERREUR D'EXÉCUTION:\n" + c.message + "\n"), std::string::npos) << outcome.report;
  }
}

// The option forces the level whatever the first line says, both ways.
TEST(LevelTwoFileRun, TheGivenLevelWins) {
  EXPECT_NE(runLevelTwo("x = -5\n", "", token::Level::Two).report.find("│ x                       │ -5 "),
            std::string::npos);
  // Level 1 keeps its messages, without a line, and never reads its input.
  const Outcome one = runLevelTwo("# niveau 2\ny = inconnu\n", "1\n", token::Level::One);
  EXPECT_NE(one.report.find("   identifier not found: inconnu\n"), std::string::npos);
  EXPECT_EQ(one.report.find("AFFICHAGE"), std::string::npos);
}

// Control characters of a text are shown escaped, never raw.
TEST(LevelTwoFileRun, TextsReachTheReportEscaped) {
  const Outcome outcome = runLevelTwo("# niveau 2\nAFFICHER \"a\x1b[2Jb\"\n", "");
  EXPECT_EQ(outcome.report.find('\x1b'), std::string::npos);
  EXPECT_NE(outcome.report.find("📤 AFFICHAGE:\na"), std::string::npos);
}

}  // namespace
