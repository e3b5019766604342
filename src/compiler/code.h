// Compiled code: what the compiler makes of a syntax tree for one store, and
// what the machine runs. Names are already slots of that store; the tree is
// no longer needed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/opcodes.h"
#include "runtime/environment.h"
#include "runtime/value.h"

namespace compiler {

// Registers are numbered from a base in the middle of the frame: constants at
// 0 and up, temporaries at -1 and down. Both grow while compiling, apart.
using Register = std::int32_t;
inline constexpr Register kNullRegister = 0;  // always holds Null

struct Instruction {
  Opcode op;
  std::uint8_t spelling = 0;  // the operator as written, for messages (see operatorText)
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  std::uint32_t c = 0;
};

// What a failure does on its way out, innermost first. Every instruction
// names the handler its failures go to.
struct Handler {
  enum class Action : std::uint8_t {
    // The run ends with the error.
    Return,
    // An assignment binds the error to its name: s[operand] := the error.
    Bind,
    // Both operands of an infix are evaluated before either is looked at:
    // r[operand] := the error, and the run goes on at resume.
    CatchInto,
    // The right operand failed while the left one, a name read later, was
    // still unread: that name's own failure, if it has one, comes first.
    LeftFirst,
  };
  Action action = Action::Return;
  std::uint32_t operand = 0;
  std::uint32_t resume = 0;
  std::uint32_t outer = 0;  // where the failure goes next
};

struct Code {
  std::vector<Instruction> instructions;
  std::vector<std::uint32_t> handlerOf;  // by instruction
  std::vector<Handler> handlers;         // handler 0 returns
  std::vector<runtime::Value> constants;  // r[0], r[1], ...
  std::int32_t temporaries = 0;             // r[-1] down to r[-temporaries]
  // Operator texts outside the language, by the place of their Unknown.
  std::unordered_map<std::uint32_t, std::string> unknownOperators;
  // The store whose slots the code names, and the slots it made there.
  std::uint64_t storeId = 0;
  std::vector<runtime::SlotIndex> newSlots;
};

// The written form of an operator, by the spelling of an instruction; the
// texts the parser builds infix nodes for.
std::string_view operatorText(std::uint8_t spelling);
// The row of a text among the operator texts, and its operation; known is
// false for a text outside the language.
struct Spelling {
  bool known;
  std::uint8_t index;
  Operation op;
};
Spelling spellingOf(std::string_view text);

// One line per instruction, for tests and for looking at what was made.
std::string listing(const Code& code);

}  // namespace compiler
