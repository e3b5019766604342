// The browser page's entry: the session over typed lines, run in slices and
// stopped where it is, and the program run with its report, its steps and
// its trace.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/interruption.h"
#include "repl/line_reader.h"
#include "repl/session.h"
#include "web/diagnostics_json.h"
#include "web/page_session.h"
#include "web/program_run.h"
#include "web/step_json.h"
#include "frontend/file_run.h"
#include "frontend/report.h"
#include "stepper/trace_table.h"
#include "report_texts.h"
#include "session_texts.h"

namespace {

using testing_support::goodbye;
using testing_support::kPrompt;
using testing_support::welcome;
using testing_support::withoutDuration;

const std::string kRunaway = "BOUCLE i DE 1 A 1000000000000 x = x + i FIN";

// A report without its duration, which differs from run to run.

// A whole run, without steps, to its end.
web::RunOutcome runWhole(std::string_view fileName, std::string source) {
  web::PageRun run(fileName, std::move(source), {});
  run.finish();
  return run.outcome();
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

// The page runs a line in slices of a bounded time: the transcript is the
// console's all the same, whatever the slices.
TEST(PageSession, ALineRunInSlicesWritesWhatTheConsoleWrites) {
  const std::vector<std::string> lines = {"x = 1", "BOUCLE i DE 1 A 3000000 x = x + i FIN", "x",
                                          "BOUCLE i DE 1 A 10 y = 1 / 0 FIN", "AIDE", "EFFACER", "i"};
  std::ostringstream console;
  repl::Session reference(console);
  web::PageSession session;
  session.Open();
  bool paused = false;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    console.str({});
    reference.HandleLine(line);
    reference.Prompt();
    web::LineOutcome outcome = session.StartLine(line, std::chrono::nanoseconds(0));
    while (outcome.running) {
      paused = true;
      EXPECT_EQ(outcome.output, "");
      outcome = session.ContinueLine(std::chrono::nanoseconds(0));
    }
    EXPECT_EQ(outcome.output, console.str());
  }
  EXPECT_TRUE(paused) << "the long loop never paused";
}

// The stop ends the line where it is: the loop's variables keep the values
// they had, as after the console's Ctrl+C.
TEST(PageSession, AStoppedLineKeepsWhatItComputed) {
  web::PageSession session;
  session.Open();
  session.Line("x = 1");
  web::LineOutcome outcome = session.StartLine("BOUCLE i DE 1 A 1000000000000 y = i FIN", std::chrono::milliseconds(5));
  ASSERT_TRUE(outcome.running);
  outcome = session.ContinueLine(std::chrono::milliseconds(5));
  ASSERT_TRUE(outcome.running);
  const web::LineOutcome stopped = session.StopLine();
  EXPECT_FALSE(stopped.running);
  EXPECT_FALSE(stopped.ended);
  std::smatch bound;
  ASSERT_TRUE(std::regex_match(stopped.output, bound,
                               std::regex("❌ Erreur: exécution interrompue\n💾 Variables: x=1, i=(\\d+), y=(\\d+)\n" +
                                          kPrompt)))
      << stopped.output;
  EXPECT_GT(std::stoll(bound[1].str()), 1000);
  EXPECT_EQ(session.Line("i").output, "📊 i = " + bound[1].str() + "\n💾 Variables: x=1, i=" + bound[1].str() +
                                          ", y=" + bound[2].str() + "\n" + kPrompt);
  // The stop was for that line only.
  EXPECT_FALSE(runtime::InterruptionRequested());
  EXPECT_EQ(session.Line("BOUCLE k DE 1 A 3 x = x + k FIN").output.find("interrompue"), std::string::npos);
  EXPECT_EQ(session.Line("x").output.rfind("📊 x = 7\n", 0), 0u);
}

TEST(PageSession, AStopWithNoLineUnderWayDoesNothing) {
  web::PageSession session;
  session.Open();
  EXPECT_EQ(session.StopLine().output, "");
  EXPECT_EQ(session.ContinueLine(std::chrono::milliseconds(1)).output, "");
  EXPECT_FALSE(runtime::InterruptionRequested());
  EXPECT_EQ(session.Line("z = 5").output, "📊 z = 5 = 5\n💾 Variables: z=5\n" + kPrompt);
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
      // Long enough to be run in many slices.
      {"t = 0\nBOUCLE i DE 1 A 3000000\nt = t + i\nFIN\nt\n", "📊 4500001500000\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const web::RunOutcome outcome = runWhole("essai.sorvane", c.source);
    EXPECT_NE(outcome.report.find(c.expected), std::string::npos) << outcome.report;
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_TRUE(std::regex_search(outcome.report, std::regex("📅 \\d\\d:\\d\\d:\\d\\d - \\d\\d/\\d\\d/\\d{4} ")));
    // The console's report, but for the duration.
    const auto noon = [] { return std::string("12:00:00 - 01/02/2026"); };
    web::PageRun dated("essai.sorvane", c.source, {}, noon);
    dated.finish();
    std::ostringstream console;
    const int status = frontend::executeSource(console, "essai.sorvane", c.source, noon);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(withoutDuration(dated.outcome().report), withoutDuration(console.str()));
  }
}

// The stop ends the run where it is: the report lists the variables as the
// loop left them, and its duration is the time the run took.
TEST(ProgramRun, AStoppedRunReportsTheVariablesSoFarAndItsRealDuration) {
  web::PageRun run("boucle.sorvane", "x = 4\nBOUCLE i DE 1 A 1000000000000\ny = i\nFIN\n", {});
  ASSERT_EQ(run.advance(false, std::chrono::milliseconds(30)), web::PageRun::State::Running);
  ASSERT_EQ(run.advance(false, std::chrono::milliseconds(30)), web::PageRun::State::Running);
  run.stop();
  ASSERT_TRUE(run.finished());
  const web::RunOutcome& outcome = run.outcome();
  EXPECT_EQ(outcome.status, 130);
  EXPECT_EQ(outcome.explanation, "");
  EXPECT_NE(outcome.report.find("❌ ERREUR D'EXÉCUTION:\n   exécution interrompue\n"), std::string::npos);
  EXPECT_NE(outcome.report.find("│ x                       │ 4 "), std::string::npos) << outcome.report;
  std::smatch i;
  ASSERT_TRUE(std::regex_search(outcome.report, i, std::regex("│ i +│ (\\d+) +│ Entier"))) << outcome.report;
  EXPECT_GT(std::stoll(i[1].str()), 1000);
  EXPECT_TRUE(std::regex_search(outcome.report, std::regex("│ y +│ \\d+ +│ Entier"))) << outcome.report;
  // About the 60 ms it ran, never the microseconds of a run stopped at once.
  std::smatch duration;
  ASSERT_TRUE(std::regex_search(outcome.report, duration, std::regex("Temps d'exécution: (\\d+(\\.\\d+)?)ms")))
      << outcome.report;
  EXPECT_GE(std::stod(duration[1].str()), 50.0);
  EXPECT_FALSE(runtime::InterruptionRequested());
  EXPECT_EQ(runWhole("encore.sorvane", "x = 0\nBOUCLE i DE 1 A 3 x = x + i FIN\nx\n").status, 0);
}

// Stepped, a run pauses after each statement, of loop bodies too, and says
// which variables that statement bound or changed.
TEST(ProgramRun, StepsShowEachStatementsLineAndWhatItChanged) {
  const std::string source = "total = 0\nBOUCLE i DE 1 A 2\ntotal = total + i\nFIN\nfini = 1 < 2\n";
  web::PageRun::Options options;
  options.steps = true;
  web::PageRun run("pas.sorvane", source, options);
  struct Step {
    std::size_t line;
    std::string json;
  };
  const std::vector<Step> expected = {
      {1, R"({"line":1,"variables":[{"name":"total","text":"0","isNew":true,"changed":false}]})"},
      {3, R"({"line":3,"variables":[{"name":"total","text":"1","isNew":false,"changed":true},)"
          R"({"name":"i","text":"1","isNew":true,"changed":false}]})"},
      {3, R"({"line":3,"variables":[{"name":"total","text":"3","isNew":false,"changed":true},)"
          R"({"name":"i","text":"2","isNew":false,"changed":true}]})"},
  };
  for (const Step& step : expected) {
    ASSERT_EQ(run.advance(true, std::chrono::seconds(10)), web::PageRun::State::AtStep);
    EXPECT_EQ(run.stepLine(), step.line);
    EXPECT_EQ(web::stepJson(run.stepLine(), run.variables(), run.changes()), step.json);
  }
  // The loop's own step, then the last statement's.
  std::vector<std::size_t> rest;
  while (run.advance(true, std::chrono::seconds(10)) == web::PageRun::State::AtStep) rest.push_back(run.stepLine());
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.back(), 5u);
  EXPECT_EQ(run.outcome().status, 0);
  EXPECT_NE(run.outcome().report.find("│ fini                    │ vrai"), std::string::npos) << run.outcome().report;
  EXPECT_EQ(run.trace().steps(), expected.size() + rest.size());
}

