// Chains of infix operators.
//
// The scheme. A chain such as a - b * c + d is a left-deep tree: its left
// spine (+, -, then a) is as long as the chain, and only right operands nest
// further. The spine is walked with a loop and its levels are kept on the
// builder's own stacks, so a chain of a million operators takes no more call
// stack than one of two; right operands recurse, and they nest no deeper than
// the parser lets parentheses and precedence levels nest.
//
// Each level's value accumulates in one register. Operands that need no code
// (a constant, or a name, read by the operation itself when it runs) go
// straight into the operation's instruction, which picks its opcode by where
// its operands are.
//
// Order of evaluation: both operands of an operation are evaluated, the left
// first, before either is looked at, and the left one's failure wins. So:
// - a name on the left is read by the operation, after the right operand,
//   unless the right operand holds a loop, which could bind that name: it is
//   then read first, into the accumulator;
// - a failure of the left operand skips a right operand without a loop (no
//   one can tell it did not run); a right operand with a loop must still run,
//   so that level catches the failure into the accumulator (CatchInto), runs
//   the right operand, catching its failure too, and its operation then
//   finds the left error first;
// - a right operand without a loop that fails while the left operand, a
//   name, is still unread, lets that name fail first if it does (LeftFirst).
#include "compiler/builder.h"

