// The code under construction: what compiling a tree keeps track of, shared
// by the files that compile statements, conditions and loops, and chains of
// operators. Internal to the compiler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ast/ast.h"
#include "compiler/code.h"
#include "compiler/compiler.h"
#include "compiler/loop_finder.h"
#include "runtime/environment.h"

namespace compiler {

constexpr std::uint32_t bits(Register r) { return static_cast<std::uint32_t>(r); }

// Where an operand is read when its operation runs: a slot (a name, read
// then) or a register.
struct Operand {
  Place place;
  std::uint32_t index;
};

// Where a value goes: a register, a slot (an assignment's name), or nowhere
// (it is computed for its failures only).
struct Target {
  enum class Kind : std::uint8_t { Nowhere, Register, Slot };
  Kind kind;
  std::uint32_t index;
};

constexpr Target nowhere() { return {Target::Kind::Nowhere, 0}; }
constexpr Target intoRegister(Register r) { return {Target::Kind::Register, bits(r)}; }
constexpr Target intoSlot(runtime::SlotIndex slot) { return {Target::Kind::Slot, slot}; }

// Where a statement's value can be read once it has run: the shared Null, a
// register, or the slot an assignment bound.
struct StatementValue {
  enum class Kind : std::uint8_t { Null, Register, Slot };
  Kind kind;
  std::uint32_t index;
};

constexpr StatementValue nullStatementValue() { return {StatementValue::Kind::Null, 0}; }
// What a statement compiled into target leaves there.
constexpr StatementValue valueIn(Target target) {
  return target.kind == Target::Kind::Register ? StatementValue{StatementValue::Kind::Register, target.index}
                                               : nullStatementValue();
}

class ProgramCompiler::Builder {
 public:
  Builder(runtime::Environment& env, Options options);

  // Starts a new code, keeping the buffers of the last one.
  void reset();
  // Ends the code: it returns the value found at value.
  void finish(StatementValue value);

  StatementValue compileStatement(const ast::Statement* statement, Target target);
  // A statement of a program or of a loop body: with its Step after it when
  // the code is for stepping.
  StatementValue compileListedStatement(const ast::Statement* statement, Target target);
  StatementValue compileStatements(const ast::List<ast::Statement>& statements, Target target);
  void compileInto(const ast::Expression* expression, Target target);

  // The value a run of the code ends with.
  Register result = -1;
  StatementValue lastValue = nullStatementValue();
  Code code;
  LoopFinder loops;

 private:
  // How a chain of operators ends: its last operation into a target, or a
  // test that goes elsewhere when the comparison is false.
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
                                       ast::Spelling spelling = 0);
  [[gnu::noinline]] std::uint32_t addHandler(HandlerAction action, std::uint32_t operand, std::uint32_t outer);
  Register pushTemporary();
  void popTemporaries(int count = 1) { nextTemporary += count; }
  [[gnu::noinline]] Register constant(std::int64_t value);
  [[gnu::noinline]] runtime::SlotIndex slotOf(std::string_view name);
  [[gnu::noinline]] void put(Register source, Target target);

  [[gnu::noinline]] Register booleanConstant(bool value);
  [[gnu::noinline]] std::uint32_t message(std::string text);

  // Whether the operator is one of the level's: any other text combines
  // nothing and fails as an unknown operator.
  bool knows(const ast::InfixExpression& node) const {
    return node.Spelling != ast::kUnknownSpelling &&
           (options.level == token::Level::Two || !ast::isLevelTwoOnly(ast::kSpellings[node.Spelling].op));
  }

  // An expression that needs no code: a constant, or Null when absent.
  static bool isConstant(const ast::Expression* e) {
    return e == nullptr || e->kind == ast::NodeKind::IntegerLiteral;
  }
  Register constantOf(const ast::Expression* e);
  static std::string_view nameOf(const ast::Expression* e) {
    return static_cast<const ast::Identifier&>(*e).Value;
  }

  [[gnu::noinline]] void compileName(const ast::Expression* name, Target target);
  [[gnu::noinline]] void compileIf(const ast::IfExpression& node, Target target);
  [[gnu::noinline]] std::uint32_t compileTest(const ast::Expression* condition);
  [[gnu::noinline]] void compileLoop(const ast::SimpleLoop& node, Target target);
  [[gnu::noinline]] StatementValue compileWhile(const ast::WhileLoop& node, Target target);
  [[gnu::noinline]] StatementValue compileAssignment(const ast::AssignmentStatement& node);
  // Level 2 (level_two.cpp). valueUsed: a SI that took no branch and has no
  // SINON fails instead of giving Null.
  [[gnu::noinline]] void compileIfBlock(const ast::IfBlock& node, Target target, bool valueUsed);
  [[gnu::noinline]] void compilePrefix(const ast::PrefixExpression& node, Target target);
  [[gnu::noinline]] void compileLogical(const ast::LogicalExpression& node, Target target);
  [[gnu::noinline]] void compilePrint(const ast::PrintStatement& node);
  [[gnu::noinline]] void compileRead(const ast::ReadStatement& node);
  // A register that target's value may be computed in: target's own, or a
  // new temporary to be put into target and popped by deliver.
  Register workRegister(Target target);
  void deliver(Register work, Target target);

  // Chains of operators (chains.cpp).
  struct Level;
  struct Chain;
  void compileChain(const ast::InfixExpression& top, Ending ending, std::uint32_t* branchAt);
  [[gnu::noinline]] std::size_t beginChain(const ast::InfixExpression& top, Ending ending, std::uint32_t* branchAt);
  [[gnu::noinline]] void layOutHandlers(std::size_t levelBase, std::size_t count, const ast::InfixExpression* const* spine,
                                        Register accumulator);
  [[gnu::noinline]] Operand compileLeftmost(const ast::Expression* leftmost, bool readBeforeRight,
                                            Register accumulator);
  [[gnu::noinline]] const ast::Expression* beginRightOperand(std::size_t chain, std::size_t k);
  [[gnu::noinline]] void combineLevel(std::size_t chain, std::size_t k);
  [[gnu::noinline]] void endChain(std::size_t chain);
  void combine(const ast::InfixExpression& node, Operand left, Operand right, Ending ending, std::uint32_t* branchAt);

  runtime::Environment& env;
  const Options options;
  // The source offset of the node being compiled, given to what it emits.
  std::size_t sourceAt = 0;
  std::unordered_map<std::int64_t, Register> constantRegisters;
  Register trueRegister = 0;  // 0: not made yet
  Register falseRegister = 0;
  // Set while the branches of a SI whose value is used are compiled: a SI
  // ending such a branch has its value used too.
  bool branchValueUsed = false;
  Register nextTemporary = -1;
  std::uint32_t handler = 0;
  // Scratch of the chains, shared by the chains nested in one another.
  std::vector<const ast::InfixExpression*> spine;
  std::vector<Level> levels;
  std::vector<Chain> chains;
};

// One level of a chain of operators, innermost first.
struct ProgramCompiler::Builder::Level {
  const ast::InfixExpression* node;
  bool catchesLeft;              // its right operand runs even when the left failed
  std::uint32_t catchLeft;       // the CatchInto of the left operand's failures, or 0
  std::uint32_t combineHandler;  // where a failure of this level's operation goes
};

// One chain being compiled; chains nest through their right operands.
struct ProgramCompiler::Builder::Chain {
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

}  // namespace compiler