// The trace holds every completed statement with the variables after it:
// the loop's body at each turn, the loop itself once it ends, then the
// statement that failed, with the store as it found it and its error. The
// same whether the run went step by step or to its end in one go.
TEST(ProgramRun, TheTraceHoldsEveryCompletedStatement) {
  const std::string source =
      "n = 3\nf = 1\nBOUCLE k DE 1 A n\nf = f * k\nFIN\nm = 0 - 5\nok = f PLUS_GRAND 5\nz = 1 / 0\n";
  // By hand: f is 1, 2, 6 after the three turns; k keeps 3 after the loop;
  // z, which the failure would bind, has no column.
  const std::string expected =
      "\xEF\xBB\xBF"
      "étape;ligne;n;f;k;m;ok;erreur\r\n"
      "1;1;3;;;;;\r\n"
      "2;2;3;1;;;;\r\n"
      "3;4;3;1;1;;;\r\n"
      "4;4;3;2;2;;;\r\n"
      "5;4;3;6;3;;;\r\n"
      "6;3;3;6;3;;;\r\n"
      "7;6;3;6;3;-5;;\r\n"
      "8;7;3;6;3;-5;vrai;\r\n"
      "9;8;3;6;3;-5;vrai;division by zero\r\n";
  web::PageRun::Options options;
  options.steps = true;
  web::PageRun whole("f.sorvane", source, options);
  whole.finish();
  web::PageRun stepped("f.sorvane", source, options);
  for (int at = 0; stepped.advance(at < 4, std::chrono::nanoseconds(0)) != web::PageRun::State::Finished; ++at) {
  }
  for (const web::PageRun* run : {&whole, &stepped}) {
    EXPECT_EQ(stepper::traceCsv(run->trace()), expected);
    EXPECT_EQ(run->outcome().status, 1);
    EXPECT_EQ(run->outcome().errorLine, 8u);
  }
  EXPECT_EQ(stepper::traceTable(stepped.trace()), stepper::traceTable(whole.trace()));
  const std::string json = web::traceJson(whole.trace());
  EXPECT_EQ(json.rfind(R"({"columns":["n","f","k","m","ok"],"rows":[)"
                       R"({"step":1,"line":1,"cells":["3"],"changed":[true],"error":""},)"
                       R"({"step":2,"line":2,"cells":["3","1"],"changed":[false,true],"error":""},)",
                       0),
            0u)
      << json;
  EXPECT_NE(json.find(R"({"step":9,"line":8,"cells":["3","6","3","-5","vrai"],)"
                      R"("changed":[false,false,false,false,false],"error":"division by zero"}],"display":false,)"
                      R"("endsInError":true,)"),
            std::string::npos)
      << json;
}

