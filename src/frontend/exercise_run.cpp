/*
 * Runs one exercise case on a program and judges the outcome. runCase binds the givens into a
 * SteppedRun and gives it a CaseIo, which feeds the case's input to LIRE and keeps AFFICHER's
 * lines in the CaseRun being built. It then advances the run while watching the clock and, with a
 * trace, records each step. When the run ends or is stopped, the names asked for are read from its
 * variables. casePassed relies on the expected names coming first in that list.
 */
#include "frontend/exercise_run.h"

#include <algorithm>
#include <utility>

#include "frontend/stepped_run.h"
#include "runtime/interruption.h"
#include "runtime/io.h"

namespace frontend {

namespace {

// Loop turns between two looks at the clock: about a millisecond's worth.
constexpr std::uint64_t kTurnsPerLook = 1 << 16;
// Statements between two looks when the run pauses at each.
constexpr std::size_t kStepsPerLook = 1024;

// The case's input for LIRE, and AFFICHER's lines kept up to a bound.
class CaseIo final : public runtime::Io {
 public:
  CaseIo(const std::vector<std::string>& input, CaseRun& outcome) : input(input), outcome(outcome) {}

  // Once a line is dropped every later one is dropped too, even a short one, so the kept lines are
  // always a prefix of what was shown.
  void show(std::string_view line) override {
    if (outcome.shownCut || outcome.shown.size() >= kMaxShownLines || bytes + line.size() > kMaxShownBytes) {
      outcome.shownCut = true;
      return;
    }
    bytes += line.size();
    outcome.shown.emplace_back(line);
  }

  // Hands out the case's replies in order, one for each LIRE. A reply that runtime::integerReply
  // accepts becomes an integer; any other keeps its text as NotAnInteger.
  Reply read(std::string_view) override {
    Reply reply;
    if (next >= input.size()) return reply;  // the end: the run says so
    const std::string& text = input[next++];
    if (const std::optional<std::int64_t> value = runtime::integerReply(text)) {
      reply.kind = Reply::Kind::Integer;
      reply.value = *value;
    } else {
      reply.kind = Reply::Kind::NotAnInteger;
      reply.text = text;
    }
    return reply;
  }

 private:
  // Both references point into runCase's own case and outcome, which outlive the CaseIo created
  // there.
  const std::vector<std::string>& input;
  CaseRun& outcome;
  std::size_t next = 0;
  std::size_t bytes = 0;
};

// A boolean value stays a boolean; every other kind becomes an integer.
runtime::ObjectRef objectOf(const exercise::Value& value) {
  return value.kind == exercise::Value::Kind::Boolean ? runtime::makeBoolean(value.truth)
                                                      : runtime::makeInteger(value.number);
}

// An unbound name gives no value and "sans valeur". An object that is neither integer nor boolean
// gives no value but "erreur", which casePassed counts as a mismatch.
Obtained obtainedFrom(const runtime::Environment& env, const std::string& name) {
  const auto [object, found] = env.Get(name);
  if (!found || !object) return {std::nullopt, "sans valeur"};
  switch (object->kind()) {
    case runtime::ObjectKind::Integer: {
      const exercise::Value value{exercise::Value::Kind::Integer, static_cast<const runtime::Integer&>(*object).Value,
                                  false};
      return {value, exercise::valueText(value)};
    }
    case runtime::ObjectKind::Boolean: {
      const exercise::Value value{exercise::Value::Kind::Boolean, 0,
                                  static_cast<const runtime::Boolean&>(*object).Value};
      return {value, exercise::valueText(value)};
    }
    default: return {std::nullopt, "erreur"};
  }
}

}  // namespace

// Names already present are skipped: expected (s) and names (s, n) give (s, n).
std::vector<std::string> namesAsked(const exercise::Case& c, const std::vector<std::string>& names) {
  std::vector<std::string> asked;
  for (const exercise::Binding& b : c.expected) asked.push_back(b.name);
  for (const std::string& name : names) {
    if (std::find(asked.begin(), asked.end(), name) == asked.end()) asked.push_back(name);
  }
  return asked;
}

CaseRun runCase(std::string source, const exercise::Case& c, const std::vector<std::string>& names,
                const CaseSetting& setting) {
  CaseRun outcome;
  CaseIo io(c.input, outcome);
  SteppedRun::Options options;
  options.steps = setting.trace != nullptr;
  options.turnsPerSlice = kTurnsPerLook;
  options.level = setting.level;
  options.io = &io;
  for (const exercise::Binding& given : c.givens) options.givens.emplace_back(given.name, objectOf(given.value));
  SteppedRun run(std::move(source), std::move(options));
  // The givens are there before the first step: not changed by it.
  if (setting.trace != nullptr) setting.trace->startFrom(run.variables());

  const auto start = std::chrono::steady_clock::now();
  std::size_t steps = 0;
  // Step pauses come only when steps were asked for, that is with a trace. Other pauses come once
  // per slice of kTurnsPerLook loop turns.
  for (SteppedRun::Pause pause = run.advance(); pause != SteppedRun::Pause::Finished; pause = run.advance()) {
    if (pause == SteppedRun::Pause::Step) {
      setting.trace->record(run.stepLine(), run.variables());
      if (++steps == setting.stepLimit) {
        // One pause more tells a run that ends here from one that goes on;
        // a pause comes at least once a slice.
        if (run.advance() == SteppedRun::Pause::Finished) break;
        run.stop();
        outcome.cut = true;
        break;
      }
      // During step pauses the clock is read only every kStepsPerLook steps, not at each step.
      if (steps % kStepsPerLook != 0) continue;
    }
    if (std::chrono::steady_clock::now() - start > setting.limit) {
      run.stop();
      outcome.end = CaseRun::End::TooLong;
      break;
    }
  }
  // A run stopped for time or for the step limit is not classified further; its result comes from
  // the stop.
  if (outcome.end != CaseRun::End::TooLong && !outcome.cut) {
    if (runtime::isInterruption(run.result())) {
      outcome.end = CaseRun::End::Interrupted;
    } else if (const runtime::Error* error = failureOf(run.result())) {
      outcome.end = CaseRun::End::Failed;
      outcome.failure = error->Message;
      if (setting.trace != nullptr) {
        setting.trace->recordFailure(run.failedStepLine(), run.variables(), run.failureMessage());
      }
    }
  }
  // Values are read even from a stopped or failed run, so they show what the names held at that
  // point.
  for (const std::string& name : names) outcome.values.push_back(obtainedFrom(run.variables(), name));
  return outcome;
}

bool casePassed(const exercise::Case& c, const CaseRun& run) {
  if (run.end != CaseRun::End::Finished) return false;
  // The values come in namesAsked's order: the expected ones first.
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    if (i >= run.values.size() || run.values[i].value != c.expected[i].value) return false;
  }
  // Lines are compared exactly, and a cut list never passes even when its kept lines match.
  return !c.checksShown || (!run.shownCut && run.shown == c.shown);
}

}  // namespace frontend
