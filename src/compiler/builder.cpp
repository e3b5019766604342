/*
 * Builds one piece of bytecode at a time into code, whose instructions, positions and handlerOf
 * vectors grow together, one entry per instruction. A register is a non-negative index into
 * code.constants for a constant, or a negative temporary handed out from -1 downward. Calling
 * reset before each piece starts a fresh code. compileInto then sends an expression to a register,
 * a slot or nowhere, and finish closes the code with a Return of the statement's value.
 */
#include "compiler/builder.h"

namespace compiler {

using Builder = ProgramCompiler::Builder;
using ast::NodeKind;
using runtime::SlotIndex;
using runtime::Value;
using runtime::ValueKind;

Builder::Builder(runtime::Environment& env, Options options) : env(env), options(options) { reset(); }

void Builder::reset() {
  // Cleared, not replaced: a file run compiles piece after piece, and fresh
  // buffers would go back to the system and be faulted in again each time.
  code.instructions.clear();
  code.positions.clear();
  code.handlerOf.clear();
  code.handlers.clear();
  code.constants.clear();
  code.temporaries = 0;
  code.unknownOperators.clear();
  code.messages.clear();
  code.level = options.level;
  code.newSlots.clear();
  // Index 0 of the constants holds Null, which is why 0 can mean "not made yet" for trueRegister
  // and falseRegister.
  code.constants.push_back(Value{ValueKind::Null, 0});
  // Handler 0 is an empty one, and emit records it while no catching handler is open.
  code.handlers.push_back(Handler{});
  constantRegisters.clear();
  trueRegister = 0;
  falseRegister = 0;
  nextTemporary = -1;
  handler = 0;
  // With nextTemporary at -1, result becomes -1, nextTemporary becomes -2 and code.temporaries
  // becomes 1.
  result = pushTemporary();
  lastValue = nullStatementValue();
}

void Builder::finish(StatementValue value) {
  switch (value.kind) {
    case StatementValue::Kind::Null: emit(Opcode::Return, bits(kNullRegister)); return;
    case StatementValue::Kind::Register: emit(Opcode::Return, value.index); return;
    // Return takes a register, so a value bound to a slot is first loaded into result.
    case StatementValue::Kind::Slot:
      emit(Opcode::Load, bits(result), value.index);
      emit(Opcode::Return, bits(result));
      return;
  }
}

// The returned index lets a caller patch a jump later through pointHere, once its destination is
// emitted.
std::uint32_t Builder::emit(Opcode op, std::uint32_t a, std::uint32_t b, std::uint32_t c, ast::Spelling spelling) {
  const std::uint32_t at = here();
  code.instructions.push_back(Instruction{op, spelling, a, b, c});
  code.positions.push_back(sourceAt);
  code.handlerOf.push_back(handler);
  return at;
}

std::uint32_t Builder::addHandler(HandlerAction action, std::uint32_t operand, std::uint32_t outer) {
  code.handlers.push_back(Handler{action, operand, 0, outer});
  return static_cast<std::uint32_t>(code.handlers.size() - 1);
}

Register Builder::pushTemporary() {
  const Register r = nextTemporary--;
  // A temporary's count is its distance below zero: after -1, -2 and -3 have been handed out,
  // code.temporaries is 3, even once they are popped.
  if (-r > code.temporaries) code.temporaries = -r;
  return r;
}

Register Builder::constant(std::int64_t value) {
  // Each integer is stored once. The first 7 gets the next free index, and any later 7 finds that
  // same register in the map.
  const auto [found, added] = constantRegisters.try_emplace(value, static_cast<Register>(code.constants.size()));
  if (added) code.constants.push_back(Value{ValueKind::Integer, value});
  return found->second;
}

Register Builder::booleanConstant(bool value) {
  Register& r = value ? trueRegister : falseRegister;
  if (r == 0) {
    r = static_cast<Register>(code.constants.size());
    code.constants.push_back(Value{ValueKind::Boolean, value ? 1 : 0});
  }
  return r;
}

std::uint32_t Builder::message(std::string text) {
  code.messages.push_back(std::move(text));
  return static_cast<std::uint32_t>(code.messages.size() - 1);
}

// The caller must pass null or an IntegerLiteral, as isConstant checks; any other node would be
// cast wrongly.
Register Builder::constantOf(const ast::Expression* e) {
  if (e == nullptr) return kNullRegister;
  return constant(static_cast<const ast::IntegerLiteral&>(*e).Value);
}

SlotIndex Builder::slotOf(std::string_view name) {
  bool created = false;
  const SlotIndex slot = env.slotFor(name, &created);
  // newSlots lists only the slots that this code caused the environment to create.
  if (created) code.newSlots.push_back(slot);
  return slot;
}

void Builder::put(Register source, Target target) {
  switch (target.kind) {
    case Target::Kind::Register:
      // A value that is already in its target register needs no Move.
      if (target.index != bits(source)) emit(Opcode::Move, target.index, bits(source));
      return;
    case Target::Kind::Slot: emit(Opcode::Store, target.index, bits(source)); return;
    case Target::Kind::Nowhere: return;
  }
}

void Builder::compileInto(const ast::Expression* expression, Target target) {
  // A constant emits nothing, so it needs no source position; every other node sets sourceAt
  // before its instructions are emitted.
  if (isConstant(expression)) {
    put(constantOf(expression), target);
    return;
  }
  sourceAt = ast::offsetOf(*expression);
  switch (expression->kind) {
    case NodeKind::Identifier: compileName(expression, target); return;
    case NodeKind::InfixExpression:
      compileChain(static_cast<const ast::InfixExpression&>(*expression), Ending{false, target}, nullptr);
      return;
    case NodeKind::IfExpression: compileIf(static_cast<const ast::IfExpression&>(*expression), target); return;
    case NodeKind::SimpleLoop: compileLoop(static_cast<const ast::SimpleLoop&>(*expression), target); return;
    case NodeKind::BooleanLiteral:
      put(booleanConstant(static_cast<const ast::BooleanLiteral&>(*expression).Value), target);
      return;
    case NodeKind::TextLiteral:
      // Nothing is put into the target here, because the Fail stops the run before the target
      // could be read.
      emit(Opcode::Fail, message("un texte entre guillemets ne s'écrit qu'après AFFICHER"));
      return;
    case NodeKind::PrefixExpression:
      compilePrefix(static_cast<const ast::PrefixExpression&>(*expression), target);
      return;
    case NodeKind::LogicalExpression:
      compileLogical(static_cast<const ast::LogicalExpression&>(*expression), target);
      return;
    case NodeKind::IfBlock: compileIfBlock(static_cast<const ast::IfBlock&>(*expression), target, true); return;
    // Any other kind of node gives Null to its target.
    default: put(kNullRegister, target); return;
  }
}

void Builder::compileName(const ast::Expression* name, Target target) {
  const SlotIndex slot = slotOf(nameOf(name));
  switch (target.kind) {
    case Target::Kind::Register: emit(Opcode::Load, target.index, slot); return;
    // Copy carries a value from one slot to another without going through a register.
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

}  // namespace compiler
