// Syntax tree: the nodes the parser builds and the evaluator walks, each able
// to print its canonical text. All nodes of a tree live in its Program's
// arena; a node's children are its own, and a null child is absent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ast/arena.h"
#include "ast/operators.h"
#include "token/token.h"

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
  // Level 2's nodes.
  BooleanLiteral,
  TextLiteral,
  PrefixExpression,
  LogicalExpression,
  IfBlock,
  PrintStatement,
  ReadStatement,
};

// Nodes hold nothing that needs cleaning up, so the arena frees a tree of
// any size or depth at once.
struct Node {
  explicit Node(NodeKind k) : kind(k) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string String() const;
  // Appends the canonical text; String() is built on it so that a long chain
  // renders in one buffer.
  virtual void appendString(std::string& out) const = 0;

  const NodeKind kind;
};

// The two kinds of node a child may have to be; the type says which.
struct Statement : Node {
  using Node::Node;
};

struct Expression : Node {
  using Node::Node;
};

// Where a node starts in the source text, as the offset of its token: the
// operator for an infix, SI and BOUCLE for the compound forms.
std::size_t offsetOf(const Node& node);
// Where a statement starts: its first token, the BOUCLE of a loop standing
// as a statement included (its own token is the loop's last).
std::size_t statementOffset(const Statement& statement);

// Appends a child's text; an absent child adds nothing.
void appendChild(std::string& out, const Node* child);

struct Identifier final : Expression {
  explicit Identifier(token::Token tok) : Expression(NodeKind::Identifier), Token(tok), Value(tok.Literal) {}
  void appendString(std::string& out) const override;

  token::Token Token;
  std::string_view Value;
};

struct IntegerLiteral final : Expression {
  IntegerLiteral(token::Token tok, std::int64_t value)
      : Expression(NodeKind::IntegerLiteral), Token(tok), Value(value) {}
  void appendString(std::string& out) const override;

  token::Token Token;
  std::int64_t Value;
};

struct ExpressionStatement final : Statement {
  explicit ExpressionStatement(token::Token tok, ast::Expression* expression = nullptr)
      : Statement(NodeKind::ExpressionStatement), Token(tok), Expression(expression) {}
  void appendString(std::string& out) const override;

  token::Token Token;
  ast::Expression* Expression;
};

struct BlockStatement final : Statement {
  explicit BlockStatement(token::Token tok) : Statement(NodeKind::BlockStatement), Token(tok) {}
  void appendString(std::string& out) const override;

  token::Token Token;
  List<Statement> Statements;
};

struct AssignmentStatement final : Statement {
  AssignmentStatement(token::Token tok, Identifier* name, Expression* value)
      : Statement(NodeKind::AssignmentStatement), Token(tok), Name(name), Value(value) {}
  void appendString(std::string& out) const override;

  token::Token Token;
  Identifier* Name;
  Expression* Value;
};

struct WhileLoop final : Statement {
  WhileLoop(token::Token tok, Expression* condition, Statement* body)
      : Statement(NodeKind::WhileLoop), Token(tok), Condition(condition), Body(body) {}
  void appendString(std::string& out) const override;

  token::Token Token;
  Expression* Condition;
  Statement* Body;
};

struct InfixExpression final : Expression {
  // As the parser builds it: the operator is its token.
  InfixExpression(token::Token tok, Expression* left, Expression* right)
      : Expression(NodeKind::InfixExpression),
        Token(tok),
        Left(left),
        Operator(tok.Literal),
        Spelling(spellingOfToken(tok)),
        Right(right) {}
  // As a tree built by hand may hold it: any text.
  InfixExpression(token::Token tok, Expression* left, std::string_view op, Expression* right)
      : Expression(NodeKind::InfixExpression),
        Token(tok),
        Left(left),
        Operator(op),
        Spelling(spellingOfText(op)),
        Right(right) {}
  // A chain of a million operators is a left-deep tree that deep: printed
  // along its left spine, without recursion.
  void appendString(std::string& out) const override;

