/*
 * Parses the tokens of one lexer into AST nodes allocated in a caller's arena, one statement at a
 * time, using a precedence-climbing (Pratt) scheme. The constructor fills the prefix and infix
 * function tables for the lexer's level, and picks one of two precedence tables built at compile
 * time from the same rows. The parser always holds two tokens, curToken and peekToken. Each rule
 * starts on its first token and leaves curToken on its last. A failed rule returns null, or an
 * empty statement, and when a failure log is set it records why. A depth counter, kept by
 * NestingGuard, bounds how deeply groups, conditionals, loops and prefix operators may nest.
 */
#include "parser/parser.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace parser {

using token::Token;
using token::TokenType;

namespace {

// Every table indexed through this is sized kTokenTypeCount, so each token type's value must be
// below that count.
constexpr std::size_t index(TokenType type) { return static_cast<std::size_t>(type); }

// The infix operators of both levels: their binding power at level 1 and at
// level 2, 0 where the level has no such operator.
struct PrecedenceRow {
  TokenType type;
  // 0 here means the token is not an infix operator at level one; LtEq, GtEq, Percent, Et and Ou
  // exist only at level two.
  int levelOne;
  int levelTwo;
};

// At level one, Egal and Different take precEquality, apart from < and >; at level two all six
// comparisons share precComparison.
constexpr PrecedenceRow precedenceRows[] = {
    {TokenType::Ou, 0, precOr},
    {TokenType::Et, 0, precAnd},
    {TokenType::Egal, precEquality, precComparison},
    {TokenType::Different, precEquality, precComparison},
    {TokenType::Lt, precComparison, precComparison},
    {TokenType::Gt, precComparison, precComparison},
    {TokenType::LtEq, 0, precComparison},
    {TokenType::GtEq, 0, precComparison},
    {TokenType::Plus, precSum, precSum},
    {TokenType::Minus, precSum, precSum},
    {TokenType::Asterisk, precProduct, precProduct},
    {TokenType::Slash, precProduct, precProduct},
    {TokenType::Percent, 0, precProduct},
};

// Types missing from the rows, or with 0 at the level, keep precLowest. parseExpression's loop
// never continues on precLowest, since it needs a power above the one it was called with. At level
// one "a <= b" therefore stops after a.
constexpr auto precedenceTable(bool levelTwo) {
  std::array<int, token::kTokenTypeCount> table{};
  table.fill(precLowest);
  for (const auto& row : precedenceRows) {
    const int power = levelTwo ? row.levelTwo : row.levelOne;
    if (power != 0) table[index(row.type)] = power;
  }
  return table;
}

// Built once at compile time; the constructor keeps a pointer to one of them, and precedenceOf
// picks one per call.
constexpr auto levelOnePrecedences = precedenceTable(false);
constexpr auto levelTwoPrecedences = precedenceTable(true);

// A digit run as a signed 64-bit integer; a leading "0" selects base 8.
// Fails on a digit outside the base and on a value above INT64_MAX.
std::optional<std::int64_t> integerFromDigits(std::string_view digits) {
  // Example: "017" selects base 8 and skips the 0, giving 1*8+7 = 15. A lone "0" gives 0 without
  // entering either loop.
  std::uint64_t base = 10;
  std::size_t i = 0;
  if (!digits.empty() && digits[0] == '0') {
    base = 8;
    i = 1;
  }
  // Up to 18 decimal digits (21 octal) cannot pass INT64_MAX: no check per
  // digit until then.
  const std::size_t safe = i + (base == 10 ? 18 : 20);
  std::uint64_t value = 0;
  for (; i < digits.size() && i < safe; ++i) {
    // A character below '0' makes a negative difference, which wraps to a huge unsigned value and
    // fails the base test the same way a digit too large does.
    const auto digit = static_cast<std::uint64_t>(digits[i] - '0');
    if (digit >= base) return std::nullopt;
    value = value * base + digit;
  }
  for (; i < digits.size(); ++i) {
    const auto digit = static_cast<std::uint64_t>(digits[i] - '0');
    if (digit >= base) return std::nullopt;
    // This holds exactly when value*base+digit stays at or below INT64_MAX. Example:
    // 922337203685477580 followed by 7 gives (INT64_MAX-7)/10 = 922337203685477580, so it passes.
    // Followed by 8, the bound drops to 922337203685477579, so it fails.
    if (value > (static_cast<std::uint64_t>(INT64_MAX) - digit) / base) return std::nullopt;
    value = value * base + digit;
  }
  // Both loops keep value at or below INT64_MAX, so the cast keeps the number unchanged.
  return static_cast<std::int64_t>(value);
}

}  // namespace

