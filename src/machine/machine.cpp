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
using runtime::Value;
using runtime::ValueKind;
using runtime::makeError;
using compiler::Instruction;
using compiler::Opcode;
using compiler::HandlerAction;
using compiler::Operation;
using compiler::Place;

namespace {

// Where the values of a run are: registers and slots, each a pair of
// arrays, kinds and numbers, indexed the same way.
struct Places {
  ValueKind* rk;      // register kinds, from the frame's base
  std::int64_t* rn;   // register numbers
  ValueKind* sk;      // slot kinds
  std::int64_t* sn;   // slot numbers
};

inline std::int32_t registerIndex(std::uint32_t operand) { return static_cast<std::int32_t>(operand); }
// A place in the code, counted from the instruction that names it.
inline std::int32_t distance(std::uint32_t operand) { return static_cast<std::int32_t>(operand); }

inline Value registerValue(const Places& p, std::uint32_t operand) {
  const std::int32_t i = registerIndex(operand);
  return {p.rk[i], p.rn[i]};
}

inline void setRegister(const Places& p, std::uint32_t operand, ValueKind kind, std::int64_t number) {
  const std::int32_t i = registerIndex(operand);
  p.rk[i] = kind;
  p.rn[i] = number;
}

// What a run needs away from its hot path: the store, the code, and the
// errors met so far, which a failing Value points to by index.
struct Run {
  Environment& env;
  const compiler::Code& code;
  Places p;
  std::vector<ObjectRef>& errors;

  Value error(ObjectRef object) {
    errors.push_back(std::move(object));
    return {ValueKind::Error, static_cast<std::int64_t>(errors.size() - 1)};
  }
  // A new failure of the instruction in, which is where it arose.
  Value fail(std::string message, const Instruction& in) {
    return error(makeError(std::move(message), code.positions[static_cast<std::size_t>(&in - code.instructions.data())]));
  }

  bool french() const { return code.level == token::Level::Two; }

  // An operand of in as a failure sees it: a name that is unbound fails, one
  // bound to an error gives that error.
  Value read(bool inSlot, std::uint32_t operand, const Instruction& in) {
    if (!inSlot) return registerValue(p, operand);
    switch (p.sk[operand]) {
      case ValueKind::Unbound:
        if (french()) return fail("« " + env.nameOf(operand) + " » n'a pas encore de valeur", in);
        return fail("identifier not found: " + env.nameOf(operand), in);
      case ValueKind::Error: return error(env.errorAt(operand));
      default: return {p.sk[operand], p.sn[operand]};
    }
  }

  // Why two operands could not be combined: the left one's error, the right
  // one's, a division by zero, a result past 64 bits, or an operator that
  // does not take them.
  Value operandsFailure(const Instruction& in, bool leftInSlot, bool rightInSlot, std::string_view text,
                        bool known) {
    const Value left = read(leftInSlot, in.b, in);
    if (left.kind == ValueKind::Error) return left;
    const Value right = read(rightInSlot, in.c, in);
    if (right.kind == ValueKind::Error) return right;
    if (french()) return frenchOperandsFailure(in, left, right, text);
    if (left.kind == ValueKind::Integer && right.kind == ValueKind::Integer) {
      return known ? fail("division by zero", in) : fail("unknown operator: " + std::string(text), in);
    }
    std::string message = "unknown operator: ";
    message.append(runtime::typeNameOf(left.kind)).append(" ").append(text).append(" ");
    message.append(runtime::typeNameOf(right.kind));
    return fail(std::move(message), in);
  }

  Value frenchOperandsFailure(const Instruction& in, Value left, Value right, std::string_view text) {
    if (left.kind == ValueKind::Integer && right.kind == ValueKind::Integer) {
      if (right.number == 0 && (text == "/" || text == "%" || text == "MOD")) return fail("division par zéro", in);
      return fail("dépassement : " + std::to_string(left.number) + " " + std::string(text) + " " +
                      std::to_string(right.number) + " ne tient pas dans un entier de 64 bits",
                  in);
    }
    return fail("« " + std::string(text) + " » attend deux nombres, il a reçu " + frenchKind(left.kind) + " et " +
                    frenchKind(right.kind),
                in);
  }

  static std::string frenchKind(ValueKind kind) {
    switch (kind) {
      case ValueKind::Integer: return "un nombre";
      case ValueKind::Boolean: return "un booléen";
      default: return "rien";
    }
  }

