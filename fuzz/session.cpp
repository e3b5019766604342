// Fuzz target: the interactive session, fed the input as its standard input.
// Loops get a budget of turns per input, shared by all its lines. An input
// whose first line asks for level 2 runs a session at level 2, as
// --niveau 2 opens one.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "runtime/fuzzing.h"
#include "repl/line_reader.h"
#include "repl/repl.h"
#include "token/level.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runtime::fuzzing::turnsLeft = 10000;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::istringstream in(input);
  std::ostringstream out;
  repl::StreamBytes bytes(in);
  repl::LineReader reader(bytes);
  repl::Run(reader, out, token::levelOfSource(input));
  return 0;
}
