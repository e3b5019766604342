// Level 2 in the console's front ends: a block the program never closes (or
// a SINON or FIN that belongs to nothing) is an error before anything runs;
// AFFICHER and LIRE in the step mode, the trace and its CSV, and the
// session. Expected texts are written from the front ends' defined formats
// and worked out by hand for each program.
#include <gtest/gtest.h>

#include <algorithm>

#include "printable.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "evaluator/block_check.h"
#include "frontend/step_mode.h"
#include "frontend/stepped_run.h"
#include "repl/line_reader.h"
#include "repl/repl.h"
#include "repl/session.h"
#include "runtime/io.h"

namespace {

std::string aDate() { return "12:00:00 - 01/01/2026"; }

// AFFICHER's lines are kept; LIRE gets no reply.
class Shown final : public runtime::Io {
 public:
  void show(std::string_view line) override { lines += std::string(line) + "\n"; }
  Reply read(std::string_view) override { return {}; }
  std::string lines;
};

struct BlockCase {
  std::string source;
  std::string error;  // the run's error, with its line
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << testing_support::printable(c.source); }

class BlockMistakes : public ::testing::TestWithParam<BlockCase> {};

// The run ends in an error naming the line, with status 1, and nothing of
// the program ran: not even the AFFICHER that comes before the mistake.
TEST_P(BlockMistakes, EndTheRunBeforeAnythingRuns) {
  const BlockCase& c = GetParam();
  Shown shown;
  frontend::SteppedRun run("# niveau 2\nAFFICHER 1\n" + c.source, {.level = std::nullopt, .io = &shown});
  run.finish();
  ASSERT_EQ(run.result().kind(), runtime::ObjectKind::Error);
  EXPECT_EQ(static_cast<const runtime::Error&>(run.result()).Message, c.error);
  EXPECT_EQ(run.status(), frontend::kRunFailed);
  EXPECT_EQ(shown.lines, "");
  EXPECT_TRUE(run.variables().GetAll().empty());
}

// Each source follows "# niveau 2" and "AFFICHER 1": its own first line is
// line 3.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockMistakes,
    ::testing::Values(
        BlockCase{"SI x > 1 ALORS\ny = 2\n", "Ligne 3 : ce SI n'est jamais fermé par FIN"},
        BlockCase{"x = 5\nSI x > 1 ALORS\n y = 2\nSINON\n y = 3\n", "Ligne 4 : ce SI n'est jamais fermé par FIN"},
        BlockCase{"x = 0\nTANTQUE x < 3\n  x = x + 1\n", "Ligne 4 : ce TANTQUE n'est jamais fermé par FIN"},
        BlockCase{"POUR i DE 1 A 3\n  y = i\n", "Ligne 3 : ce POUR n'est jamais fermé par FIN"},
        BlockCase{"BOUCLE i DE 1 A 3\n  y = i\n", "Ligne 3 : cette BOUCLE n'est jamais fermée par FIN"},
        // The FIN closes the inner block: the SI is the one left open.
        BlockCase{"SI VRAI ALORS\n  TANTQUE FAUX\n    x = 1\nFIN\n", "Ligne 3 : ce SI n'est jamais fermé par FIN"},
        // With both open, the inner one is said first: its FIN comes first.
        BlockCase{"POUR i DE 1 A 2\n  SI i > 1 ALORS\n    x = i\n", "Ligne 4 : ce SI n'est jamais fermé par FIN"},
        BlockCase{"x = 1\nSI x > 2 ALORS\n y = 1\nSINON\n y = 2\nSINON SI x > 0 ALORS\n y = 3\nFIN\n",
                  "Ligne 8 : SINON SI après SINON : le SINON sans condition est le dernier cas d'un SI"},
        BlockCase{"x = 1\nSI x > 2 ALORS\n y = 1\nSINON\n y = 2\nSINON\n y = 3\nFIN\n",
                  "Ligne 8 : un second SINON dans le même SI : un SI n'a qu'un SINON, son dernier cas"},
        BlockCase{"x = 1\nFIN\n", "Ligne 4 : FIN en trop : aucun bloc n'est ouvert ici"},
        BlockCase{"POUR i DE 1 A 2\n x = i\nFIN\nFIN\n", "Ligne 6 : FIN en trop : aucun bloc n'est ouvert ici"},
        BlockCase{"x = 1\nSINON\n x = 2\n",
                  "Ligne 4 : SINON sans SI : un SINON suit les instructions d'un SI … ALORS, avant son FIN"},
        BlockCase{"x = 0\nTANTQUE x < 1\n x = 1\nSINON\n x = 2\nFIN\n",
                  "Ligne 6 : SINON sans SI : un SINON suit les instructions d'un SI … ALORS, avant son FIN"},
        BlockCase{"x = 3\nSI x > 1\n y = 2\nFIN\n", "Ligne 4 : il manque ALORS après la condition de ce SI"},
        BlockCase{"POUR i 1 A 3\nFIN\n", "Ligne 3 : il manque DE après le compteur de ce POUR"},
        BlockCase{"POUR DE 1 A 3\nFIN\n", "Ligne 3 : il manque le nom du compteur après POUR"},
        BlockCase{"TANTQUE VRAI\n  POUR i DE 1 3\n  FIN\nFIN\n",
                  "Ligne 4 : il manque A entre les deux bornes de ce POUR"}));

