/*
 * Grades a learner's program against an exercise, and builds an exercise file from a teacher's
 * solution; both run each case through runCase. gradeProgram runs the checker, then every case,
 * then runs the first failing case again with a trace for its table. gradeOne frames that with a
 * title and the count of passed cases. writeExercise reads the exercise without requiring expected
 * values, runs the solution on each case, and writes the filled exercise only when every case gave
 * its results. An interruption stops either path and is cleared where it is reported.
 */
#include "frontend/exercise_report.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/checker.h"
#include "files/safe_file.h"
#include "frontend/check_report.h"
#include "exercise/filled.h"
#include "frontend/report.h"
#include "frontend/stepped_run.h"
#include "lexer/lexer.h"
#include "lexer/source_map.h"
#include "repl/session.h"
#include "runtime/interruption.h"
#include "stepper/trace_table.h"
#include "text/visible.h"

namespace frontend {

namespace {

using repl::write;

// Lines of AFFICHER shown for one side of a case; the rest are counted.
constexpr std::size_t kShownLinesPrinted = 20;

// Writes milliseconds as seconds with a decimal comma and no trailing zeros: 2000 gives "2 s",
// 1500 gives "1,5 s", 1050 gives "1,05 s".
std::string limitText(std::chrono::milliseconds limit) {
  const auto ms = limit.count();
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    // Adding 1000 and dropping the first digit pads the remainder to three digits, so 50 ms gives
    // "050" and not "50". The trailing zeros are stripped after that.
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "," + fraction;
  }
  return text + " s";
}

CaseSetting settingFor(token::Level level, std::chrono::milliseconds limit, stepper::Trace* trace = nullptr,
                       std::size_t stepLimit = 0) {
  CaseSetting setting;
  setting.level = level;
  setting.limit = limit;
  setting.trace = trace;
  setting.stepLimit = stepLimit;
  return setting;
}

// Cases are indexed from 0 but shown from 1; the givens follow only when the case has any, with
// their line breaks escaped.
std::string caseTitle(std::size_t index, const exercise::Case& c) {
  std::string title = "Cas " + std::to_string(index + 1);
  if (!c.givens.empty()) title += " : " + text::visible(exercise::bindingsText(c.givens), text::Breaks::Escaped);
  return title;
}

std::string expectedText(const exercise::Case& c) {
  return text::visible(exercise::bindingsText(c.expected), text::Breaks::Escaped);
}

// Prints at most kShownLinesPrinted lines. The closing note appears when there are more lines, or
// when cut says the run dropped some, so a cut list of exactly 20 lines still gets it.
void printShown(std::ostream& out, std::string_view heading, const std::vector<std::string>& lines, bool cut) {
  out << "   " << heading << (lines.empty() ? " : rien\n" : " :\n");
  for (std::size_t i = 0; i < lines.size() && i < kShownLinesPrinted; ++i) {
    out << "      " << text::visible(lines[i], text::Breaks::Escaped) << '\n';
  }
  if (lines.size() > kShownLinesPrinted || cut) out << "      … et d'autres lignes\n";
}

// A run that was too long or interrupted returns before AFFICHER is compared, because it never
// reached its end. A failed run shows its error, then the values the expected names held when it
// stopped.
void printCase(std::ostream& out, std::size_t index, const exercise::Case& c, const CaseRun& run, bool passed,
               std::chrono::milliseconds limit) {
  out << (passed ? "✅ " : "❌ ") << caseTitle(index, c) << '\n';
  if (!c.input.empty()) {
    std::string replies;
    for (const std::string& line : c.input) replies += (replies.empty() ? "" : ", ") + line;
    out << "   réponses à LIRE : " << text::visible(replies, text::Breaks::Escaped) << '\n';
  }
  if (!c.expected.empty()) out << "   attendu : " << expectedText(c) << '\n';
  switch (run.end) {
    case CaseRun::End::TooLong:
      out << "   obtenu  : trop long : une boucle qui ne finit pas ? (arrêté après " << limitText(limit) << ")\n";
      return;
    case CaseRun::End::Interrupted: out << "   obtenu  : exécution interrompue\n"; return;
    case CaseRun::End::Failed:
      out << "   obtenu  : erreur : " << text::visible(run.failure, text::Breaks::Escaped) << '\n';
      if (!c.expected.empty()) out << "             " << obtainedText(c, run) << '\n';
      break;
    case CaseRun::End::Finished:
      if (!c.expected.empty()) out << "   obtenu  : " << obtainedText(c, run) << '\n';
      break;
  }
  if (c.checksShown) {
    printShown(out, "affichage attendu", c.shown, false);
    printShown(out, "affichage obtenu", run.shown, run.shownCut);
  }
}

}  // namespace

