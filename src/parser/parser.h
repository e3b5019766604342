// Parser: tokens in, a Program out. A Pratt parser with one token of
// lookahead that never reports an error: where the input fits no rule it
// leaves the expression absent (null) and carries on.
#pragma once

#include <array>
#include <memory>

#include "ast/ast.h"
#include "lexer/lexer.h"
#include "token/token.h"

namespace parser {

// Binding powers, weakest first.
enum Precedence : int {
  precLowest = 1,
  precEquality = 2,    // EGAL DIFFERENT == !=
  precComparison = 3,  // < > PLUS_PETIT PLUS_GRAND
  precSum = 4,         // + -
  precProduct = 5,     // * /
};

// How deeply parentheses, conditionals and loops may nest. Deeper input gets
// an absent expression instead of a call stack that runs out; the bound keeps
// parsing, evaluating, printing and freeing within a small thread stack.
inline constexpr int kMaxNestingDepth = 1000;

// The level of a token type as an infix operator, precLowest for the rest.
int precedenceOf(token::TokenType type);

class Parser {
 public:
  explicit Parser(lexer::Lexer& lexer);

  std::unique_ptr<ast::Program> ParseProgram();

 private:
  using prefixParseFn = ast::ExpressionPtr (Parser::*)();
  using infixParseFn = ast::ExpressionPtr (Parser::*)(ast::ExpressionPtr);

  void nextToken();
  bool curTokenIs(token::TokenType type) const;
  bool peekTokenIs(token::TokenType type) const;
  bool expectPeek(std::string_view expected);
  int peekPrecedence() const;
  int curPrecedence() const;
  void registerPrefix(token::TokenType type, prefixParseFn fn);
  void registerInfix(token::TokenType type, infixParseFn fn);

  ast::StatementPtr parseStatement();
  ast::StatementPtr parseAssignmentStatement();
  ast::StatementPtr parseExpressionStatement();
  ast::ExpressionPtr parseExpression(int precedence);
  ast::ExpressionPtr parseIdentifier();
  ast::ExpressionPtr parseIntegerLiteral();
  ast::ExpressionPtr parseGroupedExpression();
  ast::ExpressionPtr parseInfixExpression(ast::ExpressionPtr left);
  ast::ExpressionPtr parseIfExpression();
  ast::ExpressionPtr parseSimpleLoop();

  bool enterNested();

  lexer::Lexer& l;
  token::Token curToken;
  token::Token peekToken;
  std::array<prefixParseFn, token::kTokenTypeCount> prefixParseFns{};
  std::array<infixParseFn, token::kTokenTypeCount> infixParseFns{};
  int depth = 0;

  friend class NestingGuard;
};

Parser New(lexer::Lexer& lexer);

}  // namespace parser