int precedenceOf(TokenType type, token::Level level) {
  return (level == token::Level::Two ? levelTwoPrecedences : levelOnePrecedences)[index(type)];
}

// Counts one level of nesting for as long as a nested rule runs.
class NestingGuard {
 public:
  // depth is raised only when enterNested accepts, and the destructor lowers it only then, so a
  // refused entry leaves depth as it was.
  explicit NestingGuard(Parser& p) : parser(p), entered(p.enterNested()) {}
  ~NestingGuard() {
    if (entered) --parser.depth;
  }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  bool tooDeep() const { return !entered; }

 private:
  Parser& parser;
  bool entered;
};

// On refusal the caller stops its rule at once. The TooDeep record points at the token that would
// have opened the next level.
bool Parser::enterNested() {
  if (depth >= kMaxNestingDepth) {
    if (failureLog != nullptr) recordFailure(Failure::TooDeep, curToken);
    return false;
  }
  ++depth;
  return true;
}

// Dereferences failureLog without checking it; every caller tests it for null first.
void Parser::recordFailure(Failure failure, const Token& at, std::size_t openedAt) const {
  failureLog->record(ParseFailure{failure, at, openedAt});
}


Parser::Parser(lexer::Lexer& lexer)
    : l(lexer),
      precedences(lexer.level() == token::Level::Two ? &levelTwoPrecedences : &levelOnePrecedences),
      levelTwo(lexer.level() == token::Level::Two) {
  struct PrefixRow {
    TokenType type;
    prefixParseFn fn;
  };
  // These rules apply at both levels.
  static constexpr PrefixRow prefixRows[] = {
      {TokenType::Ident, &Parser::parseIdentifier},
      {TokenType::Int, &Parser::parseIntegerLiteral},
      {TokenType::Si, &Parser::parseIfExpression},
      {TokenType::LParen, &Parser::parseGroupedExpression},
      {TokenType::Boucle, &Parser::parseSimpleLoop},
  };
  for (const auto& row : prefixRows) registerPrefix(row.type, row.fn);
  // Every operator of the level's precedence table is an infix operator, and
  // no other token is.
  for (const auto& row : precedenceRows) {
    // Skipping rows with 0 at this level keeps the infix table exactly in step with the precedence
    // table.
    if ((levelTwo ? row.levelTwo : row.levelOne) == 0) continue;
    // ET and OU build LogicalExpression nodes; every other operator builds an InfixExpression.
    const bool logical = row.type == TokenType::Et || row.type == TokenType::Ou;
    registerInfix(row.type, logical ? &Parser::parseLogicalExpression : &Parser::parseInfixExpression);
  }
  if (levelTwo) {
    static constexpr PrefixRow levelTwoPrefixRows[] = {
        {TokenType::Si, &Parser::parseIfBlock},
        {TokenType::Pour, &Parser::parseSimpleLoop},
        {TokenType::Minus, &Parser::parsePrefixExpression},
        {TokenType::Non, &Parser::parsePrefixExpression},
        {TokenType::Vrai, &Parser::parseBooleanLiteral},
        {TokenType::Faux, &Parser::parseBooleanLiteral},
        {TokenType::Text, &Parser::parseTextLiteral},
    };
    // Registered after the shared rows, so at level two SI maps to parseIfBlock and replaces the
    // single-expression conditional.
    for (const auto& row : levelTwoPrefixRows) registerPrefix(row.type, row.fn);
  }

  // The first call moves the first token into peekToken; the second makes it curToken and reads
  // the second into peekToken.
  nextToken();
  nextToken();
}

