// Syntax tree: the canonical text of hand-built nodes, absent children
// included.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "ast/ast.h"
#include "lexer/lexer.h"

namespace {

using token::Token;
using token::TokenType;

// Builds trees by hand in one arena. Names and texts are string literals,
// which outlive every token that views them.
class CanonicalText : public ::testing::Test {
 protected:
  // Each helper makes its node in the fixture's arena. The token's text is the name or digits
  // passed in, and String() prints that text.
  ast::Identifier* ident(std::string_view name) { return arena.make<ast::Identifier>(Token{TokenType::Ident, name}); }

  ast::IntegerLiteral* integer(std::string_view digits, std::int64_t value) {
    return arena.make<ast::IntegerLiteral>(Token{TokenType::Int, digits}, value);
  }

  ast::Expression* infix(ast::Expression* left, std::string_view op, ast::Expression* right) {
    // The token type is Plus whatever op is. The printed operator comes from the op text passed to
    // the node, as the "*" and PLUS_GRAND cases show.
    return arena.make<ast::InfixExpression>(Token{TokenType::Plus, op}, left, op, right);
  }

  ast::Statement* assign(std::string_view name, ast::Expression* value) {
    return arena.make<ast::AssignmentStatement>(Token{TokenType::Ident, name}, ident(name), value);
  }

  ast::Statement* statement(ast::Expression* e) {
    // The token here is arbitrary: only the expression decides the printed text.
    return arena.make<ast::ExpressionStatement>(Token{TokenType::Ident, "t"}, e);
  }

  // An empty block. The token's type and text are arbitrary and never printed.
  ast::BlockStatement* block() { return arena.make<ast::BlockStatement>(Token{TokenType::Int, "3"}); }

