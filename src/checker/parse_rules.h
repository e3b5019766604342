// The rules fed by the parser's failures: what each failed rule expected and
// found, told in the words of the construct it belonged to. A failure that
// follows from an earlier one is left out.
#pragma once

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "checker/finding.h"
#include "parser/failure_log.h"

namespace checker {

// Collects the failures of one parse, in the order they happen.
class RecordedFailures final : public parser::FailureLog {
 public:
  void record(const parser::ParseFailure& failure) override {
    if (!closed) failures.push_back(failure);
  }
  std::vector<parser::ParseFailure> failures;
  // Set once enough was found: the statements parsed after record nothing.
  bool closed = false;
};

struct ParseFindings {
  std::vector<Finding> findings;
  // Stretches of text where a construct failed: whatever else the tree
  // shows there follows from that failure.
  std::vector<std::pair<std::size_t, std::size_t>> brokenConstructs;
};

// emptyStatements: where the statements that hold nothing start (TreeFacts).
ParseFindings parseFindings(const Context& context, const std::vector<parser::ParseFailure>& failures,
                            const std::set<std::size_t>& emptyStatements);

}  // namespace checker
