// The command line: each option and its file, and every other argument taken
// as a file to run, as it always was.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "sorvane/command_line.h"

namespace {

using sorvane::Mode;

// One row of the parameterized suite, holding the arguments to parse and the mode and file that
// parseCommandLine must return for them.
struct CommandCase {
  std::vector<std::string> args;  // after the program's own path
  Mode mode;
  // Expected Invocation::file. It is empty for Session, Help and Version, and for an unknown
  // argument it is that argument itself: "--verif" and "-H" come back as the file to run.
  std::string file;
};

// GoogleTest finds this overload by argument-dependent lookup, since it shares the anonymous
// namespace with CommandCase, and uses it to name a failing parameter. Each argument is bracketed,
// so an empty argument shows as "[]" while the case with no arguments prints nothing.
void PrintTo(const CommandCase& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << "[" << arg << "]";
}

// An empty fixture that ChooseTheMode and both instantiations below share; each instantiation runs
// ChooseTheMode once per listed CommandCase.
class CommandLines : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLines, ChooseTheMode) {
  // The parser reads a whole argv whose first element is the program path, so it is prepended
  // here: {"--trace", "prog.sorvane"} is parsed as {"sorvane", "--trace", "prog.sorvane"}.
  std::vector<std::string> args = {"sorvane"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const sorvane::Invocation invocation = sorvane::parseCommandLine(args);
  // Streaming problem shows the parser's own message when the mode differs, for instance when it
  // fell to Invalid.
  EXPECT_EQ(invocation.mode, GetParam().mode) << invocation.problem;
  EXPECT_EQ(invocation.file, GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLines,
    ::testing::Values(CommandCase{{}, Mode::Session, ""},
                      CommandCase{{"--verifier", "prog.sorvane"}, Mode::Check, "prog.sorvane"},
                      CommandCase{{"--verifier", "prog.txt"}, Mode::Check, "prog.txt"},
                      CommandCase{{"--pas-a-pas", "prog.sorvane"}, Mode::Step, "prog.sorvane"},
                      CommandCase{{"--trace", "prog.sorvane"}, Mode::Trace, "prog.sorvane"},
                      CommandCase{{"--trace-csv", "t.csv", "prog.sorvane"}, Mode::Trace, "prog.sorvane"},
                      CommandCase{{"prog.sorvane", "--trace"}, Mode::Run, "prog.sorvane"},
                      CommandCase{{"--aide"}, Mode::Help, ""},
                      CommandCase{{"--help"}, Mode::Help, ""},
                      CommandCase{{"-h"}, Mode::Help, ""},
                      CommandCase{{"--version"}, Mode::Version, ""}));

// Whatever is no option stays a file to run, and what follows it is ignored.
INSTANTIATE_TEST_SUITE_P(
    FilesAsBefore, CommandLines,
    ::testing::Values(CommandCase{{"prog.sorvane"}, Mode::Run, "prog.sorvane"},
                      CommandCase{{"prog.sorvane", "--aide"}, Mode::Run, "prog.sorvane"},
                      CommandCase{{"--verif", "prog.sorvane"}, Mode::Run, "--verif"},
                      CommandCase{{"-H"}, Mode::Run, "-H"},
                      CommandCase{{"--AIDE"}, Mode::Run, "--AIDE"},
                      CommandCase{{""}, Mode::Run, ""}));

// Each row is a full argv, program name included, and each must give Mode::Invalid with exactly
// its message; the loops below append the rows for --trace-max counts.
TEST(CommandLineProblems, AreToldInFrench) {
  struct Row {
    std::vector<std::string> args;
    std::string problem;
  };
  // Two actions together are refused by naming the second one, and an extra argument after
  // --version is named as unexpected.
  std::vector<Row> rows = {
      {{"sorvane", "--verifier"}, "--verifier attend le nom d'un fichier .sorvane"},
      {{"sorvane", "--aide", "--version"}, "une seule action à la fois : « --version » en plus"},
      {{"sorvane", "--trace", "--pas-a-pas", "p.sorvane"}, "une seule action à la fois : « --pas-a-pas » en plus"},
      {{"sorvane", "--version", "p.sorvane"}, "argument inattendu : « p.sorvane »"},
      {{"sorvane", "--pas-a-pas"}, "--pas-a-pas attend le nom d'un fichier .sorvane"},
      {{"sorvane", "--trace-csv", "t.csv"}, "--trace-csv attend le nom d'un fichier .sorvane"},
      {{"sorvane", "--trace-csv"}, "--trace-csv attend le nom du fichier CSV à écrire"},
      // A table written over a program would lose it.
      {{"sorvane", "--trace-csv", "p.sorvane", "q.sorvane"},
       "--trace-csv écrirait le tableau dans « p.sorvane » : donnez un nom en .csv"},
      // Whatever the case: Windows opens P.SORVANE as p.sorvane.
      {{"sorvane", "--trace-csv", "P.SORVANE", "p.sorvane"},
       "--trace-csv écrirait le tableau dans « P.SORVANE » : donnez un nom en .csv"},
      {{"sorvane", "--trace-csv", "p.SorVane", "p.sorvane"},
       "--trace-csv écrirait le tableau dans « p.SorVane » : donnez un nom en .csv"},
      // A trace setting beside another action: it names both, and says why
      // they do not go together.
      {{"sorvane", "--trace-max", "5", "--verifier", "p.sorvane"},
       "--trace-max règle le tableau de suivi, que --verifier ne fait pas : choisissez l'un ou l'autre"},
      {{"sorvane", "--pas-a-pas", "p.sorvane", "--trace-csv", "t.csv"},
       "--trace-csv règle le tableau de suivi, que --pas-a-pas ne fait pas : choisissez l'un ou l'autre"},
  };
  // One message for every refused count, from 1 to 1000000000 inclusive. "1000000001" is one past
  // the top, "5 " fails on its trailing space, 4294967296 is 2^32 which would wrap to 0, and
  // 18446744073709551617 is 2^64 + 1.
  const std::string badCount = "--trace-max attend un nombre de lignes, de 1 à 1000000000";
  // Past the limit, and past what 32 bits hold: 2^32 + 1 and 5e9 must be
  // refused, not wrapped to 1 and 705032704.
  for (const char* count : {"0", "-5", "dix", "1000000001", "99999999999999999999", "", "5 ", "4294967297",
                            "5000000000", "4294967296", "18446744073709551617"}) {
    // Each count sits before a complete "--trace p.sorvane", so the only fault in the row is the
    // count itself.
    rows.push_back({{"sorvane", "--trace-max", count, "--trace", "p.sorvane"}, badCount});
  }
  // --trace-max with no count after it, placed after the action's file. Options there are still
  // read, unlike after a plain file to run, so the missing count is caught with the same message.
  rows.push_back({{"sorvane", "--trace", "p.sorvane", "--trace-max"}, badCount});
  for (const Row& row : rows) {
    // Each row is parsed on its own, so no state carries from one row to the next.
    const sorvane::Invocation invocation = sorvane::parseCommandLine(row.args);
    EXPECT_EQ(invocation.mode, Mode::Invalid);
    EXPECT_EQ(invocation.problem, row.problem);
  }
}

// Without --trace-max the rows expect 1000 rows and maxRowsGiven false; giving it, even as
// "0001000", sets maxRowsGiven, so the default can be told apart from an explicit count of 1000.
TEST(CommandLineTraces, TakeTheirRowsAndFileInAnyOrder) {
  struct Row {
    std::vector<std::string> args;
    // The trace settings the row must produce; the four fields are compared one by one below.
    frontend::TraceOptions wanted;
  };
  const std::vector<Row> rows = {
      {{"sorvane", "--trace", "p.sorvane"}, {1000, true, "", false}},
      {{"sorvane", "--trace-csv", "t.csv", "p.sorvane"}, {1000, false, "t.csv", false}},
      {{"sorvane", "--trace-max", "10", "--trace", "p.sorvane"}, {10, true, "", true}},
      {{"sorvane", "--trace", "p.sorvane", "--trace-max", "1000000000"}, {1000000000, true, "", true}},
      {{"sorvane", "--trace-csv", "t.csv", "--trace", "--trace-max", "1", "p.sorvane"}, {1, true, "t.csv", true}},
      // --trace-max alone is a trace with that many rows, shown on screen.
      {{"sorvane", "--trace-max", "7", "p.sorvane"}, {7, true, "", true}},
      {{"sorvane", "--trace-max", "0001000", "p.sorvane"}, {1000, true, "", true}},
      // With --trace-csv alone, the rows go to the file only.
      {{"sorvane", "--trace-max", "3", "--trace-csv", "t.csv", "p.sorvane"}, {3, false, "t.csv", true}},
  };
  // Every row must end in Trace mode on p.sorvane, however its options are ordered around the
  // file.
  for (const Row& row : rows) {
    const sorvane::Invocation invocation = sorvane::parseCommandLine(row.args);
    EXPECT_EQ(invocation.mode, Mode::Trace) << invocation.problem;
    EXPECT_EQ(invocation.file, "p.sorvane");
    // args[1], the first option after the program name, is streamed to tell the rows apart on
    // failure.
    EXPECT_EQ(invocation.trace.maxRows, row.wanted.maxRows) << row.args[1];
    EXPECT_EQ(invocation.trace.printTable, row.wanted.printTable) << row.args[1];
    EXPECT_EQ(invocation.trace.csvPath, row.wanted.csvPath) << row.args[1];
    EXPECT_EQ(invocation.trace.maxRowsGiven, row.wanted.maxRowsGiven) << row.args[1];
  }
}

// The usage text is only searched for each option with its placeholder, so the order and wording
// around them can change freely.
TEST(CommandLineTexts, TheUsageNamesEveryModeAndTheVersionIsTheProjects) {
  const std::string usage(sorvane::usageText());
  for (const char* mode : {"--verifier FICHIER", "--pas-a-pas FICHIER", "--trace FICHIER", "--trace-max N",
                           "--trace-csv TABLEAU.csv FICHIER", "--aide", "--help", "-h", "--version",
                           "sorvane FICHIER.sorvane"}) {
    // find returns npos when the option is missing; the option is streamed to say which one.
    EXPECT_NE(usage.find(mode), std::string::npos) << mode;
  }
  // The version line is compared whole, so any other text in it fails this check.
  EXPECT_EQ(sorvane::versionLine(), "sorvane 1.0.0");
}

}  // namespace

namespace {

// --niveau comes before the file or with an action, and forces the level.
TEST(CommandLineLevels, TheLevelGoesWithEveryMode) {
  using token::Level;
  // A local row type for this test alone; its array is walked by the loop below.
  const struct {
    std::vector<std::string> args;
    Mode mode;
    std::string file;
    // nullopt means no level was forced, including when --niveau came after a file to run and was
    // ignored with it.
    std::optional<Level> level;
  } rows[] = {
      {{"sorvane", "prog.sorvane"}, Mode::Run, "prog.sorvane", std::nullopt},
      {{"sorvane", "--niveau", "2", "prog.sorvane"}, Mode::Run, "prog.sorvane", Level::Two},
      {{"sorvane", "--niveau", "1", "prog.sorvane", "--niveau", "x"}, Mode::Run, "prog.sorvane", Level::One},
      {{"sorvane", "--niveau", "2"}, Mode::Session, "", Level::Two},
      {{"sorvane", "--niveau", "2", "--verifier", "p.sorvane"}, Mode::Check, "p.sorvane", Level::Two},
      {{"sorvane", "--pas-a-pas", "p.sorvane", "--niveau", "2"}, Mode::Step, "p.sorvane", Level::Two},
      {{"sorvane", "--niveau", "2", "--trace", "p.sorvane"}, Mode::Trace, "p.sorvane", Level::Two},
      {{"sorvane", "--niveau", "2", "--trace-csv", "t.csv", "p.sorvane"}, Mode::Trace, "p.sorvane", Level::Two},
      // After the file, it is ignored like anything else there.
      {{"sorvane", "prog.sorvane", "--niveau", "2"}, Mode::Run, "prog.sorvane", std::nullopt},
  };
  // The third row shows the ignoring: "--niveau x" after the file is never checked, so its bad
  // value raises no problem.
  for (const auto& row : rows) {
    const sorvane::Invocation invocation = sorvane::parseCommandLine(row.args);
    EXPECT_EQ(invocation.mode, row.mode) << invocation.problem;
    EXPECT_EQ(invocation.file, row.file);
    // Comparing two optionals checks both that a level is present and which one it is.
    EXPECT_EQ(invocation.level, row.level);
  }
  // A missing value, a 3 when only 1 and 2 exist, and the word "deux" are all refused with the
  // same message.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"sorvane", "--niveau"}, {"sorvane", "--niveau", "3", "p.sorvane"}, {"sorvane", "--niveau", "deux"}}) {
    const sorvane::Invocation invocation = sorvane::parseCommandLine(args);
    EXPECT_EQ(invocation.mode, Mode::Invalid);
    EXPECT_EQ(invocation.problem, "--niveau attend 1 ou 2");
  }
  // Two valid levels before the file still fail, with a message of their own; only the problem is
  // checked.
  const sorvane::Invocation twice = sorvane::parseCommandLine({"sorvane", "--niveau", "1", "--niveau", "2", "p.sorvane"});
  EXPECT_EQ(twice.problem, "--niveau ne se donne qu'une fois");
}

// A slip on an option is told the option it was close to; anything far
// from every option, or no option at all, is told none.
TEST(CommandLineSlips, NameTheOptionMeant) {
  // Each row pairs a typed argument with the option closestOption should suggest.
  const struct {
    std::string_view typed;
    std::string_view meant;  // empty: none
  } rows[] = {
      {"--verif", "--verifier"},        // a beginning
      {"--pas-a-pa", "--pas-a-pas"},    // a beginning
      {"--tra", "--trace"},             // the shortest of three beginnings
      {"--niv", "--niveau"},
      {"--verfier", "--verifier"},      // a letter left out
      {"--verifeir", "--verifier"},     // two letters swapped: two slips
      {"-verifier", "--verifier"},      // one hyphen
      {"--VERIFIER", "--verifier"},     // case
      {"--pas_a_pas", "--pas-a-pas"},   // underscores
      {"--vérifier", "--verifier"},     // an accent: two bytes for one
      {"--trace-cvs", "--trace-csv"},
      {"--aid", "--aide"},
      {"--verifierr", "--verifier"},
      {"--compile", ""},                // far from everything
      {"--", ""},
      {"-x", ""},
      {"--v", ""},                      // too short a beginning to say
      {"verifier", ""},                 // no option at all
      {"prog.txt", ""},
      {"", ""},
  };
  // closestOption takes the typed text as a string_view; the row's text is streamed so a failure
  // shows which slip was missed.
  for (const auto& row : rows) {
    EXPECT_EQ(sorvane::closestOption(row.typed), row.meant) << "typed: " << row.typed;
  }
}

}  // namespace

