/*
 * Grades every copy of an exercise in a class. The optional notes file is opened first as a
 * SafeFile; then each program file is read, graded by gradeProgram, and given one printed line.
 * Only after every copy is done are the CSV rows written and committed. An interruption during any
 * copy abandons the notes file, so an older one stays whole. csvLine builds the
 * semicolon-separated rows the notes file holds.
 */
#include "frontend/class_report.h"

#include <sstream>

#include "files/safe_file.h"
#include "frontend/exercise_report.h"
#include "frontend/report.h"
#include "frontend/stepped_run.h"
#include "frontend/program_files.h"
#include "platform/platform.h"
#include "repl/session.h"
#include "runtime/interruption.h"
#include "text/visible.h"

namespace frontend {

namespace {

using repl::write;

struct Row {
  std::string name;
  Grade grade;
  std::string unreadable;  // why the file could not be read
};

std::string errorsText(std::size_t count) {
  return std::to_string(count) + (count > 1 ? " erreurs" : " erreur");
}

// Truncates to whole milliseconds for the CSV, so 1.9 ms is written as 1.
std::string milliseconds(std::chrono::nanoseconds time) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(time).count());
}

// Whole milliseconds: what a teacher compares from one copy to the next.
std::string timeText(std::chrono::nanoseconds time) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
  // A time under one millisecond truncates to 0, shown as "< 1 ms" rather than "0 ms".
  return ms == 0 ? std::string("< 1 ms") : std::to_string(ms) + " ms";
}

}  // namespace

// Cells are joined by ';'. A cell holding ';', a quote, CR or LF is wrapped in quotes with each
// quote doubled, so say "hi" becomes "say ""hi""". Each line ends in CRLF.
std::string csvLine(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += ';';
    const std::string& cell = cells[i];
    if (cell.find_first_of(";\"\r\n") == std::string::npos) {
      line += cell;
      continue;
    }
    line += '"';
    for (const char c : cell) line += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += '"';
  }
  return line + "\r\n";
}

int gradeClass(std::ostream& out, const exercise::Exercise& exercise, const std::vector<std::string>& paths,
               const ClassSetting& setting) {
  // The CSV's place is taken first: a target that cannot be written is said
  // before anything runs.
  files::SafeFile notes;
  if (!setting.notesPath.empty()) {
    std::string failure;
    if (!notes.open(setting.notesPath, files::SafeFile::Access::Shared, failure)) {
      write(out, "\n❌ ERREUR: Notes non écrites: " + failure + "\n\n");
      return kRunFailed;
    }
  }
  write(out, "\n🎯 EXERCICE: " + text::visible(exercise.title, text::Breaks::Escaped) + "\n\n");
  const ProgramFiles found = programFiles(out, paths);
  std::vector<Row> rows;
  bool interrupted = false;
  for (const ProgramFile& copy : found.files) {
    Row row{copy.shown, {}, {}};
    // The total is set before reading, so an unreadable copy still reports 0 of all cases in the
    // CSV.
    row.grade.total = exercise.cases.size();
    std::string source;
    if (!platform::readFile(copy.path, source, row.unreadable)) {
      write(out, "❌ " + copy.shown + " : illisible (" + row.unreadable + ")\n");
      rows.push_back(std::move(row));
      continue;
    }
    if (setting.details) {
      write(out, "\n──── " + copy.shown + " ────\n\n");
      row.grade = gradeProgram(out, exercise, copy.path, source, setting.limit, true);
    } else {
      // Without details, the program's output goes to a stream that is then dropped; only the
      // one-line result reaches out.
      std::ostringstream unseen;
      row.grade = gradeProgram(unseen, exercise, copy.path, source, setting.limit, false);
    }
    if (row.grade.interrupted) {
      interrupted = true;
      break;
    }
    const bool all = row.grade.passed == row.grade.total;
    write(out, std::string(all ? "✅ " : "❌ ") + copy.shown + " : " +
                   passedLine(row.grade.passed, row.grade.total) + " · " + errorsText(row.grade.checkerErrors) +
                   " · " + timeText(row.grade.time) + "\n");
    rows.push_back(std::move(row));
  }
  // Grading stops at the first interrupted copy. The interruption is cleared and the notes file
  // abandoned, so no partial CSV replaces an older one.
  if (interrupted) {
    runtime::ClearInterruption();
    notes.abandon();
    write(out, "\n⏹️  Correction interrompue\n\n");
    return kRunInterrupted;
  }
  if (!found.leftAside.empty()) write(out, "\n" + leftAsideLine(found));
  std::size_t whole = 0;
  for (const Row& row : rows) {
    // Unreadable copies never count, even when the exercise has no cases and 0 of 0 would match.
    if (row.unreadable.empty() && row.grade.passed == row.grade.total) ++whole;
  }
  write(out, "\n" + std::to_string(rows.size()) + (rows.size() > 1 ? " programmes" : " programme") + ", " +
                 std::to_string(whole) + (whole > 1 ? " réussissent" : " réussit") + " tous les cas\n");
  if (notes.isOpen()) {
    notes.write("\xEF\xBB\xBF");
    notes.write(csvLine({"fichier", "cas réussis", "cas", "erreurs", "temps (ms)", "remarque"}));
    for (const Row& row : rows) {
      notes.write(csvLine({row.name, std::to_string(row.grade.passed), std::to_string(row.grade.total),
                           std::to_string(row.grade.checkerErrors), milliseconds(row.grade.time),
                           row.unreadable.empty() ? "" : "illisible"}));
    }
    std::string failure;
    if (!notes.commit(failure)) {
      write(out, "\n❌ ERREUR: Notes non écrites: " + failure + "\n\n");
      return kRunFailed;
    }
    write(out, "📄 Notes écrites dans " + text::visiblePath(setting.notesPath) + "\n");
  }
  // Success needs at least one copy, with every copy readable and passing all cases. A failed
  // commit has already returned kRunFailed above, even when every copy passed.
  return whole == rows.size() && !rows.empty() ? kRunSucceeded : kRunFailed;
}

}  // namespace frontend
