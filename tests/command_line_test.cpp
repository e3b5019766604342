// The command line: each option and its file, and every other argument taken
// as a file to run, as it always was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sorvane/command_line.h"

namespace {

using sorvane::Mode;

struct CommandCase {
  std::vector<std::string> args;  // after the program's own path
  Mode mode;
  std::string file;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << "[" << arg << "]";
}

class CommandLines : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLines, ChooseTheMode) {
  std::vector<std::string> args = {"sorvane"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const sorvane::Invocation invocation = sorvane::parseCommandLine(args);
  EXPECT_EQ(invocation.mode, GetParam().mode) << invocation.problem;
  EXPECT_EQ(invocation.file, GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLines,
    ::testing::Values(CommandCase{{}, Mode::Session, ""},
                      CommandCase{{"--verifier", "prog.sorvane"}, Mode::Check, "prog.sorvane"},
                      CommandCase{{"--verifier", "prog.txt"}, Mode::Check, "prog.txt"},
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

TEST(CommandLineProblems, AreToldInFrench) {
  struct Row {
    std::vector<std::string> args;
    std::string problem;
  };
  const std::vector<Row> rows = {
      {{"sorvane", "--verifier"}, "--verifier attend le nom d'un fichier .sorvane"},
      {{"sorvane", "--verifier", "a.sorvane", "b.sorvane"}, "argument inattendu : « b.sorvane »"},
      {{"sorvane", "--aide", "--version"}, "une seule action à la fois : « --version » en plus"},
  };
  for (const Row& row : rows) {
    const sorvane::Invocation invocation = sorvane::parseCommandLine(row.args);
    EXPECT_EQ(invocation.mode, Mode::Invalid);
    EXPECT_EQ(invocation.problem, row.problem);
  }
}

TEST(CommandLineTexts, TheUsageNamesEveryModeAndTheVersionIsTheProjects) {
  const std::string usage(sorvane::usageText());
  for (const char* mode : {"--verifier FICHIER", "--pas-a-pas FICHIER", "--trace FICHIER", "--trace-max N",
                           "--trace-csv TABLEAU.csv FICHIER", "--aide", "--help", "-h", "--version",
                           "sorvane FICHIER.sorvane"}) {
    EXPECT_NE(usage.find(mode), std::string::npos) << mode;
  }
  EXPECT_EQ(sorvane::versionLine(), "sorvane 1.0.0");
}

}  // namespace
