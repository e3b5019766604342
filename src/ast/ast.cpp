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
  for (const auto& statement : Statements) statement->appendString(out);
}

Identifier::Identifier(token::Token tok) : Expression(NodeKind::Identifier), Token(std::move(tok)) {
  Value = Token.Literal;
}
std::string Identifier::TokenLiteral() const { return Token.Literal; }
void Identifier::appendString(std::string& out) const { out += Value; }

IntegerLiteral::IntegerLiteral(token::Token tok, std::int64_t value)
    : Expression(NodeKind::IntegerLiteral), Token(std::move(tok)), Value(value) {}
std::string IntegerLiteral::TokenLiteral() const { return Token.Literal; }
// The digits as written: 007 stays 007.
void IntegerLiteral::appendString(std::string& out) const { out += Token.Literal; }

ExpressionStatement::ExpressionStatement(token::Token tok, ExpressionPtr expression)
    : Statement(NodeKind::ExpressionStatement), Token(std::move(tok)), Expression(std::move(expression)) {}
std::string ExpressionStatement::TokenLiteral() const { return Token.Literal; }
void ExpressionStatement::appendString(std::string& out) const { appendChild(out, Expression.get()); }

BlockStatement::BlockStatement(token::Token tok) : Statement(NodeKind::BlockStatement), Token(std::move(tok)) {}
std::string BlockStatement::TokenLiteral() const { return Token.Literal; }
void BlockStatement::appendString(std::string& out) const {
  for (const auto& statement : Statements) {
    statement->appendString(out);
    out += '\n';
  }
}

AssignmentStatement::AssignmentStatement(token::Token tok, std::unique_ptr<Identifier> name,
                                         ExpressionPtr value)
    : Statement(NodeKind::AssignmentStatement),
      Token(std::move(tok)),
      Name(std::move(name)),
      Value(std::move(value)) {}
std::string AssignmentStatement::TokenLiteral() const { return Token.Literal; }
void AssignmentStatement::appendString(std::string& out) const {
  out += Name->Value;
  out += " = ";
  appendChild(out, Value.get());
}

WhileLoop::WhileLoop(token::Token tok, ExpressionPtr condition, StatementPtr body)
    : Statement(NodeKind::WhileLoop),
      Token(std::move(tok)),
      Condition(std::move(condition)),
      Body(std::move(body)) {}
std::string WhileLoop::TokenLiteral() const { return Token.Literal; }
// No source text builds this node; the form only has to be readable.
void WhileLoop::appendString(std::string& out) const {
  out += "TANTQUE ";
  appendChild(out, Condition.get());
  out += " { ";
  appendChild(out, Body.get());
  out += " }";
}

InfixOperator operatorFromText(const std::string& text) {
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
  for (const auto& row : rows) {
    if (text == row.text) return row.op;
  }
  return InfixOperator::Unknown;
}

InfixExpression::InfixExpression(token::Token tok, ExpressionPtr left, std::string op, ExpressionPtr right)
    : Expression(NodeKind::InfixExpression),
      Token(std::move(tok)),
      Left(std::move(left)),
      Operator(std::move(op)),
      Op(operatorFromText(Operator)),
      Right(std::move(right)) {}

InfixExpression::~InfixExpression() {
  // Unhook each left child's own left child before it dies, so every node
  // is destroyed with an empty left side.
  while (Left != nullptr && Left->kind == NodeKind::InfixExpression) {
    auto& child = static_cast<InfixExpression&>(*Left);
    ExpressionPtr grandchild = std::move(child.Left);
    Left = std::move(grandchild);
  }
}

std::string InfixExpression::TokenLiteral() const { return Token.Literal; }

void InfixExpression::appendString(std::string& out) const {
  std::vector<const InfixExpression*> spine;
  const Expression* leftmost = this;
  while (leftmost != nullptr && leftmost->kind == NodeKind::InfixExpression) {
    const auto* infix = static_cast<const InfixExpression*>(leftmost);
    spine.push_back(infix);
    leftmost = infix->Left.get();
  }
  out.append(spine.size(), '(');
  appendChild(out, leftmost);
  for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
    out += ' ';
    out += (*it)->Operator;
    out += ' ';
    appendChild(out, (*it)->Right.get());
    out += ')';
  }
}

IfExpression::IfExpression(token::Token tok, ExpressionPtr condition, ExpressionPtr consequence,
                           ExpressionPtr alternative)
    : Expression(NodeKind::IfExpression),
      Token(std::move(tok)),
      Condition(std::move(condition)),
      Consequence(std::move(consequence)),
      Alternative(std::move(alternative)) {}
std::string IfExpression::TokenLiteral() const { return Token.Literal; }
void IfExpression::appendString(std::string& out) const {
  out += "SI ";
  appendChild(out, Condition.get());
  out += " ALORS ";
  appendChild(out, Consequence.get());
  if (Alternative != nullptr) {
    out += " SINON ";
    Alternative->appendString(out);
  }
  out += " FIN";
}

SimpleLoop::SimpleLoop(token::Token tok, std::unique_ptr<Identifier> counter, ExpressionPtr start,
                       ExpressionPtr end, StatementPtr body)
    : Expression(NodeKind::SimpleLoop),
      Token(std::move(tok)),
      Counter(std::move(counter)),
      Start(std::move(start)),
      End(std::move(end)),
      Body(std::move(body)) {}
std::string SimpleLoop::TokenLiteral() const { return Token.Literal; }
void SimpleLoop::appendString(std::string& out) const {
  out += "BOUCLE ";
  out += Counter->Value;
  out += " DE ";
  appendChild(out, Start.get());
  out += " A ";
  appendChild(out, End.get());
  out += " { ";
  appendChild(out, Body.get());
  out += " } FIN";
}

}  // namespace ast
