// The operations of compiled code: one list, expanded by the compiler that
// emits them and by the machine that runs them (machine/machine.cpp).
//
// An instruction is an opcode and three operands a, b, c. An operand names
// a register r[n] of the run's frame, a slot s[n] of the store, or a place
// in the code, counted from the instruction itself. "fails" means the
// instruction ends with an Error value: the machine then follows the
// handlers of that instruction (HandlerAction, below).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ast/operators.h"

namespace compiler {

using ast::Operation;

// Where an operand of an operation is: R a register, V a slot (the value of
// a name, read when the instruction runs).
enum class Place : std::uint8_t { R, V };

// Every opcode, in order. PLAIN(name, what it does) for the plain ones, then
// the superinstructions, for every operation OP and every places L, R, T:
//   BINARY(OP, L, R, T)   OP_LR_T: b OP c, b in place L and c in place R, into
//                         r[a] (T = R) or s[a] (T = V), so x = y + z is one
//                         instruction;
// and for every comparison CMP and places L, R:
//   BRANCH(CMP, L, R)     UnlessCMP_LR: go to a unless b CMP c, so that a
//                         condition feeds SI directly.
// Operations over anything but two integers fail: an error operand with that
// error (the left one first), others with "unknown operator"; Divide by zero
// fails too. A turn is where a run may be stopped: by the user's Ctrl+C (the
// run ends at once), or in fuzzing builds by its budget of turns (the turn
// fails). ORDER OPCODE: only this list gives the order.
#define SORVANE_OPCODES(PLAIN, BINARY, BRANCH)                                                          \
  PLAIN(Move, "r[a] := r[b]")                                                                           \
  PLAIN(Load, "r[a] := s[b]; fails when s[b] is unbound or holds an error")                             \
  PLAIN(Store, "s[a] := r[b]; fails when r[b] is an error")                                             \
  PLAIN(Copy, "s[a] := s[b]; fails like Load, and then s[a] is left as it was")                         \
  PLAIN(Jump, "go to a")                                                                                \
  PLAIN(Test, "go to a unless r[b] is truthy; fails when r[b] is an error")                             \
  PLAIN(TestSlot, "go to a unless s[b] is truthy; fails like Load")                                     \
  PLAIN(LoopEnter,                                                                                      \
        "counted loop from r[b] to r[b+1], its counter in r[b]: fails unless both are integers; go to " \
        "c when it makes no turn; else take a turn and s[a] := r[b]")                                   \
  PLAIN(LoopNext,                                                                                       \
        "end of a turn: unless r[b] = r[b+1], r[b] := r[b] + 1, take a turn, s[a] := r[b], go to c")   \
  PLAIN(Turn, "take a turn of a condition loop")                                                        \
  PLAIN(Unknown, "combine r[b] and r[c] with an operator outside the language: always fails")          \
  PLAIN(Return, "the run ends with r[a]")                                                               \
  PLAIN(Step, "a statement has run: a stepped run pauses here; only code compiled for stepping has it")   \
  PLAIN(Negate, "r[a] := -r[b]; fails unless r[b] is an integer, or when the result leaves 64 bits")    \
  PLAIN(Not, "r[a] := not r[b]; fails unless r[b] is a boolean")                                         \
  PLAIN(TestTruth, "go to a unless r[b] is true; fails unless r[b] is a boolean (c: 1 for ET, 0 for OU)") \
  PLAIN(Truth, "fails unless r[a] is a boolean (c as for TestTruth)")                                   \
  PLAIN(Fail, "fails with the message messages[a]")                                                     \
  PLAIN(Show, "adds r[b] to the line being shown; fails when it is an error")                           \
  PLAIN(ShowText, "adds messages[a] to the line being shown")                                           \
  PLAIN(ShowLine, "writes the line being shown and starts a new one")                                   \
  PLAIN(Read, "s[a] := an integer read for the name of slot a; fails when none can be read")            \
  SORVANE_BINARY_FAMILY(BINARY, Add)                                                                    \
  SORVANE_BINARY_FAMILY(BINARY, Subtract)                                                               \
  SORVANE_BINARY_FAMILY(BINARY, Multiply)                                                               \
  SORVANE_BINARY_FAMILY(BINARY, Divide)                                                                 \
  SORVANE_BINARY_FAMILY(BINARY, CheckedAdd)                                                             \
  SORVANE_BINARY_FAMILY(BINARY, CheckedSubtract)                                                        \
  SORVANE_BINARY_FAMILY(BINARY, CheckedMultiply)                                                        \
  SORVANE_BINARY_FAMILY(BINARY, CheckedDivide)                                                          \
  SORVANE_BINARY_FAMILY(BINARY, Modulo)                                                                 \
  SORVANE_BINARY_FAMILY(BINARY, Less)                                                                   \
  SORVANE_BINARY_FAMILY(BINARY, Greater)                                                                \
  SORVANE_BINARY_FAMILY(BINARY, Equal)                                                                  \
  SORVANE_BINARY_FAMILY(BINARY, NotEqual)                                                               \
  SORVANE_BINARY_FAMILY(BINARY, LessEqual)                                                              \
  SORVANE_BINARY_FAMILY(BINARY, GreaterEqual)                                                           \
  SORVANE_BRANCH_FAMILY(BRANCH, Less)                                                                   \
  SORVANE_BRANCH_FAMILY(BRANCH, Greater)                                                                \
  SORVANE_BRANCH_FAMILY(BRANCH, Equal)                                                                  \
  SORVANE_BRANCH_FAMILY(BRANCH, NotEqual)                                                               \
  SORVANE_BRANCH_FAMILY(BRANCH, LessEqual)                                                              \
  SORVANE_BRANCH_FAMILY(BRANCH, GreaterEqual)

#define SORVANE_BINARY_FAMILY(BINARY, OP)                                                      \
  BINARY(OP, R, R, R) BINARY(OP, R, R, V) BINARY(OP, R, V, R) BINARY(OP, R, V, V) BINARY(OP, V, R, R) \
  BINARY(OP, V, R, V) BINARY(OP, V, V, R) BINARY(OP, V, V, V)
#define SORVANE_BRANCH_FAMILY(BRANCH, OP) BRANCH(OP, R, R) BRANCH(OP, R, V) BRANCH(OP, V, R) BRANCH(OP, V, V)

// Names of the superinstructions, as the enum and the listings spell them.
#define SORVANE_BINARY_NAME(OP, L, R, T) OP##_##L##R##_##T
#define SORVANE_BRANCH_NAME(OP, L, R) Unless##OP##_##L##R

enum class Opcode : std::uint8_t {
#define SORVANE_PLAIN(name, what) name,
#define SORVANE_BINARY(OP, L, R, T) SORVANE_BINARY_NAME(OP, L, R, T),
#define SORVANE_BRANCH(OP, L, R) SORVANE_BRANCH_NAME(OP, L, R),
  SORVANE_OPCODES(SORVANE_PLAIN, SORVANE_BINARY, SORVANE_BRANCH)
#undef SORVANE_PLAIN
#undef SORVANE_BINARY
#undef SORVANE_BRANCH
      Count
};

inline constexpr std::size_t kOpcodeCount = static_cast<std::size_t>(Opcode::Count);

// What each opcode is, read off the list: its family, and for the
// superinstructions their operation and operand places.
struct OpcodeForm {
  enum class Family : std::uint8_t { Plain, Binary, Branch };
  Family family;
  Operation op;
  Place left;
  Place right;
  Place result;
};

inline constexpr std::array<OpcodeForm, kOpcodeCount> kOpcodeForms{{
#define SORVANE_PLAIN(name, what) {OpcodeForm::Family::Plain, Operation::Add, Place::R, Place::R, Place::R},
#define SORVANE_BINARY(OP, L, R, T) {OpcodeForm::Family::Binary, Operation::OP, Place::L, Place::R, Place::T},
#define SORVANE_BRANCH(OP, LEFT, RIGHT) {OpcodeForm::Family::Branch, Operation::OP, Place::LEFT, Place::RIGHT, Place::R},
    SORVANE_OPCODES(SORVANE_PLAIN, SORVANE_BINARY, SORVANE_BRANCH)
#undef SORVANE_PLAIN
#undef SORVANE_BINARY
#undef SORVANE_BRANCH
}};

namespace detail {

inline constexpr std::size_t kOperationCount = ast::kOperationCount;

constexpr std::size_t placesIndex(Place left, Place right, Place result) {
  return (left == Place::V ? 4 : 0) + (right == Place::V ? 2 : 0) + (result == Place::V ? 1 : 0);
}

// The opcode of every (family, operation, places), found in the list, and
// Opcode::Count where the list has none.
template <OpcodeForm::Family family>
constexpr auto opcodesOf() {
  std::array<Opcode, kOperationCount * 8> table{};
  table.fill(Opcode::Count);
  for (std::size_t i = 0; i < kOpcodeCount; ++i) {
    const OpcodeForm& form = kOpcodeForms[i];
    if (form.family != family) continue;
    table[static_cast<std::size_t>(form.op) * 8 + placesIndex(form.left, form.right, form.result)] =
        static_cast<Opcode>(i);
  }
  return table;
}

inline constexpr auto kBinaryOpcodes = opcodesOf<OpcodeForm::Family::Binary>();
inline constexpr auto kBranchOpcodes = opcodesOf<OpcodeForm::Family::Branch>();

// Every operation at every places has its operation, and every comparison
// at every operand places its branch; nothing else has a branch.
constexpr bool everyPairHasItsOpcode() {
  constexpr Place places[] = {Place::R, Place::V};
  for (std::size_t op = 0; op < kOperationCount; ++op) {
    const bool comparison = isComparison(static_cast<Operation>(op));
    for (const Place left : places) {
      for (const Place right : places) {
        for (const Place result : places) {
          if (kBinaryOpcodes[op * 8 + placesIndex(left, right, result)] == Opcode::Count) return false;
        }
        const bool hasBranch = kBranchOpcodes[op * 8 + placesIndex(left, right, Place::R)] != Opcode::Count;
        if (hasBranch != comparison) return false;
      }
    }
  }
  return true;
}
static_assert(everyPairHasItsOpcode(), "an operation or a comparison lacks an opcode at some operand places");

}  // namespace detail

constexpr Opcode binaryOpcode(Operation op, Place left, Place right, Place result) {
  return detail::kBinaryOpcodes[static_cast<std::size_t>(op) * 8 + detail::placesIndex(left, right, result)];
}
constexpr Opcode branchOpcode(Operation comparison, Place left, Place right) {
  return detail::kBranchOpcodes[static_cast<std::size_t>(comparison) * 8 + detail::placesIndex(left, right, Place::R)];
}

// The name of an opcode, for listings.
const char* opcodeName(Opcode op);

// Where a failure goes. Every instruction names a handler; handlers chain
// outward, innermost first, until one ends the run.
enum class HandlerAction : std::uint8_t {
  // The run ends with the error. Handler 0 of every code.
  Return,
  // An assignment binds the error to its name, s[operand] := the error, and
  // the failure goes on outward: the assignment's value is that error.
  Bind,
  // Both operands of an infix are evaluated before either is looked at: a
  // failure of the left operand, or of a right one holding a loop, is kept,
  // r[operand] := the error, and the run goes on at resume.
  CatchInto,
  // The right operand failed while the left one, a name read later, was
  // still unread: that name's own failure, if it has one, comes first.
  LeftFirst,
};

}  // namespace compiler
