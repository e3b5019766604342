// What the parsed tree shows: the names that get a value, names read before
// they have one, a SI without SINON inside a calculation, two values side by
// side with no operator, and the statements that hold nothing; at level 2
// also texts outside AFFICHER and operators given the wrong kind of value
// where the tree alone makes it certain.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "checker/finding.h"
#include "checker/parse_rules.h"
#include "parser/parser.h"

namespace checker {

struct TreeFacts {
  // Every name assigned, or counted by a loop, anywhere in the text.
  std::set<std::string, std::less<>> assignedNames;
  // Where each statement with no expression starts: the statements made of
  // a token that starts nothing.
  std::set<std::size_t> emptyStatements;
  std::vector<Finding> findings;
  // The text holds no statement at all.
  bool noStatement = true;
  // Once findings, failures and empty statements reached the cap, the
  // statement starting here and those after it kept none (their names
  // still count as assigned).
  std::size_t keptBefore = static_cast<std::size_t>(-1);
};

// Parses the rest of the text through parser a statement at a time, each
// statement's tree dropped once walked: however long the text, no more than
// one statement's tree is held.
// known: whether a name has a value before the text runs (the session's
// store); null when that is not known, and then no name is reported as read
// before it has a value.
// log: where the parser records its failures; closed past the cap.
TreeFacts treeFacts(parser::Parser& parser, const SourceTokens& tokens,
                    const std::function<bool(std::string_view)>* known, token::Level level, RecordedFailures& log,
                    std::size_t cap);

}  // namespace checker
