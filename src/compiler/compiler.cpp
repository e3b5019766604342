#include "compiler/compiler.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/loop_finder.h"

namespace compiler {

using ast::NodeKind;
using runtime::SlotIndex;
using runtime::Value;
using runtime::ValueKind;

namespace {

constexpr std::uint32_t bits(Register r) { return static_cast<std::uint32_t>(r); }

// Where an operand is read when its operation runs: a slot (a name, read
// then) or a register.
struct Operand {
  bool inSlot;
  std::uint32_t index;
};

Operand inSlot(SlotIndex slot) { return {true, slot}; }
Operand inRegister(Register r) { return {false, bits(r)}; }

// Where a value goes: a register, a slot (an assignment's name), or nowhere
// (it is computed for its failures only).
struct Target {
  enum class Kind : std::uint8_t { Nowhere, Register, Slot };
  Kind kind;
  std::uint32_t index;
};

constexpr Target nowhere() { return {Target::Kind::Nowhere, 0}; }
constexpr Target intoRegister(Register r) { return {Target::Kind::Register, bits(r)}; }
constexpr Target intoSlot(SlotIndex slot) { return {Target::Kind::Slot, slot}; }

// Where a statement's value can be read once it has run: the shared Null, a
// register, or the slot an assignment bound.
struct Place {
  enum class Kind : std::uint8_t { Null, Register, Slot };
  Kind kind;
  std::uint32_t index;
};

constexpr Place nullPlace() { return {Place::Kind::Null, 0}; }

bool isComparison(Operation op) {
  return op == Operation::Less || op == Operation::Greater || op == Operation::Equal || op == Operation::NotEqual;
}

}  // namespace

class ProgramCompiler::Builder {
 public:
  explicit Builder(runtime::Environment& env) : env(env) { reset(); }

  void reset() {
    code = Code();
    code.storeId = env.id();
    code.constants.push_back(Value{ValueKind::Null, 0});
    code.handlers.push_back(Handler{});
    constantRegisters.clear();
    nextTemporary = -1;
    handler = 0;
    result = pushTemporary();
    lastPlace = nullPlace();
  }

  // The value a run of the code ends with.
  Register result = -1;
  Place lastPlace = nullPlace();
  Code code;
  LoopFinder loops;

  Place compileStatement(const ast::Statement* statement, Target target);
  Place compileStatements(const ast::List<ast::Statement>& statements, Target target);
  void compileInto(const ast::Expression* expression, Target target);

  // Ends the code: it returns the value found at place.
  void finish(Place place) {
    switch (place.kind) {
      case Place::Kind::Null: emit(Opcode::Return, bits(kNullRegister)); return;
      case Place::Kind::Register: emit(Opcode::Return, place.index); return;
      case Place::Kind::Slot:
        emit(Opcode::Load, bits(result), place.index);
        emit(Opcode::Return, bits(result));
        return;
    }
  }

 private:
  // One level of a chain of operators, innermost first.
  struct Level {
    const ast::InfixExpression* node;
    bool rightHoldsLoop;
    std::uint32_t catchLeft;       // the CatchInto of the left operand's failures, or 0
    std::uint32_t combineHandler;  // where a failure of this level's operation goes
  };
  // How a chain ends: its last operation into a target, or a test that goes
  // to a place when the comparison is false.
  struct Ending {
    bool branch;
    Target target;
  };