namespace compiler {

using Builder = ProgramCompiler::Builder;
using ast::NodeKind;

void Builder::compileChain(const ast::InfixExpression& top, Ending ending, std::uint32_t* branchAt) {
  const std::size_t chain = beginChain(top, ending, branchAt);
  for (std::size_t k = 0; k < chains[chain].count; ++k) {
    if (const ast::Expression* right = beginRightOperand(chain, k)) {
      compileInto(right, intoRegister(static_cast<Register>(chains[chain].right.index)));
    }
    combineLevel(chain, k);
  }
  endChain(chain);
}

// Takes the left spine, lays out where failures go, and compiles the leftmost
// operand. Returns the chain's place on the chain stack.
std::size_t Builder::beginChain(const ast::InfixExpression& top, Ending ending, std::uint32_t* branchAt) {
  const std::uint32_t outerHandler = handler;
  const std::size_t spineBase = spine.size();
  const ast::Expression* leftmost = &top;
  while (leftmost != nullptr && leftmost->kind == NodeKind::InfixExpression) {
    const auto* infix = static_cast<const ast::InfixExpression*>(leftmost);
    spine.push_back(infix);
    leftmost = infix->Left;
  }
  const std::size_t count = spine.size() - spineBase;

  const bool targetIsRegister = !ending.branch && ending.target.kind == Target::Kind::Register;
  const Register accumulator = targetIsRegister ? static_cast<Register>(ending.target.index) : pushTemporary();
  if (!ending.branch && ending.target.kind == Target::Kind::Nowhere) ending.target = intoRegister(accumulator);

  const std::size_t levelBase = levels.size();
  levels.resize(levelBase + count);
  layOutHandlers(levelBase, count, spine.data() + spineBase, accumulator);
  spine.resize(spineBase);

  const Operand left = compileLeftmost(leftmost, levels[levelBase].catchesLeft, accumulator);
  chains.push_back(Chain{ending, branchAt, outerHandler, accumulator, !targetIsRegister, levelBase, count, left,
                         Operand{}, false, 0});
  return chains.size() - 1;
}

// Outermost level first: a level that catches takes the failures of
// everything before its right operand, the inner levels and the leftmost
// operand included. spine lists the levels outermost first.
void Builder::layOutHandlers(std::size_t levelBase, std::size_t count, const ast::InfixExpression* const* spine,
                             Register accumulator) {
  std::uint32_t failuresGo = handler;
  for (std::size_t k = count; k-- > 0;) {
    const ast::InfixExpression* node = spine[count - 1 - k];
    Level level{node, false, 0, failuresGo};
    // An operator outside the language combines registers only.
    level.catchesLeft = loops.holdsLoop(node->Right) || !knows(*node);
    if (level.catchesLeft) {
      level.catchLeft = addHandler(HandlerAction::CatchInto, bits(accumulator), 0);
      failuresGo = level.catchLeft;
    }
    levels[levelBase + k] = level;
  }
  handler = failuresGo;
}

Operand Builder::compileLeftmost(const ast::Expression* leftmost, bool readBeforeRight, Register accumulator) {
  if (isConstant(leftmost)) return {Place::R, bits(constantOf(leftmost))};
  if (leftmost->kind == NodeKind::Identifier && !readBeforeRight) return {Place::V, slotOf(nameOf(leftmost))};
  // Recursing here adds nothing up along the chain: the leftmost operand is a
  // name, a constant, or nested in parentheses.
  compileInto(leftmost, intoRegister(accumulator));
  return {Place::R, bits(accumulator)};
}

// Prepares the right operand of level k: the expression still to compile
// into the chain's right register, or null when the operand needs no code.
const ast::Expression* Builder::beginRightOperand(std::size_t chainIndex, std::size_t k) {
  Chain& chain = chains[chainIndex];
  const Level level = levels[chain.levelBase + k];
  const ast::Expression* right = level.node->Right;
  chain.rightInTemporary = false;
  chain.catchRight = 0;
  if (isConstant(right)) {
    if (level.catchesLeft) code.handlers[level.catchLeft].resume = here();
    chain.right = {Place::R, bits(constantOf(right))};
    return nullptr;
  }
  if (!level.catchesLeft && right->kind == NodeKind::Identifier) {
    chain.right = {Place::V, slotOf(nameOf(right))};
    return nullptr;
  }
  const Register r = pushTemporary();
  chain.right = {Place::R, bits(r)};
  chain.rightInTemporary = true;
  if (level.catchesLeft) {
    code.handlers[level.catchLeft].resume = here();
    chain.catchRight = addHandler(HandlerAction::CatchInto, bits(r), 0);
    handler = chain.catchRight;
  } else {
    handler = chain.left.place == Place::V ? addHandler(HandlerAction::LeftFirst, chain.left.index, level.combineHandler)
                                           : level.combineHandler;
  }
  return right;
}

// Level k's operation, into the accumulator, or into the chain's ending for
// the outermost level.
void Builder::combineLevel(std::size_t chainIndex, std::size_t k) {
  Chain& chain = chains[chainIndex];
  const Level level = levels[chain.levelBase + k];
  // A right operand caught into its register goes on to this operation.
  if (chain.catchRight != 0) code.handlers[chain.catchRight].resume = here();
  handler = level.combineHandler;
  const bool outermost = k + 1 == chain.count;
  combine(*level.node, chain.left, chain.right,
          outermost ? chain.ending : Ending{false, intoRegister(chain.accumulator)},
          outermost ? chain.branchAt : nullptr);
  if (chain.rightInTemporary) popTemporaries();
  chain.left = {Place::R, bits(chain.accumulator)};
}

void Builder::endChain(std::size_t chainIndex) {
  const Chain chain = chains[chainIndex];
  chains.pop_back();
  levels.resize(chain.levelBase);
  if (chain.ownsAccumulator) popTemporaries();
  handler = chain.outerHandler;
}

void Builder::combine(const ast::InfixExpression& node, Operand left, Operand right, Ending ending,
                      std::uint32_t* branchAt) {
  sourceAt = node.Token.Offset;
  if (!knows(node)) {
    const std::uint32_t at = emit(Opcode::Unknown, 0, left.index, right.index);
    code.unknownOperators.emplace(at, std::string(node.Operator));
    return;
  }
  const ast::Operation written = ast::kSpellings[node.Spelling].op;
  const ast::Operation op = options.level == token::Level::Two ? ast::checkedForm(written) : written;
  if (ending.branch) {
    *branchAt = emit(branchOpcode(op, left.place, right.place), 0, left.index, right.index, node.Spelling);
    return;
  }
  const Place result = ending.target.kind == Target::Kind::Slot ? Place::V : Place::R;
  emit(binaryOpcode(op, left.place, right.place, result), ending.target.index, left.index, right.index,
       node.Spelling);
}

}  // namespace compiler
