// What `sorvane --corriger` prints: an exercise's cases run on a learner's
// program, each with its givens, what was expected and what came out, the
// trace of the first case that failed, and how many passed. Also what
// `sorvane --exercice` does: a teacher's solution run on each case, and the
// exercise written again with the results it gave, without the solution.
#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/diagnostic.h"
#include "exercise/exercise.h"
#include "frontend/exercise_run.h"

namespace frontend {

// The rows of the trace shown for the first failing case.
inline constexpr std::size_t kCaseTraceRows = 20;

// Reads an exercise; prints its problems, each with its line, and answers
// false when there are any. toGrade: every case must expect something.
bool readExercise(std::ostream& out, std::string_view path, std::string_view source, exercise::Exercise& into,
                  bool toGrade);

struct Grade {
  std::size_t passed = 0;
  std::size_t total = 0;
  std::size_t checkerErrors = 0;
  bool interrupted = false;  // Ctrl+C: the rest was not run
  std::chrono::nanoseconds time{0};
};

// What came out for each expected name: "somme = 55, n sans valeur".
std::string obtainedText(const exercise::Case& c, const CaseRun& run);

// Where the program gives a given a value of its own (an assignment, a
// loop's counter or a LIRE) before it ever reads it: one line for each name,
// the first.
std::vector<std::pair<std::size_t, std::string>> givenWrites(const std::string& source,
                                                             const exercise::Exercise& exercise);

// The checker's errors at the exercise's level, the givens counted as assigned.
std::vector<checker::Diagnostic> checkerErrors(const std::string& source, const exercise::Exercise& exercise);

// "3 cas sur 4 réussis".
std::string passedLine(std::size_t passed, std::size_t total);

// Runs every case of the exercise on the program and prints each one when
// details is set; the checker's errors come first.
Grade gradeProgram(std::ostream& out, const exercise::Exercise& exercise, std::string_view path,
                   const std::string& source, std::chrono::milliseconds limit, bool details);

// --corriger on one program: the exit status, 0 only when every case passed.
int gradeOne(std::ostream& out, const exercise::Exercise& exercise, std::string_view path, const std::string& source,
             std::chrono::milliseconds limit);

// --exercice: runs the solution on each case and writes the exercise with
// its results to target. The exit status.
int writeExercise(std::ostream& out, std::string_view path, const std::string& source, const std::string& target,
                  std::chrono::milliseconds limit);

// Where --exercice writes when not told: beside the solution,
// "somme.sorvane" giving "somme-exercice.sorvane".
std::string exercisePathFor(std::string_view solutionPath);

}  // namespace frontend
