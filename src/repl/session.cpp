/*
 * Runs a session line by line. StartLine does one of three things: it gathers a level-2 block's
 * lines into pending, acts on a command, or hands source to startEvaluation. startEvaluation
 * checks block structure, parses, compiles against env and starts the machine. settle finishes the
 * run once the machine reports Finished, and ContinueLine resumes a paused one. Lines routes
 * AFFICHER and LIRE through the session's own output and input.
 */
#include "repl/session.h"

#include <string>

#include "ast/ast.h"
#include "checker/text.h"
#include "compiler/compiler.h"
#include "evaluator/block_check.h"
#include "runtime/interruption.h"
#include "lexer/lexer.h"
#include "lexer/source_map.h"
#include "parser/parser.h"
#include "repl/replies.h"
#include "text/utf8.h"
#include "repl/variables.h"

namespace repl {

namespace {

// Longest canonical text echoed beside its value; longer lines show the value alone.
constexpr std::size_t kMaxEchoBytes = 50;

constexpr std::string_view kWelcomeBanner =
    "\n"
    "╔══════════════════════════════════════════════════════════════╗\n"
    "║              🇫🇷 LANGAGE DE PROGRAMMATION FRANÇAIS 🇫🇷              ║\n"
    "║                          Version 1.0                        ║\n"
    "╚══════════════════════════════════════════════════════════════╝\n"
    "\n"
    "💡 Tapez 'AIDE' pour voir les commandes disponibles\n"
    "🚪 Tapez 'SORTIR' pour quitter\n"
    "📁 Utilisez 'sorvane.exe fichier.sorvane' pour exécuter un fichier\n"
    "\n";

// The level-1 help; a level-2 session writes kLevelTwoHelp right after it.
constexpr std::string_view kHelp =
    "\n"
    "╔══════════════════════════════════════════════════════════════╗\n"
    "║                        📚 AIDE - COMMANDS                     ║\n"
    "╚══════════════════════════════════════════════════════════════╝\n"
    "\n"
    "🔢 ARITHMÉTIQUE:\n"
    "   x = 5          → Assigner une variable\n"
    "   x + y          → Addition\n"
    "   x - y          → Soustraction  \n"
    "   x * y          → Multiplication\n"
    "   x / y          → Division\n"
    "\n"
    "🔀 CONDITIONS:\n"
    "   y = SI x PLUS_GRAND 5 ALORS 1 SINON 0 FIN\n"
    "   \n"
    "   Opérateurs: EGAL, DIFFERENT, PLUS_GRAND, PLUS_PETIT\n"
    "\n"
    "🔄 BOUCLES:\n"
    "   total = 0\n"
    "   BOUCLE i DE 1 A 10 total = total + i FIN\n"
    "\n"
    "💻 COMMANDES SYSTÈME:\n"
    "   AIDE          → Afficher cette aide\n"
    "   VARIABLES     → Voir toutes les variables\n"
    "   EFFACER       → Effacer toutes les variables\n"
    "   SORTIR        → Quitter le programme\n"
    "\n"
    "📖 EXEMPLES:\n"
    "   x = 10\n"
    "   y = x * 2\n"
    "   resultat = SI y PLUS_GRAND 15 ALORS 1 SINON 0 FIN\n"
    "\n";

// What level 2 adds, after the level-1 help, in a level-2 session only.
constexpr std::string_view kLevelTwoHelp =
    "🎓 NIVEAU 2 (ce que le niveau 2 ajoute):\n"
    "   TANTQUE n > 0 … FIN             → Répéter tant que la condition est vraie\n"
    "   POUR i DE 1 A 10 … FIN          → Répéter pour i allant de 1 à 10\n"
    "   SI x > 5 ALORS … FIN            → Des instructions dans un SI, sur plusieurs lignes\n"
    "   SINON SI x > 2 ALORS … SINON …  → D'autres cas, avant le FIN du SI\n"
    "   AFFICHER \"x vaut\", x           → Écrire une ligne\n"
    "   LIRE n                          → Demander un nombre entier\n"
    "   -x   n % 2   n MOD 2            → Moins devant, reste de la division\n"
    "   >=  <=  ET  OU  NON             → Comparer, combiner des conditions\n"
    "   VRAI  FAUX                      → Les deux booléens\n"
    "\n"
    "   Un bloc ouvert continue avec '.. ' jusqu'à son FIN.\n"
    "   Dans un fichier, la première ligne « # niveau 2 » choisit le niveau 2.\n"
    "\n";

constexpr std::string_view kGoodbye =
    "\n"
    "╔══════════════════════════════════════════════════════════════╗\n"
    "║                    👋 AU REVOIR ET MERCI !                   ║\n"
    "║                                                              ║\n"
    "║           Continuez à programmer en français ! 🇫🇷             ║\n"
    "╚══════════════════════════════════════════════════════════════╝\n"
    "\n";

enum class Command { None, Help, Quit, Clear, Variables };

// Only these exact forms are commands; any other spelling is source text.
Command commandOf(std::string_view line) {
  // Comparison is exact, so « Aide » or « AIDE x » goes on to the evaluator as source.
  if (line == "AIDE" || line == "aide" || line == "help") return Command::Help;
  if (line == "SORTIR" || line == "sortir" || line == "exit" || line == "quit") return Command::Quit;
  if (line == "EFFACER" || line == "effacer" || line == "clear") return Command::Clear;
  if (line == "VARIABLES" || line == "variables" || line == "vars") return Command::Variables;
  return Command::None;
}

}  // namespace

void write(std::ostream& out, std::string_view text) { out << text << std::flush; }

void printWelcomeBanner(std::ostream& out) { write(out, kWelcomeBanner); }
void printHelp(std::ostream& out) { write(out, kHelp); }
void printGoodbye(std::ostream& out) { write(out, kGoodbye); }

// Callers pass text that is already trimmed, since commandOf compares whole strings.
bool isCommand(std::string_view trimmed) { return commandOf(trimmed) != Command::None; }

// The member order puts env before machine, so *env exists when the machine is built on it.
Session::Session(std::ostream& out, token::Level level)
    : out(out),
      level(level),
      lines(out),
      env(runtime::NewEnvironment()),
      machine(std::make_unique<machine::Machine>(*env)) {}

Session::~Session() = default;

// Each shown line goes through visibleText, gets its own line feed and is flushed at once.
void Session::Lines::show(std::string_view line) { write(out, checker::visibleText(line) + "\n"); }

runtime::Io::Reply Session::Lines::read(std::string_view name) {
  // With no reader set by readsFrom, LIRE gets a value-initialized Reply.
  if (input == nullptr) return {};
  return readReply(out, *input, name, typing);
}

// Only the pointer is kept, so input must stay alive for as long as the session may run LIRE.
void Session::readsFrom(LineReader& input, bool typing) {
  lines.input = &input;
  lines.typing = typing;
}

void Session::Open() {
  printWelcomeBanner(out);
  if (level == token::Level::Two) {
    write(out, "🎓 Niveau 2 : TANTQUE, POUR, SI en bloc, AFFICHER, LIRE, -x, %, >=, <=, ET, OU, NON, VRAI, FAUX\n\n");
  }
}

void Session::Prompt() { write(out, promptText()); }

// pending is non-empty only between the lines of an open level-2 block, so the continuation prompt
// shows exactly then.
std::string_view Session::promptText() const { return pending.empty() ? kPrompt : kContinuationPrompt; }

void Session::RefuseLongLine() {
  // The figure in the message is kMaxLineBytes written out.
  write(out, "❌ Ligne trop longue (plus de 65535 octets)\n");
  write(out, "\n");
}

// Drops a half-typed block along with the interruption, so the next line starts fresh under the
// usual prompt.
void Session::InterruptAtPrompt() {
  runtime::ClearInterruption();
  pending.clear();
  write(out, "\n🚪 Tapez 'SORTIR' pour quitter\n");
}

bool Session::HandleLine(std::string_view line) {
  // Without slices an evaluation never pauses.
  return StartLine(line, machine::RunOptions{}) != LineState::Ended;
}

Session::LineState Session::StartLine(std::string_view line, const machine::RunOptions& options) {
  // last is emptied first, so that a command, a blank line or a line still gathering a block
  // reports no result.
  last = runtime::ObjectRef();
  const std::string_view trimmed = text::trimSpace(line);
  // An entry that opens a block goes on, line after line, up to its FIN,
  // and then runs as one.
  if (level == token::Level::Two && (!pending.empty() || parser::blocksLeftOpen(trimmed, level) > 0)) {
    pending.append(line).append("\n");
    // The count covers all of pending, so lines are added until every block opened so far is
    // closed. A command word typed inside a block is kept as source, because this branch comes
    // before commandOf.
    if (parser::blocksLeftOpen(pending, level) > 0) return LineState::Done;
    const std::string entry = std::move(pending);
    // Clearing after the move leaves pending empty for certain, since a moved-from string's
    // contents are unspecified.
    pending.clear();
    return startEvaluation(entry, options);
  }
  switch (commandOf(trimmed)) {
    case Command::Help:
      printHelp(out);
      if (level == token::Level::Two) write(out, kLevelTwoHelp);
      return LineState::Done;
    case Command::Quit:
      printGoodbye(out);
      return LineState::Ended;
    case Command::Clear:
      // machine is rebuilt on the new env, because a Machine runs on the environment it was built
      // with.
      env = runtime::NewEnvironment();
      machine = std::make_unique<machine::Machine>(*env);
      ++clears;
      write(out, "✨ Environnement effacé\n\n");
      return LineState::Done;
    case Command::Variables:
      showVariables(out, *env);
      return LineState::Done;
    case Command::None:
      break;
  }
  // A blank line, once trimmed, is neither a command nor source, and runs nothing.
  if (trimmed.empty()) return LineState::Done;
  return startEvaluation(trimmed, options);
}

Session::LineState Session::startEvaluation(std::string_view source, const machine::RunOptions& options) {
  // A stray SINON or FIN would otherwise run as nothing.
  if (level == token::Level::Two) {
    // At level 2 a misplaced block word is reported before parsing, and nothing runs.
    if (const auto mistake = evaluator::firstBlockMistake(source)) {
      const std::size_t firstBreak = source.find('\n');
      // A line number is shown only if text follows the first line feed. For example, "x\n" gives
      // 1 + 1 = 2, which is not below size 2, so it counts as a single line, while "SI…\nFIN\n"
      // gets « Ligne n : ».
      const bool severalLines = firstBreak != std::string_view::npos && firstBreak + 1 < source.size();
      const std::string where =
          severalLines ? "Ligne " + std::to_string(lexer::SourceMap(source).positionOf(mistake->offset).line) + " : "
                       : "";
      write(out, "❌ Erreur: " + where + mistake->message + "\n\n");
      return LineState::Done;
    }
  }
  lexer::Lexer l = lexer::New(std::string(source), level);
  parser::Parser p = parser::New(l);
  std::unique_ptr<ast::Program> program = p.ParseProgram();
  if (program->Statements.empty()) {
    // Nothing ran, so there is no summary either.
    write(out, "❌ Expression invalide\n\n");
    return LineState::Done;
  }
  // Compiled against the live env, so names resolve to the session's store.
  compiler::Code code = compiler::compile(program.get(), *env, compiler::Options{false, level});
  // The program and its code are held here while the machine may pause, and are dropped in settle
  // once it finishes.
  evaluation = std::make_unique<Evaluation>(Evaluation{std::move(program), std::move(code)});
  machine::RunOptions withLines = options;
  // A caller's own Io is used as given; otherwise AFFICHER and LIRE go through the session's
  // Lines.
  if (withLines.io == nullptr) withLines.io = &lines;
  return settle(machine->start(evaluation->code, withLines));
}

Session::LineState Session::ContinueLine() {
  // No evaluation held means nothing was paused, so there is nothing to resume.
  if (!evaluation) return LineState::Done;
  return settle(machine->resume());
}

Session::LineState Session::settle(const machine::Outcome& outcome) {
  // A paused run keeps evaluation alive and writes nothing yet.
  if (outcome.state != machine::Outcome::State::Finished) return LineState::Running;
  // Names the line only read leave no slot behind.
  env->forgetUnbound(evaluation->code.newSlots);
  showOutcome(*evaluation->program, outcome.value);
  evaluation.reset();
  return LineState::Done;
}

void Session::showOutcome(const ast::Program& program, const runtime::ObjectRef& result) {
  // last keeps the value even when it is an error, so lastResult shows errors too.
  last = result;
  // The stop has been honoured; the next line runs in full.
  if (runtime::isInterruption(*result)) runtime::ClearInterruption();
  // An error prints its message. Null prints no value line, but the store summary still follows.
  if (result->kind() == runtime::ObjectKind::Error) {
    write(out, "❌ Erreur: " + static_cast<const runtime::Error&>(*result).Message + "\n");
  } else if (result->kind() != runtime::ObjectKind::Null) {
    const std::string echo = program.String();
    // Canonical text over kMaxEchoBytes is left out: a 60-byte program prints « Résultat » and its
    // value only.
    if (echo.size() <= kMaxEchoBytes) {
      write(out, "📊 " + echo + " = " + result->String() + "\n");
    } else {
      write(out, "📊 Résultat: " + result->String() + "\n");
    }
  }
  // The summary has no line feed of its own, so the blank line written next ends it and also
  // separates entries.
  showEnvironmentChanges(out, *env);
  write(out, "\n");
}

}  // namespace repl