TEST(ProgramRun, TheTraceKeepsItsRowLimitAndCountsTheStepsLeftOut) {
  web::PageRun::Options options;
  options.steps = true;
  options.traceRows = 3;
  web::PageRun run("long.sorvane", "BOUCLE i DE 1 A 10\nx = i\nFIN\n", options);
  run.finish();
  EXPECT_EQ(run.trace().rows().size(), 3u);
  EXPECT_GT(run.trace().leftOut(), 0u);
  const std::string json = web::traceJson(run.trace());
  EXPECT_NE(json.find(",\"steps\":" + std::to_string(run.trace().steps()) +
                      ",\"leftOut\":" + std::to_string(run.trace().leftOut()) + ",\"maximum\":3}"),
            std::string::npos)
      << json;
}

// An endless loop traced in the page keeps the console's default number of
// rows (--trace-max), however long it runs before the stop: its memory does
// not grow with the steps.
TEST(ProgramRun, AnEndlessLoopsTraceStaysAtTheConsolesDefaultRows) {
  web::PageRun::Options options;
  options.steps = true;
  web::PageRun run("boucle.sorvane", "x = 0\nBOUCLE i DE 1 A 1000000000000\nx = x + i\nFIN\n", options);
  std::size_t steps = 0;
  for (int slice = 0; slice < 20 && steps < 100000; ++slice) {
    ASSERT_EQ(run.advance(false, std::chrono::milliseconds(20)), web::PageRun::State::Running);
    steps = run.trace().steps();
  }
  EXPECT_GT(steps, 10000u);
  EXPECT_EQ(run.trace().rows().size(), 1000u);
  EXPECT_EQ(run.trace().maximum(), 1000u);
  EXPECT_EQ(run.trace().leftOut(), steps - 1000u);
  // The first rows are kept: x after step n is 0 + 1 + ... + (n - 1) for n > 1.
  EXPECT_EQ(run.trace().rows().back().step, 1000u);
  EXPECT_EQ(run.trace().rows().back().cells[0], std::to_string(999 * 1000 / 2));
  run.stop();
  EXPECT_EQ(run.outcome().status, 130);
}