// Pairs expected names with obtained values by position and stops at the shorter list. A bound
// value that is neither integer nor boolean has no value but the text "erreur", so it shows with "
// = erreur" and not " sans valeur".
std::string obtainedText(const exercise::Case& c, const CaseRun& run) {
  std::string text;
  for (std::size_t i = 0; i < c.expected.size() && i < run.values.size(); ++i) {
    if (!text.empty()) text += ", ";
    const Obtained& got = run.values[i];
    text += c.expected[i].name + (got.value || got.text == "erreur" ? " = " + got.text : " sans valeur");
  }
  return text;
}

// Where the program gives a given a value of its own (an assignment, a
// loop's counter or a LIRE) before it ever reads it: the case's value is then
// thrown away unseen. A given read first and changed afterwards, as Euclid's
// algorithm changes a and b, is the program's own business. One place for
// each name, the first.
std::vector<std::pair<std::size_t, std::string>> givenWrites(const std::string& source,
                                                             const exercise::Exercise& exercise) {
  std::vector<std::pair<std::size_t, std::string>> writes;
  // Without givens nothing can be overwritten, so the source is not even lexed.
  if (exercise.givenNames.empty()) return writes;
  lexer::Lexer l(source, exercise.level);
  const lexer::SourceMap map(*l.source());
  std::vector<token::Token> tokens;
  // The whole token list is built first because the scan looks back at the token before a name,
  // and ahead at an '=' and the rest of its line.
  for (token::Token t = l.NextToken(); t.Type != token::TokenType::Eof; t = l.NextToken()) tokens.push_back(t);
  // An assignment reads what its value reads first: n = n + 1 uses the given.
  const auto readByItsValue = [&](std::size_t at) {
    // Scans from two tokens after the name, past the name and its '=', to the end of that line or
    // the first semicolon. For "n = n + 1" it meets n and returns true; for "n = 5" it returns
    // false.
    const std::size_t line = map.lineOf(tokens[at].Offset);
    for (std::size_t k = at + 2; k < tokens.size() && map.lineOf(tokens[k].Offset) == line; ++k) {
      if (tokens[k].Type == token::TokenType::Semicolon) break;
      if (tokens[k].Type == token::TokenType::Ident && tokens[k].Literal == tokens[at].Literal) return true;
    }
    return false;
  };
  std::set<std::string_view, std::less<>> seen;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const token::Token& t = tokens[i];
    // Later appearances are skipped even when they write, because the first appearance has already
    // decided whether the case's value was read.
    if (t.Type != token::TokenType::Ident || !exercise.isGiven(t.Literal) || seen.count(t.Literal) > 0) continue;
    seen.insert(t.Literal);
    const token::TokenType before = i > 0 ? tokens[i - 1].Type : token::TokenType::Semicolon;
    const bool assigned = i + 1 < tokens.size() && tokens[i + 1].Type == token::TokenType::Assign;
    const bool counted = before == token::TokenType::Boucle || before == token::TokenType::Pour ||
                         before == token::TokenType::Lire;
    // A name right after a Boucle, Pour or Lire token is a write whatever follows it. An
    // assignment counts only when its own value does not read the name.
    if ((assigned && !readByItsValue(i)) || counted) {
      writes.emplace_back(map.lineOf(t.Offset), std::string(t.Literal));
    }
  }
  return writes;
}

