#include "sorvane/command_line.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>
#include <cstdint>

#include "text/visible.h"

namespace sorvane {

namespace {

// What an option does, and what it takes after it.
enum class Effect {
  ChooseMode,  // the mode, which takes the source file when it needs one
  TraceRows,   // --trace-max N
  TraceCsv,    // --trace-csv TABLEAU.csv
  Level,       // --niveau 1|2
  Output,      // -o EXERCICE.sorvane
  Limit,       // --limite SECONDES
  Notes,       // --notes NOTES.csv
  Details,     // --details
};

struct OptionRow {
  std::string_view name;
  Effect effect;
  Mode mode;  // for ChooseMode
};

constexpr OptionRow kOptions[] = {
    {"--verifier", Effect::ChooseMode, Mode::Check},
    {"--pas-a-pas", Effect::ChooseMode, Mode::Step},
    {"--trace", Effect::ChooseMode, Mode::Trace},
    {"--trace-max", Effect::TraceRows, Mode::Trace},
    {"--trace-csv", Effect::TraceCsv, Mode::Trace},
    {"--aide", Effect::ChooseMode, Mode::Help},
    {"--help", Effect::ChooseMode, Mode::Help},
    {"-h", Effect::ChooseMode, Mode::Help},
    {"--version", Effect::ChooseMode, Mode::Version},
    {"--niveau", Effect::Level, Mode::Run},
    {"--exercice", Effect::ChooseMode, Mode::Exercise},
    {"--corriger", Effect::ChooseMode, Mode::Grade},
    {"-o", Effect::Output, Mode::Exercise},
    {"--limite", Effect::Limit, Mode::Grade},
    {"--notes", Effect::Notes, Mode::Grade},
    {"--details", Effect::Details, Mode::Grade},
};

const OptionRow* optionNamed(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

bool takesFile(Mode mode) {
  return mode == Mode::Check || mode == Mode::Step || mode == Mode::Trace || mode == Mode::Exercise ||
         mode == Mode::Grade;
}

// Seconds, whole or with up to three decimals after "," or ".", from a
// thousandth to an hour.
bool parseSeconds(std::string_view text, std::chrono::milliseconds& limit) {
  std::int64_t thousandths = 0;
  std::size_t decimals = 0;
  bool point = false;
  bool digit = false;
  for (const char c : text) {
    if ((c == ',' || c == '.') && !point) {
      point = true;
    } else if (c >= '0' && c <= '9' && (!point || decimals < 3) && thousandths <= 3'600'000) {
      thousandths = thousandths * 10 + (c - '0');
      digit = true;
      if (point) ++decimals;
    } else {
      return false;
    }
  }
  for (; decimals < 3; ++decimals) thousandths *= 10;
  if (!digit || thousandths == 0 || thousandths > 3'600'000) return false;
  limit = std::chrono::milliseconds(thousandths);
  return true;
}

// A row count: digits only, at least 1, and small enough to mean something.
// The bound is checked before each digit is added, so no count wraps where
// std::size_t has 32 bits.
bool parseRowCount(std::string_view text, std::size_t& rows) {
  constexpr std::size_t kMost = 1'000'000'000;
  if (text.empty()) return false;
  std::size_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::size_t>(c - '0');
    if (value > (kMost - digit) / 10) return false;
    value = value * 10 + digit;
  }
  if (value == 0) return false;
  rows = value;
  return true;
}

// Letters compared without case: a system that ignores it (Windows, macOS)
// opens "PROG.SORVANE" as the program.
bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text.remove_prefix(text.size() - end.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(text[i]) != lower(end[i])) return false;
  }
  return true;
}

Invocation invalid(std::string problem) {
  Invocation invocation;
  invocation.mode = Mode::Invalid;
  invocation.problem = std::move(problem);
  return invocation;
}

