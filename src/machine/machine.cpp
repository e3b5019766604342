#include "machine/machine.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/arithmetic.h"
#include "runtime/fuzzing.h"
#include "runtime/interruption.h"

namespace machine {

using compiler::Handler;
using runtime::Environment;
using runtime::ObjectRef;
using runtime::ObjectType;
using runtime::Slot;
using runtime::Value;
using runtime::ValueKind;
using runtime::makeError;
using compiler::Instruction;
using compiler::Opcode;
using compiler::HandlerAction;
using compiler::Operation;
using compiler::Place;

namespace {

inline Value& reg(Value* r, std::uint32_t operand) { return r[static_cast<std::int32_t>(operand)]; }

// What a run needs away from its hot path: the store, the code, and the
// errors met so far, which a failing Value points to by index.
struct Run {
  Environment& env;
  const compiler::Code& code;
  Value* r;
  Slot* s;
  std::vector<ObjectRef> errors;

  Value error(ObjectRef object) {
    errors.push_back(std::move(object));
    return {ValueKind::Error, static_cast<std::int64_t>(errors.size() - 1)};
  }
  Value fail(std::string message) { return error(makeError(std::move(message))); }

  // An operand as a failure sees it: a name that is unbound fails, one
  // bound to an error gives that error.
  Value read(bool inSlot, std::uint32_t operand) {
    if (!inSlot) return reg(r, operand);
    const Slot& slot = s[operand];
    switch (slot.kind) {
      case ValueKind::Unbound: return fail("identifier not found: " + env.nameOf(operand));
      case ValueKind::Error: return error(env.errorAt(operand));
      default: return {slot.kind, slot.number};
    }
  }

  // Why two operands could not be combined: the left one's error, the right
  // one's, a division by zero, or an operator that does not take them.
  Value operandsFailure(const Instruction& in, bool leftInSlot, bool rightInSlot, std::string_view text,
                        bool known) {
    const Value left = read(leftInSlot, in.b);
    if (left.kind == ValueKind::Error) return left;
    const Value right = read(rightInSlot, in.c);
    if (right.kind == ValueKind::Error) return right;
    if (left.kind == ValueKind::Integer && right.kind == ValueKind::Integer) {
      return known ? fail("division by zero") : fail("unknown operator: " + std::string(text));
    }
    std::string message = "unknown operator: ";
    message.append(runtime::typeNameOf(left.kind)).append(" ").append(text).append(" ").append(runtime::typeNameOf(right.kind));
    return fail(std::move(message));
  }

  [[gnu::noinline]] Value binaryFailure(const Instruction& in, bool leftInSlot, bool rightInSlot) {
    return operandsFailure(in, leftInSlot, rightInSlot, ast::kSpellings[in.spelling].text, true);
  }

  // Binds any value, an error included, to a slot in any state.
  void store(std::uint32_t slot, Value value) {
    if (value.kind == ValueKind::Error) {
      env.bind(slot, ValueKind::Error, 0, errors[static_cast<std::size_t>(value.number)]);
    } else {
      env.bind(slot, value.kind, value.number);
    }
  }

