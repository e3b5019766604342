// Lexer: source bytes in, tokens out, one per NextToken call. It works on
// bytes and never decodes UTF-8; it never fails and answers "EOF" forever
// once the text is used up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "token/token.h"

namespace lexer {

class Lexer {
 public:
  explicit Lexer(std::string input);

  token::Token NextToken();

  // The text the tokens' literals point into; whoever keeps tokens after the
  // lexer is gone keeps this too.
  const std::shared_ptr<const std::string>& source() const { return input; }

 private:
  void readChar();
  unsigned char peekChar() const;
  void skipWhitespace();
  void skipComment();
  std::string_view readComment();
  std::string_view readIdentifier();
  std::string_view readNumber();
  std::string_view slice(std::int64_t start) const;
  token::Token pairedWithEquals(token::Token pair, token::Token alone);

  // Moves to the byte at offset to: the byte runs below scan the text
  // directly and land here.
  void seek(std::int64_t to);

  std::shared_ptr<const std::string> input;
  const char* text;  // input's bytes, read at every step
  std::int64_t size;
  std::int64_t position = 0;
  std::int64_t readPosition = 0;
  unsigned char ch = 0;
};

Lexer New(std::string input);

// The keyword's type for a run of letters, "IDENT" for any other word.
token::TokenType lookupIdent(std::string_view word);

bool isLetter(unsigned char byte);
bool isDigit(unsigned char byte);

}  // namespace lexer
