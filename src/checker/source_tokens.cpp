#include "checker/source_tokens.h"

#include <algorithm>
#include <string>

#include "lexer/lexer.h"

namespace checker {

using token::TokenType;

SourceTokens::SourceTokens(std::string_view text, token::Level level) : source(text) {
  lexer::Lexer l = lexer::New(std::string(text), level);
  const bool levelTwo = level == token::Level::Two;
  for (;;) {
    const token::Token tok = l.NextToken();
    std::size_t length = tok.Literal.size();
    if (tok.Type == TokenType::Eof) length = 0;
    if (tok.Type == TokenType::Illegal) length = 1;
    if (tok.Type == TokenType::Text) length += 2;  // its quotes
    tokens.push_back({tok.Type, tok.Offset, length, source.substr(tok.Offset, length)});
    if (tok.Type == TokenType::Eof) break;
  }

  // Each SI and BOUCLE with the FIN that closes it, whatever the lines; each
  // "(" with its ")" on the same line.
  partner.assign(tokens.size(), kNoToken);
  std::vector<std::size_t> openers;
  std::vector<std::size_t> parens;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    switch (tokens[i].type) {
      case TokenType::Si:
        if (!(levelTwo && i > 0 && tokens[i - 1].type == TokenType::Sinon)) openers.push_back(i);
        break;
      case TokenType::Pour:
      case TokenType::Tantque:
        if (levelTwo) openers.push_back(i);
        break;
      case TokenType::Boucle: openers.push_back(i); break;
      case TokenType::Fin:
        if (!openers.empty()) {
          partner[openers.back()] = i;
          partner[i] = openers.back();
          openers.pop_back();
        }
        break;
      case TokenType::LParen: parens.push_back(i); break;
      case TokenType::RParen:
        if (!parens.empty()) {
          partner[parens.back()] = i;
          partner[i] = parens.back();
          parens.pop_back();
        }
        break;
      default:
        if (isLineBreak(i)) parens.clear();
        break;
    }
  }
}

std::size_t SourceTokens::at(std::size_t offset) const {
  const auto found = std::lower_bound(tokens.begin(), tokens.end(), offset,
                                      [](const SourceToken& t, std::size_t o) { return t.offset < o; });
  if (found == tokens.end() || found->offset != offset) return kNoToken;
  return static_cast<std::size_t>(found - tokens.begin());
}

bool SourceTokens::glued(std::size_t first, std::size_t second) const {
  return second < tokens.size() && tokens[first].offset + tokens[first].length == tokens[second].offset;
}

bool SourceTokens::isLineBreak(std::size_t i) const {
  return tokens[i].type == TokenType::Semicolon && tokens[i].text == "\n";
}

bool SourceTokens::sameLine(std::size_t first, std::size_t second) const {
  const std::size_t from = std::min(tokens[first].offset, tokens[second].offset);
  const std::size_t to = std::max(tokens[first].offset, tokens[second].offset);
  return source.substr(from, to - from).find('\n') == std::string_view::npos;
}

std::size_t SourceTokens::closingFin(std::size_t opener) const { return partner[opener]; }

bool SourceTokens::finHasOpener(std::size_t fin) const { return partner[fin] != kNoToken; }

std::size_t SourceTokens::closingParen(std::size_t open) const { return partner[open]; }

}  // namespace checker
