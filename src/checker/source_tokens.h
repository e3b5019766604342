// The tokens of a source text as the parser meets them, kept side by side
// with their bytes: the checker looks at what surrounds a token (is it glued
// to the next one, on the same line, matched by a FIN?) after the parse.
// A file of millions of tokens is held in a few bytes a token: each is its
// type and its place in the text, and the text is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <utility>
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
  // lexer of the level reads them. The source must outlive the tokens.
  SourceTokens(std::string_view source, token::Level level);

  std::size_t size() const { return tokens.size(); }
  // Made on each call from the packed form: a value, not a reference.
  SourceToken operator[](std::size_t i) const {
    const Packed& p = tokens[i];
    const std::size_t offset = offsetOf(i);
    const std::size_t length = p.length == kLongToken ? longLength(i) : p.length;
    return {p.type, offset, length, source.substr(offset, length)};
  }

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
  // Eight bytes a token. A length that does not fit is kept aside; an offset
  // keeps its low 32 bits, the high ones told by where the text crossed each
  // 4 GiB.
  struct Packed {
    std::uint32_t offsetLow;
    std::uint16_t length;
    token::TokenType type;
  };
  static constexpr std::uint16_t kLongToken = UINT16_MAX;

  std::size_t offsetOf(std::size_t i) const {
    std::size_t high = 0;
    while (high < crossings.size() && crossings[high] <= i) ++high;
    // In 64 bits: a 32-bit build has no offset past 4 GiB, and no crossing.
    return static_cast<std::size_t>((std::uint64_t{high} << 32) | tokens[i].offsetLow);
  }
  std::size_t longLength(std::size_t i) const;
  std::size_t partnerOf(std::size_t i) const;

  std::string_view source;
  // In blocks: growing never holds the old and the new copy at once.
  std::deque<Packed> tokens;
  // Per 4 GiB of text passed, the first token past it.
  std::vector<std::size_t> crossings;
  // The lengths of kLongToken tokens, by token, in order.
  std::vector<std::pair<std::size_t, std::size_t>> longLengths;
  // Each paired token (a SI or BOUCLE and its FIN, a parenthesis and its
  // match) with its partner, by token; only tokens of the first 4 billion
  // are paired.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> partners;
};

}  // namespace checker
