/*
 * A reference tree walker that evaluates a parsed program directly against a Store of named
 * values, at level 1 or level 2. The Store keeps its bindings in a list in first-assignment order,
 * with an index from each name to its position. evaluate wraps the store, a turn budget owned by
 * the caller, the level and an optional io in a Walker and starts at eval. Inside the walker,
 * eval, statement and statements call each other down the tree, and any ERROR value ends the walk
 * by being returned at once. Loops spend one turn from the shared budget on each pass.
 */
#include "fuzz/reference/reference_evaluator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace reference {

using runtime::ObjectRef;
using namespace runtime;

// Returns a pointer to the bound value, or null when the name was never set; eval copies the value
// out straight away.
const ObjectRef* Store::get(const std::string& name) const {
  const auto found = index.find(name);
  return found == index.end() ? nullptr : &entries[found->second].second;
}

// Rebinding overwrites the value in place, so a name keeps the position it got when first set;
// only a new name grows the list.
void Store::set(const std::string& name, ObjectRef value) {
  const auto found = index.find(name);
  if (found != index.end()) {
    entries[found->second].second = std::move(value);
    return;
  }
  // The position recorded is the list's size before the append, so the third new name gets
  // position 2.
  index.emplace(name, entries.size());
  entries.emplace_back(name, std::move(value));
}

namespace {

// A value's kind as level 2's messages name it.
std::string frenchKind(const ObjectRef& value) {
  // Anything that is neither an integer nor a boolean, an error or null included, is named "rien".
  if (value->Type() == "INTEGER") return "un nombre";
  if (value->Type() == "BOOLEAN") return "un booléen";
  return "rien";
}

// turnsLeft is a reference, so every loop in one evaluate call draws on one budget, and the caller
// sees what remains afterwards.
struct Walker {
  Store& store;
  std::uint64_t& turnsLeft;
  bool levelTwo;
  runtime::Io* io;
  // Level 2: a SI standing as the last statement of a branch whose value is
  // used must take a branch. This is the innermost enclosing SI's say, passed
  // on through loops; false outside every SI.
  bool branchUsed = false;

  static bool isError(const ObjectRef& value) { return value->Type() == "ERROR"; }
  static bool isInteger(const ObjectRef& value) { return value->Type() == "INTEGER"; }
  static bool isBoolean(const ObjectRef& value) { return value->Type() == "BOOLEAN"; }
  // These casts are valid only after isInteger or isBoolean has checked the type.
  static std::int64_t integerOf(const ObjectRef& value) { return static_cast<const Integer&>(*value).Value; }
  static bool booleanOf(const ObjectRef& value) { return static_cast<const Boolean&>(*value).Value; }

  // Integers are true when nonzero, NULL is false, and any other kind is true; callers return
  // errors before they ever test truth.
  static bool isTruthy(const ObjectRef& value) {
    if (value->Type() == "INTEGER") return static_cast<const Integer&>(*value).Value != 0;
    if (value->Type() == "BOOLEAN") return static_cast<const Boolean&>(*value).Value;
    if (value->Type() == "NULL") return false;
    return true;
  }

  // Returns false once the budget is spent, without going below zero.
  bool takeTurn() {
    if (turnsLeft == 0) return false;
    --turnsLeft;
    return true;
  }

  // A list of statements; only the last one's value is the list's, and only
  // it is wanted when the list's is.
  ObjectRef statements(const ast::List<ast::Statement>& list, bool wanted = true) {
    // An empty list gives null, and the first error stops the list and becomes its value.
    ObjectRef result = nullValue();
    for (std::size_t i = 0; i < list.size(); ++i) {
      result = statement(list[i], wanted && i + 1 == list.size());
      if (isError(result)) return result;
    }
    return result;
  }

