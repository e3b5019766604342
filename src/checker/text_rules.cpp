#include "checker/text_rules.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "checker/text.h"
#include "checker/words.h"
#include "lexer/source_map.h"
#include "text/visible.h"

namespace checker {

namespace {

using token::TokenType;

struct SymbolRow {
  char32_t codePoint;
  std::string_view suggestion;
};

// Characters of a keyboard or a word processor that the language has in
// another form.
constexpr SymbolRow kSymbols[] = {
    {U'×', "pour multiplier, écrivez *"},
    {U'÷', "pour diviser, écrivez /"},
    {U'−', "pour soustraire, écrivez - (le tiret du clavier)"},
    {U'–', "pour soustraire, écrivez - (le tiret du clavier)"},
    {U'—', "pour soustraire, écrivez - (le tiret du clavier)"},
    {U'≠', "pour « différent », écrivez != (ou DIFFERENT)"},
    {U'≤', "entre nombres entiers, « a ≤ b » s'écrit a < b + 1"},
    {U'≥', "entre nombres entiers, « a ≥ b » s'écrit a > b - 1"},
    {U'\u00A0', "c'est une espace insécable : remplacez-la par une espace ordinaire"},
    {U'\u202F', "c'est une espace insécable : remplacez-la par une espace ordinaire"},
    {U'²', "pour un carré, multipliez : x * x"},
};

struct AsciiRow {
  char c;
  std::string_view suggestion;
};

constexpr AsciiRow kAsciiSymbols[] = {
    {'{', "pas d'accolades : le corps d'une BOUCLE va jusqu'à son FIN"},
    {'}', "pas d'accolades : le corps d'une BOUCLE va jusqu'à son FIN"},
    {'[', "pas de crochets : pour grouper un calcul, utilisez des parenthèses ( )"},
    {']', "pas de crochets : pour grouper un calcul, utilisez des parenthèses ( )"},
    {':', "pas de deux-points : SI condition ALORS valeur SINON autre valeur FIN"},
    {'^', "pas de puissance : multipliez, par exemple x * x pour x au carré"},
    {',', "une virgule ne sépare rien : une instruction par ligne, et les nombres sont entiers"},
    {'.', "les nombres sont entiers, sans point"},
    {'\\', "pour diviser, écrivez /"},
    {'\f', "remplacez-le par une espace"},
    {'\v', "remplacez-le par une espace"},
};

struct QuotePair {
  char32_t open;
  char32_t close;
};

constexpr QuotePair kQuotes[] = {
    {U'"', U'"'}, {U'\'', U'\''}, {U'«', U'»'}, {U'“', U'”'}, {U'”', U'”'},
    {U'‘', U'’'}, {U'’', U'’'},   {U'„', U'“'}, {U'»', U'«'},
};

// Where a value is read: after these, a word given a value is a name.
bool expectsOperand(TokenType type) {
  switch (type) {
    case TokenType::Assign: case TokenType::Plus: case TokenType::Minus: case TokenType::Asterisk:
    case TokenType::Slash: case TokenType::Lt: case TokenType::Gt: case TokenType::Egal:
    case TokenType::Different: case TokenType::LParen: case TokenType::Si: case TokenType::Alors:
    case TokenType::Sinon: case TokenType::De: case TokenType::A: case TokenType::Percent:
    case TokenType::GtEq: case TokenType::LtEq: case TokenType::Et: case TokenType::Ou: case TokenType::Non:
    case TokenType::Comma: case TokenType::Afficher:
      return true;
    default: return false;
  }
}

bool isBasicArithmetic(TokenType type) {
  return type == TokenType::Plus || type == TokenType::Minus || type == TokenType::Asterisk ||
         type == TokenType::Slash;
}

class TextRules {
 public:
  TextRules(const Context& context, std::size_t cap) : c(context), t(context.tokens) { keeping.cap = cap; }

  std::size_t keptBefore() const { return keeping.keptBefore; }