  std::uint32_t here() const { return static_cast<std::uint32_t>(code.instructions.size()); }
  // Places in instructions are relative to the instruction itself.
  static std::uint32_t distance(std::uint32_t from, std::uint32_t to) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(to) - static_cast<std::int64_t>(from));
  }
  void pointHere(std::uint32_t at, std::uint32_t Instruction::*field) {
    code.instructions[at].*field = distance(at, here());
  }

  // The helpers below are kept out of line: expressions nest a thousand
  // levels deep and each level's frames must stay small, even in sanitizer
  // builds, which give every temporary of an inlined body its own room.
  [[gnu::noinline]] std::uint32_t emit(Opcode op, std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0,
                                       std::uint8_t spelling = 0) {
    const std::uint32_t at = here();
    code.instructions.push_back(Instruction{op, spelling, a, b, c});
    code.handlerOf.push_back(handler);
    return at;
  }

  [[gnu::noinline]] std::uint32_t addHandler(Handler::Action action, std::uint32_t operand, std::uint32_t outer) {
    code.handlers.push_back(Handler{action, operand, 0, outer});
    return static_cast<std::uint32_t>(code.handlers.size() - 1);
  }

  Register pushTemporary() {
    const Register r = nextTemporary--;
    if (-r > code.temporaries) code.temporaries = -r;
    return r;
  }
  void popTemporaries(int count = 1) { nextTemporary += count; }

  [[gnu::noinline]] Register constant(std::int64_t value) {
    const auto found = constantRegisters.find(value);
    if (found != constantRegisters.end()) return found->second;
    const auto r = static_cast<Register>(code.constants.size());
    code.constants.push_back(Value{ValueKind::Integer, value});
    constantRegisters.emplace(value, r);
    return r;
  }

  [[gnu::noinline]] SlotIndex slotOf(std::string_view name) {
    bool created = false;
    const SlotIndex slot = env.slotFor(name, &created);
    if (created) code.newSlots.push_back(slot);
    return slot;
  }

  // The register of an expression that needs no code: a constant or Null.
  bool isConstant(const ast::Expression* e) const {
    return e == nullptr || e->kind == NodeKind::IntegerLiteral;
  }
  Register constantOf(const ast::Expression* e) {
    if (e == nullptr) return kNullRegister;
    return constant(static_cast<const ast::IntegerLiteral&>(*e).Value);
  }
  static std::string_view nameOf(const ast::Expression* e) { return static_cast<const ast::Identifier&>(*e).Value; }

  [[gnu::noinline]] void put(Register source, Target target) {
    switch (target.kind) {
      case Target::Kind::Register:
        if (target.index != bits(source)) emit(Opcode::Move, target.index, bits(source));
        return;
      case Target::Kind::Slot: emit(Opcode::Store, target.index, bits(source)); return;
      case Target::Kind::Nowhere: return;
    }
  }

  // One chain being compiled; chains nest through their right operands.
  struct Chain {
    Ending ending;
    std::uint32_t* branchAt;
    std::uint32_t outerHandler;
    Register accumulator;
    bool ownsAccumulator;
    std::size_t levelBase;
    std::size_t count;
    Operand left;
    Operand right;
    bool rightInTemporary;
    std::uint32_t catchRight;  // the CatchInto of a right operand holding a loop, or 0
  };

  void compileChain(const ast::InfixExpression& top, Ending ending, std::uint32_t* branchAt);
  [[gnu::noinline]] std::size_t openChain(const ast::InfixExpression& top, Ending ending, std::uint32_t* branchAt);
  [[gnu::noinline]] const ast::Expression* openLevel(std::size_t chain, std::size_t k);
  [[gnu::noinline]] void closeLevel(std::size_t chain, std::size_t k);
  [[gnu::noinline]] void closeChain(std::size_t chain);
  void combine(const ast::InfixExpression& node, Operand left, Operand right, Ending ending,
               std::uint32_t* branchAt);
  [[gnu::noinline]] void compileName(const ast::Expression* name, Target target);
  [[gnu::noinline]] void compileIf(const ast::IfExpression& node, Target target);
  [[gnu::noinline]] std::uint32_t compileTest(const ast::Expression* condition);
  [[gnu::noinline]] void compileLoop(const ast::SimpleLoop& node, Target target);
  [[gnu::noinline]] Place compileWhile(const ast::WhileLoop& node, Target target);
  [[gnu::noinline]] Place compileAssignment(const ast::AssignmentStatement& node);

  runtime::Environment& env;
  std::unordered_map<std::int64_t, Register> constantRegisters;
  Register nextTemporary = -1;
  std::uint32_t handler = 0;
  // Scratch of compileChain, shared by the chains nested in one another.
  std::vector<const ast::InfixExpression*> spine;
  std::vector<Level> levels;
  std::vector<Chain> chains;
};

