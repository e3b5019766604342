// The page at level 2: AFFICHER's lines in the program's report and in the
// session, and LIRE, which pauses the run until the page gives the reply a
// person typed. Expected texts are worked out by hand from level 2's rules;
// the report of a run is also held to the console's, given the same replies
// through a pipe, which echoes them as the page does.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

#include "frontend/file_run.h"
#include "repl/line_reader.h"
#include "runtime/interruption.h"
#include "runtime/io.h"
#include "web/page_io.h"
#include "web/page_session.h"
#include "web/program_run.h"
#include "web/step_json.h"
#include "stepper/trace_table.h"
#include "level_two_cases.h"
#include "report_texts.h"
#include "session_texts.h"

namespace {

using testing_support::kPrompt;
using testing_support::withoutDuration;

using State = web::PageRun::State;

const auto kNoon = [] { return std::string("12:00:00 - 01/02/2026"); };
constexpr std::chrono::milliseconds kBudget(200);

// examples/niveau2/secondes.sorvane
const std::string kSeconds =
    "# niveau 2\n"
    "# Une durée en secondes, lue au clavier, en heures, minutes et secondes.\n"
    "LIRE secondes\n"
    "heures = secondes / 3600\n"
    "reste = secondes % 3600\n"
    "minutes = reste / 60\n"
    "s = reste % 60\n"
    "AFFICHER secondes, \"secondes font\", heures, \"h\", minutes, \"min\", s, \"s\"\n";


// Runs on, over slices, until the run pauses or ends.
State runOn(web::PageRun& run, bool toNextStep = false) {
  State state = run.advance(toNextStep, kBudget);
  while (state == State::Running) state = run.advance(toNextStep, kBudget);
  return state;
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

class StringBytes final : public repl::ByteSource {
 public:
  explicit StringBytes(std::string text) : text(std::move(text)) {}
  int next() override { return at < text.size() ? static_cast<unsigned char>(text[at++]) : kEnd; }

 private:
  std::string text;
  std::size_t at = 0;
};

std::string consoleReport(const std::string& source, const std::string& input) {
  StringBytes bytes(input);
  std::ostringstream out;
  frontend::RunSetting setting;
  setting.input = &bytes;
  frontend::executeSource(out, "secondes.sorvane", source, kNoon, nullptr, setting);
  return out.str();
}

// AFFICHER's lines in a report: the lines under its heading, up to the blank
// line that ends them, without LIRE's questions.
std::string shownLines(const std::string& report) {
  const std::string heading = "📤 AFFICHAGE:\n";
  const std::size_t start = report.find(heading);
  if (start == std::string::npos) return "";
  std::string out;
  std::istringstream lines(report.substr(start + heading.size()));
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    if (line.rfind("❓", 0) != 0) out += line + "|";
  }
  return out;
}

// A row of the table of variables: the name and the value, each in a cell of
// 25 columns.
std::string variableRow(const std::string& name, const std::string& value) {
  const auto cell = [](const std::string& text) { return " " + text + std::string(24 - text.size(), ' ') + "│"; };
  return "│" + cell(name) + cell(value);
}

// Every case of the level-2 tables, run through the page as a learner's file
// whose LIRE replies are typed in the report's field: the same lines shown,
// the same failure, the same final values as in the console.
TEST(PageLevelTwo, EveryCaseOfTheLanguageTablesRunsTheSame) {
  for (const testing_support::LevelTwoTable& table : testing_support::kLevelTwoTables) {
    for (const testing_support::LevelTwoCase& c : table.cases) {
      SCOPED_TRACE(std::string(table.name) + ": " + testing_support::printable(c.source));
      web::PageRun run("cas.sorvane", "# niveau 2\n" + c.source, {}, kNoon);
      std::size_t replied = 0;
      State state = runOn(run);
      bool waitsForMore = false;
      while (state == State::AwaitingReply) {
        // A reply that is no integer is asked again, as at a terminal, and
        // the page's input never ends: the console's failures on either
        // have no page counterpart.
        if (replied == c.replies.size() || !runtime::integerReply(c.replies[replied])) {
          waitsForMore = true;
          break;
        }
        run.reply(c.replies[replied++]);
        state = runOn(run);
      }
      if (waitsForMore) {
        EXPECT_EQ(c.result.rfind("ERROR ERROR: LIRE ", 0), 0u) << "only LIRE's own failures end so";
        continue;
      }
      ASSERT_EQ(state, State::Finished);
      const web::RunOutcome& outcome = run.outcome();
      const bool fails = c.result.rfind("ERROR ", 0) == 0;
      EXPECT_EQ(outcome.status, fails ? 1 : 0) << outcome.report;
      if (fails) {
        const std::string message = c.result.substr(std::string("ERROR ERROR: ").size());
        EXPECT_NE(outcome.report.find(message), std::string::npos) << outcome.report;
      }
      EXPECT_EQ(shownLines(outcome.report), c.shown) << outcome.report;
      std::istringstream bindings(c.bindings);
      for (std::string binding; std::getline(bindings, binding, ',');) {
        if (binding.front() == ' ') binding.erase(0, 1);
        const std::size_t equals = binding.find('=');
        const std::string name = binding.substr(0, equals);
        const std::string value = binding.substr(equals + 1);
        if (value.rfind("ERROR", 0) == 0) continue;  // an error's cell is cut to its width
        EXPECT_NE(outcome.report.find(variableRow(name, value)), std::string::npos) << binding << "\n"
                                                                                     << outcome.report;
      }
    }
  }
}

// A level-2 run with steps keeps AFFICHER's lines in its trace's last
// column, as the console's trace does; a level-1 trace has no such column.
TEST(PageLevelTwo, TheTraceEndsWithWhatAfficherWrote) {
  web::PageRun::Options options;
  options.steps = true;
  web::PageRun run("prog.sorvane", "# niveau 2\nn = 4\nAFFICHER \"n vaut\", n\nm = n + 1\n", options, kNoon);
  ASSERT_EQ(runOn(run), State::Finished);
  // By hand: the first line is the level's, so the steps are lines 2 to 4.
  EXPECT_EQ(stepper::traceTable(run.trace()),
            "\n📋 TABLEAU DE SUIVI:\n"
            "┌───────┬───────┬─────┬─────┬───────────┐\n"
            "│ Étape │ Ligne │ n   │ m   │ affichage │\n"
            "├───────┼───────┼─────┼─────┼───────────┤\n"
            "│ 1     │ 2     │ 4 * │     │           │\n"
            "│ 2     │ 3     │ 4   │     │ n vaut 4  │\n"
            "│ 3     │ 4     │ 4   │ 5 * │           │\n"
            "└───────┴───────┴─────┴─────┴───────────┘\n"
            "   *: valeur changée à cette étape\n");
  EXPECT_EQ(stepper::traceCsv(run.trace()),
            "\xEF\xBB\xBF" "étape;ligne;n;m;affichage\r\n1;2;4;;\r\n2;3;4;;n vaut 4\r\n3;4;4;5;\r\n");
  const std::string json = web::traceJson(run.trace());
  EXPECT_NE(json.find("\"shown\":\"n vaut 4\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"display\":true"), std::string::npos) << json;

  web::PageRun levelOne("prog.sorvane", "n = 4\nm = n + 1\n", options, kNoon);
  ASSERT_EQ(runOn(levelOne), State::Finished);
  EXPECT_EQ(stepper::traceCsv(levelOne.trace()), "\xEF\xBB\xBF" "étape;ligne;n;m\r\n1;1;4;\r\n2;2;4;5\r\n");
  EXPECT_NE(web::traceJson(levelOne.trace()).find("\"display\":false"), std::string::npos);
}

TEST(PageLevelTwo, LireAsksInTheReportAndTheRunGoesOnWithTheReply) {
  web::PageRun run("secondes.sorvane", kSeconds, {}, kNoon);
  ASSERT_EQ(runOn(run), State::AwaitingReply);
  EXPECT_TRUE(endsWith(run.shownSoFar(), "╝\n\n📤 AFFICHAGE:\n❓ secondes ? ")) << run.shownSoFar();
  // Asked again, the run stays where it is and asks nothing more.
  ASSERT_EQ(runOn(run), State::AwaitingReply);
  EXPECT_EQ(run.shownSoFar().find("❓", run.shownSoFar().find("❓") + 1), std::string::npos);
  run.reply("3725");
  ASSERT_EQ(runOn(run), State::Finished);
  const std::string& report = run.outcome().report;
  // 3725 s = 1 h (3600 s), then 125 s = 2 min 5 s.
  EXPECT_NE(report.find("📤 AFFICHAGE:\n❓ secondes ? 3725\n3725 secondes font 1 h 2 min 5 s\n\n"), std::string::npos)
      << report;
  EXPECT_EQ(run.outcome().status, 0);
  EXPECT_EQ(withoutDuration(report), withoutDuration(consoleReport(kSeconds, "3725\n")));
}

TEST(PageLevelTwo, AReplyThatIsNoIntegerIsRefusedAndAskedAgain) {
  web::PageRun run("secondes.sorvane", kSeconds, {}, kNoon);
  ASSERT_EQ(runOn(run), State::AwaitingReply);
  run.reply("douze");
  ASSERT_EQ(runOn(run), State::AwaitingReply);
  EXPECT_TRUE(endsWith(run.shownSoFar(),
                       "❓ secondes ? douze\n"
                       "   ⚠️  « douze » n'est pas un nombre entier : tapez un nombre, par exemple 12 ou -3\n"
                       "❓ secondes ? "))
      << run.shownSoFar();
  // A control character typed is shown by its code, as the console's report
  // shows it, never written raw.
  run.reply("\x1b[2J");
  ASSERT_EQ(runOn(run), State::AwaitingReply);
  EXPECT_EQ(run.shownSoFar().find('\x1b'), std::string::npos);
  EXPECT_NE(run.shownSoFar().find("<U+001B>[2J »"), std::string::npos) << run.shownSoFar();
  run.reply(" -60 ");
  ASSERT_EQ(runOn(run), State::Finished);
  // -60 s: -60 / 3600 is 0, -60 % 3600 is -60 (the dividend's sign), so -1 min and 0 s.
  EXPECT_NE(run.outcome().report.find("-60 secondes font 0 h -1 min 0 s\n"), std::string::npos)
      << run.outcome().report;
}

TEST(PageLevelTwo, AStopAtTheQuestionEndsItsLineAndReportsTheStoppedRun) {
  web::PageRun run("secondes.sorvane", "# niveau 2\nAFFICHER \"début\"\nLIRE n\nAFFICHER n\n", {}, kNoon);
  ASSERT_EQ(runOn(run), State::AwaitingReply);
  run.stop();
  ASSERT_TRUE(run.finished());
  EXPECT_EQ(run.outcome().status, 130);
  EXPECT_NE(run.outcome().report.find("📤 AFFICHAGE:\ndébut\n❓ n ? \n\n"), std::string::npos)
      << run.outcome().report;
  EXPECT_NE(run.outcome().report.find("exécution interrompue"), std::string::npos);
  EXPECT_FALSE(runtime::InterruptionRequested());
}

TEST(PageLevelTwo, StepsGoOnAfterTheReplyAndShowTheLinesWrittenSoFar) {
  web::PageRun::Options options;
  options.steps = true;
  web::PageRun run("p.sorvane", "# niveau 2\nAFFICHER \"bonjour\"\nLIRE n\nn = n * 2\nAFFICHER n\n", options, kNoon);
  ASSERT_EQ(runOn(run, true), State::AtStep);
  EXPECT_EQ(run.stepLine(), 2u);
  EXPECT_TRUE(endsWith(run.shownSoFar(), "📤 AFFICHAGE:\nbonjour\n")) << run.shownSoFar();
  ASSERT_EQ(runOn(run, true), State::AwaitingReply);
  run.reply("21");
  ASSERT_EQ(runOn(run, true), State::AtStep);
  EXPECT_EQ(run.stepLine(), 3u);
  ASSERT_EQ(run.variables().size(), 1u);
  EXPECT_EQ(run.variables()[0].text, "21");
  ASSERT_EQ(runOn(run, true), State::AtStep);
  EXPECT_EQ(run.variables()[0].text, "42");
  ASSERT_EQ(runOn(run, true), State::AtStep);
  EXPECT_TRUE(endsWith(run.shownSoFar(), "bonjour\n❓ n ? 21\n42\n")) << run.shownSoFar();
  ASSERT_EQ(runOn(run, true), State::Finished);
  EXPECT_EQ(run.trace().steps(), 4u);
}

// A run that waits for a reply no one can give ends as a stopped one.
TEST(PageLevelTwo, FinishStopsAtAQuestion) {
  web::PageRun run("p.sorvane", "# niveau 2\nLIRE n\n", {}, kNoon);
  run.finish();
  EXPECT_EQ(run.outcome().status, 130);
}

// An endless AFFICHER must not fill the page's memory: 1 MiB of lines at
// most, then one note. Each line here takes 11 bytes, with its line feed,
// and 1048576 / 11 = 95325.09: 95325 lines fit.
TEST(PageLevelTwo, AfficherKeepsAMebibyteOfLinesThenSaysSo) {
  web::PageRun run("p.sorvane", "# niveau 2\nPOUR i DE 1 A 200000\nAFFICHER \"0123456789\"\nFIN\n", {}, kNoon);
  ASSERT_EQ(runOn(run), State::Finished);
  const std::string& report = run.outcome().report;
  std::size_t lines = 0;
  for (std::size_t at = report.find("0123456789\n"); at != std::string::npos; at = report.find("0123456789\n", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 95325u);
  const std::string note = "⚠️  Affichage limité à 1 Mio : les lignes suivantes ne sont pas montrées\n";
  const std::size_t first = report.find(note);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(report.find(note, first + 1), std::string::npos);
  // The run itself went to its end.
  EXPECT_NE(report.find("│ i "), std::string::npos);
  EXPECT_EQ(run.outcome().status, 0);
}

TEST(PageLevelTwo, TheSessionAtLevelTwoShowsLinesAndAsksInItsTranscript) {
  web::PageSession session(token::Level::Two);
  EXPECT_NE(session.Open().find("🎓 Niveau 2"), std::string::npos);
  const web::LineOutcome shown = session.Line("AFFICHER \"somme :\", 2 + 3");
  EXPECT_EQ(shown.output.rfind("somme : 5\n", 0), 0u) << shown.output;
  EXPECT_TRUE(endsWith(shown.output, kPrompt));

  const web::LineOutcome asked = session.Line("LIRE a, b");
  EXPECT_TRUE(asked.awaitingReply);
  EXPECT_EQ(asked.output, "❓ a ? ");
  const web::LineOutcome second = session.Reply("7", kBudget);
  EXPECT_TRUE(second.awaitingReply);
  EXPECT_EQ(second.output, "7\n❓ b ? ");
  const web::LineOutcome done = session.Reply("-2", kBudget);
  EXPECT_FALSE(done.awaitingReply);
  EXPECT_EQ(done.output.rfind("-2\n", 0), 0u) << done.output;
  EXPECT_TRUE(endsWith(done.output, kPrompt));
  EXPECT_NE(session.Line("a % 5 + b").output.find("= 0\n"), std::string::npos);  // 7 % 5 is 2, 2 + -2 is 0
}

TEST(PageLevelTwo, ASessionLineStoppedAtItsQuestionKeepsTheSessionGoing) {
  web::PageSession session(token::Level::Two);
  session.Open();
  ASSERT_TRUE(session.Line("x = 1").output.find(kPrompt) != std::string::npos);
  const web::LineOutcome asked = session.Line("LIRE x");
  ASSERT_TRUE(asked.awaitingReply);
  const web::LineOutcome stopped = session.StopLine();
  EXPECT_FALSE(stopped.awaitingReply);
  EXPECT_EQ(stopped.output.rfind("\n❌ Erreur: exécution interrompue", 0), 0u) << stopped.output;
  EXPECT_FALSE(runtime::InterruptionRequested());
  // The next line asks afresh.
  EXPECT_EQ(session.Line("LIRE y").output, "❓ y ? ");
  EXPECT_NE(session.Reply("3", kBudget).output.find(kPrompt), std::string::npos);
  EXPECT_NE(session.Line("x + y").output.find("= 4\n"), std::string::npos);
}

// Level 1 stays as it was: the same words are plain names, and nothing is asked.
TEST(PageLevelTwo, ALevelOneSessionIsUnchanged) {
  web::PageSession session;
  EXPECT_EQ(session.Open().find("Niveau 2"), std::string::npos);
  const web::LineOutcome outcome = session.Line("LIRE = 4");
  EXPECT_FALSE(outcome.awaitingReply);
  EXPECT_EQ(outcome.output.rfind("📊 LIRE = 4 = 4\n", 0), 0u) << outcome.output;
}

}  // namespace
