/*
 * Renders each node's canonical text into one shared buffer, and finds where nodes and statements
 * start in the source. String() creates the buffer and calls the virtual appendString. Each node
 * then appends its own children through appendChild, which skips absent ones. Infix and logical
 * chains are walked along their left spine with a loop, so a left-deep chain of any length does
 * not recurse once per operator. offsetOf switches on the node kind to read each token's offset,
 * and statementOffset moves a loop standing as a statement back to its BOUCLE.
 */
#include "ast/ast.h"

#include <utility>

namespace ast {

std::string Node::String() const {
  std::string out;
  appendString(out);
  return out;
}

// Each kind reads the offset of its own Token. A Program takes the start of its first statement,
// and an empty program starts at 0.
std::size_t offsetOf(const Node& node) {
  switch (node.kind) {
    case NodeKind::Program: {
      const auto& statements = static_cast<const Program&>(node).Statements;
      return statements.empty() ? 0 : statementOffset(*statements[0]);
    }
    case NodeKind::Identifier: return static_cast<const Identifier&>(node).Token.Offset;
    case NodeKind::IntegerLiteral: return static_cast<const IntegerLiteral&>(node).Token.Offset;
    case NodeKind::ExpressionStatement: return static_cast<const ExpressionStatement&>(node).Token.Offset;
    case NodeKind::BlockStatement: return static_cast<const BlockStatement&>(node).Token.Offset;
    case NodeKind::AssignmentStatement: return static_cast<const AssignmentStatement&>(node).Token.Offset;
    case NodeKind::WhileLoop: return static_cast<const WhileLoop&>(node).Token.Offset;
    case NodeKind::InfixExpression: return static_cast<const InfixExpression&>(node).Token.Offset;
    case NodeKind::IfExpression: return static_cast<const IfExpression&>(node).Token.Offset;
    case NodeKind::SimpleLoop: return static_cast<const SimpleLoop&>(node).Token.Offset;
    case NodeKind::BooleanLiteral: return static_cast<const BooleanLiteral&>(node).Token.Offset;
    case NodeKind::TextLiteral: return static_cast<const TextLiteral&>(node).Token.Offset;
    case NodeKind::PrefixExpression: return static_cast<const PrefixExpression&>(node).Token.Offset;
    case NodeKind::LogicalExpression: return static_cast<const LogicalExpression&>(node).Token.Offset;
    case NodeKind::IfBlock: return static_cast<const IfBlock&>(node).Token.Offset;
    case NodeKind::PrintStatement: return static_cast<const PrintStatement&>(node).Token.Offset;
    case NodeKind::ReadStatement: return static_cast<const ReadStatement&>(node).Token.Offset;
  }
  // Every kind of the enum returns above, so only a kind value outside the enum reaches this line.
  return 0;
}

std::size_t statementOffset(const Statement& statement) {
  // An expression statement's token is not where a loop begins, so when it wraps a SimpleLoop, the
  // loop's own BOUCLE offset is used instead; any other expression statement keeps its own token.
  if (statement.kind == NodeKind::ExpressionStatement) {
    const Expression* expression = static_cast<const ExpressionStatement&>(statement).Expression;
    if (expression != nullptr && expression->kind == NodeKind::SimpleLoop) return offsetOf(*expression);
  }
  return offsetOf(statement);
}

void appendChild(std::string& out, const Node* child) {
  if (child != nullptr) child->appendString(out);
}

void Program::appendString(std::string& out) const {
  for (const Statement* statement : Statements) statement->appendString(out);
}

void Identifier::appendString(std::string& out) const { out += Value; }

// The digits as written: 007 stays 007.
void IntegerLiteral::appendString(std::string& out) const { out += Token.Literal; }

void ExpressionStatement::appendString(std::string& out) const { appendChild(out, Expression); }

// Every statement, the last one included, is followed by a newline, so an empty block adds nothing
// at all.
void BlockStatement::appendString(std::string& out) const {
  for (const Statement* statement : Statements) {
    statement->appendString(out);
    out += '\n';
  }
}

// Name is read directly and must be present, while an absent Value leaves only the " = " after the
// name.
void AssignmentStatement::appendString(std::string& out) const {
  out += Name->Value;
  out += " = ";
  appendChild(out, Value);
}

// No source text builds this node; the form only has to be readable.
void WhileLoop::appendString(std::string& out) const {
  out += "TANTQUE ";
  appendChild(out, Condition);
  out += " { ";
  appendChild(out, Body);
  out += " }";
}

void InfixExpression::appendString(std::string& out) const {
  // Collects each left child that is itself an infix node. For 1 + 2 - 3, parsed as the minus node
  // over the plus node, the spine is [minus, plus].
  std::vector<const InfixExpression*> spine;
  const Expression* leftmost = this;
  while (leftmost != nullptr && leftmost->kind == NodeKind::InfixExpression) {
    const auto* infix = static_cast<const InfixExpression*>(leftmost);
    spine.push_back(infix);
    leftmost = infix->Left;
  }
  // One opening parenthesis per spine node, then the innermost left operand: "((1" in the example.
  out.append(spine.size(), '(');
  appendChild(out, leftmost);
  // Walks from the innermost node outwards, each closing its own parenthesis: " + 2)" then " -
  // 3)", giving "((1 + 2) - 3)". Right operands still recurse.
  for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
    out += ' ';
    out += (*it)->Operator;
    out += ' ';
    appendChild(out, (*it)->Right);
    out += ')';
  }
}

