// Syntax tree: the nodes the parser builds and the evaluator walks, each able
// to print its canonical text. Children are owned; a null child is absent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "token/token.h"

namespace evaluator {
struct Binding;
}

namespace ast {

enum class NodeKind : std::uint8_t {
  Program,
  Identifier,
  IntegerLiteral,
  ExpressionStatement,
  BlockStatement,
  AssignmentStatement,
  WhileLoop,
  InfixExpression,
  IfExpression,
  SimpleLoop,
};

struct Node {
  explicit Node(NodeKind k) : kind(k) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node() = default;

  std::string String() const;
  virtual std::string TokenLiteral() const = 0;
  // Appends the canonical text; String() is built on it so that a long chain
  // renders in one buffer.
  virtual void appendString(std::string& out) const = 0;

  const NodeKind kind;
};

struct Statement : Node {
  using Node::Node;
  virtual void statementNode() const {}
};

struct Expression : Node {
  using Node::Node;
  virtual void expressionNode() const {}
};

using StatementPtr = std::unique_ptr<Statement>;
using ExpressionPtr = std::unique_ptr<Expression>;

// Appends a child's text; an absent child adds nothing.
void appendChild(std::string& out, const Node* child);

struct Program final : Node {
  Program() : Node(NodeKind::Program) {}
  std::string TokenLiteral() const override;
  void appendString(std::string& out) const override;

  std::vector<StatementPtr> Statements;
};

// Where the evaluator last found a name: valid only for the store whose id it
// records. Stores never drop a binding, so a remembered slot stays valid.
struct NameSlot {
  std::uint64_t storeId = 0;
  evaluator::Binding* binding = nullptr;
};

struct Identifier final : Expression {
  explicit Identifier(token::Token tok);
  std::string TokenLiteral() const override;
  void appendString(std::string& out) const override;

  token::Token Token;
  std::string Value;
  mutable NameSlot slot;
};

struct IntegerLiteral final : Expression {
  IntegerLiteral(token::Token tok, std::int64_t value);
  std::string TokenLiteral() const override;
  void appendString(std::string& out) const override;

  token::Token Token;
  std::int64_t Value;
};

struct ExpressionStatement final : Statement {
  explicit ExpressionStatement(token::Token tok, ExpressionPtr expression = nullptr);
  std::string TokenLiteral() const override;
  void appendString(std::string& out) const override;

  token::Token Token;
  ExpressionPtr Expression;
};

struct BlockStatement final : Statement {
  explicit BlockStatement(token::Token tok);
  std::string TokenLiteral() const override;
  void appendString(std::string& out) const override;

  token::Token Token;
  std::vector<StatementPtr> Statements;
};

struct AssignmentStatement final : Statement {
  AssignmentStatement(token::Token tok, std::unique_ptr<Identifier> name, ExpressionPtr value);
  std::string TokenLiteral() const override;
  void appendString(std::string& out) const override;

  token::Token Token;
  std::unique_ptr<Identifier> Name;
  ExpressionPtr Value;
};

struct WhileLoop final : Statement {
  WhileLoop(token::Token tok, ExpressionPtr condition, StatementPtr body);
  std::string TokenLiteral() const override;
  void appendString(std::string& out) const override;

  token::Token Token;
  ExpressionPtr Condition;
  StatementPtr Body;
};

// The twelve operator texts fold into eight operations; any other text is
// Unknown (only hand-built trees can hold one).
enum class InfixOperator : std::uint8_t {
  Plus,
  Minus,
  Times,
  Divide,
  Less,
  Greater,
  Equal,
  NotEqual,
  Unknown,
};

InfixOperator operatorFromText(const std::string& text);

struct InfixExpression final : Expression {
  InfixExpression(token::Token tok, ExpressionPtr left, std::string op, ExpressionPtr right);
  // A chain of a million operators is a left-deep tree that deep: free and
  // print it along its left spine without recursion.
  ~InfixExpression() override;
  std::string TokenLiteral() const override;
  void appendString(std::string& out) const override;

  token::Token Token;
  ExpressionPtr Left;
  std::string Operator;
  InfixOperator Op;
  ExpressionPtr Right;
};

struct IfExpression final : Expression {
  IfExpression(token::Token tok, ExpressionPtr condition, ExpressionPtr consequence,
               ExpressionPtr alternative);
  std::string TokenLiteral() const override;
  void appendString(std::string& out) const override;

  token::Token Token;
  ExpressionPtr Condition;
  ExpressionPtr Consequence;
  ExpressionPtr Alternative;
};

struct SimpleLoop final : Expression {
  SimpleLoop(token::Token tok, std::unique_ptr<Identifier> counter, ExpressionPtr start,
             ExpressionPtr end, StatementPtr body);
  std::string TokenLiteral() const override;
  void appendString(std::string& out) const override;

  token::Token Token;
  std::unique_ptr<Identifier> Counter;
  ExpressionPtr Start;
  ExpressionPtr End;
  StatementPtr Body;
};

}  // namespace ast
