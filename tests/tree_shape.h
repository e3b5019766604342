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

// Declared ahead because the two renderers call each other: a loop's body goes through shapeOf,
// and shapeOf hands every kind it does not handle to shapeOfExpression.
std::string shapeOf(const ast::Node* node);

inline std::string shapeOfExpression(const ast::Expression* e) {
  // An absent child shows as "∅", so a missing operand stays visible; an infix with no right side
  // reads "(1 + ∅)".
  if (e == nullptr) return "∅";
  switch (e->kind) {
    case ast::NodeKind::Identifier: return std::string(static_cast<const ast::Identifier*>(e)->Value);
    case ast::NodeKind::IntegerLiteral: {
      const auto* lit = static_cast<const ast::IntegerLiteral*>(e);
      // Integers show their token's literal text, not a parsed value.
      return std::string(lit->Token.Literal);
    }
    case ast::NodeKind::InfixExpression: {
      const auto* in = static_cast<const ast::InfixExpression*>(e);
      std::string s = "(";
      s += shapeOfExpression(in->Left);
      s += " ";
      s += in->Operator;
      s += " ";
      s += shapeOfExpression(in->Right);
      return s + ")";
    }
    case ast::NodeKind::IfExpression: {
      const auto* i = static_cast<const ast::IfExpression*>(e);
      std::string s = "SI ";
      s += shapeOfExpression(i->Condition);
      s += " ALORS ";
      s += shapeOfExpression(i->Consequence);
      // SINON is written only when an alternative exists; a missing one is left out rather than
      // shown as "∅".
      if (i->Alternative) {
        s += " SINON ";
        s += shapeOfExpression(i->Alternative);
      }
      return s + " FIN";
    }
    case ast::NodeKind::SimpleLoop: {
      const auto* l = static_cast<const ast::SimpleLoop*>(e);
      std::string s = "BOUCLE ";
      s += l->Counter->Value;
      s += " DE ";
      s += shapeOfExpression(l->Start);
      s += " A ";
      s += shapeOfExpression(l->End);
      s += " ";
      // The body is rendered as a statement, so a block lists its statements as "{x = 1 | y = 2}".
      s += shapeOf(l->Body);
      return s;
    }
    // Any other expression kind renders as "?", which makes an unexpected node show up in a
    // failing comparison.
    default: return "?";
  }
}

inline std::string shapeOf(const ast::Node* node) {
  if (node == nullptr) return "∅";
  switch (node->kind) {
    case ast::NodeKind::AssignmentStatement: {
      const auto* a = static_cast<const ast::AssignmentStatement*>(node);
      std::string s(a->Name->Value);
      s += " = ";
      s += shapeOfExpression(a->Value);
      return s;
    }
    case ast::NodeKind::ExpressionStatement: {
      const auto* s = static_cast<const ast::ExpressionStatement*>(node);
      std::string text = "[";
      // The bracketed token literal shows what the statement was built from, as in "[SI] SI 1
      // ALORS 7 FIN".
      text += s->Token.Literal;
      text += "] ";
      text += shapeOfExpression(s->Expression);
      return text;
    }
    case ast::NodeKind::BlockStatement: {
      const auto* b = static_cast<const ast::BlockStatement*>(node);
      std::string s = "{";
      for (std::size_t i = 0; i < b->Statements.size(); ++i) {
        if (i > 0) s += " | ";
        s += shapeOf(b->Statements[i]);
      }
      return s + "}";
    }
    // Each kind not listed above is taken as an expression; one that is no expression kind there
    // ends as "?".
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
  // One string per top-level statement, in source order, so a test can compare statements one by
  // one.
  for (const ast::Statement* statement : program->Statements) shapes.push_back(shapeOf(statement));
  return shapes;
}

}  // namespace testing_support
