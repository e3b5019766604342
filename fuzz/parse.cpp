// Fuzz target: lexer and parser together, and the canonical text of
// whatever they build. Nothing may crash, hang or exhaust the stack.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lexer/lexer.h"
#include "parser/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto l = lexer::New(std::string(reinterpret_cast<const char*>(data), size));
  auto p = parser::New(l);
  const auto program = p.ParseProgram();
  const std::string text = program->String();
  (void)text;
  return 0;
}