  ObjectRef statement(const ast::Statement* node, bool wanted) {
    if (node == nullptr) return nullValue();
    switch (node->kind) {
      case ast::NodeKind::ExpressionStatement: {
        const ast::Expression* expression = static_cast<const ast::ExpressionStatement&>(*node).Expression;
        if (expression != nullptr && expression->kind == ast::NodeKind::IfBlock) {
          // A SI written as a statement inherits branchUsed as its "used" flag, so it fails for
          // lack of a branch only when the enclosing SI's value is itself used.
          return ifBlock(static_cast<const ast::IfBlock&>(*expression), branchUsed, wanted);
        }
        return eval(expression, wanted);
      }
      case ast::NodeKind::BlockStatement:
        return statements(static_cast<const ast::BlockStatement&>(*node).Statements, wanted);
      case ast::NodeKind::WhileLoop: return whileLoop(static_cast<const ast::WhileLoop&>(*node), wanted);
      default: return eval(node, wanted);
    }
  }

  static std::string overflow(std::string_view op, std::int64_t l, std::int64_t r) {
    return "dépassement : " + std::to_string(l) + " " + std::string(op) + " " + std::to_string(r) +
           " ne tient pas dans un entier de 64 bits";
  }

  // Level 2's arithmetic: a result past 64 bits ends the run.
  ObjectRef levelTwoIntegerInfix(std::string_view op, std::int64_t l, std::int64_t r) {
    std::int64_t out = 0;
    // The builtin returns true on signed overflow, so a sum past 64 bits becomes an error instead
    // of wrapping.
    if (op == "+") return __builtin_add_overflow(l, r, &out) ? makeError(overflow(op, l, r)) : makeInteger(out);
    if (op == "-") return __builtin_sub_overflow(l, r, &out) ? makeError(overflow(op, l, r)) : makeInteger(out);
    if (op == "*") return __builtin_mul_overflow(l, r, &out) ? makeError(overflow(op, l, r)) : makeInteger(out);
    if (op == "/") {
      if (r == 0) return makeError("division par zéro");
      // INT64_MIN / -1 is the one quotient that does not fit.
      if (l == INT64_MIN && r == -1) return makeError(overflow(op, l, r));
      return makeInteger(l / r);
    }
    if (op == "%" || op == "MOD") {
      if (r == 0) return makeError("division par zéro");
      // C++ % truncates toward zero, so -7 % 3 gives -1. Dividing by -1 always leaves 0, and
      // returning that directly avoids evaluating INT64_MIN % -1.
      return makeInteger(r == -1 ? 0 : l % r);  // the remainder has the dividend's sign
    }
    if (op == "<" || op == "PLUS_PETIT") return makeBoolean(l < r);
    if (op == ">" || op == "PLUS_GRAND") return makeBoolean(l > r);
    if (op == "<=" || op == "PLUS_PETIT_OU_EGAL") return makeBoolean(l <= r);
    if (op == ">=" || op == "PLUS_GRAND_OU_EGAL") return makeBoolean(l >= r);
    if (op == "==" || op == "EGAL") return makeBoolean(l == r);
    if (op == "!=" || op == "DIFFERENT") return makeBoolean(l != r);
    return makeError("unknown operator: " + std::string(op));
  }

  ObjectRef integerInfix(std::string_view op, std::int64_t l, std::int64_t r) {
    // At level 1 arithmetic wraps modulo 2^64 through unsigned casts, so INT64_MAX + 1 gives
    // INT64_MIN. Level 1 has no % or ordering beyond < and >, so those operators fall to the
    // unknown-operator error.
    if (levelTwo) return levelTwoIntegerInfix(op, l, r);
    const auto ul = static_cast<std::uint64_t>(l);
    const auto ur = static_cast<std::uint64_t>(r);
    if (op == "+") return makeInteger(static_cast<std::int64_t>(ul + ur));
    if (op == "-") return makeInteger(static_cast<std::int64_t>(ul - ur));
    if (op == "*") return makeInteger(static_cast<std::int64_t>(ul * ur));
    if (op == "/") {
      if (r == 0) return makeError("division by zero");
      // Negation done on the unsigned value, so INT64_MIN / -1 wraps to INT64_MIN rather than
      // trapping.
      if (r == -1) return makeInteger(static_cast<std::int64_t>(0 - ul));
      return makeInteger(l / r);
    }
    if (op == "<" || op == "PLUS_PETIT") return makeBoolean(l < r);
    if (op == ">" || op == "PLUS_GRAND") return makeBoolean(l > r);
    if (op == "==" || op == "EGAL") return makeBoolean(l == r);
    if (op == "!=" || op == "DIFFERENT") return makeBoolean(l != r);
    return makeError("unknown operator: " + std::string(op));
  }

