// Lexer: source bytes in, tokens out, one per NextToken call. It works on
// bytes and never decodes UTF-8; it never fails and answers "EOF" forever
// once the text is used up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "token/level.h"
#include "token/token.h"

namespace lexer {

// A text the lexer reads without owning it: whoever makes the lexer keeps
// the text alive as long as the lexer and its tokens, and source() is then
// empty. The checker reads a whole file so, without a copy of it.
struct Borrowed {
  std::string_view text;
};

class Lexer {
 public:
  explicit Lexer(std::string input, token::Level level = token::Level::One);
  explicit Lexer(Borrowed input, token::Level level = token::Level::One);

  token::Token NextToken();

  // The text the tokens' literals point into; whoever keeps tokens after the
  // lexer is gone keeps this too.
  const std::shared_ptr<const std::string>& source() const { return input; }
  token::Level level() const { return lexLevel; }

 private:
  // Run once or more for every token: kept inline.
  [[gnu::always_inline]] unsigned char byteAt(std::int64_t at) const {
    return at < size ? static_cast<unsigned char>(text[at]) : 0;
  }
  [[gnu::always_inline]] std::int64_t skipWhitespace(std::int64_t at) const;
  [[gnu::always_inline]] std::int64_t skipComment(std::int64_t at) const;
  std::int64_t endOfComment(std::int64_t at) const;
  // Level 2: every run of spaces and comments, each comment's line feed kept.
  std::int64_t skipLayout(std::int64_t at) const;
  token::Token levelTwoToken(std::int64_t at, std::int64_t& next) const;
  std::int64_t endOfRun(std::int64_t at, unsigned char byteClass) const;

  std::shared_ptr<const std::string> input;
  const char* text;  // input's bytes, read at every step
  std::int64_t size;
  token::Level lexLevel;
  // Where the next token's search starts: right after the last token.
  std::int64_t position = 0;
};

Lexer New(std::string input, token::Level level = token::Level::One);

}  // namespace lexer