  std::vector<Finding> run() {
    // Tried in this order at each token; the first that reads it wins.
    using Rule = std::size_t (TextRules::*)(std::size_t);
    static constexpr Rule kRules[] = {
        &TextRules::reservedWordAsName,
        &TextRules::decimalNumber, &TextRules::word,       &TextRules::splitNumber,
        &TextRules::comparisonWithEquals, &TextRules::logicalSymbol, &TextRules::modulo,
        &TextRules::quotedText,    &TextRules::otherCharacter, &TextRules::learnerWords,
        &TextRules::octalValue,    &TextRules::lineEndSemicolon,
    };
    for (std::size_t i = 0; i < t.size() && t[i].type != TokenType::Eof; ++i) {
      if (givenAValue(i)) wordsGivenValues.emplace(t[i].text);
    }
    for (std::size_t i = 0; i < t.size() && t[i].type != TokenType::Eof;) {
      std::size_t used = 0;
      for (const auto rule : kRules) {
        used = (this->*rule)(i);
        if (used > 0) break;
      }
      i += used > 0 ? used : 1;
    }
    hiddenCharacters();
    const SourceToken& end = t[t.size() - 1];
    if (end.offset < c.source.size()) add(Code::NulByte, end.offset, 1, {});
    return std::move(found);
  }

 private:
  void add(Code code, std::size_t offset, std::size_t length, std::vector<std::string> args) {
    if (keeping.full(found.size())) return keeping.leaveOut(offset);
    found.push_back({code, offset, length, std::move(args), Standing::OnItsOwn});
  }

