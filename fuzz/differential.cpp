// Fuzz target: every way the engine is driven, against the reference tree
// walker. The input is one or more programs separated by the byte 0x01, run
// one after the other against one store. Each program is run:
// - by Evaluate, compiled whole;
// - a statement at a time in pieces, as a file run does, with a piece per
//   statement and with the file run's own piece size;
// - a statement at a time with pauses after statements and between slices
//   of loop turns, the places and sizes drawn from the program's own bytes;
// - as session entries: split at its line feeds, each line a program of its
//   own (at level 2, a line that opens a block joined with the next ones up
//   to its FIN) against a store of the session's, compared with the
//   reference run the same way.
// After each, every way must give the reference's result and hold the same
// bindings: names, kinds, texts and order, and the same summary. Any
// difference aborts, with both sides printed.
// A program whose first line asks for level 2 is run at level 2 by every way
// and by the reference: each way then also writes the same AFFICHER lines,
// and LIRE gets the same replies (a fixed list, then the end of the input).
// Its session entries run at level 2 too, as a session opened at level 2
// runs each entry compiled whole.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/compiler.h"
#include "evaluator/evaluator.h"
#include "evaluator/program_run.h"
#include "fuzz/reference/reference_evaluator.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "machine/machine.h"
#include "runtime/fuzzing.h"
#include "runtime/io.h"
#include "token/level.h"

namespace {

constexpr std::uint64_t kTurns = 10000;

// What LIRE is given, the same for every way: integers with and without
// spaces and signs, one that is no integer, then the end.
class ScriptedIo final : public runtime::Io {
 public:
  void show(std::string_view line) override {
    shown += line;
    shown += '\n';
  }
  Reply read(std::string_view) override {
    static constexpr std::string_view kReplies[] = {"7", " -3 ", "0", "9223372036854775807", "-12", "douze"};
    Reply reply;
    if (next >= std::size(kReplies)) return reply;
    reply.text = std::string(kReplies[next++]);
    const auto value = runtime::integerReply(reply.text);
    reply.kind = value ? Reply::Kind::Integer : Reply::Kind::NotAnInteger;
    reply.value = value.value_or(0);
    return reply;
  }
  std::string shown;

 private:
  std::size_t next = 0;
};

std::string describe(const runtime::ObjectRef& value) {
  return std::string(value->Type()) + " " + value->String();
}

std::string engineStore(const runtime::Environment& env) {
  std::string out;
  for (const auto& binding : env.GetAll()) out += binding.name + ": " + describe(binding.value) + "\n";
  out += "shown " + std::to_string(env.shownCount()) + ":";
  for (const auto& binding : env.firstShown(3)) out += " " + binding.name;
  return out;
}

std::string referenceStore(const reference::Store& store) {
  std::string out;
  std::size_t shown = 0;
  std::string first;
  for (const auto& [name, value] : store.bindings()) {
    out += name + ": " + describe(value) + "\n";
    if (value->Type() == "ERROR") continue;
    if (++shown <= 3) first += " " + name;
  }
  return out + "shown " + std::to_string(shown) + ":" + first;
}

[[noreturn]] void differ(std::string_view way, std::string_view program, const std::string& engine,
                         const std::string& expected) {
  std::fprintf(stderr, "way: %.*s\nprogram: %.*s\nengine:\n%s\nreference:\n%s\n", static_cast<int>(way.size()),
               way.data(), static_cast<int>(program.size()), program.data(), engine.c_str(), expected.c_str());
  std::abort();
}

// Runs a program with the reference and compares what a way of the engine gave.
struct Comparison {
  std::string_view way;
  std::string_view program;
  reference::Store& store;
  runtime::Environment& env;

