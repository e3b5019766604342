// A level-2 program's blocks, checked before anything runs: a SI, TANTQUE,
// POUR or BOUCLE that no FIN closes, a SINON after the SINON of its SI, or a
// SINON or FIN that belongs to no block would otherwise run as nothing and
// end in success. Source in, the first such mistake out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace evaluator {

struct BlockMistake {
  std::string message;  // in French, without its line
  std::size_t offset;   // where it is: the block's keyword, or the stray word
};

// The first mistake in the order the program reads, parsed as level 2;
// nothing when every block is whole.
std::optional<BlockMistake> firstBlockMistake(std::string_view source);

}  // namespace evaluator
