// The tokens of a source text as the parser meets them, kept side by side
// with their bytes: the checker looks at what surrounds a token (is it glued
// to the next one, on the same line, matched by a FIN?) after the parse.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "token/level.h"
#include "token/token.h"

namespace checker {

struct SourceToken {
  token::TokenType type;
  std::size_t offset;
  std::size_t length;     // in bytes of the source: 1 for an illegal byte, 0 for the end
  std::string_view text;  // those bytes; a line feed for a ";" made from one
};

inline constexpr std::size_t kNoToken = static_cast<std::size_t>(-1);

class SourceTokens {
 public:
  // Up to and including the first "EOF", where the parser stops too, as the
  // lexer of the level reads them.
  SourceTokens(std::string_view source, token::Level level);

  std::size_t size() const { return tokens.size(); }
  const SourceToken& operator[](std::size_t i) const { return tokens[i]; }

  // The token that starts at offset, kNoToken if none does.
  std::size_t at(std::size_t offset) const;

  // The two tokens touch: nothing, not even a space, between them.
  bool glued(std::size_t first, std::size_t second) const;
  // A ";" that a line feed made.
  bool isLineBreak(std::size_t i) const;
  // No line feed between the start of first and the start of second.
  bool sameLine(std::size_t first, std::size_t second) const;
  // The FIN that closes the SI or BOUCLE at i (at level 2 also POUR and
  // TANTQUE, and a SINON SI shares its SI's), counting those opened in
  // between, whatever the lines; kNoToken when none does.
  std::size_t closingFin(std::size_t opener) const;
  // Whether any SI or BOUCLE before it leaves this FIN a partner.
  bool finHasOpener(std::size_t fin) const;
  // The ")" that closes the "(" at i, kNoToken when none does.
  std::size_t closingParen(std::size_t open) const;

 private:
  std::string_view source;
  std::vector<SourceToken> tokens;
  std::vector<std::size_t> partner;  // per token: the FIN, SI, BOUCLE or parenthesis that pairs with it
};

}  // namespace checker