  std::size_t end(std::size_t i) const { return t[i].offset + t[i].length; }
  std::string text(std::size_t from, std::size_t to) const {
    return std::string(c.source.substr(t[from].offset, end(to) - t[from].offset));
  }
  bool isIllegal(std::size_t i, char c0) const { return t[i].type == TokenType::Illegal && t[i].text[0] == c0; }
  bool startsWithLetter(std::size_t i) const {
    const char first = t[i].text.empty() ? '\0' : t[i].text[0];
    return (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_';
  }
  // The character an illegal byte at i starts, when it starts one beyond ASCII.
  std::optional<Character> wideCharacter(std::size_t i) const {
    if (t[i].type != TokenType::Illegal || static_cast<unsigned char>(t[i].text[0]) < 0x80) return std::nullopt;
    return characterAt(c.source, t[i].offset);
  }
  // The first token past the character that starts at i.
  std::size_t afterCharacter(std::size_t i, std::size_t bytes) const {
    const std::size_t stop = t[i].offset + bytes;
    std::size_t j = i + 1;
    while (j < t.size() && t[j].offset < stop) ++j;
    return j;
  }
  // A lone name or number at i, standing as a whole operand.
  std::string operandBefore(std::size_t op) const {
    if (op == 0) return {};
    const std::size_t i = op - 1;
    if (t[i].type != TokenType::Ident && t[i].type != TokenType::Int) return {};
    if (i > 0 && (isBasicArithmetic(t[i - 1].type) || t[i - 1].type == TokenType::RParen)) return {};
    return std::string(t[i].text);
  }
  std::string operandAfter(std::size_t i) const {
    if (i >= t.size() || (t[i].type != TokenType::Ident && t[i].type != TokenType::Int)) return {};
    if (i + 1 < t.size() && (isBasicArithmetic(t[i + 1].type) || t[i + 1].type == TokenType::LParen)) return {};
    return std::string(t[i].text);
  }

  bool levelTwo() const { return c.levelTwo(); }

  // The token that starts the statement of i, on its line.
  TokenType statementWord(std::size_t i) const {
    std::size_t k = i;
    while (k > 0 && t[k - 1].type != TokenType::Semicolon) --k;
    return t[k].type;
  }

  // 12,5 and 3.14: a number, a comma or a point, a number, all touching. At
  // level 2 a comma is a token, which separates AFFICHER's values.
  std::size_t decimalNumber(std::size_t i) {
    if (t[i].type != TokenType::Int || i + 2 >= t.size()) return 0;
    const bool comma = isIllegal(i + 1, ',') || (t[i + 1].type == TokenType::Comma &&
                                                 statementWord(i) != TokenType::Afficher &&
                                                 statementWord(i) != TokenType::Lire);
    if (!(comma || isIllegal(i + 1, '.')) || t[i + 2].type != TokenType::Int) return 0;
    if (!t.glued(i, i + 1) || !t.glued(i + 1, i + 2)) return 0;
    std::string tenths = std::string(t[i].text) + std::string(t[i + 2].text);
    const std::size_t zeros = tenths.find_first_not_of('0');
    tenths = zeros == std::string::npos ? "0" : tenths.substr(zeros);
    add(Code::DecimalNumber, t[i].offset, end(i + 2) - t[i].offset, {text(i, i + 2), std::string(t[i].text), tenths});
    return 3;
  }

  // A run of letters, digits and accented letters with nothing between them,
  // when it is not a plain name or a plain number.
  std::size_t word(std::size_t i) {
    const bool digitFirst = t[i].type == TokenType::Int;
    if (!digitFirst && !startsWithLetter(i) && !accentedLetterAt(i)) return 0;
    bool accents = false;
    bool letters = false;
    bool digits = false;
    std::size_t j = i;
    std::size_t reach = t[i].offset;  // where the word read so far ends
    while (j < t.size() && t[j].offset == reach && t[j].type != TokenType::Eof) {
      if (t[j].type == TokenType::Int) {
        digits = true;
      } else if (startsWithLetter(j)) {
        letters = true;
      } else if (accentedLetterAt(j)) {
        // An accented letter is an illegal token per byte.
        accents = true;
        const std::size_t bytes = characterAt(c.source, t[j].offset).bytes;
        reach = t[j].offset + bytes;
        j = afterCharacter(j, bytes);
        continue;
      } else {
        break;
      }
      reach = end(j);
      ++j;
    }
    const std::size_t from = t[i].offset;
    const std::size_t to = reach;
    const std::string written(c.source.substr(from, to - from));
    if (digitFirst) {
      if (!letters && !accents) return 0;
      const std::size_t split = written.find_first_not_of("0123456789");
      add(Code::NumberAgainstName, from, to - from,
          {written, written.substr(0, split) + " * " + asName(written.substr(split))});
    } else if (accents) {
      add(Code::AccentInName, from, to - from, {written, asName(written)});
    } else if (digits) {
      const std::size_t firstDigit = written.find_first_of("0123456789");
      const std::size_t afterDigits = written.find_first_not_of("0123456789", firstDigit);
      add(Code::DigitInName, from, to - from,
          {written, written.substr(0, firstDigit),
           written.substr(firstDigit, afterDigits == std::string::npos ? std::string::npos : afterDigits - firstDigit),
           asName(written)});
    } else {
      return 0;
    }
    return j - i;
  }

  bool accentedLetterAt(std::size_t i) const {
    const auto ch = wideCharacter(i);
    return ch && ch->valid && isAccentedLetter(ch->codePoint);
  }

  // 1 000 000: a number, then groups of three digits with only spaces
  // between, as thousands are written by hand.
  std::size_t splitNumber(std::size_t i) {
    if (t[i].type != TokenType::Int) return 0;
    std::size_t j = i;
    while (j + 1 < t.size() && t[j + 1].type == TokenType::Int && t[j + 1].length == 3 && !t.glued(j, j + 1) &&
           c.source.substr(end(j), t[j + 1].offset - end(j)).find_first_not_of(" \t") == std::string_view::npos) {
      ++j;
    }
    if (j == i) return 0;
    std::string joined;
    for (std::size_t k = i; k <= j; ++k) joined += t[k].text;
    add(Code::SplitNumber, t[i].offset, end(j) - t[i].offset, {text(i, j), joined});
    return j - i + 1;
  }

  // >= <= => =< and <>: two operators glued into one the language lacks.
  std::size_t comparisonWithEquals(std::size_t i) {
    if (i + 1 >= t.size() || !t.glued(i, i + 1)) return 0;
    const TokenType first = t[i].type;
    const TokenType second = t[i + 1].type;
    const bool symbol = t[i].text.size() == 1;
    if (!symbol) return 0;
    if ((first == TokenType::Gt || first == TokenType::Lt) && second == TokenType::Assign) {
      add(first == TokenType::Gt ? Code::GreaterOrEqual : Code::LessOrEqual, t[i].offset, 2,
          {operandBefore(i), operandAfter(i + 2)});
      return 2;
    }
    if (first == TokenType::Assign && (second == TokenType::Gt || second == TokenType::Lt) &&
        t[i + 1].text.size() == 1) {
      if (levelTwo()) {
        const bool greater = second == TokenType::Gt;
        const std::string left = operandBefore(i);
        const std::string right = operandAfter(i + 2);
        const std::string op = greater ? ">=" : "<=";
        add(Code::ForeignSymbol, t[i].offset, 2,
            {greater ? "=>" : "=<", op + (greater ? " (ou PLUS_GRAND_OU_EGAL)" : " (ou PLUS_PETIT_OU_EGAL)"),
             left.empty() || right.empty() ? "" : "écrivez " + left + " " + op + " " + right});
        return 2;
      }
      add(second == TokenType::Gt ? Code::GreaterOrEqual : Code::LessOrEqual, t[i].offset, 2,
          {operandBefore(i), operandAfter(i + 2)});
      return 2;
    }
    if (first == TokenType::Lt && second == TokenType::Gt && t[i + 1].text.size() == 1) {
      add(Code::UnknownCharacter, t[i].offset, 2, {"<>", "pour « différent », écrivez != (ou DIFFERENT)"});
      return 2;
    }
    return 0;
  }

  // && || & | and a lone !: at level 2, the words ET, OU and NON.
  std::size_t logicalSymbol(std::size_t i) {
    for (const auto& [symbol, code] : {std::pair{'&', Code::LogicalAnd}, std::pair{'|', Code::LogicalOr}}) {
      if (!isIllegal(i, symbol)) continue;
      const bool doubled = i + 1 < t.size() && isIllegal(i + 1, symbol) && t.glued(i, i + 1);
      const std::string written(doubled ? 2 : 1, symbol);
      if (levelTwo()) {
        const bool isAnd = symbol == '&';
        add(Code::ForeignSymbol, t[i].offset, doubled ? 2 : 1,
            {written, isAnd ? "ET" : "OU", isAnd ? "par exemple x > 0 ET x < 10" : "par exemple x < 0 OU x > 10"});
      } else {
        add(code, t[i].offset, doubled ? 2 : 1, {written});
      }
      return doubled ? 2 : 1;
    }
    if (isIllegal(i, '!')) {
      if (levelTwo()) {
        add(Code::ForeignSymbol, t[i].offset, 1, {"!", "NON (ou != pour « différent »)", "par exemple NON (x > 3)"});
      } else {
        add(Code::LogicalNot, t[i].offset, 1, {"!"});
      }
      return 1;
    }
    return 0;
  }

  std::size_t modulo(std::size_t i) {
    if (!isIllegal(i, '%')) return 0;
    add(Code::Modulo, t[i].offset, 1, {operandBefore(i), operandAfter(i + 1)});
    return 1;
  }

  // A quote, and what it quotes up to its closing quote on the same line.
  std::size_t quotedText(std::size_t i) {
    if (t[i].type != TokenType::Illegal) return 0;
    const Character open = characterAt(c.source, t[i].offset);
    const QuotePair* pair = nullptr;
    for (const QuotePair& row : kQuotes) {
      if (open.valid && row.open == open.codePoint) pair = &row;
    }
    if (pair == nullptr) return 0;
    if (levelTwo()) return levelTwoQuote(i, open, *pair);
    std::size_t j = afterCharacter(i, open.bytes);
    for (std::size_t k = j; k < t.size() && !t.isLineBreak(k) && t[k].type != TokenType::Eof; ++k) {
      if (t[k].type != TokenType::Illegal) continue;
      const Character close = characterAt(c.source, t[k].offset);
      if (close.valid && close.codePoint == pair->close) {
        const std::size_t after = afterCharacter(k, close.bytes);
        add(Code::Quotes, t[i].offset, t[k].offset + close.bytes - t[i].offset, {});
        return after - i;
      }
    }
    add(Code::Quotes, t[i].offset, open.bytes, {});
    return j - i;
  }

  // At level 2 a text in double quotes is a token: a double quote alone has
  // no closing one on its line, and other quotes are not the language's.
  // Either way the rest of the line is read as words of a text.
  std::size_t levelTwoQuote(std::size_t i, const Character& open, const QuotePair& pair) {
    std::size_t end = i;
    while (end < t.size() && !t.isLineBreak(end) && t[end].type != TokenType::Eof) ++end;
    if (open.codePoint == U'"') {
      add(Code::UnclosedText, t[i].offset, open.bytes, {});
      return end - i;
    }
    for (std::size_t k = afterCharacter(i, open.bytes); k < end; ++k) {
      if (t[k].type != TokenType::Illegal) continue;
      const Character close = characterAt(c.source, t[k].offset);
      if (close.valid && close.codePoint == pair.close) {
        const std::size_t from = t[i].offset + open.bytes;
        const std::string inner(c.source.substr(from, t[k].offset - from));
        const std::size_t after = afterCharacter(k, close.bytes);
        add(Code::CurlyQuotes, t[i].offset, t[k].offset + close.bytes - t[i].offset,
            {text(i, after - 1), inner.find('"') == std::string::npos ? "\"" + inner + "\"" : ""});
        return after - i;
      }
    }
    add(Code::CurlyQuotes, t[i].offset, open.bytes, {shownCharacter(c.source, t[i].offset), ""});
    return end - i;
  }

  // Bidi controls and zero-width characters anywhere, comments included:
  // they make a line read otherwise than it runs. A byte-order mark that
  // starts the file is what some editors write first, and no such thing.
  void hiddenCharacters() {
    const std::size_t from = startsWithByteOrderMark() ? lexer::kByteOrderMark.size() : 0;
    for (std::size_t at = from; at < c.source.size();) {
      // Every such character is three bytes or two, led by 0xD8, 0xE2 or 0xEF.
      const auto lead = static_cast<unsigned char>(c.source[at]);
      if (lead != 0xD8 && lead != 0xE2 && lead != 0xEF) {
        ++at;
        continue;
      }
      const Character ch = characterAt(c.source, at);
      if (ch.valid && !text::hiddenName(ch.codePoint).empty()) {
        add(Code::HiddenCharacter, at, ch.bytes, {text::namedCodePoint(ch.codePoint)});
      }
      at += ch.bytes;
    }
  }

  bool startsWithByteOrderMark() const {
    return c.source.substr(0, lexer::kByteOrderMark.size()) == lexer::kByteOrderMark;
  }

  // Any other byte that starts no token.
  std::size_t otherCharacter(std::size_t i) {
    if (t[i].type != TokenType::Illegal) return 0;
    const unsigned char byte = static_cast<unsigned char>(t[i].text[0]);
    if (byte == ' ' || byte == '\t' || byte == '\r') return 1;  // after a skipped comment: harmless
    const Character ch = characterAt(c.source, t[i].offset);
    if (t[i].offset == 0 && startsWithByteOrderMark()) return afterCharacter(i, ch.bytes) - i;
    std::string_view suggestion;
    if (byte < 0x80) {
      for (const AsciiRow& row : kAsciiSymbols) {
        if (row.c == static_cast<char>(byte)) suggestion = row.suggestion;
      }
    } else if (ch.valid) {
      for (const SymbolRow& row : kSymbols) {
        if (row.codePoint == ch.codePoint) suggestion = row.suggestion;
      }
      if (levelTwo() && ch.codePoint == U'≤') suggestion = "écrivez <= (ou PLUS_PETIT_OU_EGAL)";
      if (levelTwo() && ch.codePoint == U'≥') suggestion = "écrivez >= (ou PLUS_GRAND_OU_EGAL)";
    }
    const std::size_t bytes = ch.valid ? ch.bytes : 1;
    add(Code::UnknownCharacter, t[i].offset, bytes, {shownCharacter(c.source, t[i].offset), std::string(suggestion)});
    return afterCharacter(i, bytes) - i;
  }

  bool hasValue(std::string_view name) const { return c.hasValue(name); }

  // The line's loop header, where a lower-case "de" or "a" is surely DE or
  // A. Asked once a line.
  bool loopOnLineOf(std::size_t i) const {
    const std::size_t line = c.map.lineOf(t[i].offset);
    if (line == loopAnswerLine) return loopAnswer;
    std::size_t k = i;
    while (k > 0 && !t.isLineBreak(k - 1)) --k;
    loopAnswer = false;
    for (; k < t.size() && !t.isLineBreak(k) && !loopAnswer; ++k) {
      const std::string word = upperCase(t[k].text);
      loopAnswer = word == "BOUCLE" || (levelTwo() && word == "POUR");
    }
    loopAnswerLine = line;
    return loopAnswer;
  }

  std::optional<std::string_view> lowercaseKeywordAt(std::size_t i) const {
    if (t[i].type != TokenType::Ident || hasValue(t[i].text)) return std::nullopt;
    const auto keyword = keywordInOtherCase(t[i].text, c.level);
    if (!keyword) return std::nullopt;
    // "a" and "de" are common names: only in a loop are they surely words.
    if ((*keyword == "A" || *keyword == "DE") && !loopOnLineOf(i)) return std::nullopt;
    return keyword;
  }

  // The line of i with every keyword in the wrong case written right.
  std::string lineWithKeywords(std::size_t i) const {
    const std::size_t lineNumber = c.map.lineOf(t[i].offset);
    const std::size_t start = c.map.lineStart(lineNumber);
    const std::string_view line = c.map.lineText(lineNumber);
    std::string out;
    std::size_t copied = start;
    std::size_t k = i;
    while (k > 0 && t[k - 1].offset >= start) --k;
    for (; k < t.size() && t[k].offset < start + line.size(); ++k) {
      const auto keyword = lowercaseKeywordAt(k);
      if (!keyword) continue;
      out += c.source.substr(copied, t[k].offset - copied);
      out += *keyword;
      copied = end(k);
    }
    out += c.source.substr(copied, start + line.size() - copied);
    return out;
  }

  std::size_t learnerWords(std::size_t i) {
    const TokenType type = t[i].type;
    if (type == TokenType::Retour || (!levelTwo() && (type == TokenType::Tantque || type == TokenType::Pour))) {
      add(learnerWord(t[i].text)->code, t[i].offset, t[i].length, {std::string(t[i].text)});
      return 1;
    }
    if (type != TokenType::Ident || hasValue(t[i].text)) return 0;
    if (upperCase(t[i].text) == "TANT" && i + 1 < t.size() && t[i + 1].type == TokenType::Ident &&
        upperCase(t[i + 1].text) == "QUE" && t.sameLine(i, i + 1)) {
      if (levelTwo()) {
        add(Code::ForeignWord, t[i].offset, end(i + 1) - t[i].offset,
            {text(i, i + 1), "TANTQUE, en un seul mot",
             "TANTQUE condition, puis les instructions à répéter, puis FIN"});
      } else {
        add(Code::WhileLoop, t[i].offset, end(i + 1) - t[i].offset, {text(i, i + 1)});
      }
      return 2;
    }
    if (levelTwo()) {
      // A level-2 keyword in the wrong case is told as such first.
      if (lowercaseKeywordAt(i)) return lowercaseKeyword(i);
      if (const LevelTwoWord* row = levelTwoWordFor(t[i].text)) {
        add(Code::ForeignWord, t[i].offset, t[i].length,
            {std::string(t[i].text), std::string(row->keyword), std::string(row->example)});
        return 1;
      }
    }
    if (const LearnerWord* row = learnerWord(t[i].text)) {
      add(row->code, t[i].offset, t[i].length, {std::string(t[i].text)});
      return 1;
    }
    return lowercaseKeywordAt(i) ? lowercaseKeyword(i) : 0;
  }

  std::size_t lowercaseKeyword(std::size_t i) {
    const auto keyword = lowercaseKeywordAt(i);
    // Once a line: the suggestion rewrites the whole line.
    const std::size_t line = c.map.lineOf(t[i].offset);
    if (line == lineOfLastKeyword) return 1;
    lineOfLastKeyword = line;
    add(Code::LowercaseKeyword, t[i].offset, t[i].length,
        {std::string(t[i].text), std::string(*keyword), lineWithKeywords(i)});
    return 1;
  }

  // A keyword, written as a word: SI, A, PLUS_GRAND...
  bool isKeyword(std::size_t i) const { return t[i].type != TokenType::Ident && startsWithLetter(i); }

  // « A = 48 »: a keyword at the start of a statement, given a value.
  bool givenAValue(std::size_t i) const {
    return isKeyword(i) && (i == 0 || t[i - 1].type == TokenType::Semicolon) && i + 1 < t.size() &&
           t[i + 1].type == TokenType::Assign && t.sameLine(i, i + 1);
  }

  // A keyword where a name is meant: given a value, or, once given one
  // anywhere in the text, read where a value is read (« r = A + B »).
  std::size_t reservedWordAsName(std::size_t i) {
    if (!isKeyword(i)) return 0;
    const bool given = givenAValue(i);
    const bool read = !given && wordsGivenValues.contains(t[i].text) && i > 0 && expectsOperand(t[i - 1].type) &&
                      t.sameLine(i - 1, i);
    if (!given && !read) return 0;
    add(Code::ReservedWordAsName, t[i].offset, t[i].length, {std::string(t[i].text), otherName(t[i].text)});
    return 1;
  }

  // A name for a keyword used as one: the word in small letters, unless the
  // text already has that name. Found once per keyword: a file of a million
  // « A = 1 » reads its tokens once, not once a line.
  std::string otherName(std::string_view keyword) {
    const auto known = otherNames.find(keyword);
    if (known != otherNames.end()) return known->second;
    std::string lower(keyword);
    for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    std::string name = lower;
    for (std::size_t k = 0; k < t.size(); ++k) {
      if (t[k].type == TokenType::Ident && t[k].text == lower) {
        name = "mon_" + lower;
        break;
      }
    }
    return otherNames.emplace(std::string(keyword), std::move(name)).first->second;
  }

  // 010 is 8: a leading zero reads in base 8.
  std::size_t octalValue(std::size_t i) {
    const std::string_view digits = t[i].text;
    if (t[i].type != TokenType::Int || digits.size() < 2 || digits[0] != '0') return 0;
    if (digits.find_first_of("89") != std::string_view::npos || digits.find_first_not_of('0') == std::string_view::npos)
      return 0;
    const std::size_t first = digits.find_first_not_of('0');
    // Past 21 octal digits the value may not fit: the parser rejects it and
    // says so.
    if (digits.size() - first > 21) return 0;
    unsigned long long value = 0;
    for (std::size_t k = first; k < digits.size(); ++k) value = value * 8 + static_cast<unsigned>(digits[k] - '0');
    if (value > 9223372036854775807ULL) return 0;
    add(Code::OctalValue, t[i].offset, t[i].length,
        {std::string(digits), std::to_string(value), std::string(digits.substr(first))});
    return 1;
  }

  // "x = 5;" at the end of a line, out of a habit from other languages.
  std::size_t lineEndSemicolon(std::size_t i) {
    if (t[i].type != TokenType::Semicolon || t[i].text != ";") return 0;
    const std::size_t rest = c.source.find_first_not_of(" \t\r", end(i));
    if (rest != std::string_view::npos && c.source[rest] != '\n' && c.source[rest] != '#') return 0;
    add(Code::UselessSemicolon, t[i].offset, 1, {});
    return 1;
  }

  const Context& c;
  const SourceTokens& t;
  std::vector<Finding> found;
  Keeping keeping;
  std::size_t lineOfLastKeyword = 0;
  // The keywords given a value somewhere in the text, as names.
  std::set<std::string, std::less<>> wordsGivenValues;
  std::map<std::string, std::string, std::less<>> otherNames;
  mutable std::size_t loopAnswerLine = 0;
  mutable bool loopAnswer = false;
};

}  // namespace

TextFindings textFindings(const Context& context, std::size_t cap) {
  TextRules rules(context, cap);
  std::vector<Finding> findings = rules.run();
  return {std::move(findings), rules.keptBefore()};
}

}  // namespace checker
