#include "checker/tree_rules.h"

#include <string_view>
#include <utility>

namespace checker {

namespace {

using token::TokenType;

// One step of the walk: a node to visit, or a name that gets its value.
struct Step {
  const ast::Node* node;
  bool calculated;           // the node's value is an operand or a loop bound
  std::string_view assigns;  // set when the step is an assignment's binding
};

class TreeWalk {
 public:
  TreeWalk(const SourceTokens& tokens, const std::function<bool(std::string_view)>* known)
      : t(tokens), knownName(known) {}

  TreeFacts run(parser::Parser& parser) {
    ast::Arena arena;
    for (ast::Statement* statement; (statement = parser.NextStatement(arena)) != nullptr; arena.reset()) {
      if (!facts.noStatement) twoValuesInARow(*statement);
      facts.noStatement = false;
      push(statement, false);
      walkPending();
    }
    return std::move(facts);
  }

 private:
  // An explicit stack: a chain of a million operators is a tree that deep.
  void walkPending() {
    while (!pending.empty()) {
      const Step step = pending.back();
      pending.pop_back();
      if (step.node == nullptr) {
        valued.emplace(step.assigns);
        facts.assignedNames.emplace(step.assigns);
      } else {
        visit(*step.node, step.calculated);
      }
    }
  }

  void push(const ast::Node* node, bool calculated) {
    if (node != nullptr) pending.push_back({node, calculated, {}});
  }
  void pushBinding(std::string_view name) { pending.push_back({nullptr, false, name}); }

  void statementList(const ast::List<ast::Statement>& statements) {
    for (std::size_t k = 1; k < statements.size(); ++k) twoValuesInARow(*statements[k]);
    for (std::size_t k = statements.size(); k > 0; --k) push(statements[k - 1], false);
  }

  // A statement that starts on the line of the one before it, right after a
  // name, a number or a ")": the learner meant one expression.
  void twoValuesInARow(const ast::Statement& statement) {
    if (statement.kind != ast::NodeKind::ExpressionStatement) return;
    const auto& s = static_cast<const ast::ExpressionStatement&>(statement);
    if (s.Expression == nullptr || s.Expression->kind == ast::NodeKind::SimpleLoop) return;
    const std::size_t first = t.at(s.Token.Offset);
    if (first == kNoToken || first == 0) return;
    const TokenType type = t[first].type;
    if (type != TokenType::Ident && type != TokenType::Int && type != TokenType::LParen && type != TokenType::Si) return;
    const std::size_t before = first - 1;
    const TokenType previous = t[before].type;
    if (previous != TokenType::Ident && previous != TokenType::Int && previous != TokenType::RParen) return;
    if (!t.sameLine(before, first)) return;
    facts.findings.push_back({Code::MissingOperator, t[first].offset, t[first].length,
                              {std::string(t[before].text), std::string(t[first].text)}});
  }

  void visit(const ast::Node& node, bool calculated) {
    switch (node.kind) {
      case ast::NodeKind::Program: break;  // never walked: the text comes a statement at a time
      case ast::NodeKind::BlockStatement:
        statementList(static_cast<const ast::BlockStatement&>(node).Statements);
        break;
      case ast::NodeKind::ExpressionStatement: {
        const auto& s = static_cast<const ast::ExpressionStatement&>(node);
        if (s.Expression == nullptr) facts.emptyStatements.insert(s.Token.Offset);
        push(s.Expression, false);
        break;
      }
      case ast::NodeKind::AssignmentStatement: {
        const auto& a = static_cast<const ast::AssignmentStatement&>(node);
        pushBinding(a.Name->Value);
        // A null kept in a variable is shown as such: no mistake in itself.
        push(a.Value, false);
        break;
      }
      case ast::NodeKind::Identifier: read(static_cast<const ast::Identifier&>(node)); break;
      case ast::NodeKind::IntegerLiteral: break;
      case ast::NodeKind::InfixExpression: {
        const auto& in = static_cast<const ast::InfixExpression&>(node);
        push(in.Right, true);
        push(in.Left, true);
        break;
      }
      case ast::NodeKind::IfExpression: {
        const auto& si = static_cast<const ast::IfExpression&>(node);
        if (si.Alternative == nullptr && calculated) {
          facts.findings.push_back({Code::SiWithoutSinon, si.Token.Offset, si.Token.Literal.size(), {}});
        }
        push(si.Alternative, calculated);
        push(si.Consequence, calculated);
        push(si.Condition, true);
        break;
      }
      case ast::NodeKind::SimpleLoop: {
        const auto& loop = static_cast<const ast::SimpleLoop&>(node);
        push(loop.Body, false);
        pushBinding(loop.Counter->Value);
        push(loop.End, true);
        push(loop.Start, true);
        break;
      }
      case ast::NodeKind::WhileLoop: {
        const auto& loop = static_cast<const ast::WhileLoop&>(node);
        push(loop.Body, false);
        push(loop.Condition, true);
        break;
      }
      // Level 2's nodes: walked for the names they read and bind.
      case ast::NodeKind::BooleanLiteral:
      case ast::NodeKind::TextLiteral: break;
      case ast::NodeKind::PrefixExpression:
        push(static_cast<const ast::PrefixExpression&>(node).Right, true);
        break;
      case ast::NodeKind::LogicalExpression: {
        const auto& logical = static_cast<const ast::LogicalExpression&>(node);
        push(logical.Right, true);
        push(logical.Left, true);
        break;
      }
      case ast::NodeKind::IfBlock: {
        const auto& si = static_cast<const ast::IfBlock&>(node);
        push(si.Alternative, false);
        push(si.Consequence, false);
        push(si.Condition, true);
        break;
      }
      case ast::NodeKind::PrintStatement: {
        const auto& arguments = static_cast<const ast::PrintStatement&>(node).Arguments;
        for (std::size_t k = arguments.size(); k > 0; --k) push(arguments[k - 1], true);
        break;
      }
      case ast::NodeKind::ReadStatement:
        for (const ast::Identifier* name : static_cast<const ast::ReadStatement&>(node).Names) pushBinding(name->Value);
        break;
    }
  }

  void read(const ast::Identifier& name) {
    if (knownName == nullptr || valued.count(name.Value) > 0 || (*knownName && (*knownName)(name.Value))) return;
    if (!reported.emplace(name.Value).second) return;
    facts.findings.push_back(
        {Code::ReadBeforeAssigned, name.Token.Offset, name.Token.Literal.size(), {std::string(name.Value)}});
  }

  const SourceTokens& t;
  const std::function<bool(std::string_view)>* knownName;
  std::set<std::string, std::less<>> valued;    // names with a value at this point of the text
  std::set<std::string, std::less<>> reported;  // one warning a name
  std::vector<Step> pending;
  TreeFacts facts;
};

}  // namespace

TreeFacts treeFacts(parser::Parser& parser, const SourceTokens& tokens,
                    const std::function<bool(std::string_view)>* known) {
  return TreeWalk(tokens, known).run(parser);
}

}  // namespace checker
