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
#include "token/level.h"

namespace compiler {

// Registers are numbered from a base in the middle of the frame: constants at
// 0 and up, temporaries at -1 and down. Both grow while compiling, apart.
using Register = std::int32_t;
inline constexpr Register kNullRegister = 0;  // always holds Null

struct Instruction {
  Opcode op;
  ast::Spelling spelling = 0;  // the operator as written, for messages
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  std::uint32_t c = 0;
};

// One link of the chain a failure follows (see HandlerAction).
struct Handler {
  HandlerAction action = HandlerAction::Return;
  std::uint32_t operand = 0;
  std::uint32_t resume = 0;
  std::uint32_t outer = 0;  // where the failure goes next
};

struct Code {
  std::vector<Instruction> instructions;
  // By instruction: the source offset of the node it was made for, which is
  // where its failures arose.
  std::vector<std::size_t> positions;
  std::vector<std::uint32_t> handlerOf;  // by instruction
  std::vector<Handler> handlers;         // handler 0 returns
  std::vector<runtime::Value> constants;  // r[0], r[1], ...
  std::int32_t temporaries = 0;             // r[-1] down to r[-temporaries]
  // Operator texts outside the language, by the place of their Unknown.
  std::unordered_map<std::uint32_t, std::string> unknownOperators;
  // Level 2's failures are told in French.
  token::Level level = token::Level::One;
  // Texts of Fail and ShowText, by their operand a.
  std::vector<std::string> messages;
  // The slots the code made in its store.
  std::vector<runtime::SlotIndex> newSlots;
};

}  // namespace compiler