  ObjectRef infix(std::string_view op, const ObjectRef& left, const ObjectRef& right) {
    // The left operand's error wins when both sides are errors.
    if (isError(left)) return left;
    if (isError(right)) return right;
    if (left->Type() == "INTEGER" && right->Type() == "INTEGER") {
      return integerInfix(op, static_cast<const Integer&>(*left).Value, static_cast<const Integer&>(*right).Value);
    }
    if (levelTwo) {
      return makeError("« " + std::string(op) + " » attend deux nombres, il a reçu " + frenchKind(left) + " et " +
                       frenchKind(right));
    }
    std::string message = "unknown operator: ";
    message.append(left->Type()).append(" ").append(op).append(" ").append(right->Type());
    return makeError(std::move(message));
  }

  ObjectRef simpleLoop(const ast::SimpleLoop& node, bool wanted) {
    // Both bounds are evaluated once, before the first turn. The range is inclusive, and start >
    // end runs no turn, leaves the counter unbound and gives null.
    const ObjectRef start = eval(node.Start);
    if (isError(start)) return start;
    const ObjectRef end = eval(node.End);
    if (isError(end)) return end;
    if (start->Type() != "INTEGER" || end->Type() != "INTEGER") {
      return makeError(levelTwo ? "les bornes de la boucle doivent être des nombres" : "loop bounds must be integers");
    }
    ObjectRef result = nullValue();
    std::int64_t counter = static_cast<const Integer&>(*start).Value;
    const std::int64_t last = static_cast<const Integer&>(*end).Value;
    while (counter <= last) {
      if (!takeTurn()) return makeError("turn budget exhausted");
      // The counter is bound before each pass, so after the loop the store holds the last value
      // reached.
      store.set(std::string(node.Counter->Value), makeInteger(counter));
      if (node.Body != nullptr && node.Body->kind == ast::NodeKind::BlockStatement) {
        result = statements(static_cast<const ast::BlockStatement&>(*node.Body).Statements, wanted);
        if (isError(result)) return result;
      } else {
        result = statement(node.Body, wanted);
        if (isError(result)) return result;
      }
      // Leaving before the increment lets the loop end at last == INT64_MAX without overflowing
      // the counter.
      if (counter == last) break;
      ++counter;
    }
    return result;
  }

  ObjectRef whileLoop(const ast::WhileLoop& node, bool wanted) {
    ObjectRef result = nullValue();
    for (;;) {
      // A turn is taken before every test of the condition, the final false one included, so a
      // body that runs 3 times spends 4 turns.
      if (!takeTurn()) return makeError("turn budget exhausted");
      const ObjectRef condition = eval(node.Condition);
      if (isError(condition)) return condition;
      if (!isTruthy(condition)) return result;
      result = statement(node.Body, wanted);
      if (isError(result)) return result;
    }
  }

  // used: a SI that takes no branch and has no SINON fails, when its value
  // is also needed; what its branches end with is then used in turn.
  ObjectRef ifBlock(const ast::IfBlock& node, bool used, bool needed) {
    // The enclosing flag is saved and restored, so branchUsed applies only to statements inside
    // this SI's chosen branch. For example, in a used SI whose branch ends with a nested SI with
    // no SINON and a false condition, the nested one fails instead of giving null.
    const bool outer = branchUsed;
    const ObjectRef condition = eval(node.Condition);
    if (isError(condition)) return condition;
    const ast::BlockStatement* branch = isTruthy(condition) ? node.Consequence : node.Alternative;
    if (branch == nullptr) {
      if (used && needed) return makeError("ce SI n'a pas de valeur : sa condition est fausse et il n'a pas de SINON");
      return nullValue();
    }
    branchUsed = used && needed;
    ObjectRef result = statements(branch->Statements, needed);
    branchUsed = outer;
    return result;
  }