using Builder = ProgramCompiler::Builder;

void Builder::compileInto(const ast::Expression* expression, Target target) {
  if (isConstant(expression)) {
    put(constantOf(expression), target);
    return;
  }
  switch (expression->kind) {
    case NodeKind::Identifier: compileName(expression, target); return;
    case NodeKind::InfixExpression:
      compileChain(static_cast<const ast::InfixExpression&>(*expression), Ending{false, target}, nullptr);
      return;
    case NodeKind::IfExpression: compileIf(static_cast<const ast::IfExpression&>(*expression), target); return;
    case NodeKind::SimpleLoop: compileLoop(static_cast<const ast::SimpleLoop&>(*expression), target); return;
    default: put(kNullRegister, target); return;
  }
}

void Builder::compileName(const ast::Expression* name, Target target) {
  const SlotIndex slot = slotOf(nameOf(name));
  switch (target.kind) {
    case Target::Kind::Register: emit(Opcode::Load, target.index, slot); return;
    case Target::Kind::Slot: emit(Opcode::Copy, target.index, slot); return;
    case Target::Kind::Nowhere: {
      // Read for its failure only: an unbound name still fails.
      const Register scratch = pushTemporary();
      emit(Opcode::Load, bits(scratch), slot);
      popTemporaries();
      return;
    }
  }
}

// A chain of operators is a left-deep tree as deep as the chain is long: its
// left spine is taken with a loop, and only right operands recurse, which
// nest no deeper than the parser lets parentheses and precedence levels nest.
//
// Both operands of an operation are evaluated before either is looked at. A
// name on the left is read when the operation runs, unless the right operand
// holds a loop, which could bind it first: then it is read before. A failure
// of the left operand skips a right one without a loop (no one can tell),
// and otherwise is caught, so that the right operand still runs.
void Builder::compileChain(const ast::InfixExpression& top, Ending ending, std::uint32_t* branchAt) {
  const std::size_t chain = openChain(top, ending, branchAt);
  for (std::size_t k = 0; k < chains[chain].count; ++k) {
    if (const ast::Expression* right = openLevel(chain, k)) {
      compileInto(right, intoRegister(static_cast<Register>(chains[chain].right.index)));
    }
    closeLevel(chain, k);
  }
  closeChain(chain);
}

std::size_t Builder::openChain(const ast::InfixExpression& top, Ending ending, std::uint32_t* branchAt) {
  const std::uint32_t outerHandler = handler;
  const std::size_t spineBase = spine.size();
  const ast::Expression* leftmost = &top;
  while (leftmost != nullptr && leftmost->kind == NodeKind::InfixExpression) {
    const auto* infix = static_cast<const ast::InfixExpression*>(leftmost);
    spine.push_back(infix);
    leftmost = infix->Left;
  }
  const std::size_t count = spine.size() - spineBase;

  // The value of every level but the last accumulates in one register.
  const bool targetIsRegister = !ending.branch && ending.target.kind == Target::Kind::Register;
  const Register accumulator = targetIsRegister ? static_cast<Register>(ending.target.index) : pushTemporary();
  if (!ending.branch && ending.target.kind == Target::Kind::Nowhere) ending.target = intoRegister(accumulator);

  // Handlers, outermost level first: a level whose right operand holds a loop
  // catches the failures of everything before that operand.
  const std::size_t levelBase = levels.size();
  levels.resize(levelBase + count);
  std::uint32_t failuresGo = outerHandler;
  for (std::size_t k = count; k-- > 0;) {
    const ast::InfixExpression* node = spine[spineBase + count - 1 - k];
    Level level{node, false, 0, failuresGo};
    // An operator outside the language combines registers only.
    level.rightHoldsLoop = loops.holdsLoop(node->Right) || !spellingOf(node->Operator).known;
    if (level.rightHoldsLoop) {
      level.catchLeft = addHandler(Handler::Action::CatchInto, bits(accumulator), 0);
      failuresGo = level.catchLeft;
    }
    levels[levelBase + k] = level;
  }
  spine.resize(spineBase);

  Operand left{};
  handler = failuresGo;
  if (isConstant(leftmost)) {
    left = inRegister(constantOf(leftmost));
  } else if (leftmost->kind == NodeKind::Identifier && !levels[levelBase].rightHoldsLoop) {
    left = inSlot(slotOf(nameOf(leftmost)));
  } else {
    // Compiled here, recursing: the operand on the left of a chain is a
    // name, a constant, or nested in parentheses, so this does not add up
    // along the chain.
    compileInto(leftmost, intoRegister(accumulator));
    left = inRegister(accumulator);
  }
  chains.push_back(Chain{ending, branchAt, outerHandler, accumulator, !targetIsRegister, levelBase, count, left,
                         Operand{}, false, 0});
  return chains.size() - 1;
}

