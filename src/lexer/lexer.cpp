#include "lexer/lexer.h"

#include <utility>

namespace lexer {

using token::Token;
using token::TokenType;

namespace {

// What a byte starts, as NextToken dispatches on it.
enum class ByteClass : std::uint8_t {
  Other,       // starts no token
  Whitespace,  // space, tab, carriage return
  Letter,      // a-z, A-Z, _
  Digit,
  Single,      // a token of that one character
  Equals,      // = or ==
  Bang,        // != or an illegal !
  Hash,        // a comment
  LineFeed,    // ";" in disguise
  Nul,         // the end, or a byte 0 inside the text
  LevelTwo,    // level 2 only: % , " and the < > that may take an =
};

struct ByteTable {
  ByteClass classes[256] = {};
  TokenType singles[256] = {};
  constexpr ByteTable() {
    for (int b = 'a'; b <= 'z'; ++b) classes[b] = ByteClass::Letter;
    for (int b = 'A'; b <= 'Z'; ++b) classes[b] = ByteClass::Letter;
    classes[static_cast<unsigned char>('_')] = ByteClass::Letter;
    for (int b = '0'; b <= '9'; ++b) classes[b] = ByteClass::Digit;
    for (const unsigned char b : {' ', '\t', '\r'}) classes[b] = ByteClass::Whitespace;
    const std::pair<char, TokenType> singleRows[] = {
        {'+', TokenType::Plus},   {'-', TokenType::Minus},  {'*', TokenType::Asterisk},
        {'/', TokenType::Slash},  {'<', TokenType::Lt},     {'>', TokenType::Gt},
        {'(', TokenType::LParen}, {')', TokenType::RParen}, {';', TokenType::Semicolon},
    };
    for (const auto& [c, type] : singleRows) {
      classes[static_cast<unsigned char>(c)] = ByteClass::Single;
      singles[static_cast<unsigned char>(c)] = type;
    }
    classes[static_cast<unsigned char>('=')] = ByteClass::Equals;
    classes[static_cast<unsigned char>('!')] = ByteClass::Bang;
    classes[static_cast<unsigned char>('#')] = ByteClass::Hash;
    classes[static_cast<unsigned char>('\n')] = ByteClass::LineFeed;
    classes[0] = ByteClass::Nul;
  }
};

constexpr ByteTable kBytes;

// Level 2's bytes: the same, with its own tokens.
constexpr ByteTable levelTwoBytes() {
  ByteTable table;
  for (const unsigned char b : {'%', ',', '"', '<', '>'}) table.classes[b] = ByteClass::LevelTwo;
  return table;
}
constexpr ByteTable kLevelTwoBytes = levelTwoBytes();

ByteClass classOf(unsigned char byte) { return kBytes.classes[byte]; }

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

}  // namespace

Lexer::Lexer(std::string source, token::Level level)
    : input(std::make_shared<const std::string>(std::move(source))),
      text(input->data()),
      size(static_cast<std::int64_t>(input->size())),
      lexLevel(level) {}

Lexer::Lexer(Borrowed borrowed, token::Level level)
    : text(borrowed.text.data()), size(static_cast<std::int64_t>(borrowed.text.size())), lexLevel(level) {}

Lexer New(std::string input, token::Level level) { return Lexer(std::move(input), level); }

namespace {

// The keyword's type for a run of letters, "IDENT" for any other word. Every
// keyword starts with a capital: most names need no comparison.
inline TokenType lookupIdent(std::string_view word) {
  if (word.empty() || word[0] < 'A' || word[0] > 'Z') return TokenType::Ident;
  for (const auto& keyword : token::kKeywords) {
    if (keyword.word == word) return keyword.type;
  }
  return TokenType::Ident;
}

TokenType lookupLevelTwoIdent(std::string_view word) {
  const TokenType type = lookupIdent(word);
  if (type != TokenType::Ident || word[0] < 'A' || word[0] > 'Z') return type;
  for (const auto& keyword : token::kLevelTwoKeywords) {
    if (keyword.word == word) return keyword.type;
  }
  return TokenType::Ident;
}

}  // namespace

// Every step below works on offsets into the text: the byte at an offset
// past the end, or at a byte 0 inside the text, reads as 0 (byteAt), and
// offsets go on growing past the end as they please.
inline std::int64_t Lexer::skipWhitespace(std::int64_t at) const {
  while (at < size && classOf(static_cast<unsigned char>(text[at])) == ByteClass::Whitespace) ++at;
  return at;
}

// The comment at at, if any, with its line feed.
inline std::int64_t Lexer::skipComment(std::int64_t at) const {
  if (byteAt(at) != '#') return at;
  at = endOfComment(at);
  return byteAt(at) == '\n' ? at + 1 : at;
}

// The line feed or the 0 that ends the comment starting at at.
std::int64_t Lexer::endOfComment(std::int64_t at) const {
  while (at < size && text[at] != '\n' && text[at] != 0) ++at;
  return at;
}

// The end of the run of bytes of one class that starts at at.
std::int64_t Lexer::endOfRun(std::int64_t at, unsigned char byteClass) const {
  ++at;
  while (at < size && static_cast<unsigned char>(classOf(static_cast<unsigned char>(text[at]))) == byteClass) ++at;
  return at;
}

std::int64_t Lexer::skipLayout(std::int64_t at) const {
  for (;;) {
    at = skipWhitespace(at);
    if (byteAt(at) != '#') return at;
    at = endOfComment(at);
  }
}

// The tokens only level 2 has, at at, a byte of class LevelTwo.
Token Lexer::levelTwoToken(std::int64_t at, std::int64_t& next) const {
  const unsigned char c = byteAt(at);
  const std::string_view one(text + at, 1);
  switch (c) {
    case '%': return {TokenType::Percent, one};
    case ',': return {TokenType::Comma, one};
    case '<':
    case '>':
      if (byteAt(at + 1) == '=') {
        next = at + 2;
        return {c == '<' ? TokenType::LtEq : TokenType::GtEq, std::string_view(text + at, 2)};
      }
      return {c == '<' ? TokenType::Lt : TokenType::Gt, one};
    default: {
      // A text ends at its closing quote on the same line; without one it is
      // no token.
      std::int64_t end = at + 1;
      while (end < size && text[end] != '"' && text[end] != '\n' && text[end] != 0) ++end;
      if (byteAt(end) != '"') return {TokenType::Illegal, one};
      next = end + 1;
      return {TokenType::Text, std::string_view(text + at + 1, static_cast<std::size_t>(end - at - 1))};
    }
  }
}

Token Lexer::NextToken() {
  const bool levelTwo = lexLevel == token::Level::Two;
  // Level 1 skips only one comment, and no whitespace after it: the byte
  // after the comment's line feed is dispatched as it stands.
  const std::int64_t at = levelTwo ? skipLayout(position) : skipComment(skipWhitespace(position));
  const unsigned char c = byteAt(at);
  // Where the next token starts: after this one's last byte.
  std::int64_t next = at + 1;
  Token tok;
  switch (levelTwo ? kLevelTwoBytes.classes[c] : classOf(c)) {
    case ByteClass::Single:
      // The literal is the character itself, in the source text.
      tok = {kBytes.singles[c], std::string_view(text + at, 1)};
      break;
    case ByteClass::Nul: tok = {TokenType::Eof, ""}; break;
    case ByteClass::LineFeed: tok = {TokenType::Semicolon, ";"}; break;
    case ByteClass::Equals:
      if (byteAt(at + 1) == '=') {
        tok = {TokenType::Egal, "=="};
        next = at + 2;
      } else {
        tok = {TokenType::Assign, "="};
      }
      break;
    case ByteClass::Bang:
      if (byteAt(at + 1) == '=') {
        tok = {TokenType::Different, "!="};
        next = at + 2;
      } else {
        tok = {TokenType::Illegal, "!"};
      }
      break;
    case ByteClass::Hash:
      // The line feed stays: it is the next token.
      next = endOfComment(at);
      tok = {TokenType::Comment, std::string_view(text + at, static_cast<std::size_t>(next - at))};
      break;
    case ByteClass::Letter: {
      next = endOfRun(at, static_cast<unsigned char>(ByteClass::Letter));
      const std::string_view word(text + at, static_cast<std::size_t>(next - at));
      tok = {levelTwo ? lookupLevelTwoIdent(word) : lookupIdent(word), word};
      break;
    }
    case ByteClass::Digit:
      next = endOfRun(at, static_cast<unsigned char>(ByteClass::Digit));
      tok = {TokenType::Int, std::string_view(text + at, static_cast<std::size_t>(next - at))};
      break;
    case ByteClass::LevelTwo: tok = levelTwoToken(at, next); break;
    case ByteClass::Whitespace:  // only after a skipped comment
    case ByteClass::Other: tok = {TokenType::Illegal, illegalLiteral(c)}; break;
  }
  tok.Offset = static_cast<std::size_t>(at);
  position = next;
  return tok;
}

}  // namespace lexer
