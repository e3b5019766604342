// Statements and whole programs, and the two ways in: a tree at once, or a
// program a statement at a time.
#include "compiler/builder.h"

#include <memory>
#include <utility>

namespace compiler {

using Builder = ProgramCompiler::Builder;
using ast::NodeKind;
using runtime::SlotIndex;

// Compiles the value straight into the variable's slot. Meanwhile handler is a new Bind entry for
// that slot, chained to the one before it, and it is put back afterwards, so only the value's own
// code sees it.
StatementValue Builder::compileAssignment(const ast::AssignmentStatement& node) {
  const SlotIndex slot = slotOf(node.Name->Value);
  const std::uint32_t outer = handler;
  handler = addHandler(HandlerAction::Bind, slot, outer);
  compileInto(node.Value, intoSlot(slot));
  handler = outer;
  // The statement's value stays in the variable's slot, not in the caller's target, and the
  // returned StatementValue tells the caller where to read it.
  return {StatementValue::Kind::Slot, slot};
}

StatementValue Builder::compileStatement(const ast::Statement* statement, Target target) {
  // An absent statement still fills the target, with Null.
  if (statement == nullptr) {
    put(kNullRegister, target);
    return valueIn(target);
  }
  // The statement's source offset is recorded before any of its code is emitted.
  sourceAt = ast::statementOffset(*statement);
  switch (statement->kind) {
    case NodeKind::ExpressionStatement: {
      const ast::Expression* expression = static_cast<const ast::ExpressionStatement&>(*statement).Expression;
      // A SI standing as a statement may have no value, unless it ends a
      // branch whose value is used.
      if (expression != nullptr && expression->kind == NodeKind::IfBlock) {
        compileIfBlock(static_cast<const ast::IfBlock&>(*expression), target, branchValueUsed);
      } else {
        compileInto(expression, target);
      }
      return valueIn(target);
    }
    // Print and read statements have no value of their own, so the target gets Null after their
    // code.
    case NodeKind::PrintStatement:
      compilePrint(static_cast<const ast::PrintStatement&>(*statement));
      put(kNullRegister, target);
      return valueIn(target);
    case NodeKind::ReadStatement:
      compileRead(static_cast<const ast::ReadStatement&>(*statement));
      put(kNullRegister, target);
      return valueIn(target);
    case NodeKind::AssignmentStatement:
      return compileAssignment(static_cast<const ast::AssignmentStatement&>(*statement));
    case NodeKind::BlockStatement:
      // A block's value is its last statement's, compiled into target.
      return compileStatements(static_cast<const ast::BlockStatement&>(*statement).Statements, target);
    case NodeKind::WhileLoop: return compileWhile(static_cast<const ast::WhileLoop&>(*statement), target);
    // Any other kind emits no code and gives the null statement value.
    default: return nullStatementValue();
  }
}

namespace {

// What the parser leaves of a line break after a loop, or of a stray token:
// nothing to run, and no step worth showing.
bool doesNothing(const ast::Statement& statement) {
  return statement.kind == NodeKind::ExpressionStatement &&
         static_cast<const ast::ExpressionStatement&>(statement).Expression == nullptr;
}

}  // namespace

// When options.steps is set, a Step follows the statement's code, except after the empty
// statements the parser leaves behind.
StatementValue Builder::compileListedStatement(const ast::Statement* statement, Target target) {
  const StatementValue value = compileStatement(statement, target);
  if (options.steps && !doesNothing(*statement)) {
    // Compiling nested statements moves sourceAt to their own offsets; setting it back ties the
    // Step to this statement.
    sourceAt = ast::statementOffset(*statement);
    emit(Opcode::Step);
  }
  return value;
}

// Only the last statement's value can be the sequence's.
StatementValue Builder::compileStatements(const ast::List<ast::Statement>& statements, Target target) {
  StatementValue value = nullStatementValue();
  for (std::size_t i = 0; i < statements.size(); ++i) {
    // With three statements, the first two compile into nowhere() and only the third into target.
    // An empty list emits nothing and returns the null statement value.
    value = compileListedStatement(statements[i], i + 1 == statements.size() ? target : nowhere());
  }
  return value;
}

Code compile(const ast::Node* node, runtime::Environment& env, Options options) {
  Builder builder(env, options);
  // The whole tree is scanned for loops before any code is built.
  builder.loops.scan(node);
  StatementValue value = nullStatementValue();
  const Target result = intoRegister(builder.result);
  // A null node, or a kind not listed below, compiles nothing, and the code finishes with the null
  // statement value.
  if (node != nullptr) {
    switch (node->kind) {
      case NodeKind::Program:
        value = builder.compileStatements(static_cast<const ast::Program&>(*node).Statements, result);
        break;
      case NodeKind::ExpressionStatement:
      case NodeKind::AssignmentStatement:
      case NodeKind::BlockStatement:
      case NodeKind::WhileLoop:
      case NodeKind::PrintStatement:
      case NodeKind::ReadStatement:
        value = builder.compileStatement(static_cast<const ast::Statement*>(node), result);
        break;
      case NodeKind::Identifier:
      case NodeKind::IntegerLiteral:
      case NodeKind::InfixExpression:
      case NodeKind::IfExpression:
      case NodeKind::SimpleLoop:
      case NodeKind::BooleanLiteral:
      case NodeKind::TextLiteral:
      case NodeKind::PrefixExpression:
      case NodeKind::LogicalExpression:
      case NodeKind::IfBlock:
        // An expression on its own: its value is left in the result register.
        builder.compileInto(static_cast<const ast::Expression*>(node), result);
        value = valueIn(result);
        break;
    }
  }
  builder.finish(value);
  return std::move(builder.code);
}

ProgramCompiler::ProgramCompiler(runtime::Environment& env, Options options)
    : builder(std::make_unique<Builder>(env, options)) {}
ProgramCompiler::~ProgramCompiler() = default;

// The loop scan sees the statement only when the parser built a loop while reading it. Only the
// program's last statement goes into the result register, and its value is kept for finishPiece.
void ProgramCompiler::add(const ast::Statement& statement, bool last, bool mayHoldLoop) {
  builder->loops.scan(mayHoldLoop ? &statement : nullptr);
  const StatementValue value =
      builder->compileListedStatement(&statement, last ? intoRegister(builder->result) : nowhere());
  if (last) builder->lastValue = value;
}

// Instructions in the current piece so far; callers cut a piece on this count.
std::size_t ProgramCompiler::size() const { return builder->code.instructions.size(); }

// The returned code stays the builder's, valid until startPiece resets it.
const Code& ProgramCompiler::finishPiece() {
  builder->finish(builder->lastValue);
  return builder->code;
}

void ProgramCompiler::startPiece() { builder->reset(); }

}  // namespace compiler