// Prepares the right operand of level k; the expression still to compile
// into chain.right's register, or null when the operand needs no code.
const ast::Expression* Builder::openLevel(std::size_t chainIndex, std::size_t k) {
  Chain& chain = chains[chainIndex];
  const Level level = levels[chain.levelBase + k];
  const ast::Expression* right = level.node->Right;
  chain.rightInTemporary = false;
  chain.catchRight = 0;
  if (isConstant(right)) {
    if (level.rightHoldsLoop) code.handlers[level.catchLeft].resume = here();
    chain.right = inRegister(constantOf(right));
    return nullptr;
  }
  if (!level.rightHoldsLoop && right->kind == NodeKind::Identifier) {
    chain.right = inSlot(slotOf(nameOf(right)));
    return nullptr;
  }
  const Register r = pushTemporary();
  chain.right = inRegister(r);
  chain.rightInTemporary = true;
  if (level.rightHoldsLoop) {
    code.handlers[level.catchLeft].resume = here();
    chain.catchRight = addHandler(Handler::Action::CatchInto, bits(r), 0);
    handler = chain.catchRight;
  } else {
    handler = chain.left.inSlot ? addHandler(Handler::Action::LeftFirst, chain.left.index, level.combineHandler)
                                : level.combineHandler;
  }
  return right;
}

void Builder::closeLevel(std::size_t chainIndex, std::size_t k) {
  Chain& chain = chains[chainIndex];
  const Level level = levels[chain.levelBase + k];
  // A right operand caught into its register goes on to this level's operation.
  if (chain.catchRight != 0) code.handlers[chain.catchRight].resume = here();
  handler = level.combineHandler;
  const bool last = k + 1 == chain.count;
  combine(*level.node, chain.left, chain.right, last ? chain.ending : Ending{false, intoRegister(chain.accumulator)},
          last ? chain.branchAt : nullptr);
  if (chain.rightInTemporary) popTemporaries();
  chain.left = inRegister(chain.accumulator);
}

void Builder::closeChain(std::size_t chainIndex) {
  const Chain chain = chains[chainIndex];
  chains.pop_back();
  levels.resize(chain.levelBase);
  if (chain.ownsAccumulator) popTemporaries();
  handler = chain.outerHandler;
}

void Builder::combine(const ast::InfixExpression& node, Operand left, Operand right, Ending ending,
                      std::uint32_t* branchAt) {
  const Spelling spelling = spellingOf(node.Operator);
  if (!spelling.known) {
    const std::uint32_t at = emit(Opcode::Unknown, 0, left.index, right.index);
    code.unknownOperators.emplace(at, std::string(node.Operator));
    return;
  }
  if (ending.branch) {
    *branchAt =
        emit(branchOpcode(spelling.op, left.inSlot, right.inSlot), 0, left.index, right.index, spelling.index);
    return;
  }
  const bool resultInSlot = ending.target.kind == Target::Kind::Slot;
  emit(binaryOpcode(spelling.op, left.inSlot, right.inSlot, resultInSlot), ending.target.index, left.index,
       right.index, spelling.index);
}

