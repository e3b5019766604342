// Stack budget: input nested to the parser's limit, taken through a whole
// file run (parse, evaluate, report, free) and a whole session line (with its
// canonical text), on a thread whose stack is the size under test. Running
// out of stack crashes the test. Each target checks its own frame sizes: the
// main thread's stack itself cannot be checked under Wine, which ignores the
// size linked into the executable.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

#include "runtime/environment.h"
#include "evaluator/evaluator.h"
#include "evaluator/program_run.h"
#include "token/level.h"
#include "parser/parser.h"
#include "repl/repl.h"
#include "frontend/report.h"
#include "tree_shape.h"

namespace {

// The programs get an 8 MiB main-thread stack (linked on Windows, the usual
// limit on Linux). An optimised build must fit in a quarter of it (it takes
// about 1 MiB, more with the Windows x64 calling convention), which leaves
// room for unoptimised builds; sanitizer frames are several times larger and
// get the whole of it.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kBudget = std::size_t{8} << 20;
#else
constexpr std::size_t kBudget = std::size_t{2} << 20;
#endif

#ifdef _WIN32
DWORD WINAPI threadMain(LPVOID work) {
  (*static_cast<std::function<void()>*>(work))();
  return 0;
}
#else
void* threadMain(void* work) {
  (*static_cast<std::function<void()>*>(work))();
  return nullptr;
}
#endif

// Runs work on a new thread with a stack of the given size and waits for it.
void runOnStack(std::size_t size, std::function<void()> work) {
#ifdef _WIN32
  HANDLE thread = CreateThread(nullptr, size, threadMain, &work, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  ASSERT_NE(thread, nullptr) << GetLastError();
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
#else
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, size), 0);
  pthread_t thread;
  const int created = pthread_create(&thread, &attributes, threadMain, &work);
  pthread_attr_destroy(&attributes);
  ASSERT_EQ(created, 0);
  pthread_join(thread, nullptr);
#endif
}

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct Nested {
  const char* name;
  std::string source;  // one line, so that the session takes it whole
  std::string reportResult;
  std::string sessionResult;
};

std::vector<Nested> nestedAtTheLimit() {
  const int limit = parser::kMaxNestingDepth;
  return {
      {"conditionals", repeat("SI 1 ALORS ", limit) + "7" + repeat(" FIN", limit), "   📊 7\n", "📊 Résultat: 7\n"},
      {"loops", repeat("BOUCLE i DE 1 A 1; ", limit) + "x = 1 + 2 * 3" + repeat(" FIN", limit), "   📊 7\n",
       "📊 Résultat: 7\n"},
      // Operators at every level: the deepest frames per level.
      {"groups", repeat("1 EGAL 1 < 1 + 1 * (", limit) + "1" + repeat(")", limit),
       "   unknown operator: INTEGER EGAL BOOLEAN\n", "❌ Erreur: unknown operator: INTEGER EGAL BOOLEAN\n"},
  };
}

TEST(StackBudget, FileRunAtTheNestingLimitFits) {
  for (const Nested& nested : nestedAtTheLimit()) {
    SCOPED_TRACE(nested.name);
    std::string report;
    bool finished = false;
    runOnStack(kBudget, [&] {
      const auto program = testing_support::parse(nested.source);
      const auto env = runtime::NewEnvironment();
      const runtime::ObjectRef result = evaluator::Evaluate(program.get(), *env);
      std::ostringstream out;
      frontend::printResults(out, *result, *env, std::chrono::nanoseconds(1));
      report = out.str();
      finished = true;
    });
    EXPECT_TRUE(finished);  // under Wine a thread out of stack may just end
    EXPECT_NE(report.find(nested.reportResult), std::string::npos) << report;
  }
}

TEST(StackBudget, SessionLineAtTheNestingLimitFits) {
  for (const Nested& nested : nestedAtTheLimit()) {
    SCOPED_TRACE(nested.name);
    std::string transcript;
    bool finished = false;
    runOnStack(kBudget, [&] {
      std::istringstream in(nested.source + "\nSORTIR\n");
      std::ostringstream out;
      repl::Start(in, out);
      transcript = out.str();
      finished = true;
    });
    EXPECT_TRUE(finished);
    EXPECT_NE(transcript.find(nested.sessionResult), std::string::npos) << transcript.substr(0, 2000);
    EXPECT_NE(transcript.find("👋 AU REVOIR ET MERCI !"), std::string::npos);
  }
}

}  // namespace

namespace {

// Level 2's constructs nested to the parser's limit, and long chains of ET
// and OU, run as a file run does them (parse, compile, run, report).
TEST(StackBudget, LevelTwoAtTheNestingLimitFits) {
  const int limit = parser::kMaxNestingDepth;
  const struct {
    const char* name;
    std::string source;
    std::string reportResult;
  } cases[] = {
      {"blocks", repeat("SI VRAI ALORS ", limit) + "x = 7" + repeat(" FIN", limit), "   📊 7\n"},
      {"condition loops", "x = 0\n" + repeat("TANTQUE x < 1 ", limit) + "x = 7" + repeat(" FIN", limit) + "\nx",
       "   📊 7\n"},
      {"NON", repeat("NON ", limit) + "VRAI", "   📊 vrai\n"},
      {"minus", repeat("- ", limit - 1) + "(0 - 7)", "   📊 7\n"},
      {"ET chain", repeat("VRAI ET ", 200000) + "FAUX", "   📊 faux\n"},
      {"OU chain", repeat("FAUX OU ", 200000) + "VRAI", "   📊 vrai\n"},
      // Past the limit the innermost NON gets no operand, and nothing runs
      // out of stack.
      {"past the limit", repeat("NON ", limit * 50) + "VRAI", "   « NON » attend un booléen, il a reçu rien\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string report;
    bool finished = false;
    runOnStack(kBudget, [&] {
      const auto env = runtime::NewEnvironment();
      evaluator::ProgramRun::Options options;
      options.level = token::Level::Two;
      const runtime::ObjectRef result = evaluator::EvaluateProgram(c.source, *env, options);
      std::ostringstream out;
      frontend::printResults(out, *result, *env, std::chrono::nanoseconds(1));
      report = out.str();
      finished = true;
    });
    EXPECT_TRUE(finished);
    EXPECT_NE(report.find(c.reportResult), std::string::npos) << report.substr(0, 2000);
  }
}

}  // namespace
