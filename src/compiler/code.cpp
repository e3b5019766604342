#include "compiler/code.h"

#include <array>

namespace compiler {

namespace {

struct SpellingRow {
  std::string_view text;
  Operation op;
};

// The twelve operator texts of the language; an instruction's spelling is a
// row of this table.
constexpr std::array<SpellingRow, 12> kSpellings{{
    {"+", Operation::Add},
    {"-", Operation::Subtract},
    {"*", Operation::Multiply},
    {"/", Operation::Divide},
    {"<", Operation::Less},
    {"PLUS_PETIT", Operation::Less},
    {">", Operation::Greater},
    {"PLUS_GRAND", Operation::Greater},
    {"==", Operation::Equal},
    {"EGAL", Operation::Equal},
    {"!=", Operation::NotEqual},
    {"DIFFERENT", Operation::NotEqual},
}};

constexpr const char* kOpcodeNames[] = {
#define SORVANE_PLAIN(name, what) #name,
    SORVANE_PLAIN_OPCODES(SORVANE_PLAIN)
#undef SORVANE_PLAIN
#define SORVANE_BINARY(OP, L, R) #OP "_" #L #R "_R", #OP "_" #L #R "_V",
#define SORVANE_BINARIES(OP) SORVANE_OPERAND_PLACES(SORVANE_BINARY, OP)
        SORVANE_OPERATIONS(SORVANE_BINARIES)
#undef SORVANE_BINARIES
#undef SORVANE_BINARY
#define SORVANE_BRANCH(OP, L, R) "Unless" #OP "_" #L #R,
#define SORVANE_BRANCHES(OP) SORVANE_OPERAND_PLACES(SORVANE_BRANCH, OP)
            SORVANE_COMPARISONS(SORVANE_BRANCHES)
#undef SORVANE_BRANCHES
#undef SORVANE_BRANCH
};
static_assert(std::size(kOpcodeNames) == static_cast<std::size_t>(Opcode::Count));

}  // namespace

const char* opcodeName(Opcode op) { return kOpcodeNames[static_cast<std::size_t>(op)]; }

std::string_view operatorText(std::uint8_t spelling) { return kSpellings[spelling].text; }

Spelling spellingOf(std::string_view text) {
  // Every infix node is looked up: go straight to the one row that can match.
  std::size_t row = kSpellings.size();
  switch (text.size()) {
    case 1:
      switch (text[0]) {
        case '+': row = 0; break;
        case '-': row = 1; break;
        case '*': row = 2; break;
        case '/': row = 3; break;
        case '<': row = 4; break;
        case '>': row = 6; break;
        default: break;
      }
      break;
    case 2: row = text[0] == '=' ? 8 : 10; break;
    case 4: row = 9; break;
    case 9: row = 11; break;
    case 10: row = text[5] == 'P' ? 5 : 7; break;
    default: break;
  }
  if (row == kSpellings.size() || kSpellings[row].text != text) return {false, 0, Operation::Add};
  return {true, static_cast<std::uint8_t>(row), kSpellings[row].op};
}

std::string listing(const Code& code) {
  std::string out;
  for (std::size_t pc = 0; pc < code.instructions.size(); ++pc) {
    const Instruction& in = code.instructions[pc];
    out += std::to_string(pc) + " " + opcodeName(in.op) + " " + std::to_string(static_cast<std::int32_t>(in.a)) + " " +
           std::to_string(static_cast<std::int32_t>(in.b)) + " " + std::to_string(static_cast<std::int32_t>(in.c)) +
           "\n";
  }
  return out;
}

}  // namespace compiler