// The test of a condition; the place of the instruction that goes elsewhere
// when it is false, to be pointed there.
std::uint32_t Builder::compileTest(const ast::Expression* condition) {
  if (condition != nullptr && condition->kind == NodeKind::InfixExpression) {
    const auto& infix = static_cast<const ast::InfixExpression&>(*condition);
    const Spelling spelling = spellingOf(infix.Operator);
    if (spelling.known && isComparison(spelling.op)) {
      std::uint32_t branchAt = 0;
      compileChain(infix, Ending{true, nowhere()}, &branchAt);
      return branchAt;
    }
  }
  if (isConstant(condition)) return emit(Opcode::Test, 0, bits(constantOf(condition)));
  if (condition->kind == NodeKind::Identifier) return emit(Opcode::TestSlot, 0, slotOf(nameOf(condition)));
  const Register r = pushTemporary();
  compileInto(condition, intoRegister(r));
  const std::uint32_t at = emit(Opcode::Test, 0, bits(r));
  popTemporaries();
  return at;
}

void Builder::compileIf(const ast::IfExpression& node, Target target) {
  const std::uint32_t unless = compileTest(node.Condition);
  compileInto(node.Consequence, target);
  if (node.Alternative == nullptr && target.kind == Target::Kind::Nowhere) {
    pointHere(unless, &Instruction::a);
    return;
  }
  const std::uint32_t jumpToEnd = emit(Opcode::Jump);
  pointHere(unless, &Instruction::a);
  if (node.Alternative != nullptr) {
    compileInto(node.Alternative, target);
  } else {
    put(kNullRegister, target);
  }
  pointHere(jumpToEnd, &Instruction::a);
}

// The counter and the last value live in two registers side by side; the
// counter's name is bound at every turn. The loop's value is its body's last
// statement's in the last turn: an assignment's is read from its name once,
// after the loop.
void Builder::compileLoop(const ast::SimpleLoop& node, Target target) {
  const Register last = pushTemporary();
  const Register counter = pushTemporary();  // last - 1, so last is r[counter + 1]
  compileInto(node.Start, intoRegister(counter));
  compileInto(node.End, intoRegister(last));
  const SlotIndex slot = slotOf(node.Counter->Value);

  const bool valueNeeded = target.kind != Target::Kind::Nowhere;
  Register value = 0;
  if (valueNeeded) {
    value = target.kind == Target::Kind::Register ? static_cast<Register>(target.index) : pushTemporary();
    emit(Opcode::Move, bits(value), bits(kNullRegister));
  }
  const std::uint32_t enter = emit(Opcode::LoopEnter, slot, bits(counter));
  const std::uint32_t bodyStart = here();
  Place bodyPlace = nullPlace();
  const Target bodyTarget = valueNeeded ? intoRegister(value) : nowhere();
  if (node.Body != nullptr && node.Body->kind == NodeKind::BlockStatement) {
    bodyPlace = compileStatements(static_cast<const ast::BlockStatement&>(*node.Body).Statements, bodyTarget);
  } else if (node.Body != nullptr) {
    bodyPlace = compileStatement(node.Body, bodyTarget);
  }
  emit(Opcode::LoopNext, slot, bits(counter), distance(here(), bodyStart));
  if (valueNeeded && bodyPlace.kind == Place::Kind::Slot) emit(Opcode::Load, bits(value), bodyPlace.index);
  pointHere(enter, &Instruction::c);
  if (valueNeeded && target.kind == Target::Kind::Slot) {
    emit(Opcode::Store, target.index, bits(value));
    popTemporaries();
  }
  popTemporaries(2);
}

