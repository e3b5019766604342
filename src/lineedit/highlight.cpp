#include "lineedit/highlight.h"

#include <array>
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

// The language's keyword table tells the words; those that share a type
// with a comparison are the word operators.
TextClass classOfWord(std::string_view word) {
  for (const token::Keyword& keyword : token::kKeywords) {
    if (keyword.word != word) continue;
    switch (keyword.type) {
      case token::TokenType::Egal:
      case token::TokenType::Different:
      case token::TokenType::Lt:
      case token::TokenType::Gt:
        return TextClass::WordOperator;
      default:
        return TextClass::Keyword;
    }
  }
  return TextClass::Plain;
}

// Length of the operator at the start of text, 0 if none.
std::size_t operatorLength(std::string_view text) {
  if (text.substr(0, 2) == "==" || text.substr(0, 2) == "!=") return 2;
  return std::string_view("-+*/<>=").find(text[0]) != std::string_view::npos ? 1 : 0;
}

}  // namespace

std::vector<Span> highlight(std::string_view line) {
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
      take(length, classOfWord(line.substr(at, length)));
    } else if (isDigit(c)) {
      take(lengthWhile(isDigit), TextClass::Number);
    } else if (const std::size_t length = operatorLength(line.substr(at)); length != 0) {
      take(length, TextClass::Operator);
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