// A word of the language given a value, as a name would be: level 2's new
// words and level 1's alike. Each source's "=" is on line 3.
const std::string kReserved = " » est un mot du langage : il ne peut pas servir de nom de variable, choisissez-en un autre";
INSTANTIATE_TEST_SUITE_P(
    ReservedWords, BlockMistakes,
    ::testing::Values(BlockCase{"AFFICHER = 3\n", "Ligne 3 : « AFFICHER" + kReserved},
                      BlockCase{"LIRE = 3\n", "Ligne 3 : « LIRE" + kReserved},
                      BlockCase{"ET = 3\n", "Ligne 3 : « ET" + kReserved},
                      BlockCase{"OU = 3\n", "Ligne 3 : « OU" + kReserved},
                      BlockCase{"NON = 3\n", "Ligne 3 : « NON" + kReserved},
                      BlockCase{"MOD = 3\n", "Ligne 3 : « MOD" + kReserved},
                      BlockCase{"VRAI = 3\n", "Ligne 3 : « VRAI" + kReserved},
                      BlockCase{"FAUX = 1 < 2\n", "Ligne 3 : « FAUX" + kReserved},
                      BlockCase{"PLUS_GRAND_OU_EGAL = 3\n", "Ligne 3 : « PLUS_GRAND_OU_EGAL" + kReserved},
                      BlockCase{"PLUS_PETIT_OU_EGAL = 3\n", "Ligne 3 : « PLUS_PETIT_OU_EGAL" + kReserved},
                      BlockCase{"TANTQUE = 3\n", "Ligne 3 : « TANTQUE" + kReserved},
                      BlockCase{"POUR = 3\n", "Ligne 3 : « POUR" + kReserved},
                      BlockCase{"BOUCLE = 3\n", "Ligne 3 : « BOUCLE" + kReserved},
                      BlockCase{"RETOUR = 3\n", "Ligne 3 : « RETOUR" + kReserved},
                      BlockCase{"x = 1\nSI = x\n", "Ligne 4 : « SI" + kReserved},
                      BlockCase{"FIN = 3\n", "Ligne 3 : « FIN" + kReserved}));

// At level 1 the words level 2 adds are names like any other.
TEST(BlockMistakes, LevelOneNamesLevelTwosWords) {
  for (const char* word : {"AFFICHER", "LIRE", "ET", "OU", "NON", "MOD", "VRAI", "FAUX", "PLUS_GRAND_OU_EGAL",
                           "PLUS_PETIT_OU_EGAL"}) {
    SCOPED_TRACE(word);
    frontend::SteppedRun run(std::string(word) + " = 3\n", {});
    run.finish();
    EXPECT_EQ(run.status(), frontend::kRunSucceeded);
    ASSERT_EQ(run.variables().GetAll().size(), 1u);
    EXPECT_EQ((*run.variables().GetAll().begin()).name, word);
  }
}