  ObjectRef prefix(const ast::PrefixExpression& node) {
    // A minus written directly before an integer literal is negated straight from the literal,
    // without the overflow check further down.
    if (!node.isNot() && node.Right != nullptr && node.Right->kind == ast::NodeKind::IntegerLiteral) {
      return makeInteger(-static_cast<const ast::IntegerLiteral&>(*node.Right).Value);
    }
    const ObjectRef value = eval(node.Right);
    if (isError(value)) return value;
    if (node.isNot()) {
      if (!isBoolean(value)) return makeError("« NON » attend un booléen, il a reçu " + frenchKind(value));
      return makeBoolean(!booleanOf(value));
    }
    if (!isInteger(value)) return makeError("« - » attend un nombre, il a reçu " + frenchKind(value));
    // -INT64_MIN has no 64-bit value, so it is reported as an overflow.
    if (integerOf(value) == INT64_MIN) {
      return makeError("dépassement : -(" + std::to_string(integerOf(value)) +
                       ") ne tient pas dans un entier de 64 bits");
    }
    return makeInteger(-integerOf(value));
  }

  static ObjectRef notBooleans(const std::string& word, const ObjectRef& value) {
    return makeError("« " + word + " » attend deux booléens, il a reçu " + frenchKind(value));
  }

  // A chain of ET and OU is walked along its left spine, as operators are;
  // the right side runs only when the left does not decide.
  ObjectRef logical(const ast::LogicalExpression& top) {
    // Left-deep chains are collected into a vector and walked in a loop, so a long chain costs no
    // recursion depth.
    std::vector<const ast::LogicalExpression*> spine;
    const ast::Expression* leftmost = &top;
    while (leftmost != nullptr && leftmost->kind == ast::NodeKind::LogicalExpression) {
      spine.push_back(static_cast<const ast::LogicalExpression*>(leftmost));
      leftmost = spine.back()->Left;
    }
    ObjectRef value = eval(leftmost);
    for (auto level = spine.rbegin(); level != spine.rend(); ++level) {
      const ast::LogicalExpression& node = **level;
      const std::string word = node.isAnd() ? "ET" : "OU";
      if (isError(value)) return value;
      if (!isBoolean(value)) return notBooleans(word, value);
      // When the left value already decides the result (FAUX for ET, VRAI for OU), the right side
      // is never evaluated. In FAUX ET x, x is not looked up, yet the decided value is still
      // checked by every outer level of the chain.
      if (booleanOf(value) != node.isAnd()) continue;  // decided: FAUX for ET, VRAI for OU
      value = eval(node.Right);
      if (isError(value)) return value;
      if (!isBoolean(value)) return notBooleans(word, value);
    }
    return value;
  }

  static std::string display(const ObjectRef& value) {
    // Values other than integers and booleans print as "rien".
    if (isInteger(value) || isBoolean(value)) return value->String();
    return "rien";
  }

  ObjectRef print(const ast::PrintStatement& node) {
    std::string line;
    for (const ast::Expression* argument : node.Arguments) {
      if (!line.empty()) line += ' ';
      // Text literals are copied raw into the line; sending them through eval would give the error
      // eval returns for text.
      if (argument != nullptr && argument->kind == ast::NodeKind::TextLiteral) {
        line += static_cast<const ast::TextLiteral&>(*argument).Token.Literal;
        continue;
      }
      const ObjectRef value = eval(argument);
      if (isError(value)) return value;
      line += display(value);
    }
    // With no io the line is built and then dropped, and the statement still gives null.
    if (io != nullptr) io->show(line);
    return nullValue();
  }

  ObjectRef read(const ast::ReadStatement& node) {
    // Names are read in order, each bound before the next read, so an end of input or a
    // non-integer reply leaves the earlier names already set.
    for (const ast::Identifier* identifier : node.Names) {
      const std::string name(identifier->Value);
      runtime::Io::Reply reply;
      // With no io the default Reply stands, the same value the Io classes in these fuzz targets
      // return at end of input.
      if (io != nullptr) reply = io->read(name);
      if (reply.kind == runtime::Io::Reply::Kind::End) {
        return makeError("LIRE " + name + " : l'entrée est finie, « " + name + " » n'a pas reçu de valeur");
      }
      if (reply.kind == runtime::Io::Reply::Kind::NotAnInteger) {
        return makeError("LIRE " + name + " : « " + reply.text + " » n'est pas un nombre entier");
      }
      store.set(name, makeInteger(reply.value));
    }
    return nullValue();
  }

