// The browser page's entry: the session over typed lines, the stand-in for a
// stopped line that lets the page rebuild a session by replaying it, and the
// program run with its report.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/interruption.h"
#include "repl/line_reader.h"
#include "repl/session.h"
#include "web/diagnostics_json.h"
#include "web/page_session.h"
#include "web/program_run.h"

namespace {

const std::string kPrompt = "\U0001F1EB\U0001F1F7 >> ";
const std::string kRunaway = "BOUCLE i DE 1 A 1000000000000 x = x + i FIN";

std::string goodbye() {
  std::ostringstream out;
  repl::printGoodbye(out);
  return out.str();
}

std::string welcome() {
  std::ostringstream out;
  repl::printWelcomeBanner(out);
  return out.str();
}

TEST(PageSession, OpensWithTheBannerAndThePrompt) {
  web::PageSession session;
  EXPECT_EQ(session.Open(), welcome() + kPrompt);
}

TEST(PageSession, EachLineGivesTheConsoleTextAndTheNextPrompt) {
  struct Case {
    std::string line;
    std::string output;
    bool storeReplaced;
  };
  const std::vector<Case> cases = {
      {"x = 6 * 7", "📊 x = (6 * 7) = 42\n💾 Variables: x=42\n" + kPrompt, false},
      {"  ", kPrompt, false},
      {"x / 0", "❌ Erreur: division by zero\n💾 Variables: x=42\n" + kPrompt, false},
      {"EFFACER", "✨ Environnement effacé\n\n" + kPrompt, true},
      {"x", "❌ Erreur: identifier not found: x\n\n" + kPrompt, false},
      {"VARIABLES", "📭 Aucune variable définie\n" + kPrompt, false},
  };
  web::PageSession session;
  session.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const web::LineOutcome outcome = session.Line(c.line);
    EXPECT_EQ(outcome.output, c.output);
    EXPECT_FALSE(outcome.ended);
    EXPECT_EQ(outcome.storeReplaced, c.storeReplaced);
  }
}

TEST(PageSession, QuitEndsWithTheGoodbyeAndNoPrompt) {
  web::PageSession session;
  session.Open();
  const web::LineOutcome quit = session.Line("SORTIR");
  EXPECT_EQ(quit.output, goodbye());
  EXPECT_TRUE(quit.ended);
  const web::LineOutcome after = session.Line("x = 1");
  EXPECT_TRUE(after.ended);
  EXPECT_EQ(after.output, "");
  EXPECT_EQ(session.Prompt(), "");
  EXPECT_EQ(session.InterruptAtPrompt(), "");
}

TEST(PageSession, LinesOverTheConsoleLimitAreRefused) {
  web::PageSession session;
  session.Open();
  const std::string longest = std::string(repl::kMaxLineBytes - 1, ' ') + "7";
  EXPECT_EQ(session.Line(longest).output, "📊 7 = 7\n\n" + kPrompt);
  EXPECT_EQ(session.Line(longest + " ").output, "❌ Ligne trop longue (plus de 65535 octets)\n\n" + kPrompt);
}

TEST(PageSession, InterruptAtThePromptSaysHowToQuit) {
  web::PageSession session;
  session.Open();
  EXPECT_EQ(session.InterruptAtPrompt(), "\n🚪 Tapez 'SORTIR' pour quitter\n" + kPrompt);
}

TEST(PageSession, AStoppedLineStopsAtItsFirstLoopTurnAndKeepsTheStore) {
  web::PageSession session;
  session.Open();
  session.Line("x = 1");
  const web::LineOutcome stopped = session.StoppedLine("y = 2; " + kRunaway);
  EXPECT_EQ(stopped.output.rfind("❌ Erreur: exécution interrompue\n💾 Variables: x=1, y=2", 0), 0) << stopped.output;
  EXPECT_FALSE(stopped.ended);
  // The stop was for that line only.
  EXPECT_FALSE(runtime::InterruptionRequested());
  EXPECT_EQ(session.Line("BOUCLE i DE 1 A 3 x = x + i FIN").output.find("interrompue"), std::string::npos);
  EXPECT_EQ(session.Line("x").output.rfind("📊 x = 7\n", 0), 0);
}

