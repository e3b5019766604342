// Fuzz target: a whole source text evaluated in a fresh store, with every
// binding rendered afterwards. Loops get a budget of turns per input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "evaluator/evaluator.h"
#include "runtime/fuzzing.h"
#include "lexer/lexer.h"
#include "parser/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runtime::fuzzing::turnsLeft = 10000;
  auto l = lexer::New(std::string(reinterpret_cast<const char*>(data), size));
  auto p = parser::New(l);
  const auto program = p.ParseProgram();
  auto env = runtime::NewEnvironment();
  const auto result = evaluator::Evaluate(program.get(), *env);
  std::string text = std::string(result->Type()) + result->String();
  for (const auto& binding : env->GetAll()) text += binding.name + binding.value->String();
  return 0;
}