// Whole blocks pass: every level-2 example, and the forms a SI may take.
TEST(BlockMistakes, WholeBlocksPass) {
  for (const auto& entry : std::filesystem::directory_iterator("examples/niveau2")) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(source.empty());
    const auto mistake = evaluator::firstBlockMistake(source);
    EXPECT_FALSE(mistake) << mistake->message;
  }
  for (const char* source : {"y = SI 1 < 2 ALORS 1 SINON 0 FIN", "SI VRAI ALORS x = 1 FIN",
                             "x = 3\nSI x > 5 ALORS\n y = 1\nSINON SI x > 2 ALORS\n y = 2\nSINON\n y = 3\nFIN",
                             "POUR i DE 1 A 2\n SI i > 1 ALORS\n  x = i\n FIN\nFIN", "TANTQUE FAUX FIN # FIN"}) {
    SCOPED_TRACE(source);
    const auto mistake = evaluator::firstBlockMistake(source);
    EXPECT_FALSE(mistake) << mistake->message;
  }
}

// Level 1 is untouched: a BOUCLE runs to the end of the file without FIN.
TEST(BlockMistakes, LevelOneLoopsStillRunToTheEnd) {
  frontend::SteppedRun run("total = 0\nBOUCLE i DE 1 A 3\ntotal = total + i\n", {});
  run.finish();
  EXPECT_EQ(run.status(), frontend::kRunSucceeded);
  EXPECT_EQ(run.variables().Get("total").first->String(), "6");
}

// The step mode's output up to its report, the keys and replies piped.
std::string stepped(const std::string& source, const std::string& input) {
  std::istringstream in(input);
  repl::StreamBytes keys(in);
  std::ostringstream out;
  EXPECT_EQ(frontend::stepThrough(out, keys, "prog.sorvane", source, aDate), frontend::kRunSucceeded);
  const std::string text = out.str();
  return text.substr(0, text.find("\n╔"));
}

const std::string kStepIntro =
    "\n⏭️  PAS À PAS: prog.sorvane\n   Entrée: pas suivant · c puis Entrée: continuer jusqu'à la fin · q puis "
    "Entrée (ou Ctrl+C): arrêter\n";
const std::string kDoubling = "# niveau 2\nLIRE n\ndouble = n * 2\nAFFICHER \"double :\", double\n";

// LIRE asks when it runs and takes the next line of the input, the keys of
// the steps taking the lines between; AFFICHER's line shows in its step.
TEST(LevelTwoSteps, ReadAndShowAtTheirSteps) {
  EXPECT_EQ(stepped(kDoubling, "7\n\n\n\n"),
            kStepIntro + "❓ n ? 7\n" +
                "\n▶ ligne 2 │ LIRE n\n   n : 7   ✨ nouvelle variable\n"
                "\n▶ ligne 3 │ double = n * 2\n   double : 14   ✨ nouvelle variable\n"
                "\n▶ ligne 4 │ AFFICHER \"double :\", double\n   📤 double : 14\n   (aucune variable n'a changé)\n");
}

// After c, the steps are no longer shown, but AFFICHER's lines still are.
TEST(LevelTwoSteps, LinesStillShowAfterContinue) {
  EXPECT_EQ(stepped(kDoubling, "5\nc\n"),
            kStepIntro + "❓ n ? 5\n" + "\n▶ ligne 2 │ LIRE n\n   n : 5   ✨ nouvelle variable\n" +
                "   📤 double : 10\n");
}