// A stop at a step ends the run there, as the console's q does.
TEST(ProgramRun, AStopAtAStepGivesTheInterruptedReport) {
  web::PageRun::Options options;
  options.steps = true;
  web::PageRun run("q.sorvane", "a = 1\nb = 2\nc = 3\n", options);
  ASSERT_EQ(run.advance(true, std::chrono::seconds(10)), web::PageRun::State::AtStep);
  ASSERT_EQ(run.advance(true, std::chrono::seconds(10)), web::PageRun::State::AtStep);
  run.stop();
  EXPECT_EQ(run.outcome().status, 130);
  EXPECT_NE(run.outcome().report.find("exécution interrompue"), std::string::npos);
  EXPECT_NE(run.outcome().report.find("│ b                       │ 2 "), std::string::npos) << run.outcome().report;
  EXPECT_EQ(run.outcome().report.find("│ c "), std::string::npos) << run.outcome().report;
  EXPECT_EQ(run.advance(true, std::chrono::seconds(10)), web::PageRun::State::Finished);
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
      // Carried on through b, the error still comes from the line that made it.
      {"d = b * 2", {"division par zéro", "Cette erreur vient d'une ligne précédente, « a = 1 / 0 »"}},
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

// Every byte below 0x20 is one JSON must escape, the last one included.
TEST(DiagnosticsJson, EscapesEveryControlByte) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (int byte = 0; byte < 0x20; ++byte) {
    SCOPED_TRACE(byte);
    const std::string expected = std::string("\"a\\u00") + kHex[byte >> 4] + kHex[byte & 0xF] + "b\"";
    EXPECT_EQ(web::jsonString(std::string("a") + static_cast<char>(byte) + "b"), expected);
  }
  EXPECT_EQ(web::jsonString(" ~é"), "\" ~é\"");
}

// The page shows file names, hints and diagnostics as the console does:
// what would turn or hide text is written out.
TEST(PageText, NamesHintsAndDiagnosticsAreEscaped) {
  web::PageRun run("d\x1b[2J\u202E.sorvane", "x = 1\n", {});
  run.finish();
  const std::string report = run.outcome().report;
  EXPECT_NE(report.find("d<U+001B>[2J<U+202E>.sorvane"), std::string::npos) << report;
  EXPECT_EQ(report.find('\x1b'), std::string::npos);

  web::PageSession session;
  session.Open();
  session.Line("a = 1 / 0 # \x1b[2J\u202E");
  const web::LineOutcome outcome = session.Line("b = a + 1");
  EXPECT_NE(outcome.hint.find("« a = 1 / 0 # <U+001B>[2J<U+202E> »"), std::string::npos) << outcome.hint;
  EXPECT_EQ(outcome.hint.find('\x1b'), std::string::npos);

  checker::Diagnostic d;
  d.message = "« \u202E »";
  d.suggestion = "\x1b[2J";
  const std::string json = web::diagnosticsJson({d});
  EXPECT_NE(json.find("\"message\":\"« <U+202E> »\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"suggestion\":\"<U+001B>[2J\""), std::string::npos) << json;
}

}  // namespace

namespace {

// A failed program run: the report as the console prints it, and beside it
// the line of the error and what it means.
TEST(ProgramRunExplanation, NamesTheLineAndExplainsTheError) {
  const web::RunOutcome failed = runWhole("p.sorvane", "x = 4\ny = 0\nz = x / y\n");
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.report.find("division by zero"), std::string::npos);
  EXPECT_EQ(failed.report.find("division par zéro"), std::string::npos);
  EXPECT_EQ(failed.errorLine, 3u);
  EXPECT_EQ(failed.errorColumn, 7u);
  EXPECT_EQ(failed.explanation.rfind("Ligne 3 : division par zéro", 0), 0u) << failed.explanation;

  const web::RunOutcome fine = runWhole("p.sorvane", "x = 4\n");
  EXPECT_EQ(fine.errorLine, 0u);
  EXPECT_EQ(fine.explanation, "");

  web::PageRun stopped("p.sorvane", "x = 0\n" + kRunaway, {});
  stopped.advance(false, std::chrono::milliseconds(1));
  stopped.stop();
  EXPECT_EQ(stopped.outcome().status, 130);
  EXPECT_EQ(stopped.outcome().explanation, "");
  EXPECT_EQ(stopped.outcome().errorLine, 0u);
}

}  // namespace