Place Builder::compileWhile(const ast::WhileLoop& node, Target target) {
  const bool valueNeeded = target.kind == Target::Kind::Register;
  if (valueNeeded) put(kNullRegister, target);
  const std::uint32_t top = emit(Opcode::Turn);
  const std::uint32_t unless = compileTest(node.Condition);
  const Place bodyPlace = compileStatement(node.Body, valueNeeded ? target : nowhere());
  if (valueNeeded) {
    // The condition of the next test may bind names: take the body's value now.
    if (bodyPlace.kind == Place::Kind::Slot) emit(Opcode::Load, target.index, bodyPlace.index);
    if (bodyPlace.kind == Place::Kind::Null) put(kNullRegister, target);
  }
  emit(Opcode::Jump, distance(here(), top));
  pointHere(unless, &Instruction::a);
  return valueNeeded ? Place{Place::Kind::Register, target.index} : nullPlace();
}

Place Builder::compileAssignment(const ast::AssignmentStatement& node) {
  const SlotIndex slot = slotOf(node.Name->Value);
  const std::uint32_t outer = handler;
  handler = addHandler(Handler::Action::Bind, slot, outer);
  compileInto(node.Value, intoSlot(slot));
  handler = outer;
  return {Place::Kind::Slot, slot};
}

Place Builder::compileStatement(const ast::Statement* statement, Target target) {
  if (statement == nullptr) {
    put(kNullRegister, target);
    return target.kind == Target::Kind::Register ? Place{Place::Kind::Register, target.index} : nullPlace();
  }
  switch (statement->kind) {
    case NodeKind::ExpressionStatement:
      compileInto(static_cast<const ast::ExpressionStatement&>(*statement).Expression, target);
      return target.kind == Target::Kind::Register ? Place{Place::Kind::Register, target.index} : nullPlace();
    case NodeKind::AssignmentStatement:
      return compileAssignment(static_cast<const ast::AssignmentStatement&>(*statement));
    case NodeKind::BlockStatement:
      return compileStatements(static_cast<const ast::BlockStatement&>(*statement).Statements, target);
    case NodeKind::WhileLoop: return compileWhile(static_cast<const ast::WhileLoop&>(*statement), target);
    default: return nullPlace();
  }
}

// Only the last statement's value can be the sequence's.
Place Builder::compileStatements(const ast::List<ast::Statement>& statements, Target target) {
  Place place = nullPlace();
  for (std::size_t i = 0; i < statements.size(); ++i) {
    place = compileStatement(statements[i], i + 1 == statements.size() ? target : nowhere());
  }
  return place;
}

Code compile(const ast::Node* node, runtime::Environment& env) {
  ProgramCompiler::Builder builder(env);
  builder.loops.scan(node);
  Place place = nullPlace();
  const Target result = intoRegister(builder.result);
  if (node != nullptr) {
    switch (node->kind) {
      case NodeKind::Program:
        place = builder.compileStatements(static_cast<const ast::Program&>(*node).Statements, result);
        break;
      case NodeKind::ExpressionStatement:
      case NodeKind::AssignmentStatement:
      case NodeKind::BlockStatement:
      case NodeKind::WhileLoop:
        place = builder.compileStatement(static_cast<const ast::Statement*>(node), result);
        break;
      case NodeKind::Identifier:
      case NodeKind::IntegerLiteral:
      case NodeKind::InfixExpression:
      case NodeKind::IfExpression:
      case NodeKind::SimpleLoop:
        builder.compileInto(static_cast<const ast::Expression*>(node), result);
        place = {Place::Kind::Register, result.index};
        break;
    }
  }
  builder.finish(place);
  return std::move(builder.code);
}

ProgramCompiler::ProgramCompiler(runtime::Environment& env) : builder(std::make_unique<Builder>(env)) {}
ProgramCompiler::~ProgramCompiler() = default;

void ProgramCompiler::add(const ast::Statement& statement, bool last, bool mayHoldLoop) {
  builder->loops.scan(mayHoldLoop ? &statement : nullptr);
  const Place place = builder->compileStatement(&statement, last ? intoRegister(builder->result) : nowhere());
  if (last) builder->lastPlace = place;
}

std::size_t ProgramCompiler::size() const { return builder->code.instructions.size(); }

Code ProgramCompiler::take() {
  builder->finish(builder->lastPlace);
  Code code = std::move(builder->code);
  builder->reset();
  return code;
}

}  // namespace compiler
