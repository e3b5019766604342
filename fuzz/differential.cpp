// Fuzz target: the compiled engine against the reference tree walker. The
// input is one or more programs separated by the byte 0x01, run one after the
// other against one store, as session lines are. After each, both must give
// the same result and hold the same bindings: names, kinds, texts and order,
// and the same summary. Any difference aborts, with both sides printed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "evaluator/evaluator.h"
#include "runtime/fuzzing.h"
#include "fuzz/reference/reference_evaluator.h"
#include "lexer/lexer.h"
#include "parser/parser.h"

namespace {

constexpr std::uint64_t kTurns = 10000;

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

[[noreturn]] void differ(std::string_view program, const std::string& engine, const std::string& expected) {
  std::fprintf(stderr, "program: %.*s\nengine:\n%s\nreference:\n%s\n", static_cast<int>(program.size()),
               program.data(), engine.c_str(), expected.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  auto env = runtime::NewEnvironment();
  reference::Store store;
  std::size_t begin = 0;
  while (begin <= input.size()) {
    std::size_t end = input.find('\x01', begin);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view source = input.substr(begin, end - begin);
    begin = end + 1;

    auto l = lexer::New(std::string(source));
    auto p = parser::New(l);
    const auto program = p.ParseProgram();

    runtime::fuzzing::turnsLeft = kTurns;
    const std::string engine = describe(evaluator::Evaluate(program.get(), *env));
    std::uint64_t turns = kTurns;
    const std::string expected = describe(reference::evaluate(program.get(), store, turns));
    if (engine != expected) differ(source, engine, expected);
    const std::string engineBindings = engineStore(*env);
    const std::string expectedBindings = referenceStore(store);
    if (engineBindings != expectedBindings) differ(source, engineBindings, expectedBindings);
  }
  return 0;
}