TEST(PageSession, AStoppedLineWithoutALoopRunsWholeAndLeavesNoStopBehind) {
  web::PageSession session;
  session.Open();
  EXPECT_EQ(session.StoppedLine("z = 5").output, "📊 z = 5 = 5\n💾 Variables: z=5\n" + kPrompt);
  EXPECT_FALSE(runtime::InterruptionRequested());
  const std::string loop = session.Line("BOUCLE i DE 1 A 4 z = z + 1 FIN z").output;
  EXPECT_NE(loop.find(" } FINz = 9\n💾 Variables: z=9, i=4\n"), std::string::npos) << loop;
}

// The page rebuilds a session in a fresh engine by replaying its lines: the
// same lines, stopped ones included, must give the same store.
TEST(PageSession, ReplayingTheSameLinesGivesTheSameStore) {
  struct Step {
    std::string line;
    bool stopped;
  };
  const std::vector<Step> steps = {
      {"a = 3", false}, {"x = 0", false}, {"x = 10; " + kRunaway, true}, {"b = a * x", false},
      {"c = 1 / 0", false}, {"BOUCLE k DE 1 A 5 a = a + k FIN", false},
  };
  web::PageSession first;
  web::PageSession second;
  first.Open();
  second.Open();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.line);
    const auto run = [&](web::PageSession& s) { return step.stopped ? s.StoppedLine(step.line) : s.Line(step.line); };
    EXPECT_EQ(run(first).output, run(second).output);
  }
  const std::string table = first.Line("VARIABLES").output;
  EXPECT_EQ(table, second.Line("VARIABLES").output);
  EXPECT_NE(table.find("│ b               │ 30"), std::string::npos) << table;
}

TEST(ProgramRun, ReportsAsTheConsoleDoesWithItsStatus) {
  struct Case {
    std::string source;
    std::string expected;
    int status;
  };
  const std::vector<Case> cases = {
      {"total = 0\nBOUCLE i DE 1 A 100\ntotal = total + i\nFIN\ntotal\n", "✅ RÉSULTAT FINAL:\n   📊 5050\n\n", 0},
      {"x = 1\ny = x / 0\n", "❌ ERREUR D'EXÉCUTION:\n   division by zero\n\n", 1},
      {"", "   ✅ Statut: SUCCÈS\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const web::RunOutcome outcome = web::RunProgram("essai.sorvane", c.source, false);
    EXPECT_NE(outcome.report.find(c.expected), std::string::npos) << outcome.report;
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_NE(outcome.report.find("🚀 EXÉCUTION: essai.sorvane "), std::string::npos);
    EXPECT_TRUE(std::regex_search(outcome.report, std::regex("📅 \\d\\d:\\d\\d:\\d\\d - \\d\\d/\\d\\d/\\d{4} ")));
  }
}

TEST(ProgramRun, AStoppedRunReportsTheInterruptionAndTheVariablesSoFar) {
  const web::RunOutcome outcome = web::RunProgram("boucle.sorvane", "x = 4\n" + kRunaway + "\n", true);
  EXPECT_EQ(outcome.status, 130);
  EXPECT_NE(outcome.report.find("❌ ERREUR D'EXÉCUTION:\n   exécution interrompue\n"), std::string::npos);
  EXPECT_NE(outcome.report.find("│ x                       │ 4 "), std::string::npos) << outcome.report;
  EXPECT_FALSE(runtime::InterruptionRequested());
  EXPECT_EQ(web::RunProgram("encore.sorvane", "x = 0\n" + std::string("BOUCLE i DE 1 A 3 x = x + i FIN\nx\n"), false).status,
            0);
}

}  // namespace

