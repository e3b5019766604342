// Fuzz target: the interactive session, fed the input as its standard input.
// Loops get a budget of turns per input, shared by all its lines.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "runtime/fuzzing.h"
#include "repl/repl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  runtime::fuzzing::turnsLeft = 10000;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  repl::Start(in, out);
  return 0;
}
