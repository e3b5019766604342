// Everything the checker can say, as one list expanded twice: into the
// codes (catalogue.h) and into the catalogue's rows (catalogue.cpp), so that
// neither can drift from the other. A row is
//   ROW(code, stable slug, Error or Warning, message, suggestion, fallback)
// with the places that change from one case to the next written {1}, {2},
// ...; a suggestion that needs a place left empty falls back to the last
// text (which may be empty: no suggestion then). A row whose text differs at
// level 2 takes that text as a place, and level 1 its fallback or its own
// words as before.
#pragma once

// clang-format off
#define SORVANE_DIAGNOSTICS(ROW)                                                                                      \
  /* What the lexer cannot read. */                                                                                   \
  ROW(AccentInName, "nom-accent", Error,                                                                              \
     "« {1} » : un nom ne peut pas contenir de lettre accentuée", "écrivez {2}", "")                                  \
  ROW(DigitInName, "nom-chiffre", Error,                                                                              \
     "« {1} » : un nom ne contient que des lettres et _, pas de chiffres (ici le nom {2} suivi du nombre {3})",       \
     "écrivez par exemple {4}", "")                                                                                   \
  ROW(NumberAgainstName, "nombre-colle", Error,                                                                       \
     "« {1} » : un nombre collé à un nom est lu comme deux valeurs à la suite",                                       \
     "pour multiplier, écrivez {2}", "")                                                                              \
  ROW(DecimalNumber, "nombre-decimal", Error,                                                                         \
     "« {1} » : les nombres sont entiers, sans virgule ni point",                                                     \
     "écrivez {2} ; pour garder les dixièmes, comptez en dixièmes : {3}", "")                                         \
  ROW(SplitNumber, "nombre-coupe", Error,                                                                             \
     "« {1} » : un nombre s'écrit sans espace, ici ce sont deux nombres à la suite", "écrivez {2}", "")               \
  ROW(UnknownCharacter, "caractere-inconnu", Error,                                                                   \
     "le caractère « {1} » n'existe pas dans le langage", "{2}", "")                                                  \
  ROW(Modulo, "modulo", Error,                                                                                        \
     "« % » n'existe pas : le langage n'a pas d'opérateur pour le reste d'une division",                              \
     "le reste de {1} par {2} s'écrit {1} - ({1} / {2}) * {2}",                                                       \
     "le reste de a par b s'écrit a - (a / b) * b")                                                                   \
  ROW(Quotes, "guillemets", Error,                                                                                    \
     "le langage n'a pas de texte entre guillemets : seulement des nombres entiers, et vrai ou faux",                 \
     "pour voir un résultat, mettez-le dans une variable : le rapport montre toutes les variables", "")               \
  ROW(GreaterOrEqual, "superieur-ou-egal", Error,                                                                     \
     "« >= » n'existe pas : les comparaisons sont >, <, == et != (ou PLUS_GRAND, PLUS_PETIT, EGAL, DIFFERENT)",       \
     "entre nombres entiers, écrivez {1} > {2} - 1", "entre nombres entiers, « a >= b » s'écrit a > b - 1")           \
  ROW(LessOrEqual, "inferieur-ou-egal", Error,                                                                        \
     "« <= » n'existe pas : les comparaisons sont >, <, == et != (ou PLUS_GRAND, PLUS_PETIT, EGAL, DIFFERENT)",       \
     "entre nombres entiers, écrivez {1} < {2} + 1", "entre nombres entiers, « a <= b » s'écrit a < b + 1")           \
  ROW(LogicalAnd, "et-logique", Error,                                                                                \
     "« {1} » n'existe pas : le langage n'a pas de « et » entre deux conditions",                                     \
     "imbriquez deux SI : SI a ALORS SI b ALORS 1 SINON 0 FIN SINON 0 FIN", "")                                       \
  ROW(LogicalOr, "ou-logique", Error,                                                                                 \
     "« {1} » n'existe pas : le langage n'a pas de « ou » entre deux conditions",                                     \
     "imbriquez deux SI : SI a ALORS 1 SINON SI b ALORS 1 SINON 0 FIN FIN", "")                                       \
  ROW(LogicalNot, "non-logique", Error,                                                                               \
     "« {1} » n'existe pas : le langage n'a pas de « non » (seul != existe, qui veut dire « différent »)",            \
     "inversez la comparaison : « non (x == 3) » s'écrit x != 3, « non (x > 3) » s'écrit x < 3 + 1", "")              \
  ROW(NulByte, "octet-nul", Error,                                                                                    \
     "un caractère nul (code 0) arrête la lecture : la suite du fichier est ignorée", "enlevez ce caractère", "")     \
  ROW(UselessSemicolon, "point-virgule", Warning,                                                                     \
     "point-virgule inutile : un retour à la ligne sépare déjà les instructions", "enlevez le ;", "")                 \
  ROW(HiddenCharacter, "caractere-invisible", Warning,                                                                \
     "caractère invisible « {1} » : il ne se voit pas, mais peut faire lire le texte autrement qu'il n'est écrit",     \
     "enlevez-le (même dans un commentaire)", "")                                                                     \
  /* Level 2: symbols and texts written as elsewhere. */                                                              \
  ROW(ForeignSymbol, "symbole-inconnu", Error, "« {1} » n'existe pas : on écrit {2}", "{3}", "")                      \
  ROW(UnclosedText, "texte-non-ferme", Error, "ce texte n'a pas de guillemet fermant « \" » sur sa ligne",            \
     "un texte s'écrit entre deux guillemets droits \" sur une seule ligne : AFFICHER \"bonjour\"", "")               \
  ROW(CurlyQuotes, "guillemets-droits", Error,                                                                        \
     "« {1} » : un texte s'écrit entre guillemets droits \", ceux-ci n'en sont pas pour le langage",                  \
     "écrivez {2}", "")                                                                                               \
  ROW(TextOutsidePrint, "texte-hors-afficher", Error,                                                                 \
     "un texte entre guillemets ne s'écrit qu'après AFFICHER : ailleurs, une valeur est un nombre, vrai ou faux",     \
     "pour le montrer, écrivez AFFICHER {1}", "")                                                                     \
  /* Numbers. */                                                                                                      \
  ROW(OctalDigit, "nombre-octal-invalide", Error,                                                                     \
     "« {1} » : un nombre qui commence par 0 est lu en base 8 (octal), où les chiffres 8 et 9 n'existent pas",        \
     "écrivez {2}, sans le 0 devant", "")                                                                             \
  ROW(OctalValue, "nombre-octal", Warning,                                                                            \
     "« {1} » commence par 0 : il est lu en base 8 (octal) et vaut {2}",                                              \
     "pour le nombre {3}, écrivez-le sans le 0 devant : {3}", "")                                                     \
  ROW(NumberTooLarge, "nombre-trop-grand", Error,                                                                     \
     "« {1} » est trop grand : les nombres vont jusqu'à 9223372036854775807", "", "")                                 \
  /* Words a learner expects. */                                                                                      \
  ROW(LowercaseKeyword, "mot-cle-minuscules", Error,                                                                  \
     "« {1} » n'est pas un mot-clé : les mots-clés s'écrivent en majuscules ({2})", "écrivez : {3}", "")              \
  ROW(ReservedWordAsName, "mot-reserve-comme-nom", Error,                                                             \
     "« {1} » est un mot réservé du langage : il ne peut pas servir de nom",                                           \
     "choisissez un autre nom, par exemple {2}, et écrivez-le partout à la place de {1}", "")                         \
  ROW(WhileLoop, "tantque", Error,                                                                                    \
     "« {1} » : il n'y a pas de boucle TANTQUE, la seule boucle est BOUCLE … DE … A … FIN",                           \
     "BOUCLE i DE 1 A 10 … FIN répète son corps pour i allant de 1 à 10", "")                                         \
  ROW(ForLoop, "pour", Error,                                                                                         \
     "« {1} » n'est pas une instruction : une boucle s'écrit BOUCLE i DE 1 A 10 … FIN",                               \
     "écrivez BOUCLE i DE 1 A 10, puis le corps, puis FIN", "")                                                       \
  ROW(Return, "retour", Error,                                                                                        \
     "« {1} » n'existe pas : il n'y a pas de fonctions, le résultat d'un programme est la valeur de sa dernière "     \
     "ligne",                                                                                                         \
     "écrivez la valeur seule sur la dernière ligne", "")                                                             \
  ROW(Print, "afficher", Error,                                                                                       \
     "« {1} » n'existe pas : un programme n'affiche rien lui-même",                                                   \
     "écrivez la variable seule sur la dernière ligne : le rapport montre sa valeur, et toutes les variables", "")    \
  ROW(Read, "lire", Error,                                                                                            \
     "« {1} » n'existe pas : un programme ne lit rien au clavier",                                                    \
     "donnez la valeur dans le programme, par exemple x = 5", "")                                                     \
  ROW(ForeignWord, "mot-inconnu", Error, "« {1} » n'est pas un mot du langage : on écrit {2}", "{3}", "")             \
  ROW(TrueFalse, "vrai-faux", Error,                                                                                  \
     "« {1} » n'est pas une valeur du langage : vrai et faux sont les résultats des comparaisons",                    \
     "écrivez 1 == 1 pour vrai et 1 == 0 pour faux, ou utilisez 1 et 0", "")                                          \
  /* Constructs the parser could not build. */                                                                        \
  ROW(MinusSign, "signe-moins", Error,                                                                                \
     "pas de signe moins devant un nombre ou un nom : le langage n'a que la soustraction",                            \
     "écrivez {1}", "écrivez 0 - 5 pour -5")                                                                          \
  ROW(MissingValue, "valeur-manquante", Error,                                                                        \
     "il manque {1}{2}", "{3}", "")                                                                                   \
  ROW(MissingOperator, "operateur-manquant", Error,                                                                   \
     "il manque un opérateur entre « {1} » et « {2} » : ce sont deux valeurs à la suite",                             \
     "par exemple {1} + {2}, ou une instruction par ligne", "")                                                       \
  ROW(NoClosingParen, "parenthese-fermante", Error,                                                                   \
     "il manque la parenthèse fermante « ) » de la parenthèse ouverte {1}{2}", "", "")                                \
  ROW(ExtraParen, "parenthese-en-trop", Error,                                                                        \
     "« ) » en trop : aucune parenthèse n'est ouverte ici", "enlevez cette parenthèse", "")                           \
  ROW(ExtraEquals, "egal-en-trop", Error,                                                                             \
     "« = » en trop : une affectation a un seul =, avec un seul nom à gauche",                                        \
     "pour comparer deux valeurs, écrivez == (ou EGAL)", "")                                                          \
  ROW(LeadingOperator, "operateur-sans-gauche", Error,                                                                \
     "il manque une valeur avant « {1} »", "un calcul s'écrit valeur {1} valeur, par exemple x {1} 2", "")            \
  ROW(MisplacedKeyword, "mot-cle-mal-place", Error,                                                                   \
     "« {1} » ne peut pas commencer une instruction : {2}", "", "")                                                   \
  ROW(NoAlors, "si-sans-alors", Error, "il manque ALORS après la condition du SI{1}", "{2}",                          \
     "un SI s'écrit sur une ligne : SI condition ALORS valeur SINON autre valeur FIN")                                \
  ROW(EqualsInCondition, "egal-dans-condition", Error,                                                                \
     "« = » dans une condition : = donne une valeur à une variable, pour comparer il faut == (ou EGAL)",              \
     "écrivez : {1}", "écrivez == à la place de =")                                                                   \
  ROW(NoFin, "si-sans-fin", Error,                                                                                    \
     "il manque {1} pour fermer le SI{2}", "{3}",                                                                     \
     "un SI s'écrit sur une ligne : SI condition ALORS valeur SINON autre valeur FIN")                                \
  ROW(SiOnSeveralLines, "si-sur-plusieurs-lignes", Error,                                                             \
     "un SI doit tenir sur une seule ligne : ici la ligne s'arrête avant son FIN", "écrivez-le sur une ligne : {1}",  \
     "écrivez-le sur une ligne : SI condition ALORS valeur SINON autre valeur FIN")                                   \
  ROW(AssignmentInSi, "affectation-dans-si", Error,                                                                   \
     "une affectation dans une branche de SI n'affecte rien : les branches d'un SI sont des valeurs, pas des "        \
     "instructions",                                                                                                  \
     "affectez le SI entier : {1}", "affectez le SI entier : y = SI … ALORS 1 SINON 0 FIN")                           \
  ROW(NoCounter, "boucle-sans-compteur", Error, "il manque le nom du compteur après {2}{1}",                          \
     "une boucle s'écrit {2} i DE 1 A 10, puis le corps, puis FIN", "")                                               \
  ROW(NoDe, "boucle-sans-de", Error, "il manque DE après le compteur {3}{1}",                                         \
     "une boucle s'écrit {2} i DE 1 A 10, puis le corps, puis FIN", "")                                               \
  ROW(NoA, "boucle-sans-a", Error, "il manque A entre les deux bornes {3}{1}",                                        \
     "une boucle s'écrit {2} i DE 1 A 10, puis le corps, puis FIN", "")                                               \
  ROW(LoopWithoutFin, "boucle-sans-fin", Error,                                                                       \
     "cette BOUCLE n'a pas de FIN : son corps va jusqu'à la fin du fichier",                                          \
     "ajoutez FIN sur la ligne qui suit la dernière instruction de la boucle", "")                                    \
  ROW(ExtraFin, "fin-en-trop", Error, "FIN en trop : {2} n'est ouvert ici", "{1}", "enlevez ce FIN")                  \
  ROW(BlockWithoutFin, "bloc-sans-fin", Error, "{1} n'a pas de FIN : son bloc va jusqu'à la fin du fichier",          \
     "ajoutez FIN sur la ligne qui suit sa dernière instruction{2}",                                                  \
     "ajoutez FIN sur la ligne qui suit sa dernière instruction")                                                     \
  ROW(SinonAfterSinon, "sinon-apres-sinon", Error,                                                                    \
     "{1} après le SINON de ce SI : le SINON est sa dernière branche, juste avant FIN",                               \
     "placez les SINON SI avant le SINON", "")                                                                        \
  ROW(TooDeep, "trop-imbrique", Error,                                                                                \
     "trop de parenthèses, de SI ou de BOUCLE les uns dans les autres (au plus 1000)",                                \
     "découpez le calcul en plusieurs lignes, avec des variables", "")                                                \
  /* Programs that parse but rarely do what was meant. */                                                             \
  ROW(SiWithoutSinon, "si-sans-sinon", Warning,                                                                       \
     "ce SI n'a pas de SINON : quand la condition est fausse {1}, et ce calcul s'arrête sur une erreur",              \
     "ajoutez la valeur de ce cas avant FIN : … SINON 0 FIN", "")                                                     \
  ROW(LogicOnNumber, "logique-sur-nombre", Error,                                                                     \
     "« {1} » relie des conditions (vrai ou faux), mais {2} est un nombre", "{3}", "")                                \
  ROW(CalculationOnBoolean, "calcul-sur-booleen", Error,                                                              \
     "« {1} » calcule sur des nombres, mais {2} est vrai ou faux", "", "")                                            \
  ROW(ReadBeforeAssigned, "nom-sans-valeur", Warning,                                                                 \
     "« {1} » est lu ici avant d'avoir reçu une valeur dans le programme",                                            \
     "donnez-lui d'abord une valeur, par exemple {1} = 0", "")                                                        \
  /* A session line. */                                                                                               \
  ROW(SessionLineOpen, "ligne-incomplete", Error,                                                                     \
     "en session, chaque ligne est un programme à elle seule : {1} doit se fermer sur la même ligne",                 \
     "écrivez-le en entier sur une ligne, par exemple {2}", "")                                                       \
  ROW(CommentOnly, "commentaire-seul", Warning,                                                                       \
     "cette ligne n'est qu'un commentaire : il n'y a rien à exécuter (d'où « Expression invalide »)", "", "")
// clang-format on
