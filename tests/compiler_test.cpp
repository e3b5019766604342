// Compiler: which instructions the shapes that dominate loops become. A loop
// that sums, the steps of a Fibonacci loop and a condition feeding SI must
// each take one instruction, not a walk through their parts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "tree_shape.h"

namespace {

// The opcode names of the code of source, in order.
std::vector<std::string> opcodesOf(const std::string& source) {
  const auto program = testing_support::parse(source);
  auto env = runtime::NewEnvironment();
  const compiler::Code code = compiler::compile(program.get(), *env);
  std::vector<std::string> names;
  for (const compiler::Instruction& instruction : code.instructions) names.push_back(compiler::opcodeName(instruction.op));
  return names;
}

using Opcodes = std::vector<std::string>;

TEST(Compiler, PicksOneInstructionPerStatementOfHotLoops) {
  const struct {
    std::string source;
    Opcodes opcodes;
  } cases[] = {
      // The loop's value is its last assignment's, read once after the loop.
      {"BOUCLE i DE 1 A n\ntotal = total + i\nFIN",
       {"Move", "Load", "Move", "LoopEnter", "Add_VV_V", "LoopNext", "Load", "Return"}},
      {"BOUCLE j DE 1 A 90\nt = a + b\na = b\nb = t\nFIN\nr = a",
       {"Move", "Move", "LoopEnter", "Add_VV_V", "Copy", "Copy", "LoopNext", "Copy", "Load", "Return"}},
      {"x = x * 2 - 1", {"Multiply_VR_R", "Subtract_RR_V", "Load", "Return"}},
      {"grand = y PLUS_GRAND 15", {"Greater_VR_V", "Load", "Return"}},
      {"y = SI x EGAL 0 ALORS 1 SINON 2 FIN", {"UnlessEqual_VR", "Store", "Jump", "Store", "Load", "Return"}},
      {"total = total + SI n - (n / d) * d EGAL 0 ALORS 1 SINON 0 FIN",
       {"Divide_VV_R", "Multiply_RV_R", "Subtract_VR_R", "UnlessEqual_RR", "Move", "Jump", "Move", "Add_VR_V",
        "Load", "Return"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(opcodesOf(c.source), c.opcodes);
  }
}

// A name on the left is read before a right operand that holds a loop, which
// could bind it; otherwise it is read by the operation itself.
TEST(Compiler, ReadsALeftNameEarlyOnlyBeforeALoop) {
  EXPECT_EQ(opcodesOf("a + (b * 2)"), (Opcodes{"Multiply_VR_R", "Add_VR_R", "Return"}));
  EXPECT_EQ(opcodesOf("a + (BOUCLE i DE 1 A 2 FIN)"),
            (Opcodes{"Load", "Move", "Move", "Move", "LoopEnter", "LoopNext", "Add_RR_R", "Return"}));
}

}  // namespace