  ast::Arena arena;
};

TEST_F(CanonicalText, Leaves) {
  EXPECT_EQ(ident("total")->String(), "total");
  // The literal prints its source digits, leading zeros kept, not its value.
  EXPECT_EQ(integer("007", 7)->String(), "007");
  // An empty program, a statement with no expression and an empty block each print as the empty
  // string.
  EXPECT_EQ(ast::Program().String(), "");
  EXPECT_EQ(statement(nullptr)->String(), "");
  EXPECT_EQ(block()->String(), "");
}

TEST_F(CanonicalText, InfixAndAssignment) {
  EXPECT_EQ(assign("total", infix(ident("total"), "+", ident("i")))->String(), "total = (total + i)");
  EXPECT_EQ(infix(infix(integer("1", 1), "+", integer("2", 2)), "*", integer("3", 3))->String(), "((1 + 2) * 3)");
  // An absent operand prints as nothing while the spaces around the operator stay. So one missing
  // side gives "(1 + )" and two give "( PLUS_GRAND )".
  EXPECT_EQ(infix(integer("1", 1), "+", nullptr)->String(), "(1 + )");
  EXPECT_EQ(infix(nullptr, "PLUS_GRAND", nullptr)->String(), "( PLUS_GRAND )");
  EXPECT_EQ(assign("x", nullptr)->String(), "x = ");
}

TEST_F(CanonicalText, ProgramJoinsWithNothingBlockEndsEachLine) {
  ast::Program program;
  // A program joins its statements with no separator, while a block ends every statement with a
  // newline, the last one included.
  program.Statements.append(arena, assign("x", integer("1", 1)));
  program.Statements.append(arena, assign("y", integer("2", 2)));
  EXPECT_EQ(program.String(), "x = 1y = 2");

  auto* body = block();
  body->Statements.append(arena, statement(ident("a")));
  body->Statements.append(arena, statement(ident("b")));
  EXPECT_EQ(body->String(), "a\nb\n");
}

TEST_F(CanonicalText, Conditional) {
  auto* full = arena.make<ast::IfExpression>(Token{TokenType::Si, "SI"},
                                             infix(ident("x"), "PLUS_GRAND", integer("5", 5)), integer("1", 1),
                                             integer("0", 0));
  // The condition shows its own parentheses because infix nodes always wrap themselves; SINON
  // appears only when an alternative is given.
  EXPECT_EQ(full->String(), "SI (x PLUS_GRAND 5) ALORS 1 SINON 0 FIN");
  auto* noElse = arena.make<ast::IfExpression>(Token{TokenType::Si, "SI"}, ident("c"), integer("1", 1), nullptr);
  EXPECT_EQ(noElse->String(), "SI c ALORS 1 FIN");
  auto* absentParts = arena.make<ast::IfExpression>(Token{TokenType::Si, "SI"}, integer("1", 1), nullptr, nullptr);
  // A missing consequence leaves the two spaces around it, hence "ALORS  FIN".
  EXPECT_EQ(absentParts->String(), "SI 1 ALORS  FIN");
}

TEST_F(CanonicalText, Loop) {
  auto* body = block();
  body->Statements.append(arena, assign("total", infix(ident("total"), "+", ident("i"))));
  ast::SimpleLoop loop(Token{TokenType::Boucle, "BOUCLE"}, ident("i"), integer("1", 1), integer("10", 10), body);
  // The body is the block's text inside "{ " and " }", so the block's trailing newline falls just
  // before " }".
  EXPECT_EQ(loop.String(), "BOUCLE i DE 1 A 10 { total = (total + i)\n } FIN");

  ast::SimpleLoop empty(Token{TokenType::Boucle, "BOUCLE"}, ident("i"), integer("1", 1), integer("3", 3), block());
  EXPECT_EQ(empty.String(), "BOUCLE i DE 1 A 3 {  } FIN");
  ast::SimpleLoop noBody(Token{TokenType::Boucle, "BOUCLE"}, ident("i"), nullptr, nullptr, nullptr);
  // Missing start, end and body each print as nothing, and the braces still appear.
  EXPECT_EQ(noBody.String(), "BOUCLE i DE  A  {  } FIN");
}

TEST(InfixOperators, EveryWrittenFormMapsToItsOperation) {
  using ast::Operation;
  // Each written form, symbol or word, is paired with its operation. Both forms of a comparison
  // map to the same operation.
  const std::pair<std::string_view, Operation> rows[] = {
      {"+", Operation::Add},          {"-", Operation::Subtract},         {"*", Operation::Multiply},
      {"/", Operation::Divide},       {"<", Operation::Less},             {"PLUS_PETIT", Operation::Less},
      {">", Operation::Greater},      {"PLUS_GRAND", Operation::Greater}, {"==", Operation::Equal},
      {"EGAL", Operation::Equal},     {"!=", Operation::NotEqual},        {"DIFFERENT", Operation::NotEqual},
      // Level 2's forms.
      {"%", Operation::Modulo},       {"MOD", Operation::Modulo},         {"<=", Operation::LessEqual},
      {"PLUS_PETIT_OU_EGAL", Operation::LessEqual}, {">=", Operation::GreaterEqual},
      {"PLUS_GRAND_OU_EGAL", Operation::GreaterEqual},
  };
  for (const auto& [text, op] : rows) {
    SCOPED_TRACE(std::string(text));
    // The form the parser takes from the lexer's token is the form of the text.
    lexer::Lexer l = lexer::New(std::string(text), token::Level::Two);
    // Three lookups must agree: the spelling from the token, the spelling from the raw text, and
    // the kSpellings entry that gives back the same text and operation.
    const ast::Spelling fromToken = ast::spellingOfToken(l.NextToken());
    ASSERT_NE(fromToken, ast::kUnknownSpelling);
    EXPECT_EQ(fromToken, ast::spellingOfText(text));
    EXPECT_EQ(ast::kSpellings[fromToken].text, text);
    EXPECT_EQ(ast::kSpellings[fromToken].op, op);
  }
  // Matching is exact: lowercase, doubled, lengthened or reordered forms, a lone "=" and the empty
  // text are all unknown.
  for (const std::string_view outside : {"egal", "%%", "", "=", "PLUS_GRANDE", "=<"}) {
    EXPECT_EQ(ast::spellingOfText(outside), ast::kUnknownSpelling) << outside;
  }
}

}  // namespace