Parser New(lexer::Lexer& lexer) { return Parser(lexer); }

// Lexes the source again on its own and counts openers minus FIN. An SI right after SINON is not
// counted, because it shares its FIN. Example: "SI a ALORS x SINON SI b ALORS y" counts 1. Surplus
// FINs make the count negative, which is reported as 0.
int blocksLeftOpen(std::string_view source, token::Level level) {
  lexer::Lexer l = lexer::New(std::string(source), level);
  int open = 0;
  // Starting from a token other than Sinon makes a leading SI count.
  TokenType previous = TokenType::Semicolon;
  for (Token tok = l.NextToken(); tok.Type != TokenType::Eof; tok = l.NextToken()) {
    switch (tok.Type) {
      case TokenType::Si:
        if (previous != TokenType::Sinon) ++open;
        break;
      case TokenType::Boucle:
      case TokenType::Pour:
      case TokenType::Tantque: ++open; break;
      case TokenType::Fin: --open; break;
      default: break;
    }
    previous = tok.Type;
  }
  return open > 0 ? open : 0;
}

// A later registration for the same type replaces the earlier one.
void Parser::registerPrefix(TokenType type, prefixParseFn fn) { prefixParseFns[index(type)] = fn; }
void Parser::registerInfix(TokenType type, infixParseFn fn) { infixParseFns[index(type)] = fn; }

void Parser::nextToken() {
  curToken = peekToken;
  peekToken = l.NextToken();
}

bool Parser::curTokenIs(TokenType type) const { return curToken.Type == type; }
bool Parser::peekTokenIs(TokenType type) const { return peekToken.Type == type; }

// A token whose literal is one of the texts expected here always has that
// text as its type too: comparing types decides the same.
bool Parser::expectPeek(TokenType expected) {
  if (peekToken.Type == expected) {
    nextToken();
    return true;
  }
  return false;
}

int Parser::peekPrecedence() const { return (*precedences)[index(peekToken.Type)]; }
int Parser::curPrecedence() const { return (*precedences)[index(curToken.Type)]; }

// program -> { statement } EOF
std::unique_ptr<ast::Program> Parser::ParseProgram() {
  // The program owns the arena its nodes live in; statements are appended until NextStatement
  // gives null.
  auto program = std::make_unique<ast::Program>(l.source());
  while (ast::Statement* statement = NextStatement(program->arena)) {
    program->Statements.append(program->arena, statement);
  }
  return program;
}

// arena is set only for this call, so make<> allocates into the caller's arena. The rule leaves
// curToken on the statement's last token, and nextToken then moves onto the first token of the
// next statement.
ast::Statement* Parser::NextStatement(ast::Arena& into) {
  if (AtEnd()) return nullptr;
  arena = &into;
  ast::Statement* statement = parseStatement();
  nextToken();
  arena = nullptr;
  return statement;
}

bool Parser::AtEnd() const { return curTokenIs(TokenType::Eof); }

// statement -> IDENT '=' expression | loop | expression
ast::Statement* Parser::parseStatement() {
  // The peek check matters: an identifier not followed by "=" is parsed as an expression.
  if (curTokenIs(TokenType::Ident) && peekTokenIs(TokenType::Assign)) {
    return parseAssignmentStatement();
  }
  if (levelTwo) {
    switch (curToken.Type) {
      case TokenType::Tantque: return parseWhileLoop();
      case TokenType::Afficher: return parsePrintStatement();
      case TokenType::Lire: return parseReadStatement();
      default: break;
    }
  }
  if (curTokenIs(TokenType::Boucle) || (levelTwo && curTokenIs(TokenType::Pour))) {
    ast::Expression* loop = parseSimpleLoop();
    // The statement takes the token the loop stopped on, and no ";" after.
    return make<ast::ExpressionStatement>(curToken, loop);
  }
  return parseExpressionStatement();
}

