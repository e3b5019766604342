// Parser: tokens in, a Program out. A Pratt parser with one token of
// lookahead that never reports an error: where the input fits no rule it
// leaves the expression absent (null) and carries on.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "ast/ast.h"
#include "lexer/lexer.h"
#include "parser/failure_log.h"
#include "token/token.h"

namespace parser {

// Binding powers, weakest first. Level 1 binds equality looser than the
// other comparisons; level 2 binds every comparison alike.
enum Precedence : int {
  precLowest = 1,
  precOr = 2,          // OU
  precAnd = 3,         // ET
  precNot = 4,         // NON, as a prefix
  precEquality = 5,    // EGAL DIFFERENT == != (level 1)
  precComparison = 6,  // < > PLUS_PETIT PLUS_GRAND, and at level 2 every comparison
  precSum = 7,         // + -
  precProduct = 8,     // * / % MOD
  precUnary = 9,       // - as a prefix
};

// How deeply parentheses, conditionals and loops may nest. Deeper input gets
// an absent expression instead of a call stack that runs out; the bound keeps
// parsing, evaluating, printing and freeing within a small thread stack.
inline constexpr int kMaxNestingDepth = 1000;

// The binding power of a token type as an infix operator at a level,
// precLowest for the rest.
int precedenceOf(token::TokenType type, token::Level level = token::Level::One);

class Parser {
 public:
  explicit Parser(lexer::Lexer& lexer);

  std::unique_ptr<ast::Program> ParseProgram();

  // The program a statement at a time, for runs that compile each statement
  // and drop its tree at once: the next statement, its nodes placed in arena,
  // or null once the program has ended.
  ast::Statement* NextStatement(ast::Arena& arena);
  // No statement left.
  bool AtEnd() const;
  // Loops built so far: a statement during which this did not change holds
  // none, which spares its compilation a search.
  std::size_t LoopsBuilt() const { return loopsBuilt; }

  // From here on every failed rule is recorded in log (null: nowhere).
  // Watching changes nothing of the parse.
  void logFailuresTo(FailureLog* log) { failureLog = log; }

 private:
  using prefixParseFn = ast::Expression* (Parser::*)();
  using infixParseFn = ast::Expression* (Parser::*)(ast::Expression*);

  void nextToken();
  bool curTokenIs(token::TokenType type) const;
  bool peekTokenIs(token::TokenType type) const;
  bool expectPeek(token::TokenType expected);
  int peekPrecedence() const;
  int curPrecedence() const;
  void registerPrefix(token::TokenType type, prefixParseFn fn);
  void registerInfix(token::TokenType type, infixParseFn fn);

  ast::Statement* parseStatement();
  ast::Statement* parseAssignmentStatement();
  ast::Statement* parseExpressionStatement();
  ast::Expression* parseExpression(int precedence);
  ast::Expression* parseIdentifier();
  ast::Expression* parseIntegerLiteral();
  ast::Expression* parseGroupedExpression();
  ast::Expression* parseInfixExpression(ast::Expression* left);
  ast::Expression* parseIfExpression();
  ast::Expression* parseSimpleLoop();
  // Level 2's rules.
  ast::Statement* parseWhileLoop();
  ast::Statement* parsePrintStatement();
  ast::Statement* parseReadStatement();
  ast::Expression* parseBooleanLiteral();
  ast::Expression* parseTextLiteral();
  ast::Expression* parsePrefixExpression();
  ast::Expression* parseLogicalExpression(ast::Expression* left);
  ast::Expression* parseIfBlock();
  // Statements up to FIN, SINON or the end, the current token being the one
  // before them; leaves the current token on the one that ended them.
  ast::BlockStatement* parseBlock();

  bool enterNested();
  // Tells the failureLog where a rule failed. Called only there, and only when
  // logged: kept out of line, off the paths a sound program takes.
  [[gnu::cold, gnu::noinline]] void recordFailure(Failure failure, const token::Token& at,
                                           std::size_t openedAt = kNoOpener) const;
  // A new node in the tree being built.
  template <class T, class... Args>
  T* make(Args&&... args) {
    return arena->make<T>(std::forward<Args>(args)...);
  }

  lexer::Lexer& l;
  token::Token curToken;
  token::Token peekToken;
  std::array<prefixParseFn, token::kTokenTypeCount> prefixParseFns{};
  std::array<infixParseFn, token::kTokenTypeCount> infixParseFns{};
  const std::array<int, token::kTokenTypeCount>* precedences;
  bool levelTwo;
  int depth = 0;
  std::size_t loopsBuilt = 0;
  ast::Arena* arena = nullptr;  // the arena of the Program being parsed
  FailureLog* failureLog = nullptr;

  friend class NestingGuard;
};

Parser New(lexer::Lexer& lexer);

// How many BOUCLE, POUR, TANTQUE and SI the source opens and does not close
// with their FIN (a SINON SI shares its SI's FIN); 0 when every one is
// closed, or when FIN outnumber them.
int blocksLeftOpen(std::string_view source, token::Level level);

}  // namespace parser
