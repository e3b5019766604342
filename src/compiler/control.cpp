// Conditions, conditionals and loops.
#include "compiler/builder.h"

namespace compiler {

using Builder = ProgramCompiler::Builder;
using ast::NodeKind;
using runtime::SlotIndex;

// The test of a condition; the place of the instruction that goes elsewhere
// when it is false, to be pointed there.
std::uint32_t Builder::compileTest(const ast::Expression* condition) {
  if (condition != nullptr && condition->kind == NodeKind::InfixExpression) {
    const auto& infix = static_cast<const ast::InfixExpression&>(*condition);
    if (knows(infix) && ast::isComparison(ast::kSpellings[infix.Spelling].op)) {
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
  sourceAt = node.Token.Offset;

  const bool valueNeeded = target.kind != Target::Kind::Nowhere;
  Register value = 0;
  if (valueNeeded) {
    value = target.kind == Target::Kind::Register ? static_cast<Register>(target.index) : pushTemporary();
    emit(Opcode::Move, bits(value), bits(kNullRegister));
  }
  const std::uint32_t enter = emit(Opcode::LoopEnter, slot, bits(counter));
  const std::uint32_t bodyStart = here();
  StatementValue bodyValue = nullStatementValue();
  const Target bodyTarget = valueNeeded ? intoRegister(value) : nowhere();
  if (node.Body != nullptr && node.Body->kind == NodeKind::BlockStatement) {
    bodyValue = compileStatements(static_cast<const ast::BlockStatement&>(*node.Body).Statements, bodyTarget);
  } else if (node.Body != nullptr) {
    bodyValue = compileStatement(node.Body, bodyTarget);
  }
  sourceAt = node.Token.Offset;
  emit(Opcode::LoopNext, slot, bits(counter), distance(here(), bodyStart));
  if (valueNeeded && bodyValue.kind == StatementValue::Kind::Slot) emit(Opcode::Load, bits(value), bodyValue.index);
  pointHere(enter, &Instruction::c);
  if (valueNeeded && target.kind == Target::Kind::Slot) {
    emit(Opcode::Store, target.index, bits(value));
    popTemporaries();
  }
  popTemporaries(2);
}

StatementValue Builder::compileWhile(const ast::WhileLoop& node, Target target) {
  const bool valueNeeded = target.kind == Target::Kind::Register;
  if (valueNeeded) put(kNullRegister, target);
  const std::uint32_t top = emit(Opcode::Turn);
  const std::uint32_t unless = compileTest(node.Condition);
  const StatementValue bodyValue = compileStatement(node.Body, valueNeeded ? target : nowhere());
  if (valueNeeded) {
    // The condition of the next test may bind names: take the body's value now.
    if (bodyValue.kind == StatementValue::Kind::Slot) emit(Opcode::Load, target.index, bodyValue.index);
    if (bodyValue.kind == StatementValue::Kind::Null) put(kNullRegister, target);
  }
  emit(Opcode::Jump, distance(here(), top));
  pointHere(unless, &Instruction::a);
  return valueIn(target.kind == Target::Kind::Register ? target : nowhere());
}

}  // namespace compiler