  // wanted: whether the value is used by what holds it; only a SI, and the
  // statements of a loop, care.
  ObjectRef eval(const ast::Node* node, bool wanted = true) {
    if (node == nullptr) return nullValue();
    switch (node->kind) {
      case ast::NodeKind::Program: return statements(static_cast<const ast::Program&>(*node).Statements);
      case ast::NodeKind::BlockStatement:
      case ast::NodeKind::ExpressionStatement:
      case ast::NodeKind::WhileLoop: return statement(static_cast<const ast::Statement*>(node), wanted);
      case ast::NodeKind::Identifier: {
        const std::string name(static_cast<const ast::Identifier&>(*node).Value);
        if (const ObjectRef* value = store.get(name)) return *value;
        if (levelTwo) return makeError("« " + name + " » n'a pas encore de valeur");
        return makeError("identifier not found: " + name);
      }
      case ast::NodeKind::IntegerLiteral: return makeInteger(static_cast<const ast::IntegerLiteral&>(*node).Value);
      case ast::NodeKind::InfixExpression: {
        // A chain of operators is a left-deep tree as deep as it is long: it
        // is walked along its left spine, each left operand before its right.
        std::vector<const ast::InfixExpression*> spine;
        const ast::Expression* leftmost = static_cast<const ast::Expression*>(node);
        while (leftmost != nullptr && leftmost->kind == ast::NodeKind::InfixExpression) {
          spine.push_back(static_cast<const ast::InfixExpression*>(leftmost));
          leftmost = spine.back()->Left;
        }
        ObjectRef value = eval(leftmost);
        for (auto level = spine.rbegin(); level != spine.rend(); ++level) {
          // The right operand is evaluated even when value is already an error; infix then hands
          // back the left error.
          const ObjectRef right = eval((*level)->Right);
          value = infix((*level)->Operator, value, right);
        }
        return value;
      }
      case ast::NodeKind::AssignmentStatement: {
        const auto& assignment = static_cast<const ast::AssignmentStatement&>(*node);
        ObjectRef value = eval(assignment.Value);
        // An error value is bound too, and it is also returned, which stops the enclosing
        // statement list.
        store.set(std::string(assignment.Name->Value), value);
        return value;
      }
      case ast::NodeKind::IfExpression: {
        const auto& conditional = static_cast<const ast::IfExpression&>(*node);
        const ObjectRef condition = eval(conditional.Condition);
        if (isError(condition)) return condition;
        // Level 1's conditional has no "used" check: with a false condition and no alternative it
        // gives null.
        if (isTruthy(condition)) return eval(conditional.Consequence);
        if (conditional.Alternative != nullptr) return eval(conditional.Alternative);
        return nullValue();
      }
      case ast::NodeKind::SimpleLoop: return simpleLoop(static_cast<const ast::SimpleLoop&>(*node), wanted);
      // Level 2's nodes, which level 1's parser never builds.
      case ast::NodeKind::BooleanLiteral: return makeBoolean(static_cast<const ast::BooleanLiteral&>(*node).Value);
      case ast::NodeKind::TextLiteral: return makeError("un texte entre guillemets ne s'écrit qu'après AFFICHER");
      case ast::NodeKind::PrefixExpression: return prefix(static_cast<const ast::PrefixExpression&>(*node));
      case ast::NodeKind::LogicalExpression: return logical(static_cast<const ast::LogicalExpression&>(*node));
      // A SI inside a calculation is used as a value.
      case ast::NodeKind::IfBlock: return ifBlock(static_cast<const ast::IfBlock&>(*node), true, wanted);
      case ast::NodeKind::PrintStatement: return print(static_cast<const ast::PrintStatement&>(*node));
      case ast::NodeKind::ReadStatement: return read(static_cast<const ast::ReadStatement&>(*node));
    }
    // Node kinds not handled above evaluate to null.
    return nullValue();
  }
};

}  // namespace

ObjectRef evaluate(const ast::Node* node, Store& store, std::uint64_t& turnsLeft, token::Level level,
                   runtime::Io* io) {
  // branchUsed starts false, since the top level is outside every SI.
  Walker walker{store, turnsLeft, level == token::Level::Two, io};
  return walker.eval(node);
}

}  // namespace reference