// assignment -> IDENT '=' expression [';']
ast::Statement* Parser::parseAssignmentStatement() {
  const Token nameToken = curToken;
  ast::Identifier* name = make<ast::Identifier>(nameToken);
  // The result is ignored, because parseStatement already saw Assign in peekToken.
  expectPeek(TokenType::Assign);
  nextToken();
  ast::Expression* value = parseExpression(precLowest);
  // At most one ";" is taken here; a further one starts a statement of its own.
  if (peekTokenIs(TokenType::Semicolon)) nextToken();
  return make<ast::AssignmentStatement>(nameToken, name, value);
}

// expressionStatement -> expression { ';' }
ast::Statement* Parser::parseExpressionStatement() {
  // Unlike an assignment, this consumes every ";" that follows.
  const Token first = curToken;
  ast::Expression* expression = parseExpression(precLowest);
  while (peekTokenIs(TokenType::Semicolon)) nextToken();
  return make<ast::ExpressionStatement>(first, expression);
}

// expression -> prefix { infixOperator expression }, binding by precedence
ast::Expression* Parser::parseExpression(int precedence) {
  const prefixParseFn prefix = prefixParseFns[index(curToken.Type)];
  if (prefix == nullptr) {
    if (failureLog != nullptr) recordFailure(Failure::NoExpression, curToken);
    return nullptr;
  }
  ast::Expression* left = (this->*prefix)();
  // The right side of an operator is parsed with that operator's own power, so an equal power ends
  // the inner loop. Example: "1 - 2 - 3" gives (1 - 2) - 3.
  while (!peekTokenIs(TokenType::Semicolon) && precedence < peekPrecedence()) {
    const infixParseFn infix = infixParseFns[index(peekToken.Type)];
    if (infix == nullptr) return left;
    nextToken();
    left = (this->*infix)(left);
  }
  return left;
}

ast::Expression* Parser::parseIdentifier() { return make<ast::Identifier>(curToken); }

ast::Expression* Parser::parseIntegerLiteral() {
  const auto value = integerFromDigits(curToken.Literal);
  // The node is null, but the parse goes on from the next token.
  if (!value) {
    if (failureLog != nullptr) recordFailure(Failure::IntegerRejected, curToken);
    return nullptr;
  }
  return make<ast::IntegerLiteral>(curToken, *value);
}

// group -> '(' expression ')'; the parentheses make no node of their own
ast::Expression* Parser::parseGroupedExpression() {
  // Each "(" costs one nesting level until its rule returns.
  NestingGuard guard(*this);
  if (guard.tooDeep()) return nullptr;
  const std::size_t openedAt = curToken.Offset;
  nextToken();
  ast::Expression* inner = parseExpression(precLowest);
  if (!expectPeek(TokenType::RParen)) {
    // The failure is placed at the token found where ")" was expected, with openedAt pointing back
    // at the "(".
    if (failureLog != nullptr) recordFailure(Failure::NoClosingParen, peekToken, openedAt);
    return nullptr;
  }
  return inner;
}

// infix -> left operator expression, the right side bound at the operator's level
ast::Expression* Parser::parseInfixExpression(ast::Expression* left) {
  const Token operatorToken = curToken;
  const int precedence = curPrecedence();
  nextToken();
  // Binding the right side at the operator's power makes chains of the same power group to the
  // left.
  ast::Expression* right = parseExpression(precedence);
  return make<ast::InfixExpression>(operatorToken, left, right);
}

// conditional -> SI expression ALORS expression [SINON expression] FIN
ast::Expression* Parser::parseIfExpression() {
  NestingGuard guard(*this);
  if (guard.tooDeep()) return nullptr;
  const Token siToken = curToken;
  nextToken();
  ast::Expression* condition = parseExpression(precLowest);
  if (!expectPeek(TokenType::Alors)) {
    if (failureLog != nullptr) recordFailure(Failure::NoAlors, peekToken, siToken.Offset);
    return nullptr;
  }
  nextToken();
  ast::Expression* consequence = parseExpression(precLowest);
  ast::Expression* alternative = nullptr;
  const bool hasSinon = peekTokenIs(TokenType::Sinon);
  if (hasSinon) {
    // The first step lands on SINON and the second on the start of the alternative.
    nextToken();
    nextToken();
    alternative = parseExpression(precLowest);
  }
  // FIN is required whether or not there is a SINON, and the failure kind records which case
  // applies.
  if (!expectPeek(TokenType::Fin)) {
    if (failureLog != nullptr) recordFailure(hasSinon ? Failure::NoFinAfterSinon : Failure::NoFin, peekToken, siToken.Offset);
    return nullptr;
  }
  return make<ast::IfExpression>(siToken, condition, consequence, alternative);
}

