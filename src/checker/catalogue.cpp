#include "checker/catalogue.h"

#include <cstddef>

namespace checker {

namespace {

constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

// ORDER CODE
const std::vector<CatalogueRow> kCatalogue = {
    {Code::AccentInName, "nom-accent", E,
     "« {1} » : un nom ne peut pas contenir de lettre accentuée", "écrivez {2}", ""},
    {Code::DigitInName, "nom-chiffre", E,
     "« {1} » : un nom ne contient que des lettres et _, pas de chiffres (ici le nom {2} suivi du nombre {3})",
     "écrivez par exemple {4}", ""},
    {Code::NumberAgainstName, "nombre-colle", E,
     "« {1} » : un nombre collé à un nom est lu comme deux valeurs à la suite",
     "pour multiplier, écrivez {2}", ""},
    {Code::DecimalNumber, "nombre-decimal", E,
     "« {1} » : les nombres sont entiers, sans virgule ni point",
     "écrivez {2} ; pour garder les dixièmes, comptez en dixièmes : {3}", ""},
    {Code::SplitNumber, "nombre-coupe", E,
     "« {1} » : un nombre s'écrit sans espace, ici ce sont deux nombres à la suite", "écrivez {2}", ""},
    {Code::UnknownCharacter, "caractere-inconnu", E,
     "le caractère « {1} » n'existe pas dans le langage", "{2}", ""},
    {Code::Modulo, "modulo", E,
     "« % » n'existe pas : le langage n'a pas d'opérateur pour le reste d'une division",
     "le reste de {1} par {2} s'écrit {1} - ({1} / {2}) * {2}",
     "le reste de a par b s'écrit a - (a / b) * b"},
    {Code::Quotes, "guillemets", E,
     "le langage n'a pas de texte entre guillemets : seulement des nombres entiers, et vrai ou faux",
     "pour voir un résultat, mettez-le dans une variable : le rapport montre toutes les variables", ""},
    {Code::GreaterOrEqual, "superieur-ou-egal", E,
     "« >= » n'existe pas : les comparaisons sont >, <, == et != (ou PLUS_GRAND, PLUS_PETIT, EGAL, DIFFERENT)",
     "entre nombres entiers, écrivez {1} > {2} - 1", "entre nombres entiers, « a >= b » s'écrit a > b - 1"},
    {Code::LessOrEqual, "inferieur-ou-egal", E,
     "« <= » n'existe pas : les comparaisons sont >, <, == et != (ou PLUS_GRAND, PLUS_PETIT, EGAL, DIFFERENT)",
     "entre nombres entiers, écrivez {1} < {2} + 1", "entre nombres entiers, « a <= b » s'écrit a < b + 1"},
    {Code::LogicalAnd, "et-logique", E,
     "« {1} » n'existe pas : le langage n'a pas de « et » entre deux conditions",
     "imbriquez deux SI : SI a ALORS SI b ALORS 1 SINON 0 FIN SINON 0 FIN", ""},
    {Code::LogicalOr, "ou-logique", E,
     "« {1} » n'existe pas : le langage n'a pas de « ou » entre deux conditions",
     "imbriquez deux SI : SI a ALORS 1 SINON SI b ALORS 1 SINON 0 FIN FIN", ""},
    {Code::LogicalNot, "non-logique", E,
     "« {1} » n'existe pas : le langage n'a pas de « non » (seul != existe, qui veut dire « différent »)",
     "inversez la comparaison : « non (x == 3) » s'écrit x != 3, « non (x > 3) » s'écrit x < 3 + 1", ""},
    {Code::NulByte, "octet-nul", E,
     "un caractère nul (code 0) arrête la lecture : la suite du fichier est ignorée", "enlevez ce caractère", ""},
    {Code::UselessSemicolon, "point-virgule", W,
     "point-virgule inutile : un retour à la ligne sépare déjà les instructions", "enlevez le ;", ""},
    {Code::HiddenCharacter, "caractere-invisible", W,
     "caractère invisible « {1} » : il ne se voit pas, mais peut faire lire le texte autrement qu'il n'est écrit",
     "enlevez-le (même dans un commentaire)", ""},

    {Code::OctalDigit, "nombre-octal-invalide", E,
     "« {1} » : un nombre qui commence par 0 est lu en base 8 (octal), où les chiffres 8 et 9 n'existent pas",
     "écrivez {2}, sans le 0 devant", ""},
    {Code::OctalValue, "nombre-octal", W,
     "« {1} » commence par 0 : il est lu en base 8 (octal) et vaut {2}",
     "pour le nombre {3}, écrivez-le sans le 0 devant : {3}", ""},
    {Code::NumberTooLarge, "nombre-trop-grand", E,
     "« {1} » est trop grand : les nombres vont jusqu'à 9223372036854775807", "", ""},

    {Code::LowercaseKeyword, "mot-cle-minuscules", E,
     "« {1} » n'est pas un mot-clé : les mots-clés s'écrivent en majuscules ({2})", "écrivez : {3}", ""},
    {Code::WhileLoop, "tantque", E,
     "« {1} » : il n'y a pas de boucle TANTQUE, la seule boucle est BOUCLE … DE … A … FIN",
     "BOUCLE i DE 1 A 10 … FIN répète son corps pour i allant de 1 à 10", ""},
    {Code::ForLoop, "pour", E,
     "« {1} » n'est pas une instruction : une boucle s'écrit BOUCLE i DE 1 A 10 … FIN",
     "écrivez BOUCLE i DE 1 A 10, puis le corps, puis FIN", ""},
    {Code::Return, "retour", E,
     "« {1} » n'existe pas : il n'y a pas de fonctions, le résultat d'un programme est la valeur de sa dernière "
     "ligne",
     "écrivez la valeur seule sur la dernière ligne", ""},
    {Code::Print, "afficher", E,
     "« {1} » n'existe pas : un programme n'affiche rien lui-même",
     "écrivez la variable seule sur la dernière ligne : le rapport montre sa valeur, et toutes les variables", ""},
    {Code::Read, "lire", E,
     "« {1} » n'existe pas : un programme ne lit rien au clavier",
     "donnez la valeur dans le programme, par exemple x = 5", ""},
    {Code::TrueFalse, "vrai-faux", E,
     "« {1} » n'est pas une valeur du langage : vrai et faux sont les résultats des comparaisons",
     "écrivez 1 == 1 pour vrai et 1 == 0 pour faux, ou utilisez 1 et 0", ""},

    {Code::MinusSign, "signe-moins", E,
     "pas de signe moins devant un nombre ou un nom : le langage n'a que la soustraction",
     "écrivez {1}", "écrivez 0 - 5 pour -5"},
    {Code::MissingValue, "valeur-manquante", E,
     "il manque {1}{2}", "{3}", ""},
    {Code::MissingOperator, "operateur-manquant", E,
     "il manque un opérateur entre « {1} » et « {2} » : ce sont deux valeurs à la suite",
     "par exemple {1} + {2}, ou une instruction par ligne", ""},
    {Code::NoClosingParen, "parenthese-fermante", E,
     "il manque la parenthèse fermante « ) » de la parenthèse ouverte {1}{2}", "", ""},
    {Code::ExtraParen, "parenthese-en-trop", E,
     "« ) » en trop : aucune parenthèse n'est ouverte ici", "enlevez cette parenthèse", ""},
    {Code::ExtraEquals, "egal-en-trop", E,
     "« = » en trop : une affectation a un seul =, avec un seul nom à gauche",
     "pour comparer deux valeurs, écrivez == (ou EGAL)", ""},
    {Code::LeadingOperator, "operateur-sans-gauche", E,
     "il manque une valeur avant « {1} »", "un calcul s'écrit valeur {1} valeur, par exemple x {1} 2", ""},
    {Code::MisplacedKeyword, "mot-cle-mal-place", E,
     "« {1} » ne peut pas commencer une instruction : {2}", "", ""},
    {Code::NoAlors, "si-sans-alors", E,
     "il manque ALORS après la condition du SI{1}",
     "un SI s'écrit sur une ligne : SI condition ALORS valeur SINON autre valeur FIN", ""},
    {Code::EqualsInCondition, "egal-dans-condition", E,
     "« = » dans une condition : = donne une valeur à une variable, pour comparer il faut == (ou EGAL)",
     "écrivez : {1}", "écrivez == à la place de ="},
    {Code::NoFin, "si-sans-fin", E,
     "il manque {1} pour fermer le SI{2}", "{3}",
     "un SI s'écrit sur une ligne : SI condition ALORS valeur SINON autre valeur FIN"},
    {Code::SiOnSeveralLines, "si-sur-plusieurs-lignes", E,
     "un SI doit tenir sur une seule ligne : ici la ligne s'arrête avant son FIN", "écrivez-le sur une ligne : {1}",
     "écrivez-le sur une ligne : SI condition ALORS valeur SINON autre valeur FIN"},
    {Code::AssignmentInSi, "affectation-dans-si", E,
     "une affectation dans une branche de SI n'affecte rien : les branches d'un SI sont des valeurs, pas des "
     "instructions",
     "affectez le SI entier : {1}", "affectez le SI entier : y = SI … ALORS 1 SINON 0 FIN"},
    {Code::NoCounter, "boucle-sans-compteur", E,
     "il manque le nom du compteur après BOUCLE{1}", "une boucle s'écrit BOUCLE i DE 1 A 10, puis le corps, puis FIN", ""},
    {Code::NoDe, "boucle-sans-de", E,
     "il manque DE après le compteur de la BOUCLE{1}", "une boucle s'écrit BOUCLE i DE 1 A 10, puis le corps, puis FIN",
     ""},
    {Code::NoA, "boucle-sans-a", E,
     "il manque A entre les deux bornes de la BOUCLE{1}", "une boucle s'écrit BOUCLE i DE 1 A 10, puis le corps, puis FIN",
     ""},
    {Code::LoopWithoutFin, "boucle-sans-fin", E,
     "cette BOUCLE n'a pas de FIN : son corps va jusqu'à la fin du fichier",
     "ajoutez FIN sur la ligne qui suit la dernière instruction de la boucle", ""},
    {Code::ExtraFin, "fin-en-trop", E,
     "FIN en trop : aucun SI ni aucune BOUCLE n'est ouvert ici", "{1}", "enlevez ce FIN"},
    {Code::TooDeep, "trop-imbrique", E,
     "trop de parenthèses, de SI ou de BOUCLE les uns dans les autres (au plus 1000)",
     "découpez le calcul en plusieurs lignes, avec des variables", ""},

    {Code::SiWithoutSinon, "si-sans-sinon", W,
     "ce SI n'a pas de SINON : quand la condition est fausse il vaut null, et ce calcul s'arrête sur une erreur",
     "ajoutez la valeur de ce cas avant FIN : … SINON 0 FIN", ""},
    {Code::ReadBeforeAssigned, "nom-sans-valeur", W,
     "« {1} » est lu ici avant d'avoir reçu une valeur dans le programme",
     "donnez-lui d'abord une valeur, par exemple {1} = 0", ""},

    {Code::SessionLineOpen, "ligne-incomplete", E,
     "en session, chaque ligne est un programme à elle seule : {1} doit se fermer sur la même ligne",
     "écrivez-le en entier sur une ligne, par exemple {2}", ""},
    {Code::CommentOnly, "commentaire-seul", W,
     "cette ligne n'est qu'un commentaire : il n'y a rien à exécuter (d'où « Expression invalide »)", "", ""},
};

}  // namespace

std::string_view severityWord(Severity severity) { return severity == Severity::Error ? "erreur" : "attention"; }

const std::vector<CatalogueRow>& catalogue() { return kCatalogue; }

const CatalogueRow& rowOf(Code code) { return kCatalogue[static_cast<std::size_t>(code)]; }

std::string fillIn(std::string_view pattern, const std::vector<std::string>& args, Blanks blanks) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
        pattern[i + 2] == '}') {
      const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n >= args.size() || (blanks == Blanks::Refused && args[n].empty())) return {};
      out += args[n];
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace checker