constexpr std::string_view kUsage =
    "sorvane " SORVANE_VERSION " : un langage de programmation en français\n"
    "\n"
    "Utilisation :\n"
    "  sorvane                                   ouvre une session : chaque ligne tapée s'exécute (AIDE pour "
    "l'aide, SORTIR pour quitter)\n"
    "  sorvane FICHIER.sorvane                   exécute le programme du fichier et affiche son rapport\n"
    "  sorvane --verifier FICHIER                vérifie le programme sans l'exécuter : chaque problème avec sa "
    "ligne, sa colonne et une piste pour le corriger ; avec plusieurs fichiers ou un dossier, un tableau des erreurs "
    "de chacun à la fin\n"
    "  sorvane --pas-a-pas FICHIER               exécute le programme une instruction à la fois, en montrant "
    "chaque ligne et les variables qu'elle a changées : Entrée pour l'étape suivante, c puis Entrée pour aller "
    "jusqu'au bout, q puis Entrée (ou Ctrl+C) pour arrêter\n"
    "  sorvane --trace FICHIER                   exécute le programme et affiche le tableau des variables après "
    "chaque étape (un « tableau de suivi »)\n"
    "  sorvane --trace-max N --trace FICHIER     garde au plus N lignes du tableau de suivi (1000 par défaut, 1000000 pour un fichier CSV seul) ; "
    "sans --trace ni --trace-csv, --trace-max N FICHIER vaut --trace\n"
    "  sorvane --trace-csv TABLEAU.csv FICHIER   écrit le tableau de suivi dans un fichier CSV, à ouvrir avec "
    "un tableur\n"
    "  sorvane --exercice SOLUTION               exécute la solution du professeur sur chaque cas d'un exercice et "
    "écrit l'exercice avec les résultats attendus, sans la solution, dans un nouveau fichier (ou dans -o FICHIER)\n"
    "  sorvane --corriger EXERCICE PROGRAMME     exécute le programme sur chaque cas de l'exercice : ✅ ou ❌ pour "
    "chacun ; avec un dossier ou plusieurs programmes, une ligne par copie ; --notes NOTES.csv écrit ce tableau, "
    "--details montre chaque copie, --limite S change le temps permis par cas (2 secondes par défaut)\n"
    "  sorvane --niveau 2 FICHIER                exécute au niveau 2 (TANTQUE, POUR, SI en bloc, AFFICHER, LIRE, "
    "le signe moins, %, >=, <=, ET, OU, NON, VRAI, FAUX), --niveau 1 au niveau 1 ; avant le fichier, seul ou avec les "
    "options ci-dessus (sorvane --niveau 2 --trace FICHIER) ; sorvane --niveau 2 seul ouvre une session au "
    "niveau 2\n"
    "  sorvane --aide                            affiche cette aide (aussi --help ou -h)\n"
    "  sorvane --version                         affiche la version\n"
    "\n"
    "Niveau : un fichier dont la première ligne est « # niveau 2 » est au niveau 2 ; tout autre fichier est au "
    "niveau 1, le langage de départ.\n"
    "\n"
    "Code de sortie : 0 quand tout va bien ; 1 quand le programme s'arrête sur une erreur, quand le fichier ne "
    "peut pas être lu, ou quand --verifier trouve une erreur ; 130 après un arrêt par Ctrl+C.\n";

}  // namespace

