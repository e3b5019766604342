// Allocation: a loop allocates nothing per turn, whatever its body computes.
// Every allocation of the test program is counted; a loop of 10 turns and one
// of 1,000 must make the same number.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "evaluator/evaluator.h"
#include "tree_shape.h"

namespace {
std::size_t allocations = 0;
}

void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// Out of line: once inlined where GCC sees the pointer come from operator new,
// it takes the free() for a mismatched deallocation.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

std::size_t allocationsToRun(const std::string& body, int turns) {
  const std::string source = "s = 0\na = 3\nb = 4\nflag = 1 < 2\nBOUCLE i DE 1 A " + std::to_string(turns) + "\n" + body + "\nFIN";
  const auto program = testing_support::parse(source);
  auto env = runtime::NewEnvironment();
  const std::size_t before = allocations;
  const runtime::ObjectRef result = evaluator::Evaluate(program.get(), *env);
  const std::size_t made = allocations - before;
  EXPECT_FALSE(evaluator::isError(result)) << result->String();
  return made;
}

TEST(Allocation, NonePerLoopTurnForAnyShape) {
  std::string twentyTerms = "s = a";
  for (int i = 0; i < 19; ++i) twentyTerms += i % 2 == 0 ? " + b" : " - i";
  const std::string bodies[] = {
      "s = s + i",
      twentyTerms,
      "s = SI i - (i / 3) * 3 EGAL 0 ALORS i SINON a * b FIN",
      "t = a + b\na = b\nb = t",
      "f = i PLUS_GRAND 5\ng = SI f ALORS flag FIN\nh = g",
      "n = BOUCLE j DE 1 A 3 m = j * i FIN + (BOUCLE k DE 1 A 2 z = k FIN)",
      "u = 0 - (((a + b) * (i - 1)) / (b + 1)) < ((a - i) * 3)",
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    allocationsToRun(body, 1);  // pools and caches fill up once
    const std::size_t few = allocationsToRun(body, 10);
    const std::size_t many = allocationsToRun(body, 1000);
    EXPECT_EQ(few, many);
  }
}

}  // namespace
