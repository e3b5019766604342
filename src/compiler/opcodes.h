// The operations of compiled code: one table, read by the compiler that
// emits them and by the machine that runs them (evaluator/machine.cpp).
//
// An instruction is an opcode and three operands a, b, c. An operand names
// a register r[n] of the run's frame, a slot s[n] of the store, or a place
// in the code, counted from the instruction itself. "fails" means the instruction ends
// with an Error value: the machine then follows the code's handlers.
#pragma once

#include <cstdint>

namespace compiler {

// X(name, what it does). ORDER OPCODE: the machine's dispatch table follows.
#define SORVANE_PLAIN_OPCODES(X)                                                                    \
  X(Move, "r[a] := r[b]")                                                                           \
  X(Load, "r[a] := s[b]; fails when s[b] is unbound or holds an error")                             \
  X(Store, "s[a] := r[b]")                                                                          \
  X(Copy, "s[a] := s[b]; fails like Load, and then s[a] is left as it was")                         \
  X(Jump, "go to a")                                                                                \
  X(Test, "go to a unless r[b] is truthy; fails when r[b] is an error")                             \
  X(TestSlot, "go to a unless s[b] is truthy; fails like Load")                                     \
  X(LoopEnter,                                                                                      \
    "counted loop from r[b] to r[b+1], its counter in r[b]: fails unless both are integers; go to " \
    "c when it makes no turn; else take a turn and s[a] := r[b]")                                   \
  X(LoopNext,                                                                                       \
    "end of a turn: unless r[b] = r[b+1], r[b] := r[b] + 1, take a turn, s[a] := r[b], go to c")   \
  X(Turn, "take a turn of a condition loop")                                                        \
  X(Unknown, "combine r[b] and r[c] with an operator outside the language: always fails")          \
  X(Return, "the run ends with r[a]")

// The operations of infix expressions, over two integers. Any other operands
// fail: an error operand with that error (the left one first), others with
// "unknown operator". Divide by zero fails too.
#define SORVANE_OPERATIONS(X) X(Add) X(Subtract) X(Multiply) X(Divide) X(Less) X(Greater) X(Equal) X(NotEqual)
#define SORVANE_COMPARISONS(X) X(Less) X(Greater) X(Equal) X(NotEqual)

// Where an operand is: R a register, V a slot (the value of a name, read
// when the instruction runs).
#define SORVANE_OPERAND_PLACES(X, OP) X(OP, R, R) X(OP, R, V) X(OP, V, R) X(OP, V, V)

// Superinstructions, for every operation OP and every pair of places L, R:
//   OP_LR_R   r[a] := b OP c    with b in place L and c in place R
//   OP_LR_V   s[a] := b OP c    so x = y + z is one instruction
// and for every comparison CMP:
//   UnlessCMP_LR   go to a unless b CMP c, so a condition feeds SI directly.
// A turn is where a run may be stopped: by the user's Ctrl+C (the run ends at
// once), or in fuzzing builds by its budget of turns (the turn fails).

enum class Opcode : std::uint8_t {
#define SORVANE_PLAIN(name, what) name,
  SORVANE_PLAIN_OPCODES(SORVANE_PLAIN)
#undef SORVANE_PLAIN
#define SORVANE_BINARY(OP, L, R) OP##_##L##R##_R, OP##_##L##R##_V,
#define SORVANE_BINARIES(OP) SORVANE_OPERAND_PLACES(SORVANE_BINARY, OP)
      SORVANE_OPERATIONS(SORVANE_BINARIES)
#undef SORVANE_BINARIES
#undef SORVANE_BINARY
#define SORVANE_BRANCH(OP, L, R) Unless##OP##_##L##R,
#define SORVANE_BRANCHES(OP) SORVANE_OPERAND_PLACES(SORVANE_BRANCH, OP)
          SORVANE_COMPARISONS(SORVANE_BRANCHES)
#undef SORVANE_BRANCHES
#undef SORVANE_BRANCH
              Count
};

enum class Operation : std::uint8_t {
#define SORVANE_OPERATION(OP) OP,
  SORVANE_OPERATIONS(SORVANE_OPERATION)
#undef SORVANE_OPERATION
};

// The opcode of an operation or a comparison branch at given places.
constexpr Opcode binaryOpcode(Operation op, bool leftInSlot, bool rightInSlot, bool resultInSlot) {
  const int form = (leftInSlot ? 4 : 0) + (rightInSlot ? 2 : 0) + (resultInSlot ? 1 : 0);
  return static_cast<Opcode>(static_cast<int>(Opcode::Add_RR_R) + static_cast<int>(op) * 8 + form);
}
constexpr Opcode branchOpcode(Operation comparison, bool leftInSlot, bool rightInSlot) {
  const int form = (leftInSlot ? 2 : 0) + (rightInSlot ? 1 : 0);
  const int index = static_cast<int>(comparison) - static_cast<int>(Operation::Less);
  return static_cast<Opcode>(static_cast<int>(Opcode::UnlessLess_RR) + index * 4 + form);
}

static_assert(binaryOpcode(Operation::NotEqual, true, true, true) == Opcode::NotEqual_VV_V);
static_assert(binaryOpcode(Operation::Subtract, false, true, false) == Opcode::Subtract_RV_R);
static_assert(branchOpcode(Operation::NotEqual, true, true) == Opcode::UnlessNotEqual_VV);
static_assert(branchOpcode(Operation::Less, true, false) == Opcode::UnlessLess_VR);

// The name of an opcode, for listings.
const char* opcodeName(Opcode op);

}  // namespace compiler