  ObjectRef box(Value value) const {
    switch (value.kind) {
      case ValueKind::Integer: return runtime::makeInteger(value.number);
      case ValueKind::Boolean: return runtime::makeBoolean(value.number != 0);
      case ValueKind::Error: return errors[static_cast<std::size_t>(value.number)];
      case ValueKind::Null:
      case ValueKind::Unbound: break;
    }
    return runtime::nullValue();
  }
};

// A number or a truth value over a slot that holds neither an error nor
// nothing is written in place; the store hears of every other change.
inline void storeInSlot(Slot* s, Environment& env, std::uint32_t slot, ValueKind kind, std::int64_t number) {
  Slot& target = s[slot];
  if (target.kind <= ValueKind::Null) [[likely]] {
    target.kind = kind;
    target.number = number;
    return;
  }
  env.bind(slot, kind, number);
}

template <Place place>
inline void load(std::uint32_t operand, const Value* r, const Slot* s, ValueKind& kind, std::int64_t& number) {
  if constexpr (place == Place::R) {
    const Value& v = r[static_cast<std::int32_t>(operand)];
    kind = v.kind;
    number = v.number;
  } else {
    const Slot& slot = s[operand];
    kind = slot.kind;
    number = slot.number;
  }
}

// The fast path of an operation: two integers, and no division by zero.
// False sends the instruction to its failure.
template <Operation op, Place left, Place right, Place result>
[[gnu::always_inline]] inline bool binary(const Instruction& in, Value* r, Slot* s, Environment& env) {
  ValueKind leftKind, rightKind;
  std::int64_t l, rv;
  load<left>(in.b, r, s, leftKind, l);
  load<right>(in.c, r, s, rightKind, rv);
  if (leftKind != ValueKind::Integer || rightKind != ValueKind::Integer) [[unlikely]] return false;
  ValueKind kind = ValueKind::Integer;
  std::int64_t n;
  if constexpr (op == Operation::Add) {
    n = runtime::arithmetic::add(l, rv);
  } else if constexpr (op == Operation::Subtract) {
    n = runtime::arithmetic::subtract(l, rv);
  } else if constexpr (op == Operation::Multiply) {
    n = runtime::arithmetic::multiply(l, rv);
  } else if constexpr (op == Operation::Divide) {
    if (rv == 0) [[unlikely]] return false;
    n = runtime::arithmetic::divide(l, rv);
  } else {
    kind = ValueKind::Boolean;
    if constexpr (op == Operation::Less) n = l < rv;
    if constexpr (op == Operation::Greater) n = l > rv;
    if constexpr (op == Operation::Equal) n = l == rv;
    if constexpr (op == Operation::NotEqual) n = l != rv;
  }
  if constexpr (result == Place::R) {
    Value& target = reg(r, in.a);
    target.kind = kind;
    target.number = n;
  } else {
    storeInSlot(s, env, in.a, kind, n);
  }
  return true;
}

// A comparison that decides a branch: 1 when it holds, 0 when not, -1 when
// the operands fail.
template <Operation cmp, Place left, Place right>
[[gnu::always_inline]] inline int holds(const Instruction& in, const Value* r, const Slot* s) {
  ValueKind leftKind, rightKind;
  std::int64_t l, rv;
  load<left>(in.b, r, s, leftKind, l);
  load<right>(in.c, r, s, rightKind, rv);
  if (leftKind != ValueKind::Integer || rightKind != ValueKind::Integer) [[unlikely]] return -1;
  if constexpr (cmp == Operation::Less) return l < rv;
  if constexpr (cmp == Operation::Greater) return l > rv;
  if constexpr (cmp == Operation::Equal) return l == rv;
  if constexpr (cmp == Operation::NotEqual) return l != rv;
}

// Integers other than 0 and true are truthy; Null is not.
inline bool truthy(ValueKind kind, std::int64_t number) { return kind != ValueKind::Null && number != 0; }

// False once the user asked to stop, or a fuzzing build has used up its
// turns. Checked before every loop turn.
inline bool mayTakeATurn() {
#ifdef SORVANE_FUZZING
  if (runtime::fuzzing::turnsLeft == 0) return false;
  --runtime::fuzzing::turnsLeft;
#endif
  return !runtime::InterruptionRequested();
}

}  // namespace

// One dispatch loop. With GCC and Clang each instruction jumps straight to
// the next one's code (computed goto); other compilers get a switch.
#if defined(__GNUC__)
#define SORVANE_THREADED 1
#endif
// The label of an opcode's code, its name once expanded.
#define SORVANE_LABEL(name) SORVANE_LABEL_EXPANDED(name)
#define SORVANE_LABEL_EXPANDED(name) op_##name

ObjectRef Machine::run(const compiler::Code& code) {
  // A stop asked while the code was being read or compiled, or between two
  // pieces of a file, is honoured before anything of it runs: code without
  // a loop never looks again.
  if (runtime::InterruptionRequestedNow()) return makeError(std::string(runtime::kInterruptedMessage));
  const std::size_t constants = code.constants.size();
  frame.resize(static_cast<std::size_t>(code.temporaries) + constants);
  Value* const r = frame.data() + code.temporaries;
  std::copy(code.constants.begin(), code.constants.end(), r);
  Slot* const s = env.slotData();
  Run run{env, code, r, s, {}};
  const Instruction* ip = code.instructions.data();
  Value pending;

#ifdef SORVANE_THREADED
  static void* const kDispatch[] = {
#define SORVANE_PLAIN(name, what) &&op_##name,
#define SORVANE_BINARY(OP, L, R, T) &&SORVANE_LABEL(SORVANE_BINARY_NAME(OP, L, R, T)),
#define SORVANE_BRANCH(OP, L, R) &&SORVANE_LABEL(SORVANE_BRANCH_NAME(OP, L, R)),
      SORVANE_OPCODES(SORVANE_PLAIN, SORVANE_BINARY, SORVANE_BRANCH)
#undef SORVANE_PLAIN
#undef SORVANE_BINARY
#undef SORVANE_BRANCH
  };
  static_assert(std::size(kDispatch) == compiler::kOpcodeCount);
#define DISPATCH() goto* kDispatch[static_cast<std::size_t>(ip->op)]
#define CASE(name) op_##name
#define CASE_NAMED(name) SORVANE_LABEL(name)
  DISPATCH();
#else
#define DISPATCH() goto dispatch
#define CASE(name) case Opcode::name
#define CASE_NAMED(name) case Opcode::name
dispatch:
  switch (ip->op) {
#endif

  CASE(Move) : reg(r, ip->a) = reg(r, ip->b);
  ++ip;
  DISPATCH();

  CASE(Load) : {
    const Slot& slot = s[ip->b];
    if (slot.kind <= ValueKind::Null) [[likely]] {
      reg(r, ip->a) = Value{slot.kind, slot.number};
      ++ip;
      DISPATCH();
    }
    pending = run.read(true, ip->b);
    goto failed;
  }

  CASE(Store) : {
    const Value value = reg(r, ip->b);
    if (value.kind == ValueKind::Error) [[unlikely]] {
      pending = value;
      goto failed;
    }
    storeInSlot(s, env, ip->a, value.kind, value.number);
    ++ip;
    DISPATCH();
  }

  CASE(Copy) : {
    const Slot& from = s[ip->b];
    if (from.kind <= ValueKind::Null) [[likely]] {
      storeInSlot(s, env, ip->a, from.kind, from.number);
      ++ip;
      DISPATCH();
    }
    pending = run.read(true, ip->b);
    goto failed;
  }

  CASE(Jump) : ip += static_cast<std::int32_t>(ip->a);
  DISPATCH();

  CASE(Test) : {
    const Value value = reg(r, ip->b);
    if (value.kind == ValueKind::Error) [[unlikely]] {
      pending = value;
      goto failed;
    }
    ip += truthy(value.kind, value.number) ? 1 : static_cast<std::int32_t>(ip->a);
    DISPATCH();
  }

  CASE(TestSlot) : {
    const Slot& slot = s[ip->b];
    if (slot.kind > ValueKind::Null) [[unlikely]] {
      pending = run.read(true, ip->b);
      goto failed;
    }
    ip += truthy(slot.kind, slot.number) ? 1 : static_cast<std::int32_t>(ip->a);
    DISPATCH();
  }

  CASE(LoopEnter) : {
    Value& counter = reg(r, ip->b);
    const Value& last = r[static_cast<std::int32_t>(ip->b) + 1];
    if (counter.kind != ValueKind::Integer || last.kind != ValueKind::Integer) [[unlikely]] {
      if (counter.kind == ValueKind::Error) {
        pending = counter;
      } else if (last.kind == ValueKind::Error) {
        pending = last;
      } else {
        pending = run.fail("loop bounds must be integers");
      }
      goto failed;
    }
    if (counter.number > last.number) {
      ip += static_cast<std::int32_t>(ip->c);
      DISPATCH();
    }
    if (!mayTakeATurn()) [[unlikely]] goto outOfTurns;
    storeInSlot(s, env, ip->a, ValueKind::Integer, counter.number);
    ++ip;
    DISPATCH();
  }

  CASE(LoopNext) : {
    Value& counter = reg(r, ip->b);
    // Stop on the last value rather than step past it: it may be the largest integer.
    if (counter.number == r[static_cast<std::int32_t>(ip->b) + 1].number) {
      ++ip;
      DISPATCH();
    }
    ++counter.number;
    if (!mayTakeATurn()) [[unlikely]] goto outOfTurns;
    // The first turn bound the counter's name, and a body that binds it to
    // an error ends the loop: it holds a plain value here, written in place.
    Slot& slot = s[ip->a];
    slot.kind = ValueKind::Integer;
    slot.number = counter.number;
    ip += static_cast<std::int32_t>(ip->c);
    DISPATCH();
  }

  CASE(Turn) : if (!mayTakeATurn()) [[unlikely]] goto outOfTurns;
  ++ip;
  DISPATCH();

  CASE(Unknown) : {
    const auto at = static_cast<std::uint32_t>(ip - code.instructions.data());
    pending = run.operandsFailure(*ip, false, false, code.unknownOperators.at(at), false);
    goto failed;
  }

  CASE(Return) : return run.box(reg(r, ip->a));

#define SORVANE_SKIP_PLAIN(name, what)
#define SORVANE_BINARY(OP, L, RIGHT, T)                                                                  \
  CASE_NAMED(SORVANE_BINARY_NAME(OP, L, RIGHT, T)) :                                                     \
  if (binary<Operation::OP, Place::L, Place::RIGHT, Place::T>(*ip, r, s, env)) {                         \
    ++ip;                                                                                                \
    DISPATCH();                                                                                          \
  }                                                                                                      \
  pending = run.binaryFailure(*ip, Place::L == Place::V, Place::RIGHT == Place::V);                      \
  goto failed;
#define SORVANE_BRANCH(OP, L, RIGHT)                                                                     \
  CASE_NAMED(SORVANE_BRANCH_NAME(OP, L, RIGHT)) : {                                                      \
    const int verdict = holds<Operation::OP, Place::L, Place::RIGHT>(*ip, r, s);                         \
    if (verdict >= 0) [[likely]] {                                                                       \
      ip += verdict != 0 ? 1 : static_cast<std::int32_t>(ip->a);                                         \
      DISPATCH();                                                                                        \
    }                                                                                                    \
    pending = run.binaryFailure(*ip, Place::L == Place::V, Place::RIGHT == Place::V);                    \
    goto failed;                                                                                         \
  }
  SORVANE_OPCODES(SORVANE_SKIP_PLAIN, SORVANE_BINARY, SORVANE_BRANCH)
#undef SORVANE_SKIP_PLAIN
#undef SORVANE_BINARY
#undef SORVANE_BRANCH

#ifndef SORVANE_THREADED
  CASE(Count) : break;
  }
  return runtime::nullValue();
#endif

outOfTurns:
  // The user's stop ends the run here, outranking any error met before it.
  if (runtime::InterruptionRequested()) return makeError(std::string(runtime::kInterruptedMessage));
  pending = run.fail("turn budget exhausted");

failed:
  // Follow the handlers of the failing instruction, innermost first.
  for (std::uint32_t h = code.handlerOf[static_cast<std::size_t>(ip - code.instructions.data())];;) {
    const Handler& handler = code.handlers[h];
    switch (handler.action) {
      case HandlerAction::Return: return run.box(pending);
      case HandlerAction::Bind: run.store(handler.operand, pending); break;
      case HandlerAction::CatchInto:
        reg(r, handler.operand) = pending;
        ip = code.instructions.data() + handler.resume;
        DISPATCH();
      case HandlerAction::LeftFirst: {
        const ValueKind kind = s[handler.operand].kind;
        if (kind == ValueKind::Unbound || kind == ValueKind::Error) pending = run.read(true, handler.operand);
        break;
      }
    }
    h = handler.outer;
  }
}

}  // namespace machine
