// Tokens: the unit the lexer hands to the parser. A token is its type and the
// source text it was made from; the keyword table maps French words to types.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace token {

// ORDER TOKEN: typeNames in token.cpp follows this order.
enum class TokenType : std::uint8_t {
  Illegal,     // "ILLEGAL"
  Eof,         // "EOF"
  Comment,     // "#"
  Ident,       // "IDENT"
  Int,         // "INT"
  Assign,      // "="
  Plus,        // "+"
  Minus,       // "-"
  Asterisk,    // "*"
  Slash,       // "/"
  Lt,          // "<"  (also PLUS_PETIT)
  Gt,          // ">"  (also PLUS_GRAND)
  Egal,        // "EGAL" (also ==)
  Different,   // "DIFFERENT" (also !=)
  LParen,      // "("
  RParen,      // ")"
  Semicolon,   // ";"  (also a line feed)
  Si,          // "SI"
  Alors,       // "ALORS"
  Sinon,       // "SINON"
  Fin,         // "FIN"
  Boucle,      // "BOUCLE"
  De,          // "DE"
  A,           // "A"
  Pour,        // "POUR"
  Retour,      // "RETOUR"
  Tantque,     // "TANTQUE"
  // Level 2 only: the lexer of level 1 never makes these.
  Percent,     // "%"  (also MOD)
  GtEq,        // ">=" (also PLUS_GRAND_OU_EGAL)
  LtEq,        // "<=" (also PLUS_PETIT_OU_EGAL)
  Et,          // "ET"
  Ou,          // "OU"
  Non,         // "NON"
  Vrai,        // "VRAI"
  Faux,        // "FAUX"
  Afficher,    // "AFFICHER"
  Lire,        // "LIRE"
  Comma,       // ","
  Text,        // "TEXTE": a text in double quotes, its literal without them
};

inline constexpr std::size_t kTokenTypeCount = 39;

// The type's own text ("IDENT", "EOF", "<", ...), which is how tokens are
// named everywhere outside the code.
std::string_view TypeName(TokenType type);

// Literal views text that outlives the token: the source text, which the
// lexer and then the syntax tree keep alive, or a constant of the lexer.
// Offset is where the token starts in the source text, in bytes: what the
// checker, the stepper and runtime errors point to.
struct Token {
  TokenType Type = TokenType::Illegal;
  std::string_view Literal;
  std::size_t Offset = 0;
};

struct Keyword {
  std::string_view word;
  TokenType type;
};

// Keywords are upper-case only; two of them share a type with an operator.
inline constexpr std::array<Keyword, 14> kKeywords{{
    {"SI", TokenType::Si},
    {"ALORS", TokenType::Alors},
    {"SINON", TokenType::Sinon},
    {"POUR", TokenType::Pour},
    {"TANTQUE", TokenType::Tantque},
    {"RETOUR", TokenType::Retour},
    {"FIN", TokenType::Fin},
    {"BOUCLE", TokenType::Boucle},
    {"EGAL", TokenType::Egal},
    {"DIFFERENT", TokenType::Different},
    {"PLUS_PETIT", TokenType::Lt},
    {"PLUS_GRAND", TokenType::Gt},
    {"DE", TokenType::De},
    {"A", TokenType::A},
}};

// The words level 2 adds to the keywords above.
inline constexpr std::array<Keyword, 10> kLevelTwoKeywords{{
    {"ET", TokenType::Et},
    {"OU", TokenType::Ou},
    {"NON", TokenType::Non},
    {"MOD", TokenType::Percent},
    {"VRAI", TokenType::Vrai},
    {"FAUX", TokenType::Faux},
    {"AFFICHER", TokenType::Afficher},
    {"LIRE", TokenType::Lire},
    {"PLUS_GRAND_OU_EGAL", TokenType::GtEq},
    {"PLUS_PETIT_OU_EGAL", TokenType::LtEq},
}};

}  // namespace token
