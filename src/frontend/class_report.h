// What `sorvane --corriger EXERCICE copies/` prints: one line per
// learner's program (cases passed, the checker's errors, time), whatever
// the program does; with --details, each learner's whole correction before
// its line; with --notes, the same table as a CSV for a spreadsheet.
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/exercise.h"

namespace frontend {

struct ClassSetting {
  std::chrono::milliseconds limit{2000};
  bool details = false;
  std::string notesPath;  // empty: no CSV
};

// paths are files and folders; a folder gives its .sorvane files. Returns
// the exit status: 0 when every program passed every case.
int gradeClass(std::ostream& out, const exercise::Exercise& exercise, const std::vector<std::string>& paths,
               const ClassSetting& setting);

// One row of the CSV, its cells joined by ";" and ended by CRLF; a cell
// holding ";", a quote or a line break is quoted.
std::string csvLine(const std::vector<std::string>& cells);

}  // namespace frontend
