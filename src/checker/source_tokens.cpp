/*
 * Lexes the whole text once and packs each token into eight bytes. It then pairs each block opener
 * with its FIN, and each ( with its ) on the same line. An offset is rebuilt from its low 32 bits
 * plus the crossings list, and a length of 65535 or more from longLengths, so operator[] goes
 * through offsetOf and longLength. Pair lookups binary-search the sorted partners. at maps a byte
 * offset back to a token by binary search, which works because tokens come in rising offset order.
 */
#include "checker/source_tokens.h"

#include <algorithm>

#include "lexer/lexer.h"

namespace checker {

using token::TokenType;

namespace {

constexpr std::size_t kPairable = UINT32_MAX;  // token indices past this are left unpaired

}  // namespace

SourceTokens::SourceTokens(std::string_view text, token::Level level) : source(text) {
  lexer::Lexer l(lexer::Borrowed{text}, level);
  const bool levelTwo = level == token::Level::Two;
  for (;;) {
    const token::Token tok = l.NextToken();
    // Lengths count bytes of the source: the end token has none, an illegal token one byte, and a
    // text token its two quotes on top of its literal.
    std::size_t length = tok.Literal.size();
    if (tok.Type == TokenType::Eof) length = 0;
    if (tok.Type == TokenType::Illegal) length = 1;
    if (tok.Type == TokenType::Text) length += 2;  // its quotes
    while ((static_cast<std::uint64_t>(tok.Offset) >> 32) > crossings.size()) crossings.push_back(tokens.size());
    // Before this, each 4 GiB boundary reached by the offset added the current index to crossings,
    // once per boundary even when one token passes several. A length of kLongToken or more is kept
    // aside in index order.
    if (length >= kLongToken) longLengths.emplace_back(tokens.size(), length);
    tokens.push_back({static_cast<std::uint32_t>(tok.Offset & UINT32_MAX),
                      static_cast<std::uint16_t>(std::min<std::size_t>(length, kLongToken)), tok.Type});
    if (tok.Type == TokenType::Eof) break;
  }

  // Each SI and BOUCLE with the FIN that closes it, whatever the lines; each
  // "(" with its ")" on the same line.
  std::vector<std::size_t> openers;
  std::vector<std::size_t> parens;
  // Each pair is stored both ways, so a FIN finds its opener too. second is always the later
  // token, so checking it against kPairable covers both.
  const auto pair = [&](std::size_t first, std::size_t second) {
    if (second >= kPairable) return;
    partners.emplace_back(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second));
    partners.emplace_back(static_cast<std::uint32_t>(second), static_cast<std::uint32_t>(first));
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    switch (tokens[i].type) {
      case TokenType::Si:
        // At level 2, a SI right after SINON is not pushed: it shares the FIN of the SI it
        // continues.
        if (!(levelTwo && i > 0 && tokens[i - 1].type == TokenType::Sinon)) openers.push_back(i);
        break;
      case TokenType::Pour:
      case TokenType::Tantque:
        if (levelTwo) openers.push_back(i);
        break;
      case TokenType::Boucle: openers.push_back(i); break;
      case TokenType::Fin:
        // A FIN takes the innermost open block. A FIN with none open stays unpaired, and so do
        // openers still on the stack at the end.
        if (!openers.empty()) {
          pair(openers.back(), i);
          openers.pop_back();
        }
        break;
      case TokenType::LParen: parens.push_back(i); break;
      case TokenType::RParen:
        if (!parens.empty()) {
          pair(parens.back(), i);
          parens.pop_back();
        }
        break;
      default:
        // A line break forgets any unmatched (, so a ) never pairs with one from an earlier line.
        if (isLineBreak(i)) parens.clear();
        break;
    }
  }
  // Sorted by first token, which partnerOf's binary search needs.
  std::sort(partners.begin(), partners.end());
  partners.shrink_to_fit();
}

std::size_t SourceTokens::longLength(std::size_t i) const {
  // Entries are already in index order, since they were added as the tokens were.
  const auto found = std::lower_bound(longLengths.begin(), longLengths.end(), std::make_pair(i, std::size_t{0}));
  return found != longLengths.end() && found->first == i ? found->second : kLongToken;
}

std::size_t SourceTokens::partnerOf(std::size_t i) const {
  if (i >= kPairable) return kNoToken;
  const auto key = static_cast<std::uint32_t>(i);
  const auto found = std::lower_bound(partners.begin(), partners.end(), key,
                                      [](const auto& entry, std::uint32_t k) { return entry.first < k; });
  return found != partners.end() && found->first == key ? found->second : kNoToken;
}

// Only an exact start matches: an offset inside a token or between tokens gives kNoToken.
std::size_t SourceTokens::at(std::size_t offset) const {
  std::size_t low = 0;
  std::size_t high = tokens.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (offsetOf(middle) < offset) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == tokens.size() || offsetOf(low) != offset) return kNoToken;
  return low;
}

bool SourceTokens::glued(std::size_t first, std::size_t second) const {
  if (second >= tokens.size()) return false;
  const SourceToken a = (*this)[first];
  return a.offset + a.length == offsetOf(second);
}

bool SourceTokens::isLineBreak(std::size_t i) const {
  // A written ; has ; as its byte, so only a ; made from a line feed passes.
  return tokens[i].type == TokenType::Semicolon && source.substr(offsetOf(i), 1) == "\n" && tokens[i].length == 1;
}

bool SourceTokens::sameLine(std::size_t first, std::size_t second) const {
  const std::size_t from = std::min(offsetOf(first), offsetOf(second));
  const std::size_t to = std::max(offsetOf(first), offsetOf(second));
  // Looks for a line feed in the bytes between the two starts, whichever token comes first.
  return source.substr(from, to - from).find('\n') == std::string_view::npos;
}

std::size_t SourceTokens::closingFin(std::size_t opener) const { return partnerOf(opener); }

bool SourceTokens::finHasOpener(std::size_t fin) const { return partnerOf(fin) != kNoToken; }

std::size_t SourceTokens::closingParen(std::size_t open) const { return partnerOf(open); }

}  // namespace checker