Invocation parseCommandLine(const std::vector<std::string>& args) {
  if (args.size() < 2) return {};
  // A first argument that is no option is the file to run, and what follows
  // it is ignored.
  if (optionNamed(args[1]) == nullptr) {
    Invocation run;
    run.mode = Mode::Run;
    run.file = args[1];
    return run;
  }

  Invocation invocation;
  const OptionRow* modeOption = nullptr;
  const OptionRow* traceSetting = nullptr;
  const OptionRow* exerciseSetting = nullptr;  // -o or --limite
  bool fileGiven = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const OptionRow* option = optionNamed(args[i]);
    if (option == nullptr) {
      if (fileGiven) {
        // Only --corriger and --verifier take more than one file; the mode
        // may come after.
        if (modeOption != nullptr && modeOption->mode != Mode::Grade && modeOption->mode != Mode::Check) {
          return invalid("argument inattendu : « " + text::visiblePath(args[i]) + " »");
        }
        invocation.programs.push_back(args[i]);
        continue;
      }
      invocation.file = args[i];
      fileGiven = true;
      // With only the level before it, the file is run, and what follows
      // it is ignored, as for a file given alone.
      if (modeOption == nullptr && traceSetting == nullptr && exerciseSetting == nullptr) break;
      continue;
    }
    const std::string name(option->name);
    switch (option->effect) {
      case Effect::ChooseMode:
        if (modeOption != nullptr) return invalid("une seule action à la fois : « " + name + " » en plus");
        modeOption = option;
        invocation.trace.printTable = true;
        break;
      case Effect::TraceRows:
        if (i + 1 >= args.size() || !parseRowCount(args[i + 1], invocation.trace.maxRows)) {
          return invalid(name + " attend un nombre de lignes, de 1 à 1000000000");
        }
        ++i;
        invocation.trace.maxRowsGiven = true;
        traceSetting = option;
        break;
      case Effect::TraceCsv:
        if (i + 1 >= args.size()) return invalid(name + " attend le nom du fichier CSV à écrire");
        // Never over a program: a slip of the order of the arguments would
        // otherwise replace the learner's file by the table.
        if (endsWithIgnoringCase(args[i + 1], ".sorvane")) {
          return invalid(name + " écrirait le tableau dans « " + text::visiblePath(args[i + 1]) + " » : donnez un nom en .csv");
        }
        invocation.trace.csvPath = args[++i];
        traceSetting = option;
        break;
      case Effect::Level:
        if (invocation.level) return invalid(name + " ne se donne qu'une fois");
        invocation.level = i + 1 < args.size() ? token::levelFromText(args[i + 1]) : std::nullopt;
        if (!invocation.level) return invalid(name + " attend 1 ou 2");
        ++i;
        break;
      case Effect::Output:
        if (!invocation.output.empty()) return invalid(name + " ne se donne qu'une fois");
        if (i + 1 >= args.size() || !endsWithIgnoringCase(args[i + 1], ".sorvane")) {
          return invalid(name + " attend le nom du fichier .sorvane de l'exercice à écrire");
        }
        invocation.output = args[++i];
        exerciseSetting = option;
        break;
      case Effect::Limit:
        if (i + 1 >= args.size() || !parseSeconds(args[i + 1], invocation.limit)) {
          return invalid(name + " attend un nombre de secondes, de 0,001 à 3600, comme 2 ou 0,5");
        }
        ++i;
        exerciseSetting = option;
        break;
      case Effect::Notes:
        if (i + 1 >= args.size()) return invalid(name + " attend le nom du fichier CSV à écrire");
        if (endsWithIgnoringCase(args[i + 1], ".sorvane")) {
          return invalid(name + " écrirait les notes dans « " + text::visiblePath(args[i + 1]) + " » : donnez un nom en .csv");
        }
        invocation.notes = args[++i];
        exerciseSetting = option;
        break;
      case Effect::Details:
        invocation.details = true;
        exerciseSetting = option;
        break;
    }
  }

  if (exerciseSetting != nullptr && (modeOption == nullptr || (modeOption->mode != Mode::Exercise &&
                                                                 modeOption->mode != Mode::Grade))) {
    return invalid(std::string(exerciseSetting->name) + " ne sert qu'avec --exercice ou --corriger");
  }
  if (!invocation.output.empty() && modeOption->mode != Mode::Exercise) {
    return invalid("-o ne sert qu'avec --exercice");
  }
  if ((!invocation.notes.empty() || invocation.details) && modeOption->mode != Mode::Grade) {
    return invalid(std::string(invocation.details ? "--details" : "--notes") + " ne sert qu'avec --corriger");
  }
  if (modeOption == nullptr && traceSetting == nullptr) {
    // The level alone: the file is run, or without one the session opens.
    invocation.mode = fileGiven ? Mode::Run : Mode::Session;
    return invocation;
  }
  if (modeOption == nullptr) {
    // A trace setting alone asks for a trace: --trace-csv alone writes its
    // file and shows no table, --trace-max alone shows the table.
    invocation.mode = Mode::Trace;
    invocation.trace.printTable = invocation.trace.csvPath.empty();
  } else {
    invocation.mode = modeOption->mode;
    if (traceSetting != nullptr && invocation.mode != Mode::Trace) {
      return invalid(std::string(traceSetting->name) + " règle le tableau de suivi, que " +
                     std::string(modeOption->name) + " ne fait pas : choisissez l'un ou l'autre");
    }
  }
  const std::string_view modeName = modeOption != nullptr ? modeOption->name : traceSetting->name;
  if (takesFile(invocation.mode) && !fileGiven) {
    return invalid(std::string(modeName) + " attend le nom d'un fichier .sorvane");
  }
  if (!takesFile(invocation.mode) && fileGiven) return invalid("argument inattendu : « " + invocation.file + " »");
  if (invocation.mode == Mode::Grade && invocation.programs.empty()) {
    return invalid("--corriger attend l'exercice puis le programme à corriger");
  }
  if (invocation.mode != Mode::Grade && invocation.mode != Mode::Check && !invocation.programs.empty()) {
    return invalid("argument inattendu : « " + text::visiblePath(invocation.programs.front()) + " »");
  }
  return invocation;
}

namespace {

// Case and the underscore-for-hyphen slip do not count as differences.
std::string normalizedOption(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '_') c = '-';
  }
  return out;
}

// The fewest insertions, deletions and replacements of a byte that turn a
// into b.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Two slips at most: more, and the option is more guessed than recognised.
constexpr std::size_t kMostSlips = 2;
// A beginning shorter than this ("-", "--v") names nothing for sure.
constexpr std::size_t kShortestBeginning = 4;

}  // namespace

std::string_view closestOption(std::string_view argument) {
  if (argument.empty() || argument[0] != '-') return {};
  const std::string typed = normalizedOption(argument);
  // Written whole but for case or underscores, then a beginning of one
  // (the shortest such option: "--tra" is --trace), then a slip or two.
  for (const OptionRow& row : kOptions) {
    if (typed == row.name) return row.name;
  }
  std::string_view best;
  if (typed.size() >= kShortestBeginning) {
    for (const OptionRow& row : kOptions) {
      if (row.name.substr(0, typed.size()) == typed && (best.empty() || row.name.size() < best.size())) best = row.name;
    }
    if (!best.empty()) return best;
  }
  std::size_t fewest = kMostSlips + 1;
  for (const OptionRow& row : kOptions) {
    if (row.name.size() < 2 * kMostSlips + 2) continue;  // "-h" is one slip from anything short
    const std::size_t slips = editDistance(typed, row.name);
    if (slips < fewest) {
      fewest = slips;
      best = row.name;
    }
  }
  return best;
}

std::string_view usageText() { return kUsage; }

std::string_view versionLine() { return "sorvane " SORVANE_VERSION; }

}  // namespace sorvane
