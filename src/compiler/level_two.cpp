// Level 2's constructs: SI with statements, the prefix and logical operators,
// AFFICHER and LIRE.
#include <vector>

#include "compiler/builder.h"

namespace compiler {

using Builder = ProgramCompiler::Builder;
using ast::NodeKind;

Register Builder::workRegister(Target target) {
  return target.kind == Target::Kind::Register ? static_cast<Register>(target.index) : pushTemporary();
}

void Builder::deliver(Register work, Target target) {
  if (target.kind == Target::Kind::Register) return;
  put(work, target);
  popTemporaries();
}

// The value of the branch taken is that of its last statement; a name bound
// there is read once the branch has run.
void Builder::compileIfBlock(const ast::IfBlock& node, Target target, bool valueUsed) {
  const bool valueNeeded = target.kind != Target::Kind::Nowhere;
  const Register work = valueNeeded ? workRegister(target) : 0;
  const Target branchTarget = valueNeeded ? intoRegister(work) : nowhere();
  const bool outerValueUsed = branchValueUsed;
  branchValueUsed = valueUsed && valueNeeded;

  auto compileBranch = [&](const ast::BlockStatement* block) {
    const StatementValue value =
        block == nullptr ? nullStatementValue() : compileStatements(block->Statements, branchTarget);
    if (!valueNeeded) return;
    if (value.kind == StatementValue::Kind::Slot) emit(Opcode::Load, bits(work), value.index);
    if (value.kind == StatementValue::Kind::Null) put(kNullRegister, branchTarget);
  };

  sourceAt = node.Token.Offset;
  const std::uint32_t unless = compileTest(node.Condition);
  compileBranch(node.Consequence);
  if (node.Alternative == nullptr && !valueNeeded) {
    pointHere(unless, &Instruction::a);
    branchValueUsed = outerValueUsed;
    return;
  }
  const std::uint32_t jumpToEnd = emit(Opcode::Jump);
  pointHere(unless, &Instruction::a);
  if (node.Alternative != nullptr) {
    compileBranch(node.Alternative);
  } else if (branchValueUsed) {
    sourceAt = node.Token.Offset;
    emit(Opcode::Fail, message("ce SI n'a pas de valeur : sa condition est fausse et il n'a pas de SINON"));
  } else {
    put(kNullRegister, branchTarget);
  }
  pointHere(jumpToEnd, &Instruction::a);
  branchValueUsed = outerValueUsed;
  if (valueNeeded) deliver(work, target);
}

void Builder::compilePrefix(const ast::PrefixExpression& node, Target target) {
  // A minus before a literal is a constant, as the literal is.
  if (!node.isNot() && node.Right != nullptr && node.Right->kind == NodeKind::IntegerLiteral) {
    const std::int64_t value = static_cast<const ast::IntegerLiteral&>(*node.Right).Value;
    put(constant(-value), target);  // a literal is never below 0, so its negation fits
    return;
  }
  const Register work = target.kind == Target::Kind::Nowhere ? pushTemporary() : workRegister(target);
  compileInto(node.Right, intoRegister(work));
  sourceAt = node.Token.Offset;
  emit(node.isNot() ? Opcode::Not : Opcode::Negate, bits(work), bits(work));
  if (target.kind == Target::Kind::Nowhere) {
    popTemporaries();
  } else {
    deliver(work, target);
  }
}

// The left side decides alone when it is false for ET, true for OU; both
// sides must be booleans. A chain such as a ET b ET c is a left-deep tree as
// long as the chain: its left spine is walked with a loop, every level
// working in the one register.
void Builder::compileLogical(const ast::LogicalExpression& top, Target target) {
  const Register work = target.kind == Target::Kind::Nowhere ? pushTemporary() : workRegister(target);
  std::vector<const ast::LogicalExpression*> chain;
  const ast::Expression* leftmost = &top;
  while (leftmost != nullptr && leftmost->kind == NodeKind::LogicalExpression) {
    chain.push_back(static_cast<const ast::LogicalExpression*>(leftmost));
    leftmost = chain.back()->Left;
  }
  compileInto(leftmost, intoRegister(work));
  for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
    const ast::LogicalExpression& node = **level;
    const std::uint32_t isAnd = node.isAnd() ? 1 : 0;
    sourceAt = node.Token.Offset;
    const std::uint32_t test = emit(Opcode::TestTruth, 0, bits(work), isAnd);
    std::uint32_t decided = 0;
    if (!node.isAnd()) {
      decided = emit(Opcode::Jump);
      pointHere(test, &Instruction::a);
    }
    compileInto(node.Right, intoRegister(work));
    sourceAt = node.Token.Offset;
    emit(Opcode::Truth, bits(work), 0, isAnd);
    pointHere(node.isAnd() ? test : decided, &Instruction::a);
  }
  if (target.kind == Target::Kind::Nowhere) {
    popTemporaries();
  } else {
    deliver(work, target);
  }
}

void Builder::compilePrint(const ast::PrintStatement& node) {
  const Register work = pushTemporary();
  for (const ast::Expression* argument : node.Arguments) {
    if (argument != nullptr && argument->kind == NodeKind::TextLiteral) {
      const auto& text = static_cast<const ast::TextLiteral&>(*argument);
      emit(Opcode::ShowText, message(std::string(text.Token.Literal)));
      continue;
    }
    compileInto(argument, intoRegister(work));
    sourceAt = node.Token.Offset;
    emit(Opcode::Show, 0, bits(work));
  }
  sourceAt = node.Token.Offset;
  emit(Opcode::ShowLine);
  popTemporaries();
}

void Builder::compileRead(const ast::ReadStatement& node) {
  for (const ast::Identifier* name : node.Names) {
    sourceAt = name->Token.Offset;
    emit(Opcode::Read, slotOf(name->Value));
  }
}

}  // namespace compiler
