#include "lineedit/highlight.h"

#include <array>
#include <optional>
#include <string>

#include "text/utf8.h"
#include "token/token.h"

namespace lineedit {

namespace {

struct ClassColour {
  TextClass textClass;
  std::string_view sequence;
};

// Near the page's colours in the sixteen every terminal has: keywords
// magenta and bold, word operators blue and bold, numbers cyan, comments
// grey and italic, symbol operators grey.
constexpr std::array kColours{
    ClassColour{TextClass::Keyword, "\x1b[1;35m"}, ClassColour{TextClass::WordOperator, "\x1b[1;34m"},
    ClassColour{TextClass::Number, "\x1b[36m"},    ClassColour{TextClass::Comment, "\x1b[3;90m"},
    ClassColour{TextClass::Operator, "\x1b[90m"},
};

bool isWordByte(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

// Words that stand for an operator: a comparison, and at level 2 the
// logical words and MOD.
bool isWordOperator(token::TokenType type) {
  switch (type) {
    case token::TokenType::Egal:
    case token::TokenType::Different:
    case token::TokenType::Lt:
    case token::TokenType::Gt:
    case token::TokenType::LtEq:
    case token::TokenType::GtEq:
    case token::TokenType::Percent:
    case token::TokenType::Et:
    case token::TokenType::Ou:
    case token::TokenType::Non: return true;
    default: return false;
  }
}

// The language's keyword tables tell the words, level 2's only at level 2.
TextClass classOfWord(std::string_view word, bool levelTwo) {
  const auto classOf = [word](const auto& keywords) -> std::optional<TextClass> {
    for (const token::Keyword& keyword : keywords) {
      if (keyword.word == word) return isWordOperator(keyword.type) ? TextClass::WordOperator : TextClass::Keyword;
    }
    return std::nullopt;
  };
  if (const auto found = classOf(token::kKeywords)) return *found;
  if (levelTwo) {
    if (const auto found = classOf(token::kLevelTwoKeywords)) return *found;
  }
  return TextClass::Plain;
}

// Length of the operator at the start of text, 0 if none.
std::size_t operatorLength(std::string_view text, bool levelTwo) {
  const std::string_view two = text.substr(0, 2);
  if (two == "==" || two == "!=") return 2;
  if (levelTwo && (two == ">=" || two == "<=")) return 2;
  if (levelTwo && text[0] == '%') return 1;
  return std::string_view("-+*/<>=").find(text[0]) != std::string_view::npos ? 1 : 0;
}

// Length of a text in double quotes at the start of line: up to its closing
// quote; 0 when a byte 0 or the end comes first, as the lexer of level 2
// reads it.
std::size_t quotedLength(std::string_view text) {
  const std::size_t close = text.find_first_of(std::string_view("\"\0", 2), 1);
  return close == std::string_view::npos || text[close] != '"' ? 0 : close + 1;
}

}  // namespace

std::vector<Span> highlight(std::string_view line, token::Level level) {
  const bool levelTwo = level == token::Level::Two;
  std::vector<Span> spans;
  std::size_t at = 0;
  const auto take = [&](std::size_t length, TextClass textClass) {
    spans.push_back({at, length, textClass});
    at += length;
  };
  const auto lengthWhile = [&](auto predicate) {
    std::size_t end = at;
    while (end < line.size() && predicate(line[end])) ++end;
    return end - at;
  };
  while (at < line.size()) {
    const char c = line[at];
    if (isSpace(c)) {
      take(lengthWhile(isSpace), TextClass::Plain);
    } else if (c == '#') {
      take(line.size() - at, TextClass::Comment);
    } else if (isWordByte(c)) {
      const std::size_t length = lengthWhile(isWordByte);
      take(length, classOfWord(line.substr(at, length), levelTwo));
    } else if (isDigit(c)) {
      take(lengthWhile(isDigit), TextClass::Number);
    } else if (const std::size_t length = operatorLength(line.substr(at), levelTwo); length != 0) {
      take(length, TextClass::Operator);
    } else if (const std::size_t quoted = c == '"' && levelTwo ? quotedLength(line.substr(at)) : 0; quoted != 0) {
      take(quoted, TextClass::Plain);
    } else {
      take(text::decodeCodePoint(line.substr(at)).width, TextClass::Plain);
    }
  }
  return spans;
}

std::string_view colourOf(TextClass textClass) {
  for (const ClassColour& colour : kColours) {
    if (colour.textClass == textClass) return colour.sequence;
  }
  return {};
}

}  // namespace lineedit