  token::Token Token;
  Expression* Left;
  std::string_view Operator;  // as written, for the canonical text
  ast::Spelling Spelling;
  Expression* Right;
};

struct IfExpression final : Expression {
  IfExpression(token::Token tok, Expression* condition, Expression* consequence, Expression* alternative)
      : Expression(NodeKind::IfExpression),
        Token(tok),
        Condition(condition),
        Consequence(consequence),
        Alternative(alternative) {}
  void appendString(std::string& out) const override;

  token::Token Token;
  Expression* Condition;
  Expression* Consequence;
  Expression* Alternative;
};

struct SimpleLoop final : Expression {
  SimpleLoop(token::Token tok, Identifier* counter, Expression* start, Expression* end, Statement* body)
      : Expression(NodeKind::SimpleLoop), Token(tok), Counter(counter), Start(start), End(end), Body(body) {}
  void appendString(std::string& out) const override;

  token::Token Token;
  Identifier* Counter;
  Expression* Start;
  Expression* End;
  Statement* Body;
};

struct BooleanLiteral final : Expression {
  BooleanLiteral(token::Token tok, bool value) : Expression(NodeKind::BooleanLiteral), Token(tok), Value(value) {}
  void appendString(std::string& out) const override;

  token::Token Token;
  bool Value;
};

// A text in double quotes: a value only AFFICHER can show. Token.Literal is
// the text without its quotes.
struct TextLiteral final : Expression {
  explicit TextLiteral(token::Token tok) : Expression(NodeKind::TextLiteral), Token(tok) {}
  void appendString(std::string& out) const override;

  token::Token Token;
};

// - x or NON x: the token says which.
struct PrefixExpression final : Expression {
  PrefixExpression(token::Token tok, Expression* right)
      : Expression(NodeKind::PrefixExpression), Token(tok), Right(right) {}
  void appendString(std::string& out) const override;
  bool isNot() const { return Token.Type == token::TokenType::Non; }

  token::Token Token;
  Expression* Right;
};

// a ET b, a OU b: the right side runs only when the left does not decide.
struct LogicalExpression final : Expression {
  LogicalExpression(token::Token tok, Expression* left, Expression* right)
      : Expression(NodeKind::LogicalExpression), Token(tok), Left(left), Right(right) {}
  void appendString(std::string& out) const override;
  bool isAnd() const { return Token.Type == token::TokenType::Et; }

  token::Token Token;
  Expression* Left;
  Expression* Right;
};

// SI whose branches hold statements. SINON SI is an alternative holding one
// IfBlock; a null Alternative: no SINON.
struct IfBlock final : Expression {
  IfBlock(token::Token tok, Expression* condition, BlockStatement* consequence, BlockStatement* alternative)
      : Expression(NodeKind::IfBlock),
        Token(tok),
        Condition(condition),
        Consequence(consequence),
        Alternative(alternative) {}
  void appendString(std::string& out) const override;

  token::Token Token;
  Expression* Condition;
  BlockStatement* Consequence;
  BlockStatement* Alternative;
};

struct PrintStatement final : Statement {
  explicit PrintStatement(token::Token tok) : Statement(NodeKind::PrintStatement), Token(tok) {}
  void appendString(std::string& out) const override;

  token::Token Token;
  List<Expression> Arguments;  // an absent argument is null
};

struct ReadStatement final : Statement {
  explicit ReadStatement(token::Token tok) : Statement(NodeKind::ReadStatement), Token(tok) {}
  void appendString(std::string& out) const override;

  token::Token Token;
  List<Identifier> Names;
};

// The root. It owns the whole tree: the arena its nodes live in, and the
// source text their tokens point into.
struct Program final : Node {
  explicit Program(std::shared_ptr<const std::string> text = nullptr)
      : Node(NodeKind::Program), source(std::move(text)) {}
  void appendString(std::string& out) const override;

  std::shared_ptr<const std::string> source;
  Arena arena;
  List<Statement> Statements;
};

}  // namespace ast
