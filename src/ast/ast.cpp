#include "ast/ast.h"

#include <utility>

namespace ast {

std::string Node::String() const {
  std::string out;
  appendString(out);
  return out;
}

void appendChild(std::string& out, const Node* child) {
  if (child != nullptr) child->appendString(out);
}

std::string Program::TokenLiteral() const {
  return Statements.empty() ? std::string() : Statements.front()->TokenLiteral();
}

void Program::appendString(std::string& out) const {
  for (const Statement* statement : Statements) statement->appendString(out);
}

std::string Identifier::TokenLiteral() const { return std::string(Token.Literal); }
void Identifier::appendString(std::string& out) const { out += Value; }

std::string IntegerLiteral::TokenLiteral() const { return std::string(Token.Literal); }
// The digits as written: 007 stays 007.
void IntegerLiteral::appendString(std::string& out) const { out += Token.Literal; }

std::string ExpressionStatement::TokenLiteral() const { return std::string(Token.Literal); }
void ExpressionStatement::appendString(std::string& out) const { appendChild(out, Expression); }

std::string BlockStatement::TokenLiteral() const { return std::string(Token.Literal); }
void BlockStatement::appendString(std::string& out) const {
  for (const Statement* statement : Statements) {
    statement->appendString(out);
    out += '\n';
  }
}

std::string AssignmentStatement::TokenLiteral() const { return std::string(Token.Literal); }
void AssignmentStatement::appendString(std::string& out) const {
  out += Name->Value;
  out += " = ";
  appendChild(out, Value);
}

std::string WhileLoop::TokenLiteral() const { return std::string(Token.Literal); }
// No source text builds this node; the form only has to be readable.
void WhileLoop::appendString(std::string& out) const {
  out += "TANTQUE ";
  appendChild(out, Condition);
  out += " { ";
  appendChild(out, Body);
  out += " }";
}

InfixOperator operatorFromText(std::string_view text) {
  struct Row {
    const char* text;
    InfixOperator op;
  };
  static constexpr Row rows[] = {
      {"+", InfixOperator::Plus},          {"-", InfixOperator::Minus},
      {"*", InfixOperator::Times},         {"/", InfixOperator::Divide},
      {"<", InfixOperator::Less},          {"PLUS_PETIT", InfixOperator::Less},
      {">", InfixOperator::Greater},       {"PLUS_GRAND", InfixOperator::Greater},
      {"==", InfixOperator::Equal},        {"EGAL", InfixOperator::Equal},
      {"!=", InfixOperator::NotEqual},     {"DIFFERENT", InfixOperator::NotEqual},
  };
  // Every infix node asks: compare with the rows of its length only.
  for (const auto& row : rows) {
    if (text.size() == std::char_traits<char>::length(row.text) && text == row.text) return row.op;
  }
  return InfixOperator::Unknown;
}

std::string InfixExpression::TokenLiteral() const { return std::string(Token.Literal); }

void InfixExpression::appendString(std::string& out) const {
  std::vector<const InfixExpression*> spine;
  const Expression* leftmost = this;
  while (leftmost != nullptr && leftmost->kind == NodeKind::InfixExpression) {
    const auto* infix = static_cast<const InfixExpression*>(leftmost);
    spine.push_back(infix);
    leftmost = infix->Left;
  }
  out.append(spine.size(), '(');
  appendChild(out, leftmost);
  for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
    out += ' ';
    out += (*it)->Operator;
    out += ' ';
    appendChild(out, (*it)->Right);
    out += ')';
  }
}

std::string IfExpression::TokenLiteral() const { return std::string(Token.Literal); }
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

std::string SimpleLoop::TokenLiteral() const { return std::string(Token.Literal); }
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

}  // namespace ast