void IfExpression::appendString(std::string& out) const {
  out += "SI ";
  appendChild(out, Condition);
  out += " ALORS ";
  appendChild(out, Consequence);
  if (Alternative != nullptr) {
    out += " SINON ";
    Alternative->appendString(out);
  }
  out += " FIN";
}

void SimpleLoop::appendString(std::string& out) const {
  out += "BOUCLE ";
  out += Counter->Value;
  out += " DE ";
  appendChild(out, Start);
  out += " A ";
  appendChild(out, End);
  out += " { ";
  appendChild(out, Body);
  out += " } FIN";
}

void BooleanLiteral::appendString(std::string& out) const { out += Value ? "VRAI" : "FAUX"; }

// The literal holds the text without its quotes, so the quotes are put back here; the characters
// inside are written as they are, with no escaping.
void TextLiteral::appendString(std::string& out) const {
  out += '"';
  out += Token.Literal;
  out += '"';
}

void PrefixExpression::appendString(std::string& out) const {
  // NON keeps a space before its operand and minus has none: NON x prints as (NON x), and -x
  // prints as (-x).
  out += isNot() ? "(NON " : "(-";
  appendChild(out, Right);
  out += ')';
}

// Along its left spine, without recursion, as an infix chain.
void LogicalExpression::appendString(std::string& out) const {
  std::vector<const LogicalExpression*> spine;
  const Expression* leftmost = this;
  while (leftmost != nullptr && leftmost->kind == NodeKind::LogicalExpression) {
    spine.push_back(static_cast<const LogicalExpression*>(leftmost));
    leftmost = spine.back()->Left;
  }
  out.append(spine.size(), '(');
  appendChild(out, leftmost);
  for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
    // The token decides the word: ET for an and, OU otherwise, laid out like the infix chain
    // above.
    out += (*it)->isAnd() ? " ET " : " OU ";
    appendChild(out, (*it)->Right);
    out += ')';
  }
}

void IfBlock::appendString(std::string& out) const {
  out += "SI ";
  appendChild(out, Condition);
  out += " ALORS { ";
  appendChild(out, Consequence);
  out += " }";
  if (Alternative != nullptr) {
    out += " SINON { ";
    Alternative->appendString(out);
    out += " }";
  }
  out += " FIN";
}

void PrintStatement::appendString(std::string& out) const {
  out += "AFFICHER ";
  // A null argument adds no text but still gets its comma, so it shows as an empty place between
  // separators.
  for (std::size_t i = 0; i < Arguments.size(); ++i) {
    if (i > 0) out += ", ";
    appendChild(out, Arguments[i]);
  }
}

void ReadStatement::appendString(std::string& out) const {
  out += "LIRE ";
  for (std::size_t i = 0; i < Names.size(); ++i) {
    if (i > 0) out += ", ";
    appendChild(out, Names[i]);
  }
}

}  // namespace ast