// A LIRE inside a loop reads once per turn, between the steps' keys.
TEST(LevelTwoSteps, ReadsInALoopInterleaveWithKeys) {
  EXPECT_EQ(stepped("# niveau 2\ns = 0\nPOUR i DE 1 A 2\n  LIRE x\n  s = s + x\nFIN\n", "\n3\n\n\n4\n\n\n\n"),
            kStepIntro + "\n▶ ligne 2 │ s = 0\n   s : 0   ✨ nouvelle variable\n" + "❓ x ? 3\n" +
                "\n▶ ligne 4 │ LIRE x\n   i : 1   ✨ nouvelle variable\n   x : 3   ✨ nouvelle variable\n" +
                "\n▶ ligne 5 │ s = s + x\n   s : 0 → 3\n" + "❓ x ? 4\n" +
                "\n▶ ligne 4 │ LIRE x\n   i : 1 → 2\n   x : 3 → 4\n" + "\n▶ ligne 5 │ s = s + x\n   s : 3 → 7\n" +
                "\n▶ ligne 3 │ POUR i DE 1 A 2\n   (aucune variable n'a changé)\n");
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The trace of a level-2 program ends with a column « affichage »: what
// AFFICHER wrote at each step, in the table and in the CSV.
TEST(LevelTwoTrace, ShowsAfficherInALastColumn) {
  const std::filesystem::path csvPath =
      std::filesystem::temp_directory_path() / ("sorvane-trace-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".csv");
  frontend::TraceOptions options;
  options.csvPath = csvPath.string();
  std::istringstream in("4\n");
  repl::StreamBytes input(in);
  std::ostringstream out;
  const int status = frontend::traceThrough(out, "prog.sorvane", "# niveau 2\nLIRE n\nAFFICHER \"n vaut\", n\nm = n + 1\n",
                                            aDate, options, std::nullopt, &input);
  EXPECT_EQ(status, frontend::kRunSucceeded);
  const std::string text = out.str();
  EXPECT_EQ(text.substr(0, text.find("\n📄")),
            "❓ n ? 4\n"
            "\n📋 TABLEAU DE SUIVI:\n"
            "┌───────┬───────┬─────┬─────┬───────────┐\n"
            "│ Étape │ Ligne │ n   │ m   │ affichage │\n"
            "├───────┼───────┼─────┼─────┼───────────┤\n"
            "│ 1     │ 2     │ 4 * │     │           │\n"
            "│ 2     │ 3     │ 4   │     │ n vaut 4  │\n"
            "│ 3     │ 4     │ 4   │ 5 * │           │\n"
            "└───────┴───────┴─────┴─────┴───────────┘\n"
            "   *: valeur changée à cette étape\n");
  EXPECT_EQ(readFile(csvPath),
            "\xEF\xBB\xBF" "étape;ligne;n;m;affichage\r\n1;2;4;;\r\n2;3;4;;n vaut 4\r\n3;4;4;5;\r\n");
  std::filesystem::remove(csvPath);
}

// A CSV file alone holds every step, not the 1000 rows of a table on screen;
// a --trace-max that cuts it is said on screen. The program takes 3001 steps:
// s = 0, 2999 turns of the body, then the loop itself.
TEST(TraceFile, HoldsEveryStepAndSaysACut) {
  const std::string source = "s = 0\nBOUCLE i DE 1 A 2999\ns = s + i\nFIN\n";
  const std::filesystem::path csvPath =
      std::filesystem::temp_directory_path() /
      ("sorvane-every-step-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".csv");
  frontend::TraceOptions options;
  options.csvPath = csvPath.string();
  options.printTable = false;
  std::ostringstream out;
  EXPECT_EQ(frontend::traceThrough(out, "prog.sorvane", source, aDate, options), frontend::kRunSucceeded);
  const std::string all = readFile(csvPath);
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1 + 3001);
  EXPECT_NE(all.find("\r\n3001;2;4498500;2999\r\n"), std::string::npos);  // s = 2999 * 3000 / 2, then i
  EXPECT_EQ(out.str().find("⚠️"), std::string::npos) << out.str();

  options.maxRows = 5;
  options.maxRowsGiven = true;
  std::ostringstream cut;
  frontend::traceThrough(cut, "prog.sorvane", source, aDate, options);
  EXPECT_NE(cut.str().find("   ⚠️  2996 étapes suivantes ne sont pas dans le fichier, limité à 5 lignes (--trace-max N "
                           "pour en garder plus)\n"),
            std::string::npos)
      << cut.str();
  const std::string five = readFile(csvPath);
  EXPECT_EQ(std::count(five.begin(), five.end(), '\n'), 1 + 5);
  std::filesystem::remove(csvPath);
}

// A level-2 run that fails ends its table with the failed step, its French
// message in the column « erreur », after « affichage »; y, which the failure
// would bind, has no column.
TEST(LevelTwoTrace, AFailedStepEndsTheTableAfterTheDisplayColumn) {
  frontend::TraceOptions options;
  std::ostringstream out;
  const int status =
      frontend::traceThrough(out, "prog.sorvane", "# niveau 2\nx = 4\nAFFICHER x\ny = x / (x - 4)\n", aDate, options);
  EXPECT_EQ(status, frontend::kRunFailed);
  const std::string text = out.str();
  EXPECT_EQ(text.substr(0, text.find("\n╔")),
            "\n📋 TABLEAU DE SUIVI:\n"
            "┌───────┬───────┬─────┬───────────┬───────────────────┐\n"
            "│ Étape │ Ligne │ x   │ affichage │ erreur            │\n"
            "├───────┼───────┼─────┼───────────┼───────────────────┤\n"
            "│ 1     │ 2     │ 4 * │           │                   │\n"
            "│ 2     │ 3     │ 4   │ 4         │                   │\n"
            "│ 3     │ 4     │ 4   │           │ division par zéro │\n"
            "└───────┴───────┴─────┴───────────┴───────────────────┘\n"
            "   *: valeur changée à cette étape\n");
}

// A level-1 trace has no such column, whatever it is given to read.
TEST(LevelTwoTrace, LevelOneHasNoDisplayColumn) {
  frontend::TraceOptions options;
  std::ostringstream out;
  frontend::traceThrough(out, "prog.sorvane", "x = 2\n", aDate, options);
  const std::string text = out.str();
  EXPECT_EQ(text.substr(0, text.find("\n╔")),
            "\n📋 TABLEAU DE SUIVI:\n"
            "┌───────┬───────┬─────┐\n"
            "│ Étape │ Ligne │ x   │\n"
            "├───────┼───────┼─────┤\n"
            "│ 1     │ 1     │ 2 * │\n"
            "└───────┴───────┴─────┘\n"
            "   *: valeur changée à cette étape\n");
}

std::string levelTwoSession(const std::string& input, bool typing) {
  std::istringstream in(input);
  repl::StreamBytes bytes(in);
  repl::LineReader reader(bytes);
  std::ostringstream out;
  repl::Run(reader, out, token::Level::Two, typing);
  const std::string text = out.str();
  const std::string levelLine = "FAUX\n\n";
  return text.substr(text.find(levelLine) + levelLine.size());
}

const std::string kPrompt(repl::kPrompt);

// In the session LIRE asks and reads the next line, echoed when piped; a
// reply that is no integer ends the entry in an error, and the session goes
// on.
TEST(LevelTwoSession, ReadsTheNextLines) {
  const std::string out =
      levelTwoSession("LIRE a, b\n3\n 4 \nAFFICHER a + b\nLIRE c\nquinze\nSORTIR\n", false);
  EXPECT_EQ(out.substr(0, out.find("\n╔")),
            kPrompt + "❓ a ? 3\n❓ b ?  4 \n💾 Variables: a=3, b=4\n" + kPrompt + "7\n💾 Variables: a=3, b=4\n" +
                kPrompt + "❓ c ? quinze\n❌ Erreur: LIRE c : « quinze » n'est pas un nombre entier\n💾 Variables: a=3, b=4\n" +
                kPrompt);
}

// A person at a terminal sees their reply as typed (no echo), and a reply
// that is no integer is asked again.
TEST(LevelTwoSession, AsksAPersonAgain) {
  const std::string out = levelTwoSession("LIRE a\ndouze\n12\nSORTIR\n", true);
  EXPECT_EQ(out.substr(0, out.find("\n╔")),
            kPrompt + "❓ a ? " +
                "   ⚠️  « douze » n'est pas un nombre entier : tapez un nombre, par exemple 12 ou -3\n" + "❓ a ? " +
                "💾 Variables: a=12\n" + kPrompt);
}

// The end of the input while LIRE waits ends the entry in an error.
TEST(LevelTwoSession, EndOfInputWhileReading) {
  const std::string out = levelTwoSession("LIRE a\n", false);
  EXPECT_EQ(out,
            kPrompt + "❓ a ? \n❌ Erreur: LIRE a : l'entrée est finie, « a » n'a pas reçu de valeur\n\n" + kPrompt);
}

// A SINON or FIN that belongs to nothing runs nothing in the session either;
// an entry of several lines names the line.
TEST(LevelTwoSession, StrayBlockWordsAreErrors) {
  EXPECT_EQ(levelTwoSession("x = 1\nFIN\n", false),
            kPrompt + "📊 x = 1 = 1\n💾 Variables: x=1\n" + kPrompt + "❌ Erreur: FIN en trop : aucun bloc n'est ouvert ici\n\n" +
                kPrompt);
  EXPECT_EQ(levelTwoSession("SI VRAI ALORS\nx = 1\nSINON\nx = 2\nSINON\nx = 3\nFIN\n", false),
            kPrompt + ".. .. .. .. .. .. " +
                "❌ Erreur: Ligne 5 : un second SINON dans le même SI : un SI n'a qu'un SINON, son dernier cas\n\n" +
                kPrompt);
}

// A line source that keeps the prompts it is told of.
class PromptedLines final : public repl::ByteSource {
 public:
  explicit PromptedLines(std::string text) : text(std::move(text)) {}
  int next() override { return at < text.size() ? static_cast<unsigned char>(text[at++]) : kEnd; }
  void prompt(std::string_view shown) override { prompts += "[" + std::string(shown) + "]"; }
  std::string prompts;

 private:
  std::string text;
  std::size_t at = 0;
};

// The input hears each prompt before its line is read: the continuation
// prompt inside a block, LIRE's question during a read, so that a line
// editor draws the same prompt the session wrote.
TEST(LevelTwoSession, TellsTheInputEachPrompt) {
  PromptedLines input("TANTQUE FAUX\nFIN\nLIRE n\n5\nSORTIR\n");
  repl::LineReader reader(input);
  std::ostringstream out;
  repl::Run(reader, out, token::Level::Two, true);
  EXPECT_EQ(input.prompts, "[" + kPrompt + "][.. ][" + kPrompt + "][❓ n ? ][" + kPrompt + "]");
}

// AIDE at level 2 adds what level 2 brings after the level-1 help, which a
// level-1 session shows alone.
TEST(LevelTwoSession, HelpListsWhatLevelTwoAdds) {
  std::ostringstream help;
  repl::printHelp(help);
  const std::string out = levelTwoSession("AIDE\nSORTIR\n", false);
  ASSERT_EQ(out.substr(0, kPrompt.size() + help.str().size()), kPrompt + help.str());
  const std::string added = out.substr(kPrompt.size() + help.str().size());
  for (const char* word : {"🎓 NIVEAU 2", "TANTQUE", "POUR", "SINON SI", "AFFICHER", "LIRE", "%", "MOD", ">=", "<=",
                           "ET", "OU", "NON", "VRAI", "FAUX", "# niveau 2"}) {
    EXPECT_NE(added.find(word), std::string::npos) << word;
  }
  std::istringstream in("AIDE\nSORTIR\n");
  repl::StreamBytes bytes(in);
  repl::LineReader reader(bytes);
  std::ostringstream levelOne;
  repl::Run(reader, levelOne);
  EXPECT_EQ(levelOne.str().find("NIVEAU 2"), std::string::npos);
}

}  // namespace
