/*
 * Builds one name per opcode from the shared SORVANE_OPCODES list, in list order, so opcodeName
 * can index it by the opcode's value.
 */
#include "compiler/code.h"

namespace compiler {

namespace {

// Two steps let SORVANE_BINARY_NAME and SORVANE_BRANCH_NAME expand before # turns the result into
// text.
#define SORVANE_STRINGIFY(...) SORVANE_STRINGIFY_EXPANDED(__VA_ARGS__)
#define SORVANE_STRINGIFY_EXPANDED(...) #__VA_ARGS__

constexpr const char* kOpcodeNames[] = {
#define SORVANE_PLAIN(name, what) #name,
#define SORVANE_BINARY(OP, L, R, T) SORVANE_STRINGIFY(SORVANE_BINARY_NAME(OP, L, R, T)),
#define SORVANE_BRANCH(OP, L, R) SORVANE_STRINGIFY(SORVANE_BRANCH_NAME(OP, L, R)),
    SORVANE_OPCODES(SORVANE_PLAIN, SORVANE_BINARY, SORVANE_BRANCH)
#undef SORVANE_PLAIN
#undef SORVANE_BINARY
#undef SORVANE_BRANCH
};
// An opcode whose name is missing here fails this check at compile time.
static_assert(std::size(kOpcodeNames) == kOpcodeCount);

}  // namespace

// The opcode's value must be below kOpcodeCount.
const char* opcodeName(Opcode op) { return kOpcodeNames[static_cast<std::size_t>(op)]; }

}  // namespace compiler