  // A failure of Negate, Not, TestTruth or Truth over value, which is no
  // error.
  [[gnu::noinline]] Value prefixFailure(const Instruction& in, Value value) {
    switch (in.op) {
      case Opcode::Negate:
        if (value.kind == ValueKind::Integer) {
          return fail("dépassement : -(" + std::to_string(value.number) + ") ne tient pas dans un entier de 64 bits",
                      in);
        }
        return fail("« - » attend un nombre, il a reçu " + frenchKind(value.kind), in);
      case Opcode::Not: return fail("« NON » attend un booléen, il a reçu " + frenchKind(value.kind), in);
      default:
        return fail(std::string("« ") + (in.c != 0 ? "ET" : "OU") + " » attend deux booléens, il a reçu " +
                        frenchKind(value.kind),
                    in);
    }
  }

  // AFFICHER's text of a value.
  static std::string display(Value value) {
    switch (value.kind) {
      case ValueKind::Integer: return std::to_string(value.number);
      case ValueKind::Boolean: return value.number != 0 ? "vrai" : "faux";
      default: return "rien";
    }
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

  // A first binding, or an error going out: the store keeps its lists.
  [[gnu::noinline]] void bindSlow(std::uint32_t slot, ValueKind kind, std::int64_t number) {
    env.bind(slot, kind, number);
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
// p is the run's own copy of its places, kept in registers.
[[gnu::always_inline]] inline void storeInSlot(Run& run, const Places& p, std::uint32_t slot, ValueKind kind,
                                               std::int64_t number) {
  if (p.sk[slot] <= ValueKind::Null) [[likely]] {
    p.sk[slot] = kind;
    p.sn[slot] = number;
    return;
  }
  run.bindSlow(slot, kind, number);
}

template <Place place>
[[gnu::always_inline]] inline void load(std::uint32_t operand, const Places& p, ValueKind& kind,
                                        std::int64_t& number) {
  if constexpr (place == Place::R) {
    const std::int32_t i = registerIndex(operand);
    kind = p.rk[i];
    number = p.rn[i];
  } else {
    kind = p.sk[operand];
    number = p.sn[operand];
  }
}

// AFFICHER's pieces, out of the dispatch loop, whose jumps would otherwise
// run through the strings' cleanup.
[[gnu::noinline]] void appendShown(std::string& line, std::string_view piece) {
  if (!line.empty()) line += ' ';
  line += piece;
}

[[gnu::noinline]] void appendShownValue(std::string& line, Value value) { appendShown(line, Run::display(value)); }

[[gnu::noinline]] void showLine(runtime::Io* io, std::string& line) {
  if (io != nullptr) io->show(line);
  line.clear();
}

// LIRE's reply, asked for and judged outside the dispatch loop: the reply
// and its text need a scope of their own, which the jumps between
// instructions may not leave, and nothing the loop keeps in registers (the
// instruction pointer, the pending value) is handed over by address.
struct ReadOutcome {
  enum class State { Stored, Interrupted, Failed, Later } state;
  Value value;  // the integer read, or the failure
};

[[gnu::noinline]] ReadOutcome readReply(Run& run, runtime::Io* io, const Instruction& in) {
  const std::string& name = run.env.nameOf(in.a);
  runtime::Io::Reply reply;
  if (io != nullptr) reply = io->read(name);
  // A Ctrl+C while the reply was awaited stops the run, as in a loop.
  if (runtime::InterruptionRequested()) return {ReadOutcome::State::Interrupted, {}};
  if (reply.kind == runtime::Io::Reply::Kind::Later) return {ReadOutcome::State::Later, {}};
  if (reply.kind != runtime::Io::Reply::Kind::Integer) {
    return {ReadOutcome::State::Failed,
            run.fail(reply.kind == runtime::Io::Reply::Kind::End
                         ? "LIRE " + name + " : l'entrée est finie, « " + name + " » n'a pas reçu de valeur"
                         : "LIRE " + name + " : « " + reply.text + " » n'est pas un nombre entier",
                     in)};
  }
  return {ReadOutcome::State::Stored, {ValueKind::Integer, reply.value}};
}

// Both kinds are Integer, which is 0: one test for the two.
inline bool bothIntegers(ValueKind left, ValueKind right) {
  static_assert(static_cast<int>(ValueKind::Integer) == 0);
  return (static_cast<unsigned>(left) | static_cast<unsigned>(right)) == 0;
}

// The fast path of an operation: two integers, and no division by zero.
// False sends the instruction to its failure.
template <Operation op, Place left, Place right, Place result>
[[gnu::always_inline]] inline bool binary(const Instruction& in, Run& run, const Places& p) {
  ValueKind leftKind, rightKind;
  std::int64_t l, rv;
  load<left>(in.b, p, leftKind, l);
  load<right>(in.c, p, rightKind, rv);
  if (!bothIntegers(leftKind, rightKind)) [[unlikely]] return false;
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
  } else if constexpr (op == Operation::CheckedAdd) {
    if (__builtin_add_overflow(l, rv, &n)) [[unlikely]] return false;
  } else if constexpr (op == Operation::CheckedSubtract) {
    if (__builtin_sub_overflow(l, rv, &n)) [[unlikely]] return false;
  } else if constexpr (op == Operation::CheckedMultiply) {
    if (__builtin_mul_overflow(l, rv, &n)) [[unlikely]] return false;
  } else if constexpr (op == Operation::CheckedDivide) {
    if (rv == 0 || (rv == -1 && l == INT64_MIN)) [[unlikely]] return false;
    n = l / rv;
  } else if constexpr (op == Operation::Modulo) {
    if (rv == 0) [[unlikely]] return false;
    // The smallest integer over -1 would trap; its remainder is 0.
    n = rv == -1 ? 0 : l % rv;
  } else {
    kind = ValueKind::Boolean;
    if constexpr (op == Operation::Less) n = l < rv;
    if constexpr (op == Operation::Greater) n = l > rv;
    if constexpr (op == Operation::Equal) n = l == rv;
    if constexpr (op == Operation::NotEqual) n = l != rv;
    if constexpr (op == Operation::LessEqual) n = l <= rv;
    if constexpr (op == Operation::GreaterEqual) n = l >= rv;
  }
  if constexpr (result == Place::R) {
    setRegister(p, in.a, kind, n);
  } else {
    storeInSlot(run, p, in.a, kind, n);
  }
  return true;
}

// A comparison that decides a branch: 1 when it holds, 0 when not, -1 when
// the operands fail.
template <Operation cmp, Place left, Place right>
[[gnu::always_inline]] inline int holds(const Instruction& in, const Places& p) {
  ValueKind leftKind, rightKind;
  std::int64_t l, rv;
  load<left>(in.b, p, leftKind, l);
  load<right>(in.c, p, rightKind, rv);
  if (!bothIntegers(leftKind, rightKind)) [[unlikely]] return -1;
  if constexpr (cmp == Operation::Less) return l < rv;
  if constexpr (cmp == Operation::Greater) return l > rv;
  if constexpr (cmp == Operation::Equal) return l == rv;
  if constexpr (cmp == Operation::NotEqual) return l != rv;
  if constexpr (cmp == Operation::LessEqual) return l <= rv;
  if constexpr (cmp == Operation::GreaterEqual) return l >= rv;
}

// Integers other than 0 and true are truthy; Null is not.
inline bool truthy(ValueKind kind, std::int64_t number) { return kind != ValueKind::Null && number != 0; }

// The handlers of the instruction that failed at `at`, innermost first: where
// the run resumes (nullptr when it ends) and the value it carries. Out of
// line and given copies, so that the dispatch loop's places and pending
// value never have their address taken and stay in registers.
struct Recovery {
  const Instruction* resumeAt;
  Value pending;
};

[[gnu::noinline]] Recovery recoverFrom(Run& run, const Places p, const Instruction* at, Value pending) {
  const compiler::Code& code = run.code;
  for (std::uint32_t h = code.handlerOf[static_cast<std::size_t>(at - code.instructions.data())];;) {
    const Handler& handler = code.handlers[h];
    switch (handler.action) {
      case HandlerAction::Return: return {nullptr, pending};
      case HandlerAction::Bind: run.store(handler.operand, pending); break;
      case HandlerAction::CatchInto:
        setRegister(p, handler.operand, pending.kind, pending.number);
        return {code.instructions.data() + handler.resume, pending};
      case HandlerAction::LeftFirst: {
        const ValueKind kind = p.sk[handler.operand];
        if (kind == ValueKind::Unbound || kind == ValueKind::Error) pending = run.read(true, handler.operand, *at);
        break;
      }
    }
    h = handler.outer;
  }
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
  Outcome outcome = start(code, RunOptions{});
  while (outcome.state != Outcome::State::Finished) outcome = resume();
  return outcome.value;
}

Outcome Machine::start(const compiler::Code& startCode, const RunOptions& runOptions) {
  code = &startCode;
  options = runOptions;
  pc = 0;
  errors.clear();
  shownLine.clear();
  failedAt = runtime::kNoPosition;
  // A stop asked while the code was being read or compiled, or between two
  // pieces of a file, is honoured before anything of it runs: code without
  // a loop never looks again.
  if (runtime::InterruptionRequested()) {
    return {Outcome::State::Finished, makeError(std::string(runtime::kInterruptedMessage))};
  }
  const auto temporaries = static_cast<std::size_t>(code->temporaries);
  const std::size_t size = temporaries + code->constants.size();
  frame.kinds.resize(size);
  frame.numbers.resize(size);
  for (std::size_t i = 0; i < code->constants.size(); ++i) {
    frame.kinds[temporaries + i] = code->constants[i].kind;
    frame.numbers[temporaries + i] = code->constants[i].number;
  }
  turnsUntilLook = options.turnsBetweenLooks;
  sliceTurnsLeft = options.turnsPerSlice;
  return execute();
}

// Where the run stands is kept for resume(): its instruction and the turns
// left until its next look.
Outcome Machine::pauseAt(const compiler::Instruction* ip, std::uint32_t untilLook) {
  turnsUntilLook = untilLook;
  pc = static_cast<std::size_t>(ip - code->instructions.data());
  return {Outcome::State::SliceSpent, {}};
}

Outcome Machine::resume() {
  sliceTurnsLeft = options.turnsPerSlice;
  return execute();
}

// A resumed run always takes the turns up to its next look before it can
// pause again, so that it makes progress however small its slices.
Machine::Look Machine::lookAtTurns() {
  if (runtime::InterruptionRequested()) return Look::Stop;
  if (options.turnsPerSlice == 0) return Look::Go;
  if (sliceTurnsLeft == 0) return Look::Pause;
  sliceTurnsLeft = sliceTurnsLeft > options.turnsBetweenLooks ? sliceTurnsLeft - options.turnsBetweenLooks : 0;
  return Look::Go;
}

Outcome Machine::execute() {
  const compiler::Code& code = *this->code;
  // Counted down in a register, kept in the machine across a pause.
  std::uint32_t untilLook = turnsUntilLook;
  const auto temporaries = static_cast<std::size_t>(code.temporaries);
  Run run{env, code, Places{frame.kinds.data() + temporaries, frame.numbers.data() + temporaries, env.slotKinds(),
                            env.slotNumbers()},
          errors};
  const Places p = run.p;
  const Instruction* ip = code.instructions.data() + pc;
  const bool pauseAtSteps = options.pauseAtSteps;
  Value pending;

// Before every loop turn: false once the user asked to stop, or a fuzzing
// build has used up its input's turns; a spent slice pauses the run, to take
// the turn again when it resumes.
#ifdef SORVANE_FUZZING
// The budget is spent after the look, so that a turn taken again after a
// pause is not counted twice.
#define SPEND_A_FUZZING_TURN()                           \
  if (runtime::fuzzing::turnsLeft == 0) goto outOfTurns; \
  --runtime::fuzzing::turnsLeft;
#else
#define SPEND_A_FUZZING_TURN()
#endif
#define TAKE_A_TURN()                                          \
  if (--untilLook == 0) [[unlikely]] {                         \
    untilLook = options.turnsBetweenLooks;                     \
    const Look look = lookAtTurns();                           \
    if (look == Look::Stop) goto outOfTurns;                   \
    if (look == Look::Pause) goto sliceSpent;                  \
  }                                                            \
  SPEND_A_FUZZING_TURN()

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

  CASE(Move) : {
    const std::int32_t from = registerIndex(ip->b);
    setRegister(p, ip->a, p.rk[from], p.rn[from]);
    ++ip;
    DISPATCH();
  }

  CASE(Load) : {
    const std::uint32_t slot = ip->b;
    if (p.sk[slot] <= ValueKind::Null) [[likely]] {
      setRegister(p, ip->a, p.sk[slot], p.sn[slot]);
      ++ip;
      DISPATCH();
    }
    pending = run.read(true, slot, *ip);
    goto failed;
  }

  CASE(Store) : {
    const std::int32_t from = registerIndex(ip->b);
    if (p.rk[from] == ValueKind::Error) [[unlikely]] {
      pending = registerValue(p, ip->b);
      goto failed;
    }
    storeInSlot(run, p, ip->a, p.rk[from], p.rn[from]);
    ++ip;
    DISPATCH();
  }

  CASE(Copy) : {
    const std::uint32_t from = ip->b;
    if (p.sk[from] <= ValueKind::Null) [[likely]] {
      storeInSlot(run, p, ip->a, p.sk[from], p.sn[from]);
      ++ip;
      DISPATCH();
    }
    pending = run.read(true, from, *ip);
    goto failed;
  }

  CASE(Jump) : ip += distance(ip->a);
  DISPATCH();

  CASE(Test) : {
    const Value value = registerValue(p, ip->b);
    if (value.kind == ValueKind::Error) [[unlikely]] {
      pending = value;
      goto failed;
    }
    ip += truthy(value.kind, value.number) ? 1 : distance(ip->a);
    DISPATCH();
  }

  CASE(TestSlot) : {
    const std::uint32_t slot = ip->b;
    if (p.sk[slot] > ValueKind::Null) [[unlikely]] {
      pending = run.read(true, slot, *ip);
      goto failed;
    }
    ip += truthy(p.sk[slot], p.sn[slot]) ? 1 : distance(ip->a);
    DISPATCH();
  }

  CASE(LoopEnter) : {
    const std::int32_t counter = registerIndex(ip->b);
    const std::int32_t last = counter + 1;
    if (!bothIntegers(p.rk[counter], p.rk[last])) [[unlikely]] {
      if (p.rk[counter] == ValueKind::Error) {
        pending = {ValueKind::Error, p.rn[counter]};
      } else if (p.rk[last] == ValueKind::Error) {
        pending = {ValueKind::Error, p.rn[last]};
      } else {
        pending = run.fail(run.french() ? "les bornes de la boucle doivent être des nombres"
                                        : "loop bounds must be integers",
                           *ip);
      }
      goto failed;
    }
    if (p.rn[counter] > p.rn[last]) {
      ip += distance(ip->c);
      DISPATCH();
    }
    TAKE_A_TURN();
    storeInSlot(run, p, ip->a, ValueKind::Integer, p.rn[counter]);
    ++ip;
    DISPATCH();
  }

  CASE(LoopNext) : {
    const std::int32_t counter = registerIndex(ip->b);
    const std::int64_t now = p.rn[counter];
    // Stop on the last value rather than step past it: it may be the largest integer.
    if (now == p.rn[counter + 1]) {
      ++ip;
      DISPATCH();
    }
    TAKE_A_TURN();
    const std::int64_t next = now + 1;
    p.rn[counter] = next;
    // The first turn bound the counter's name, and a body that binds it to
    // an error ends the loop: it holds a plain value here, written in place.
    const std::uint32_t slot = ip->a;
    p.sk[slot] = ValueKind::Integer;
    p.sn[slot] = next;
    ip += distance(ip->c);
    DISPATCH();
  }

  CASE(Turn) : {
    TAKE_A_TURN();
    ++ip;
    DISPATCH();
  }

  CASE(Step) : {
    if (pauseAtSteps) {
      turnsUntilLook = untilLook;
      pc = static_cast<std::size_t>(ip + 1 - code.instructions.data());
      return {Outcome::State::Stepped, {}, code.positions[pc - 1]};
    }
    ++ip;
    DISPATCH();
  }

  CASE(Negate) : {
    const Value value = registerValue(p, ip->b);
    if (value.kind != ValueKind::Integer || value.number == INT64_MIN) [[unlikely]] {
      pending = value.kind == ValueKind::Error ? value : run.prefixFailure(*ip, value);
      goto failed;
    }
    setRegister(p, ip->a, ValueKind::Integer, -value.number);
    ++ip;
    DISPATCH();
  }

  CASE(Not) : {
    const Value value = registerValue(p, ip->b);
    if (value.kind != ValueKind::Boolean) [[unlikely]] {
      pending = value.kind == ValueKind::Error ? value : run.prefixFailure(*ip, value);
      goto failed;
    }
    setRegister(p, ip->a, ValueKind::Boolean, value.number == 0 ? 1 : 0);
    ++ip;
    DISPATCH();
  }

  CASE(TestTruth) : {
    const Value value = registerValue(p, ip->b);
    if (value.kind != ValueKind::Boolean) [[unlikely]] {
      pending = value.kind == ValueKind::Error ? value : run.prefixFailure(*ip, value);
      goto failed;
    }
    ip += value.number != 0 ? 1 : distance(ip->a);
    DISPATCH();
  }

  CASE(Truth) : {
    const Value value = registerValue(p, ip->a);
    if (value.kind != ValueKind::Boolean) [[unlikely]] {
      pending = value.kind == ValueKind::Error ? value : run.prefixFailure(*ip, value);
      goto failed;
    }
    ++ip;
    DISPATCH();
  }

  CASE(Fail) : {
    pending = run.fail(code.messages[ip->a], *ip);
    goto failed;
  }

  CASE(Show) : {
    const Value value = registerValue(p, ip->b);
    if (value.kind == ValueKind::Error) [[unlikely]] {
      pending = value;
      goto failed;
    }
    appendShownValue(shownLine, value);
    ++ip;
    DISPATCH();
  }

  CASE(ShowText) : {
    appendShown(shownLine, code.messages[ip->a]);
    ++ip;
    DISPATCH();
  }

  CASE(ShowLine) : {
    showLine(options.io, shownLine);
    ++ip;
    DISPATCH();
  }

  CASE(Read) : {
    const ReadOutcome read = readReply(run, options.io, *ip);
    switch (read.state) {
      case ReadOutcome::State::Interrupted: goto outOfTurns;
      case ReadOutcome::State::Failed: pending = read.value; goto failed;
      // The same instruction reads again when the run resumes.
      case ReadOutcome::State::Later: goto sliceSpent;
      case ReadOutcome::State::Stored: break;
    }
    storeInSlot(run, p, ip->a, ValueKind::Integer, read.value.number);
    ++ip;
    DISPATCH();
  }

  CASE(Unknown) : {
    const auto at = static_cast<std::uint32_t>(ip - code.instructions.data());
    pending = run.operandsFailure(*ip, false, false, code.unknownOperators.at(at), false);
    goto failed;
  }

  CASE(Return) : {
    const Value value = registerValue(p, ip->a);
    // A failure caught on the way no longer counts; one returned does.
    if (value.kind != ValueKind::Error) failedAt = runtime::kNoPosition;
    return {Outcome::State::Finished, run.box(value)};
  }

#define SORVANE_SKIP_PLAIN(name, what)
#define SORVANE_BINARY(OP, L, RIGHT, T)                                                                  \
  CASE_NAMED(SORVANE_BINARY_NAME(OP, L, RIGHT, T)) :                                                     \
  if (binary<Operation::OP, Place::L, Place::RIGHT, Place::T>(*ip, run, p)) {                             \
    ++ip;                                                                                                \
    DISPATCH();                                                                                          \
  }                                                                                                      \
  pending = run.binaryFailure(*ip, Place::L == Place::V, Place::RIGHT == Place::V);                      \
  goto failed;
#define SORVANE_BRANCH(OP, L, RIGHT)                                                                     \
  CASE_NAMED(SORVANE_BRANCH_NAME(OP, L, RIGHT)) : {                                                      \
    const int verdict = holds<Operation::OP, Place::L, Place::RIGHT>(*ip, p);                            \
    if (verdict >= 0) [[likely]] {                                                                       \
      ip += verdict != 0 ? 1 : distance(ip->a);                                                          \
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
  return {Outcome::State::Finished, runtime::nullValue()};
#endif
#undef TAKE_A_TURN

sliceSpent:
  return pauseAt(ip, untilLook);

outOfTurns:
  // The user's stop ends the run here, outranking any error met before it.
  if (runtime::InterruptionRequested()) {
    return {Outcome::State::Finished, makeError(std::string(runtime::kInterruptedMessage))};
  }
  pending = run.fail("turn budget exhausted", *ip);

failed:
  failedAt = code.positions[static_cast<std::size_t>(ip - code.instructions.data())];
  {
    const Recovery recovery = recoverFrom(run, p, ip, pending);
    pending = recovery.pending;
    ip = recovery.resumeAt;
  }
  if (ip == nullptr) return {Outcome::State::Finished, run.box(pending)};
  DISPATCH();
}

}  // namespace machine