// The checker's errors; it reads level 1 only, and counts the givens as
// assigned.
std::vector<checker::Diagnostic> checkerErrors(const std::string& source, const exercise::Exercise& exercise) {
  std::vector<checker::Diagnostic> errors;
  // The checker runs at the exercise's level. knownName makes it accept each given as already
  // defined, because every case binds the givens before the first statement.
  checker::Options options;
  options.level = exercise.level;
  options.knownName = [&exercise](std::string_view name) { return exercise.isGiven(name); };
  // Only diagnostics of Error severity are kept.
  for (checker::Diagnostic& d : checker::check(source, options)) {
    if (d.severity == checker::Severity::Error) errors.push_back(std::move(d));
  }
  return errors;
}

bool readExercise(std::ostream& out, std::string_view path, std::string_view source, exercise::Exercise& into,
                  bool toGrade) {
  // When grading, an exercise that reads without problems is also checked by
  // exercise::uncheckedCases, whose findings count as problems. into is left untouched unless
  // there are none.
  exercise::Reading reading = exercise::read(source);
  if (toGrade && reading.problems.empty()) reading.problems = exercise::uncheckedCases(reading.exercise);
  if (reading.problems.empty()) {
    into = std::move(reading.exercise);
    return true;
  }
  out << '\n';
  for (const exercise::Problem& p : reading.problems) {
    out << text::visiblePath(path) << ':' << p.line << ": erreur: " << text::visible(p.message, text::Breaks::Escaped)
        << '\n';
  }
  out << "\n❌ ERREUR: " << text::visiblePath(baseName(path)) << " n'est pas un exercice utilisable\n\n" << std::flush;
  return false;
}

// Plural only above one, so 0 and 1 give "réussi" and 2 gives "réussis".
std::string passedLine(std::size_t passed, std::size_t total) {
  return std::to_string(passed) + " cas sur " + std::to_string(total) + (passed > 1 ? " réussis" : " réussi");
}

Grade gradeProgram(std::ostream& out, const exercise::Exercise& exercise, std::string_view path,
                   const std::string& source, std::chrono::milliseconds limit, bool details) {
  Grade grade;
  grade.total = exercise.cases.size();
  // Checker errors are counted in the Grade even without details; only their printing depends on
  // details.
  const std::vector<checker::Diagnostic> errors = checkerErrors(source, exercise);
  grade.checkerErrors = errors.size();
  if (details) {
    const lexer::SourceMap map(source);
    // At most kMaxPrinted diagnostics are printed, though all of them are counted.
    for (std::size_t i = 0; i < errors.size() && i < kMaxPrinted; ++i) {
      printDiagnostic(out, path, map, errors[i]);
      out << '\n';
    }
    for (const auto& [line, name] : givenWrites(source, exercise)) {
      out << "⚠️  Ligne " << line << " : le programme écrase la donnée « " << name
          << " », que chaque cas lui donne avant qu'il commence\n\n";
    }
  }
  // The clock covers only the case runs, not the checker or the warnings printed before them.
  const auto start = std::chrono::steady_clock::now();
  std::optional<std::size_t> firstFailed;
  for (std::size_t i = 0; i < exercise.cases.size(); ++i) {
    const exercise::Case& c = exercise.cases[i];
    // Only the expected names are asked for, so run.values lines up with c.expected as casePassed
    // needs.
    const CaseRun run = runCase(source, c, namesAsked(c, {}), settingFor(exercise.level, limit));
    // Ctrl+C ends the whole grading. The interrupted case is not counted as failed, later cases
    // are not run, and passed covers only the cases before it.
    if (run.end == CaseRun::End::Interrupted) {
      grade.interrupted = true;
      break;
    }
    const bool passed = casePassed(c, run);
    if (passed) ++grade.passed;
    if (!passed && !firstFailed) firstFailed = i;
    if (details) {
      printCase(out, i, c, run, passed, limit);
      out << '\n' << std::flush;
    }
  }
  grade.time = std::chrono::steady_clock::now() - start;
  // The second run only serves the printed table, so it is skipped without details and after an
  // interruption.
  if (details && firstFailed && !grade.interrupted) {
    const exercise::Case& c = exercise.cases[*firstFailed];
    // Run again, as far as the table goes: its rows are the same whatever
    // the clock did, and a loop that never ends costs no more time.
    stepper::Trace trace(kCaseTraceRows);
    // No names are asked for because no values are read here. The trace makes the run pause at
    // each statement and stop after kCaseTraceRows of them.
    const CaseRun again = runCase(source, c, {}, settingFor(exercise.level, limit, &trace, kCaseTraceRows));
    if (again.end == CaseRun::End::Interrupted) {
      grade.interrupted = true;
    } else {
      out << "🔎 Premier cas raté : " << caseTitle(*firstFailed, c) << '\n' << stepper::traceTable(trace);
      // cut is set only when the step limit was reached and the run had not finished, so this note
      // means the table is not the whole run.
      if (again.cut) out << "   … le programme continue après ces " << kCaseTraceRows << " étapes\n";
      out << '\n';
    }
  }
  return grade;
}

