// File runs: a program is compiled and run in pieces, statement after
// statement; a long one spans many pieces and behaves as one program.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frontend/file_run.h"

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
