#include "evaluator/block_check.h"

#include "ast/arena.h"
#include "lexer/lexer.h"
#include "parser/failure_log.h"
#include "parser/parser.h"
#include "token/token.h"

namespace evaluator {

namespace {

using parser::Failure;
using token::TokenType;

// The keyword at offset, as written (a loop's BOUCLE, POUR or TANTQUE).
std::string_view wordAt(std::string_view source, std::size_t offset) {
  if (offset >= source.size()) return {};
  std::size_t end = offset;
  while (end < source.size() && ((source[end] >= 'A' && source[end] <= 'Z') || source[end] == '_')) ++end;
  return source.substr(offset, end - offset);
}

// Whether word is one of the language's words at level 2.
bool isReserved(std::string_view word) {
  for (const token::Keyword& k : token::kKeywords) {
    if (k.word == word) return true;
  }
  for (const token::Keyword& k : token::kLevelTwoKeywords) {
    if (k.word == word) return true;
  }
  return false;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The reserved word given a value at offset: "MOT = ..." where MOT is one of
// the language's words, read either at the word or at its "=" (the parse
// fails at whichever it cannot start a statement with). Nothing when the
// text there is no such assignment.
std::optional<BlockMistake> reservedAssignment(std::string_view source, std::size_t offset) {
  std::size_t start = offset;
  if (offset < source.size() && source[offset] == '=') {
    std::size_t end = offset;
    while (end > 0 && isSpace(source[end - 1])) --end;
    start = end;
    while (start > 0 && ((source[start - 1] >= 'A' && source[start - 1] <= 'Z') || source[start - 1] == '_')) --start;
    // Part of a longer name, as in "xSI = 1": no word of the language.
    if (start > 0 && ((source[start - 1] >= 'a' && source[start - 1] <= 'z') ||
                      (source[start - 1] >= '0' && source[start - 1] <= '9'))) {
      return std::nullopt;
    }
  }
  const std::string_view word = wordAt(source, start);
  if (word.empty() || !isReserved(word)) return std::nullopt;
  std::size_t after = start + word.size();
  while (after < source.size() && isSpace(source[after])) ++after;
  const bool assigned = after < source.size() && source[after] == '=' &&
                        (after + 1 >= source.size() || source[after + 1] != '=');
  if (!assigned) return std::nullopt;
  return BlockMistake{"« " + std::string(word) + " » est un mot du langage : il ne peut pas servir de nom de variable, "
                      "choisissez-en un autre",
                      start};
}

// « ce POUR », « cette BOUCLE »: the block's keyword with its article, and
// the ending a word agreeing with it takes.
struct Named {
  std::string block;
  std::string_view agreement;
};

Named named(std::string_view keyword) {
  if (keyword == "BOUCLE") return {"cette BOUCLE", "e"};
  return {"ce " + std::string(keyword), ""};
}

// Whether the word after offset's SINON is SI.
bool siFollows(std::string_view source, std::size_t sinonOffset) {
  std::size_t i = sinonOffset + std::string_view("SINON").size();
  while (i < source.size() && (source[i] == ' ' || source[i] == '\t' || source[i] == '\r' || source[i] == '\n')) ++i;
  return wordAt(source, i) == "SI";
}

// Keeps the first failure of the parse that leaves a block unbuilt.
class FirstMistake final : public parser::FailureLog {
 public:
  explicit FirstMistake(std::string_view source) : source(source) {}

  void record(const parser::ParseFailure& failure) override {
    if (!found) found = mistakeOf(failure);
  }

  std::optional<BlockMistake> found;

 private:
  std::optional<BlockMistake> mistakeOf(const parser::ParseFailure& f) const {
    const TokenType at = f.at.Type;
    switch (f.failure) {
      case Failure::NoExpression:
        if (auto reserved = reservedAssignment(source, f.at.Offset)) return reserved;
        if (at == TokenType::Fin) return BlockMistake{"FIN en trop : aucun bloc n'est ouvert ici", f.at.Offset};
        if (at == TokenType::Sinon) return straySinon(f.at.Offset);
        return std::nullopt;
      case Failure::NoAlors:
        return BlockMistake{"il manque ALORS après la condition de ce SI", f.openedAt};
      case Failure::NoFin:
        return BlockMistake{"ce SI n'est jamais fermé par FIN", f.openedAt};
      case Failure::NoFinAfterSinon:
        if (at == TokenType::Sinon) {
          return BlockMistake{siFollows(source, f.at.Offset)
                                  ? "SINON SI après SINON : le SINON sans condition est le dernier cas d'un SI"
                                  : "un second SINON dans le même SI : un SI n'a qu'un SINON, son dernier cas",
                              f.at.Offset};
        }
        return BlockMistake{"ce SI n'est jamais fermé par FIN", f.openedAt};
      case Failure::LoopUnclosed: {
        // A SINON inside a loop's body ends the body where no FIN is.
        if (at == TokenType::Sinon) return straySinon(f.at.Offset);
        const Named loop = named(wordAt(source, f.openedAt));
        return BlockMistake{loop.block + " n'est jamais fermé" + std::string(loop.agreement) + " par FIN", f.openedAt};
      }
      case Failure::NoCounter:
        if (auto reserved = reservedAssignment(source, f.openedAt)) return reserved;
        return BlockMistake{"il manque le nom du compteur après " + std::string(wordAt(source, f.openedAt)),
                            f.openedAt};
      case Failure::NoDe:
        return BlockMistake{"il manque DE après le compteur de " + named(wordAt(source, f.openedAt)).block,
                            f.openedAt};
      case Failure::NoA:
        return BlockMistake{"il manque A entre les deux bornes de " + named(wordAt(source, f.openedAt)).block,
                            f.openedAt};
      case Failure::IntegerRejected:
      case Failure::TooDeep:
      case Failure::NoClosingParen: return std::nullopt;
    }
    return std::nullopt;
  }

  static BlockMistake straySinon(std::size_t offset) {
    return {"SINON sans SI : un SINON suit les instructions d'un SI … ALORS, avant son FIN", offset};
  }

  std::string_view source;
};

}  // namespace

std::optional<BlockMistake> firstBlockMistake(std::string_view source) {
  lexer::Lexer l = lexer::New(std::string(source), token::Level::Two);
  parser::Parser p = parser::New(l);
  FirstMistake mistakes(source);
  p.logFailuresTo(&mistakes);
  // Each statement's tree is dropped at once: memory stays that of one
  // statement, whatever the length of the program.
  ast::Arena arena;
  while (!mistakes.found && p.NextStatement(arena) != nullptr) arena.reset();
  return mistakes.found;
}

}  // namespace evaluator