// Always grades with details, so the checker's errors, every case and the first failing case's
// trace are printed.
int gradeOne(std::ostream& out, const exercise::Exercise& exercise, std::string_view path, const std::string& source,
             std::chrono::milliseconds limit) {
  write(out, "\n🎯 EXERCICE: " + text::visible(exercise.title, text::Breaks::Escaped) + "\n   Programme: " +
                 text::visiblePath(baseName(path)) + "\n\n");
  const Grade grade = gradeProgram(out, exercise, path, source, limit, true);
  if (grade.interrupted) {
    // The interruption is cleared here, where it is reported, before the interrupted status is
    // returned.
    runtime::ClearInterruption();
    write(out, "⏹️  Correction interrompue\n\n");
    return kRunInterrupted;
  }
  write(out, passedLine(grade.passed, grade.total) + "\n");
  // An exercise with no cases gives 0 of 0 passed, which counts as success.
  return grade.passed == grade.total ? kRunSucceeded : kRunFailed;
}

// Strips a trailing .sorvane only when present, so "notes" gives "notes-exercice.sorvane".
std::string exercisePathFor(std::string_view solutionPath) {
  constexpr std::string_view kExtension = ".sorvane";
  std::string_view stem = solutionPath;
  if (stem.size() >= kExtension.size() && stem.substr(stem.size() - kExtension.size()) == kExtension) {
    stem.remove_suffix(kExtension.size());
  }
  return std::string(stem) + "-exercice.sorvane";
}