namespace {

// The hint under a session line: the checker's diagnostics, the error's
// explanation and the earlier line it came from, never in the transcript.
TEST(PageSessionHints, ExplainTheLinesThatHadAProblem) {
  struct Case {
    std::string line;
    std::vector<std::string> hintHas;  // empty: no hint at all
  };
  const std::vector<Case> cases = {
      {"x = -5", {"💡 colonne 5 : pas de signe moins", "Suggestion : écrivez 0 - 5."}},
      {"x = 1", {}},
      {"AIDE", {}},
      {"BOUCLE i DE 1 A 10", {"en session, chaque ligne est un programme à elle seule : cette BOUCLE doit se fermer"}},
      {"# un commentaire", {"cette ligne n'est qu'un commentaire"}},
      {"y = minimum + 1", {"« minimum » n'a pas encore de valeur"}},
      {"a = 1 / 0", {"division par zéro"}},
      {"c = 2", {}},
      {"b = a + 1", {"division par zéro", "Cette erreur vient d'une ligne précédente, « a = 1 / 0 »"}},
      {"x + 1", {}},
      {"EFFACER", {}},
      {"x + 1", {"« x » n'a pas encore de valeur"}},
  };
  web::PageSession session;
  session.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const web::LineOutcome outcome = session.Line(c.line);
    if (c.hintHas.empty()) {
      EXPECT_EQ(outcome.hint, "");
    }
    for (const std::string& part : c.hintHas) EXPECT_NE(outcome.hint.find(part), std::string::npos) << outcome.hint;
    EXPECT_EQ(outcome.output.find("💡"), std::string::npos) << outcome.output;
  }
}

// The transcript is the console's, byte for byte, hints or not.
TEST(PageSessionHints, LeaveTheTranscriptAsTheConsoleWritesIt) {
  const std::vector<std::string> lines = {"x = -5", "x >= 3", "si x > 3 alors 1 fin", "a = 1 / 0", "b = a + 1"};
  std::ostringstream console;
  repl::Session reference(console);
  web::PageSession session;
  session.Open();
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    console.str({});
    reference.HandleLine(line);
    reference.Prompt();
    const web::LineOutcome outcome = session.Line(line);
    EXPECT_FALSE(outcome.hint.empty());
    EXPECT_EQ(outcome.output, console.str());
  }
}

TEST(DiagnosticsJson, EscapesWhatJsonMust) {
  checker::Diagnostic d;
  d.line = 2;
  d.column = 3;
  d.length = 1;
  d.code = "code";
  d.message = "« \"x\" » \\ \n";
  EXPECT_EQ(web::diagnosticsJson({d}),
            "[{\"line\":2,\"column\":3,\"length\":1,\"severity\":\"erreur\",\"code\":\"code\",\"message\":\"« "
            "\\\"x\\\" » \\\\ \\u000a\",\"suggestion\":\"\"}]");
  EXPECT_EQ(web::diagnosticsJson({}), "[]");
}

}  // namespace

namespace {

// A failed program run: the report as the console prints it, and beside it
// the line of the error and what it means.
TEST(ProgramRunExplanation, NamesTheLineAndExplainsTheError) {
  const web::RunOutcome failed = web::RunProgram("p.sorvane", "x = 4\ny = 0\nz = x / y\n", false);
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.report.find("division by zero"), std::string::npos);
  EXPECT_EQ(failed.report.find("division par zéro"), std::string::npos);
  EXPECT_EQ(failed.errorLine, 3u);
  EXPECT_EQ(failed.errorColumn, 7u);
  EXPECT_EQ(failed.explanation.rfind("Ligne 3 : division par zéro", 0), 0u) << failed.explanation;

  const web::RunOutcome fine = web::RunProgram("p.sorvane", "x = 4\n", false);
  EXPECT_EQ(fine.errorLine, 0u);
  EXPECT_EQ(fine.explanation, "");

  const web::RunOutcome stopped = web::RunProgram("p.sorvane", kRunaway, true);
  EXPECT_EQ(stopped.status, 130);
  EXPECT_EQ(stopped.explanation, "");
}

}  // namespace
