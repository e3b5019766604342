/*
 * Names each TokenType by indexing a table written in the enum's order.
 */
#include "token/token.h"

namespace token {

namespace {

// ORDER TOKEN
constexpr std::array<std::string_view, kTokenTypeCount> typeNames{
    "ILLEGAL", "EOF",  "#",     "IDENT", "INT",    "=",   "+",    "-",     "*",
    "/",       "<",    ">",     "EGAL",  "DIFFERENT", "(", ")",   ";",     "SI",
    "ALORS",   "SINON", "FIN",  "BOUCLE", "DE",    "A",   "POUR", "RETOUR", "TANTQUE",
    "%",       ">=",   "<=",    "ET",    "OU",     "NON", "VRAI", "FAUX",  "AFFICHER",
    "LIRE",    ",",    "TEXTE",
};

// This only checks that Text is last; names listed out of order still compile.
static_assert(static_cast<std::size_t>(TokenType::Text) + 1 == kTokenTypeCount);

}  // namespace

std::string_view TypeName(TokenType type) {
  return typeNames[static_cast<std::size_t>(type)];
}

}  // namespace token
