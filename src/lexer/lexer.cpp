#include "lexer/lexer.h"

#include <utility>

namespace lexer {

using token::Token;
using token::TokenType;

namespace {

bool isWhitespace(unsigned char byte) { return byte == ' ' || byte == '\t' || byte == '\r'; }

// A byte that starts no token is shown as the character whose code point is
// the byte's value, so that every literal is valid UTF-8.
struct IllegalLiterals {
  char bytes[256][2] = {};
  IllegalLiterals() {
    for (int b = 0; b < 256; ++b) {
      if (b < 0x80) {
        bytes[b][0] = static_cast<char>(b);
      } else if (b < 0xC0) {
        bytes[b][0] = static_cast<char>(0xC2);
        bytes[b][1] = static_cast<char>(b);
      } else {
        bytes[b][0] = static_cast<char>(0xC3);
        bytes[b][1] = static_cast<char>(b - 0x40);
      }
    }
  }
};

std::string_view illegalLiteral(unsigned char byte) {
  static const IllegalLiterals table;
  return {table.bytes[byte], byte < 0x80 ? 1u : 2u};
}

// Literals of the one-character tokens, by byte.
std::string_view charLiteral(unsigned char byte) {
  static constexpr char chars[] = "+-*/<>();";
  for (std::size_t i = 0; i + 1 < sizeof chars; ++i) {
    if (static_cast<unsigned char>(chars[i]) == byte) return {chars + i, 1};
  }
  return {};
}

TokenType singleCharType(unsigned char byte, bool& found) {
  found = true;
  switch (byte) {
    case '+': return TokenType::Plus;
    case '-': return TokenType::Minus;
    case '*': return TokenType::Asterisk;
    case '/': return TokenType::Slash;
    case '<': return TokenType::Lt;
    case '>': return TokenType::Gt;
    case '(': return TokenType::LParen;
    case ')': return TokenType::RParen;
    case ';': return TokenType::Semicolon;
    default: found = false; return TokenType::Illegal;
  }
}

}  // namespace

Lexer::Lexer(std::string source)
    : input(std::make_shared<const std::string>(std::move(source))),
      text(input->data()),
      size(static_cast<std::int64_t>(input->size())) {
  readChar();
}

Lexer New(std::string input) { return Lexer(std::move(input)); }

bool isLetter(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_';
}

bool isDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

TokenType lookupIdent(std::string_view word) {
  // Every keyword starts with a capital: most names need no comparison.
  if (word.empty() || word[0] < 'A' || word[0] > 'Z') return TokenType::Ident;
  for (const auto& keyword : token::kKeywords) {
    if (keyword.word == word) return keyword.type;
  }
  return TokenType::Ident;
}

void Lexer::readChar() {
  // Past the end the offsets keep moving while ch stays 0.
  ch = readPosition < size ? static_cast<unsigned char>(text[readPosition]) : 0;
  position = readPosition;
  readPosition += 1;
}

void Lexer::seek(std::int64_t to) {
  position = to;
  readPosition = to + 1;
  ch = to < size ? static_cast<unsigned char>(text[to]) : 0;
}

unsigned char Lexer::peekChar() const {
  return readPosition < size ? static_cast<unsigned char>(text[readPosition]) : 0;
}

void Lexer::skipWhitespace() {
  if (!isWhitespace(ch)) return;
  std::int64_t at = position + 1;
  while (at < size && isWhitespace(static_cast<unsigned char>(text[at]))) ++at;
  seek(at);
}

void Lexer::skipComment() {
  if (ch != '#') return;
  while (ch != '\n' && ch != 0) readChar();
  if (ch == '\n') readChar();
}

std::string_view Lexer::slice(std::int64_t start) const {
  return std::string_view(text + start, static_cast<std::size_t>(position - start));
}

std::string_view Lexer::readComment() {
  const auto start = position;
  while (ch != '\n' && ch != 0) readChar();
  return slice(start);
}

std::string_view Lexer::readIdentifier() {
  const auto start = position;
  std::int64_t at = position + 1;
  while (at < size && isLetter(static_cast<unsigned char>(text[at]))) ++at;
  seek(at);
  return slice(start);
}

std::string_view Lexer::readNumber() {
  const auto start = position;
  std::int64_t at = position + 1;
  while (at < size && isDigit(static_cast<unsigned char>(text[at]))) ++at;
  seek(at);
  return slice(start);
}

// "==" and "!=": the pair when "=" follows, else the first byte alone.
Token Lexer::pairedWithEquals(Token pair, Token alone) {
  if (peekChar() != '=') return alone;
  readChar();
  return pair;
}

Token Lexer::NextToken() {
  skipWhitespace();
  // Only one comment is skipped, and no whitespace after it: the byte after
  // the comment's line feed is dispatched as it stands.
  skipComment();

  Token tok;
  bool single = false;
  const TokenType singleType = singleCharType(ch, single);
  if (single) {
    tok = {singleType, charLiteral(ch)};
  } else if (ch == 0) {
    tok = {TokenType::Eof, ""};
  } else if (ch == '\n') {
    tok = {TokenType::Semicolon, ";"};
  } else if (ch == '=') {
    tok = pairedWithEquals({TokenType::Egal, "=="}, {TokenType::Assign, "="});
  } else if (ch == '!') {
    tok = pairedWithEquals({TokenType::Different, "!="}, {TokenType::Illegal, "!"});
  } else if (ch == '#') {
    return {TokenType::Comment, readComment()};
  } else if (isLetter(ch)) {
    const std::string_view word = readIdentifier();
    return {lookupIdent(word), word};
  } else if (isDigit(ch)) {
    return {TokenType::Int, readNumber()};
  } else {
    tok = {TokenType::Illegal, illegalLiteral(ch)};
  }
  readChar();
  return tok;
}

}  // namespace lexer
