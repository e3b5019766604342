#include "checker/tree_rules.h"

#include <string_view>
#include <utility>

namespace checker {

namespace {

using token::TokenType;

bool isArithmetic(TokenType type) {
  return type == TokenType::Plus || type == TokenType::Minus || type == TokenType::Asterisk ||
         type == TokenType::Slash || type == TokenType::Percent;
}

bool isComparison(TokenType type) {
  switch (type) {
    case TokenType::Lt:
    case TokenType::Gt:
    case TokenType::Egal:
    case TokenType::Different:
    case TokenType::LtEq:
    case TokenType::GtEq: return true;
    default: return false;
  }
}

// What the tree alone tells of a value at level 2: a number for a literal
// and for what + - * / % and a minus give (or they fail), a boolean for
// VRAI, FAUX, a comparison, ET, OU and NON. Names and SI may hold either.
enum class Kind { Unknown, Number, Boolean };

Kind kindOf(const ast::Expression* e) {
  if (e == nullptr) return Kind::Unknown;
  switch (e->kind) {
    case ast::NodeKind::IntegerLiteral: return Kind::Number;
    case ast::NodeKind::BooleanLiteral:
    case ast::NodeKind::LogicalExpression: return Kind::Boolean;
    case ast::NodeKind::PrefixExpression:
      return static_cast<const ast::PrefixExpression&>(*e).isNot() ? Kind::Boolean : Kind::Number;
    case ast::NodeKind::InfixExpression: {
      const TokenType type = static_cast<const ast::InfixExpression&>(*e).Token.Type;
      if (isArithmetic(type)) return Kind::Number;
      return isComparison(type) ? Kind::Boolean : Kind::Unknown;
    }
    default: return Kind::Unknown;
  }
}

// An operand as a message names it: a literal as written, a short
// calculation in its canonical text, else by its side.
std::string operandName(const ast::Expression& e, std::string_view side) {
  if (e.kind == ast::NodeKind::IntegerLiteral) {
    return "« " + std::string(static_cast<const ast::IntegerLiteral&>(e).Token.Literal) + " »";
  }
  if (e.kind == ast::NodeKind::BooleanLiteral) {
    return "« " + std::string(static_cast<const ast::BooleanLiteral&>(e).Token.Literal) + " »";
  }
  constexpr std::size_t kShort = 40;
  std::string text = e.String();
  if (text.size() <= kShort) return "« " + text + " »";
  return "la valeur à sa " + std::string(side);
}

// One step of the walk: a node to visit, or a name that gets its value.
struct Step {
  const ast::Node* node;
  bool calculated;           // the node's value is an operand or a loop bound
  std::string_view assigns;  // set when the step is an assignment's binding
};

class TreeWalk {
 public:
  TreeWalk(const SourceTokens& tokens, const std::function<bool(std::string_view)>* known, token::Level level)
      : t(tokens), knownName(known), levelTwo(level == token::Level::Two) {}