  void check(const std::string& engineResult, const std::string& expectedResult, const ScriptedIo& engineIo,
             const ScriptedIo& expectedIo) const {
    if (engineResult != expectedResult) differ(way, program, engineResult, expectedResult);
    if (engineIo.shown != expectedIo.shown) differ(way, program, engineIo.shown, expectedIo.shown);
    const std::string engineBindings = engineStore(env);
    const std::string expectedBindings = referenceStore(store);
    if (engineBindings != expectedBindings) differ(way, program, engineBindings, expectedBindings);
  }
};

std::string referenceResult(std::string_view source, reference::Store& store, token::Level level, ScriptedIo& io) {
  auto l = lexer::New(std::string(source), level);
  auto p = parser::New(l);
  const auto program = p.ParseProgram();
  std::uint64_t turns = kTurns;
  return describe(reference::evaluate(program.get(), store, turns, level, &io));
}

// Compiled whole: as Evaluate does at level 1, and as the session does a
// line at level 2, with its io.
std::string evaluatedWhole(std::string_view source, runtime::Environment& env, token::Level level, ScriptedIo& io) {
  auto l = lexer::New(std::string(source), level);
  auto p = parser::New(l);
  const auto program = p.ParseProgram();
  runtime::fuzzing::turnsLeft = kTurns;
  if (level == token::Level::One) return describe(evaluator::Evaluate(program.get(), env));
  const compiler::Code code = compiler::compile(program.get(), env, compiler::Options{false, level});
  machine::Machine engine(env);
  machine::RunOptions options;
  options.io = &io;
  machine::Outcome outcome = engine.start(code, options);
  while (outcome.state != machine::Outcome::State::Finished) outcome = engine.resume();
  env.forgetUnbound(code.newSlots);
  return describe(outcome.value);
}

std::string evaluatedInPieces(std::string_view source, runtime::Environment& env, std::size_t piece,
                              ScriptedIo& io) {
  runtime::fuzzing::turnsLeft = kTurns;
  evaluator::ProgramRun::Options options;
  options.pieceInstructions = piece;
  options.io = &io;
  return describe(evaluator::EvaluateProgram(std::string(source), env, options));
}

// A run that pauses where the program's bytes say, and goes on each time.
std::string evaluatedWithPauses(std::string_view source, runtime::Environment& env, ScriptedIo& io) {
  std::uint64_t seed = 1469598103934665603ull;
  for (const char c : source) seed = (seed ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  evaluator::ProgramRun::Options options;
  options.steps = (seed & 1) != 0;
  options.turnsBetweenLooks = static_cast<std::uint32_t>(1 + (seed >> 1) % 8);
  options.turnsPerSlice = (seed >> 4) % 3 == 0 ? 0 : 1 + (seed >> 6) % 20;
  options.pieceInstructions = (seed >> 11) % 2 == 0 ? 1 : evaluator::kPieceInstructions;
  options.io = &io;
  runtime::fuzzing::turnsLeft = kTurns;
  evaluator::ProgramRun run(std::string(source), env, options);
  while (run.resume().state != machine::Outcome::State::Finished) {
  }
  return describe(run.result());
}

// The ways that run a program against one store from program to program.
struct Engine {
  std::string_view way;
  std::unique_ptr<runtime::Environment> env = runtime::NewEnvironment();
  std::size_t piece;  // 0: compiled whole, 1 or more: in pieces of that size
  bool paused = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Engine engines[] = {{"whole", runtime::NewEnvironment(), 0},
                      {"pieces of 1", runtime::NewEnvironment(), 1},
                      {"pieces", runtime::NewEnvironment(), evaluator::kPieceInstructions},
                      {"paused", runtime::NewEnvironment(), 1, true}};
  reference::Store store;
  auto sessionEnv = runtime::NewEnvironment();
  reference::Store sessionStore;

  std::size_t begin = 0;
  while (begin <= input.size()) {
    std::size_t end = input.find('\x01', begin);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view source = input.substr(begin, end - begin);
    begin = end + 1;

    // Every way starts from the same store and must end with the same, so
    // the reference runs once for all of them.
    const token::Level level = token::levelOfSource(source);
    ScriptedIo expectedIo;
    const std::string expected = referenceResult(source, store, level, expectedIo);
    for (Engine& engine : engines) {
      ScriptedIo io;
      const std::string got = engine.paused       ? evaluatedWithPauses(source, *engine.env, io)
                              : engine.piece == 0 ? evaluatedWhole(source, *engine.env, level, io)
                                                  : evaluatedInPieces(source, *engine.env, engine.piece, io);
      Comparison{engine.way, source, store, *engine.env}.check(got, expected, io, expectedIo);
    }

    // At level 2 a line that opens a block goes on with the next lines up
    // to its FIN, as the session joins them, and the entry runs whole.
    std::string pending;
    std::size_t lineBegin = 0;
    while (lineBegin <= source.size()) {
      std::size_t lineEnd = source.find('\n', lineBegin);
      if (lineEnd == std::string_view::npos) lineEnd = source.size();
      std::string_view line = source.substr(lineBegin, lineEnd - lineBegin);
      lineBegin = lineEnd + 1;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      std::string joined;
      if (level == token::Level::Two && (!pending.empty() || parser::blocksLeftOpen(line, level) > 0)) {
        pending.append(line).append("\n");
        // An entry left open at the end of the input is never run.
        if (parser::blocksLeftOpen(pending, level) > 0) continue;
        joined = std::exchange(pending, {});
        line = joined;
      }
      ScriptedIo lineExpectedIo;
      const std::string lineExpected = referenceResult(line, sessionStore, level, lineExpectedIo);
      ScriptedIo lineIo;
      const std::string lineGot = evaluatedWhole(line, *sessionEnv, level, lineIo);
      Comparison{"session entries", line, sessionStore, *sessionEnv}.check(lineGot, lineExpected, lineIo,
                                                                          lineExpectedIo);
    }
  }
  return 0;
}