// loop -> BOUCLE IDENT DE expression A expression { ';' } { statement } (FIN | EOF)
ast::Expression* Parser::parseSimpleLoop() {
  NestingGuard guard(*this);
  if (guard.tooDeep()) return nullptr;
  const Token loopToken = curToken;
  // The counter must follow the loop keyword directly.
  if (!expectPeek(TokenType::Ident)) {
    if (failureLog != nullptr) recordFailure(Failure::NoCounter, peekToken, loopToken.Offset);
    return nullptr;
  }
  ast::Identifier* counter = make<ast::Identifier>(curToken);
  if (!expectPeek(TokenType::De)) {
    if (failureLog != nullptr) recordFailure(Failure::NoDe, peekToken, loopToken.Offset);
    return nullptr;
  }
  nextToken();
  ast::Expression* start = parseExpression(precLowest);
  if (!expectPeek(TokenType::A)) {
    if (failureLog != nullptr) recordFailure(Failure::NoA, peekToken, loopToken.Offset);
    return nullptr;
  }
  nextToken();
  ast::Expression* end = parseExpression(precLowest);

  // The block takes its token from the last token of the end expression.
  auto* body = make<ast::BlockStatement>(curToken);
  while (peekTokenIs(TokenType::Semicolon)) nextToken();
  // Moves onto the first body token, past any ";" skipped just before.
  nextToken();
  // The end of the text also closes the body; the loop is still built, and only the log learns it
  // was left open.
  while (!curTokenIs(TokenType::Fin) && !curTokenIs(TokenType::Eof)) {
    body->Statements.append(*arena, parseStatement());
    nextToken();
  }
  if (failureLog != nullptr && curTokenIs(TokenType::Eof)) recordFailure(Failure::LoopUnclosed, curToken, loopToken.Offset);
  // Counts every loop node built, including unclosed ones.
  ++loopsBuilt;
  return make<ast::SimpleLoop>(loopToken, counter, start, end, body);
}

// Starts on the token before the block and steps past it. It stops with curToken on FIN, SINON or
// EOF without consuming that token, and drops bare ";" tokens.
ast::BlockStatement* Parser::parseBlock() {
  auto* block = make<ast::BlockStatement>(curToken);
  nextToken();
  while (!curTokenIs(TokenType::Fin) && !curTokenIs(TokenType::Sinon) && !curTokenIs(TokenType::Eof)) {
    if (!curTokenIs(TokenType::Semicolon)) block->Statements.append(*arena, parseStatement());
    nextToken();
  }
  return block;
}

// whileLoop -> TANTQUE expression { statement } FIN
ast::Statement* Parser::parseWhileLoop() {
  NestingGuard guard(*this);
  // Returns an empty statement rather than null, since this is a statement rule.
  if (guard.tooDeep()) return make<ast::ExpressionStatement>(curToken);
  const Token loopToken = curToken;
  nextToken();
  ast::Expression* condition = parseExpression(precLowest);
  ast::BlockStatement* body = parseBlock();
  // The body may have stopped at SINON or EOF; either is logged as unclosed, and the loop node is
  // built anyway.
  if (!curTokenIs(TokenType::Fin)) {
    if (failureLog != nullptr) recordFailure(Failure::LoopUnclosed, curToken, loopToken.Offset);
  }
  ++loopsBuilt;
  return make<ast::WhileLoop>(loopToken, condition, body);
}

