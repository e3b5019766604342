// The language's levels: level 1 is the default and never changes; level 2
// adds loops on a condition, statements in SI, more operators, AFFICHER and
// LIRE. A file asks for level 2 on its first line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace token {

enum class Level : std::uint8_t { One = 1, Two = 2 };

// The level a source asks for: Two when its first line is "# niveau 2"
// (any case for "niveau", a byte-order mark before it, spaces and a CR
// after it), One for every other text.
Level levelOfSource(std::string_view source);

// "1" or "2", as the command line gives it; nothing for any other text.
std::optional<Level> levelFromText(std::string_view text);

}  // namespace token
