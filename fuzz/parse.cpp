// Fuzz target: lexer and parser together, and the canonical text of
// whatever they build. Nothing may crash, hang or exhaust the stack. The
// level is the input's, as a file run reads it from its first line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lexer/lexer.h"
#include "parser/parser.h"
#include "token/level.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  auto l = lexer::New(source, token::levelOfSource(source));
  auto p = parser::New(l);
  const auto program = p.ParseProgram();
  const std::string text = program->String();
  (void)text;
  return 0;
}