// ifBlock -> SI expression ALORS { statement } [SINON SI ifBlock-without-FIN | SINON { statement }] FIN
// A SINON SI shares its FIN with the SI it continues.
ast::Expression* Parser::parseIfBlock() {
  NestingGuard guard(*this);
  if (guard.tooDeep()) return nullptr;
  const Token siToken = curToken;
  nextToken();
  ast::Expression* condition = parseExpression(precLowest);
  if (!expectPeek(TokenType::Alors)) {
    if (failureLog != nullptr) recordFailure(Failure::NoAlors, peekToken, siToken.Offset);
    return nullptr;
  }
  // Here the block starts from ALORS.
  ast::BlockStatement* consequence = parseBlock();
  ast::BlockStatement* alternative = nullptr;
  const bool hasSinon = curTokenIs(TokenType::Sinon);
  // The nested call runs under its own guard, so each SINON SI adds one nesting level. It leaves
  // curToken on the FIN it found. The check below sees that same FIN, so "SI a ALORS x SINON SI b
  // ALORS y FIN" closes both with one FIN.
  if (hasSinon && peekTokenIs(TokenType::Si)) {
    nextToken();
    alternative = make<ast::BlockStatement>(curToken);
    const Token innerToken = curToken;
    ast::Expression* inner = parseIfBlock();
    // A failure inside the chain fails the whole conditional.
    if (inner == nullptr) return nullptr;
    alternative->Statements.append(*arena, make<ast::ExpressionStatement>(innerToken, inner));
  } else if (hasSinon) {
    alternative = parseBlock();
  }
  if (!curTokenIs(TokenType::Fin)) {
    if (failureLog != nullptr) recordFailure(hasSinon ? Failure::NoFinAfterSinon : Failure::NoFin, curToken, siToken.Offset);
    return nullptr;
  }
  // A SI whose branches assign binds names, as a loop does.
  ++loopsBuilt;
  return make<ast::IfBlock>(siToken, condition, consequence, alternative);
}

// print -> AFFICHER argument { ',' argument }
ast::Statement* Parser::parsePrintStatement() {
  auto* print = make<ast::PrintStatement>(curToken);
  // The do-while takes at least one argument, then one more after each comma.
  do {
    nextToken();
    print->Arguments.append(*arena, parseExpression(precLowest));
  } while (expectPeek(TokenType::Comma));
  return print;
}

// read -> LIRE IDENT { ',' IDENT }
ast::Statement* Parser::parseReadStatement() {
  auto* read = make<ast::ReadStatement>(curToken);
  do {
    // A missing name is logged as NoExpression at the token found, and the list ends there.
    if (!expectPeek(TokenType::Ident)) {
      if (failureLog != nullptr) recordFailure(Failure::NoExpression, peekToken);
      break;
    }
    read->Names.append(*arena, make<ast::Identifier>(curToken));
  } while (expectPeek(TokenType::Comma));
  // A read also counts toward loopsBuilt, like loops and conditional blocks.
  ++loopsBuilt;
  return read;
}

ast::Expression* Parser::parseBooleanLiteral() {
  return make<ast::BooleanLiteral>(curToken, curTokenIs(TokenType::Vrai));
}

ast::Expression* Parser::parseTextLiteral() { return make<ast::TextLiteral>(curToken); }

// prefix -> ('-' | NON) expression, bound tighter than * for '-', looser than
// the comparisons for NON
ast::Expression* Parser::parsePrefixExpression() {
  NestingGuard guard(*this);
  if (guard.tooDeep()) return nullptr;
  const Token operatorToken = curToken;
  nextToken();
  // The operand is parsed with precNot or precUnary, so only operators with higher power are taken
  // into it.
  ast::Expression* right = parseExpression(operatorToken.Type == TokenType::Non ? precNot : precUnary);
  return make<ast::PrefixExpression>(operatorToken, right);
}

// logical -> left (ET | OU) expression
ast::Expression* Parser::parseLogicalExpression(ast::Expression* left) {
  // Same steps as parseInfixExpression, but the result is a LogicalExpression node.
  const Token operatorToken = curToken;
  const int precedence = curPrecedence();
  nextToken();
  ast::Expression* right = parseExpression(precedence);
  return make<ast::LogicalExpression>(operatorToken, left, right);
}

}  // namespace parser
