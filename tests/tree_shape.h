// A compact, unambiguous rendering of a parsed tree for tests: absent
// children show as "∅", every statement shows the token it was built from,
// and loop bodies list their statements one by one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ast/ast.h"
#include "lexer/lexer.h"
#include "parser/parser.h"

namespace testing_support {

std::string shapeOf(const ast::Node* node);

inline std::string shapeOfExpression(const ast::Expression* e) {
  if (e == nullptr) return "∅";
  switch (e->kind) {
    case ast::NodeKind::Identifier: return static_cast<const ast::Identifier*>(e)->Value;
    case ast::NodeKind::IntegerLiteral: {
      const auto* lit = static_cast<const ast::IntegerLiteral*>(e);
      return lit->Token.Literal;
    }
    case ast::NodeKind::InfixExpression: {
      const auto* in = static_cast<const ast::InfixExpression*>(e);
      std::string s = "(";
      s += shapeOfExpression(in->Left.get());
      s += " " + in->Operator + " ";
      s += shapeOfExpression(in->Right.get());
      return s + ")";
    }
    case ast::NodeKind::IfExpression: {
      const auto* i = static_cast<const ast::IfExpression*>(e);
      std::string s = "SI " + shapeOfExpression(i->Condition.get()) + " ALORS " +
                      shapeOfExpression(i->Consequence.get());
      if (i->Alternative) s += " SINON " + shapeOfExpression(i->Alternative.get());
      return s + " FIN";
    }
    case ast::NodeKind::SimpleLoop: {
      const auto* l = static_cast<const ast::SimpleLoop*>(e);
      return "BOUCLE " + l->Counter->Value + " DE " + shapeOfExpression(l->Start.get()) + " A " +
             shapeOfExpression(l->End.get()) + " " + shapeOf(l->Body.get());
    }
    default: return "?";
  }
}

inline std::string shapeOf(const ast::Node* node) {
  if (node == nullptr) return "∅";
  switch (node->kind) {
    case ast::NodeKind::AssignmentStatement: {
      const auto* a = static_cast<const ast::AssignmentStatement*>(node);
      return a->Name->Value + " = " + shapeOfExpression(a->Value.get());
    }
    case ast::NodeKind::ExpressionStatement: {
      const auto* s = static_cast<const ast::ExpressionStatement*>(node);
      return "[" + s->Token.Literal + "] " + shapeOfExpression(s->Expression.get());
    }
    case ast::NodeKind::BlockStatement: {
      const auto* b = static_cast<const ast::BlockStatement*>(node);
      std::string s = "{";
      for (std::size_t i = 0; i < b->Statements.size(); ++i) {
        if (i > 0) s += " | ";
        s += shapeOf(b->Statements[i].get());
      }
      return s + "}";
    }
    default: return shapeOfExpression(static_cast<const ast::Expression*>(node));
  }
}

inline std::unique_ptr<ast::Program> parse(const std::string& source) {
  auto l = lexer::New(source);
  auto p = parser::New(l);
  return p.ParseProgram();
}

inline std::vector<std::string> statementShapes(const std::string& source) {
  const auto program = parse(source);
  std::vector<std::string> shapes;
  for (const auto& statement : program->Statements) shapes.push_back(shapeOf(statement.get()));
  return shapes;
}

}  // namespace testing_support