int writeExercise(std::ostream& out, std::string_view path, const std::string& source, const std::string& target,
                  std::chrono::milliseconds limit) {
  exercise::Exercise ex;
  // toGrade is false: the cases need not expect anything yet, because this run is what fills in
  // their results.
  if (!readExercise(out, path, source, ex, false)) return kRunFailed;
  // At level One the filled cases hold only the values of resultNames, so without those names
  // there would be nothing to write.
  if (ex.resultNames.empty() && ex.level == token::Level::One) {
    write(out, "\n" + text::visiblePath(path) +
                   ": erreur: il manque la ligne « # RÉSULTATS : … » : quelles variables le programme doit-il "
                   "calculer ?\n\n");
    return kRunFailed;
  }
  // The target is refused when files::identityOf gives it the same identity as the solution, since
  // writing there would replace the solution with its exercise.
  if (files::identityOf(target) == files::identityOf(std::string(path))) {
    write(out, "\n❌ ERREUR: Exercice non écrit: « " + text::visiblePath(target) + " » est la solution elle-même\n\n");
    return kRunFailed;
  }
  write(out, "\n🎯 EXERCICE: " + text::visible(ex.title, text::Breaks::Escaped) + "\n   Solution: " +
                 text::visiblePath(baseName(path)) + "\n\n");
  std::vector<exercise::Results> results;
  bool usable = true;
  for (std::size_t i = 0; i < ex.cases.size(); ++i) {
    const exercise::Case& c = ex.cases[i];
    // Passing ex.resultNames directly, not through namesAsked, makes run.values[n] the value of
    // resultNames[n].
    const CaseRun run = runCase(source, c, ex.resultNames, settingFor(ex.level, limit));
    exercise::Results filled;
    std::string problem;
    switch (run.end) {
      case CaseRun::End::Interrupted:
        runtime::ClearInterruption();
        write(out, "⏹️  Exercice non écrit : interrompu\n\n");
        return kRunInterrupted;
      case CaseRun::End::TooLong: problem = "la solution est trop longue (plus de " + limitText(limit) + ")"; break;
      case CaseRun::End::Failed: problem = "la solution s'arrête sur une erreur : " + run.failure; break;
      case CaseRun::End::Finished: break;
    }
    // Stops at the first problem. A name the solution left unbound, or bound to neither an integer
    // nor a boolean, makes the case unusable.
    for (std::size_t n = 0; n < ex.resultNames.size() && problem.empty(); ++n) {
      if (!run.values[n].value) {
        problem = "la solution ne donne pas de valeur à « " + ex.resultNames[n] + " »";
      } else {
        filled.expected.push_back({ex.resultNames[n], *run.values[n].value});
      }
    }
    // AFFICHER's lines belong to the written results only at level Two. They must all have been
    // kept, and each must pass exercise::fitsInComment.
    if (problem.empty() && ex.level == token::Level::Two) {
      if (run.shownCut) problem = "la solution affiche trop de lignes pour un exercice";
      for (const std::string& line : run.shown) {
        if (!exercise::fitsInComment(line)) problem = "une ligne affichée tient sur plusieurs lignes";
      }
      filled.shown = run.shown;
    }
    // A failing case is reported and the loop goes on, so every unusable case is listed before
    // writing is refused.
    if (!problem.empty()) {
      write(out, "❌ " + caseTitle(i, c) + "\n   " + text::visible(problem, text::Breaks::Escaped) + "\n");
      usable = false;
      continue;
    }
    std::string shown = "✅ " + caseTitle(i, c);
    if (!filled.expected.empty()) shown += " → " + text::visible(exercise::bindingsText(filled.expected));
    shown += "\n";
    for (const std::string& line : filled.shown) shown += "      " + text::visible(line, text::Breaks::Escaped) + "\n";
    // Expected values already in the file are compared with the solution's as text; when they
    // differ, the solution's values are written and a warning says so.
    if (!c.expected.empty() && exercise::bindingsText(c.expected) != exercise::bindingsText(filled.expected)) {
      shown += "   ⚠️  le fichier attendait " + expectedText(c) + " : remplacé\n";
    }
    write(out, shown);
    results.push_back(std::move(filled));
  }
  if (!usable) {
    write(out, "\n❌ ERREUR: Exercice non écrit: la solution doit réussir chaque cas\n\n");
    return kRunFailed;
  }
  std::string failure;
  // The filled exercise is written in one go; on failure its message is printed and the status is
  // failure.
  if (!files::writeWhole(target, exercise::filledText(ex, results), files::SafeFile::Access::Shared, failure)) {
    write(out, "\n❌ ERREUR: Exercice non écrit: " + failure + "\n\n");
    return kRunFailed;
  }
  write(out, "\n📄 Exercice écrit dans " + text::visiblePath(target) + ", sans la solution\n");
  return kRunSucceeded;
}

}  // namespace frontend
