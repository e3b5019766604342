// Fuzz target: a whole source text evaluated in a fresh store, with every
// binding rendered afterwards. Loops get a budget of turns per input. The
// level is the input's first line's; at level 2 AFFICHER's lines are kept
// and LIRE is answered from the input's own bytes, then finds its end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "evaluator/evaluator.h"
#include "evaluator/program_run.h"
#include "runtime/fuzzing.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "runtime/io.h"
#include "token/level.h"

namespace {

// Replies are the input's lines, in order; the shown lines are kept.
class Replies final : public runtime::Io {
 public:
  explicit Replies(std::string_view input) : input(input) {}
  void show(std::string_view line) override { shown.emplace_back(line); }
  Reply read(std::string_view) override {
    Reply reply;
    if (at >= input.size()) return reply;
    std::size_t end = input.find('\n', at);
    if (end == std::string_view::npos) end = input.size();
    reply.text = std::string(input.substr(at, end - at));
    at = end + 1;
    const auto value = runtime::integerReply(reply.text);
    reply.kind = value ? Reply::Kind::Integer : Reply::Kind::NotAnInteger;
    reply.value = value.value_or(0);
    return reply;
  }
  std::vector<std::string> shown;

 private:
  std::string_view input;
  std::size_t at = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runtime::fuzzing::turnsLeft = 10000;
  const std::string source(reinterpret_cast<const char*>(data), size);
  auto env = runtime::NewEnvironment();
  std::string text;
  if (token::levelOfSource(source) == token::Level::One) {
    auto l = lexer::New(source);
    auto p = parser::New(l);
    const auto program = p.ParseProgram();
    const auto result = evaluator::Evaluate(program.get(), *env);
    text = std::string(result->Type()) + result->String();
  } else {
    Replies io(source);
    evaluator::ProgramRun::Options options;
    options.io = &io;
    const auto result = evaluator::EvaluateProgram(source, *env, options);
    text = std::string(result->Type()) + result->String();
    for (const std::string& line : io.shown) text += line;
  }
  for (const auto& binding : env->GetAll()) text += binding.name + binding.value->String();
  return 0;
}