  TreeFacts run(parser::Parser& parser, RecordedFailures& log, std::size_t cap) {
    ast::Arena arena;
    for (ast::Statement* statement; (statement = parser.NextStatement(arena)) != nullptr; arena.reset()) {
      const std::size_t findingsBefore = facts.findings.size();
      if (!keeping && facts.keptBefore == static_cast<std::size_t>(-1)) {
        facts.keptBefore = ast::statementOffset(*statement);
      }
      if (!facts.noStatement) twoValuesInARow(*statement);
      facts.noStatement = false;
      push(statement, false);
      walkPending();
      if (!keeping) {
        facts.findings.resize(findingsBefore);
      } else if (facts.findings.size() + log.failures.size() + facts.emptyStatements.size() >= cap) {
        // Whole statements are kept or left out, so that what a failure
        // of the parse makes of its statement is never cut in two.
        keeping = false;
        log.closed = true;
      }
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

  // A branch of a SI block: when the SI's value is used, so is the value of
  // its last statement, a SINON SI's included.
  void branch(const ast::BlockStatement* block, bool calculated) {
    if (block == nullptr) return;
    const ast::List<ast::Statement>& statements = block->Statements;
    if (!calculated || statements.size() == 0 ||
        statements[statements.size() - 1]->kind != ast::NodeKind::ExpressionStatement) {
      statementList(statements);
      return;
    }
    for (std::size_t k = 1; k < statements.size(); ++k) twoValuesInARow(*statements[k]);
    const auto& last = static_cast<const ast::ExpressionStatement&>(*statements[statements.size() - 1]);
    if (last.Expression == nullptr) {
      push(&last, false);
    } else {
      push(last.Expression, true);
    }
    for (std::size_t k = statements.size() - 1; k > 0; --k) push(statements[k - 1], false);
  }

  void add(Code code, const token::Token& at, std::size_t length, std::vector<std::string> args) {
    facts.findings.push_back({code, at.Offset, length, std::move(args)});
  }

  // ET, OU and NON given a number, where the tree makes it certain.
  void logicOn(const token::Token& op, const ast::Expression* operand, std::string_view side,
               const ast::Expression* left) {
    if (kindOf(operand) != Kind::Number) return;
    const std::string word(op.Literal);
    std::string fix;
    if (op.Type == TokenType::Non) {
      fix = "NON se met devant une condition : NON (x > 3)";
    } else if (left != nullptr && left->kind == ast::NodeKind::InfixExpression && side == "droite" &&
               operand->kind == ast::NodeKind::IntegerLiteral) {
      // x == 1 OU 2: the learner meant x == 1 OU x == 2.
      const auto& comparison = static_cast<const ast::InfixExpression&>(*left);
      if (isComparison(comparison.Token.Type) && comparison.Left != nullptr && comparison.Left->String().size() <= 40) {
        const std::string name = comparison.Left->String();
        fix = "comparez de chaque côté : " + comparison.String().substr(1, comparison.String().size() - 2) + " " +
              word + " " + name + " " + std::string(comparison.Token.Literal) + " " + operand->String();
      }
    }
    if (fix.empty()) fix = "comparez d'abord, par exemple : x > 0 " + word + " y > 0";
    add(Code::LogicOnNumber, op, op.Literal.size(), {word, operandName(*operand, side), fix});
  }

  void calculationOn(const token::Token& op, const ast::Expression* operand, std::string_view side) {
    if (kindOf(operand) != Kind::Boolean) return;
    add(Code::CalculationOnBoolean, op, op.Literal.size(), {std::string(op.Literal), operandName(*operand, side)});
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
        if (s.Expression == nullptr && keeping) facts.emptyStatements.insert(s.Token.Offset);
        push(s.Expression, false);
        break;
      }
      case ast::NodeKind::AssignmentStatement: {
        const auto& a = static_cast<const ast::AssignmentStatement&>(node);
        pushBinding(a.Name->Value);
        // A null kept in a variable is shown as such: no mistake in itself.
        // At level 2 a SI with no value is an error wherever it is used.
        push(a.Value, levelTwo);
        break;
      }
      case ast::NodeKind::Identifier: read(static_cast<const ast::Identifier&>(node)); break;
      case ast::NodeKind::IntegerLiteral: break;
      case ast::NodeKind::InfixExpression: {
        const auto& in = static_cast<const ast::InfixExpression&>(node);
        if (levelTwo && isArithmetic(in.Token.Type)) {
          const std::size_t before = facts.findings.size();
          calculationOn(in.Token, in.Left, "gauche");
          if (facts.findings.size() == before) calculationOn(in.Token, in.Right, "droite");
        }
        push(in.Right, true);
        push(in.Left, true);
        break;
      }
      case ast::NodeKind::IfExpression: {
        const auto& si = static_cast<const ast::IfExpression&>(node);
        if (si.Alternative == nullptr && calculated) {
          facts.findings.push_back({Code::SiWithoutSinon, si.Token.Offset, si.Token.Literal.size(), {"il vaut null"}});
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
      case ast::NodeKind::BooleanLiteral: break;
      case ast::NodeKind::TextLiteral: {
        // AFFICHER's own texts are never visited: this one is elsewhere.
        const auto& text = static_cast<const ast::TextLiteral&>(node);
        add(Code::TextOutsidePrint, text.Token, text.Token.Literal.size() + 2,
            {"\"" + std::string(text.Token.Literal) + "\""});
        break;
      }
      case ast::NodeKind::PrefixExpression: {
        const auto& prefix = static_cast<const ast::PrefixExpression&>(node);
        if (prefix.isNot()) {
          logicOn(prefix.Token, prefix.Right, "droite", nullptr);
        } else {
          calculationOn(prefix.Token, prefix.Right, "droite");
        }
        push(prefix.Right, true);
        break;
      }
      case ast::NodeKind::LogicalExpression: {
        const auto& logical = static_cast<const ast::LogicalExpression&>(node);
        const std::size_t before = facts.findings.size();
        logicOn(logical.Token, logical.Left, "gauche", nullptr);
        if (facts.findings.size() == before) logicOn(logical.Token, logical.Right, "droite", logical.Left);
        push(logical.Right, true);
        push(logical.Left, true);
        break;
      }
      case ast::NodeKind::IfBlock: {
        const auto& si = static_cast<const ast::IfBlock&>(node);
        // Used as a value, a SI that may take no branch fails; not one whose
        // condition is VRAI as written.
        const bool surelyTaken = si.Condition != nullptr && si.Condition->kind == ast::NodeKind::BooleanLiteral &&
                                 static_cast<const ast::BooleanLiteral&>(*si.Condition).Value;
        if (si.Alternative == nullptr && calculated && !surelyTaken) {
          add(Code::SiWithoutSinon, si.Token, si.Token.Literal.size(), {"il n'a pas de valeur"});
        }
        branch(si.Alternative, calculated);
        branch(si.Consequence, calculated);
        push(si.Condition, true);
        break;
      }
      case ast::NodeKind::PrintStatement: {
        const auto& arguments = static_cast<const ast::PrintStatement&>(node).Arguments;
        for (std::size_t k = arguments.size(); k > 0; --k) {
          const ast::Expression* argument = arguments[k - 1];
          if (argument == nullptr || argument->kind != ast::NodeKind::TextLiteral) push(argument, true);
        }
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
  bool levelTwo;
  std::set<std::string, std::less<>> valued;    // names with a value at this point of the text
  std::set<std::string, std::less<>> reported;  // one warning a name
  std::vector<Step> pending;
  TreeFacts facts;
  bool keeping = true;  // findings still stored
};

}  // namespace

TreeFacts treeFacts(parser::Parser& parser, const SourceTokens& tokens,
                    const std::function<bool(std::string_view)>* known, token::Level level, RecordedFailures& log,
                    std::size_t cap) {
  return TreeWalk(tokens, known, level).run(parser, log, cap);
}

}  // namespace checker
