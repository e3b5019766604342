#include "sorvane/command_line.h"

#include <cstddef>

namespace sorvane {

namespace {

// What follows an option on the command line.
enum class Operands {
  None,
  SourceFile,  // FICHIER
};

struct OptionRow {
  std::string_view name;
  Mode mode;
  Operands operands;
};

constexpr OptionRow kOptions[] = {
    {"--verifier", Mode::Check, Operands::SourceFile},
    {"--aide", Mode::Help, Operands::None},
    {"--help", Mode::Help, Operands::None},
    {"-h", Mode::Help, Operands::None},
    {"--version", Mode::Version, Operands::None},
};

const OptionRow* optionNamed(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

Invocation invalid(std::string problem) { return {Mode::Invalid, {}, std::move(problem)}; }

constexpr std::string_view kUsage =
    "sorvane " SORVANE_VERSION " : un langage de programmation en français\n"
    "\n"
    "Utilisation :\n"
    "  sorvane                                   ouvre une session : chaque ligne tapée s'exécute (AIDE pour "
    "l'aide, SORTIR pour quitter)\n"
    "  sorvane FICHIER.sorvane                   exécute le programme du fichier et affiche son rapport\n"
    "  sorvane --verifier FICHIER                vérifie le programme sans l'exécuter : chaque problème avec sa "
    "ligne, sa colonne et une piste pour le corriger\n"
    "  sorvane --pas-a-pas FICHIER               exécute le programme une instruction à la fois, en montrant "
    "chaque ligne et les variables qu'elle a changées : Entrée pour l'étape suivante, c puis Entrée pour aller "
    "jusqu'au bout, q puis Entrée (ou Ctrl+C) pour arrêter\n"
    "  sorvane --trace FICHIER                   exécute le programme et affiche le tableau des variables après "
    "chaque étape (un « tableau de suivi »)\n"
    "  sorvane --trace-max N --trace FICHIER     garde au plus N lignes du tableau de suivi (1000 par défaut)\n"
    "  sorvane --trace-csv TABLEAU.csv FICHIER   écrit le tableau de suivi dans un fichier CSV, à ouvrir avec "
    "un tableur\n"
    "  sorvane --aide                            affiche cette aide (aussi --help ou -h)\n"
    "  sorvane --version                         affiche la version\n"
    "\n"
    "Code de sortie : 0 quand tout va bien ; 1 quand le programme s'arrête sur une erreur, quand le fichier ne "
    "peut pas être lu, ou quand --verifier trouve une erreur ; 130 après un arrêt par Ctrl+C.\n";

}  // namespace

Invocation parseCommandLine(const std::vector<std::string>& args) {
  if (args.size() < 2) return {};
  // Any argument that is no option is the file to run, and what follows it
  // is ignored.
  if (optionNamed(args[1]) == nullptr) return {Mode::Run, args[1], {}};

  Invocation invocation;
  bool modeChosen = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const OptionRow* option = optionNamed(args[i]);
    if (option == nullptr) return invalid("argument inattendu : « " + args[i] + " »");
    if (modeChosen) return invalid("une seule action à la fois : « " + args[i] + " » en plus");
    modeChosen = true;
    invocation.mode = option->mode;
    if (option->operands == Operands::SourceFile) {
      if (i + 1 >= args.size()) return invalid(std::string(option->name) + " attend le nom d'un fichier .sorvane");
      invocation.file = args[++i];
    }
  }
  return invocation;
}

std::string_view usageText() { return kUsage; }

std::string_view versionLine() { return "sorvane " SORVANE_VERSION; }

}  // namespace sorvane