namespace {

// --exercice takes the solution, --corriger the exercise then the programs;
// their settings go with them only.
TEST(CommandLineExercises, TakeTheirFilesAndSettings) {
  using std::chrono::milliseconds;
  // A local row type holding every field an exercise or grading invocation fills.
  const struct {
    std::vector<std::string> args;
    Mode mode;
    std::string file;
    // The names after the exercise when grading, files or folders such as "copies", in order;
    // empty for --exercice.
    std::vector<std::string> programs;
    std::string output;
    // 2000 ms when --limite is absent. Seconds are read with a comma or a dot: "0,5" gives 500,
    // "1.25" gives 1250 and "3600" gives 3600000.
    milliseconds limit;
    std::string notes;
    bool details;
  } rows[] = {
      {{"sorvane", "--exercice", "c.sorvane"}, Mode::Exercise, "c.sorvane", {}, "", milliseconds(2000), "", false},
      {{"sorvane", "--exercice", "c.sorvane", "-o", "e.sorvane"}, Mode::Exercise, "c.sorvane", {}, "e.sorvane",
       milliseconds(2000), "", false},
      {{"sorvane", "-o", "e.sorvane", "--limite", "0,5", "--exercice", "c.sorvane"}, Mode::Exercise, "c.sorvane", {},
       "e.sorvane", milliseconds(500), "", false},
      {{"sorvane", "--corriger", "e.sorvane", "p.sorvane"}, Mode::Grade, "e.sorvane", {"p.sorvane"}, "",
       milliseconds(2000), "", false},
      {{"sorvane", "--corriger", "e.sorvane", "copies", "q.sorvane", "--limite", "10"}, Mode::Grade, "e.sorvane",
       {"copies", "q.sorvane"}, "", milliseconds(10000), "", false},
      {{"sorvane", "--limite", "1.25", "e.sorvane", "p.sorvane", "--corriger"}, Mode::Grade, "e.sorvane",
       {"p.sorvane"}, "", milliseconds(1250), "", false},
      {{"sorvane", "--corriger", "e.sorvane", "copies", "--notes", "n.csv", "--details"}, Mode::Grade, "e.sorvane",
       {"copies"}, "", milliseconds(2000), "n.csv", true},
      {{"sorvane", "--limite", "3600", "--corriger", "e.sorvane", "p.sorvane"}, Mode::Grade, "e.sorvane",
       {"p.sorvane"}, "", milliseconds(3600000), "", false},
  };
  // The sixth row puts --corriger last, after its files, so the action can come anywhere among
  // them.
  for (const auto& row : rows) {
    const sorvane::Invocation invocation = sorvane::parseCommandLine(row.args);
    EXPECT_EQ(invocation.mode, row.mode) << invocation.problem;
    EXPECT_EQ(invocation.file, row.file);
    EXPECT_EQ(invocation.programs, row.programs);
    EXPECT_EQ(invocation.output, row.output);
    // args[1] names the row, since the limit is where the rows differ most.
    EXPECT_EQ(invocation.limit, row.limit) << row.args[1];
    EXPECT_EQ(invocation.notes, row.notes);
    EXPECT_EQ(invocation.details, row.details);
  }
}

TEST(CommandLineExercises, ProblemsAreToldInFrench) {
  // Limits go from 0,001 to 3600 seconds. "3600,001" is just over, "0,0001" is finer than a
  // millisecond, and "1,2,3", "," and a missing value are not numbers at all.
  const std::string badLimit = "--limite attend un nombre de secondes, de 0,001 à 3600, comme 2 ou 0,5";
  const struct {
    std::vector<std::string> args;
    std::string problem;
  } rows[] = {
      {{"sorvane", "--corriger", "e.sorvane"}, "--corriger attend l'exercice puis le programme à corriger"},
      {{"sorvane", "--corriger"}, "--corriger attend le nom d'un fichier .sorvane"},
      {{"sorvane", "--exercice"}, "--exercice attend le nom d'un fichier .sorvane"},
      {{"sorvane", "--exercice", "a.sorvane", "b.sorvane"}, "argument inattendu : « b.sorvane »"},
      {{"sorvane", "--exercice", "a.sorvane", "-o"}, "-o attend le nom du fichier .sorvane de l'exercice à écrire"},
      {{"sorvane", "--exercice", "a.sorvane", "-o", "e.txt"},
       "-o attend le nom du fichier .sorvane de l'exercice à écrire"},
      {{"sorvane", "--corriger", "e.sorvane", "p.sorvane", "-o", "x.sorvane"}, "-o ne sert qu'avec --exercice"},
      {{"sorvane", "--exercice", "c.sorvane", "--notes", "n.csv"}, "--notes ne sert qu'avec --corriger"},
      {{"sorvane", "--exercice", "c.sorvane", "--details"}, "--details ne sert qu'avec --corriger"},
      {{"sorvane", "--trace", "p.sorvane", "--limite", "2"}, "--limite ne sert qu'avec --exercice ou --corriger"},
      {{"sorvane", "--limite", "2", "p.sorvane"}, "--limite ne sert qu'avec --exercice ou --corriger"},
      // Notes written over a program would lose it.
      {{"sorvane", "--corriger", "e.sorvane", "copies", "--notes", "P.Sorvane"},
       "--notes écrirait les notes dans « P.Sorvane » : donnez un nom en .csv"},
      {{"sorvane", "--corriger", "e.sorvane", "p.sorvane", "--limite", "0"}, badLimit},
      {{"sorvane", "--corriger", "e.sorvane", "p.sorvane", "--limite", "3600,001"}, badLimit},
      {{"sorvane", "--corriger", "e.sorvane", "p.sorvane", "--limite", "0,0001"}, badLimit},
      {{"sorvane", "--corriger", "e.sorvane", "p.sorvane", "--limite", "-1"}, badLimit},
      {{"sorvane", "--corriger", "e.sorvane", "p.sorvane", "--limite", "1,2,3"}, badLimit},
      {{"sorvane", "--corriger", "e.sorvane", "p.sorvane", "--limite", ","}, badLimit},
      {{"sorvane", "--corriger", "e.sorvane", "p.sorvane", "--limite", "99999999999999999999"}, badLimit},
      {{"sorvane", "--corriger", "e.sorvane", "p.sorvane", "--limite"}, badLimit},
  };
  // Each row must give Mode::Invalid with its exact message; the expected message is streamed so a
  // failing row can be found.
  for (const auto& row : rows) {
    const sorvane::Invocation invocation = sorvane::parseCommandLine(row.args);
    EXPECT_EQ(invocation.mode, Mode::Invalid) << row.problem;
    EXPECT_EQ(invocation.problem, row.problem);
  }
}

}  // namespace

namespace {

// --verifier takes its first name as the file and every later name as programs, whatever the
// extension: "b.txt" is kept.
TEST(CommandLineChecks, TakeSeveralFilesAndFolders) {
  const sorvane::Invocation many = sorvane::parseCommandLine({"sorvane", "--verifier", "a.sorvane", "copies", "b.txt"});
  EXPECT_EQ(many.mode, Mode::Check) << many.problem;
  EXPECT_EQ(many.file, "a.sorvane");
  // The extra parentheses keep the braced list's comma from splitting the macro's arguments.
  EXPECT_EQ(many.programs, (std::vector<std::string>{"copies", "b.txt"}));
  // Any other action still takes one file.
  EXPECT_EQ(sorvane::parseCommandLine({"sorvane", "--trace", "a.sorvane", "b.sorvane"}).problem,
            "argument inattendu : « b.sorvane »");
}

}  // namespace
