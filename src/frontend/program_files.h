// The programs named on a command line that takes several: each file as
// given, each folder's .sorvane files sorted by name, and what was left
// aside (other files, subfolders).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace frontend {

struct ProgramFile {
  std::string path;   // to read it
  std::string shown;  // as a table names it: the name alone within a folder
};

struct ProgramFiles {
  std::vector<ProgramFile> files;
  std::vector<std::string> leftAside;
};

// A folder that cannot be listed is said on out, and left out.
ProgramFiles programFiles(std::ostream& out, const std::vector<std::string>& paths);

// "Laissés de côté (pas des fichiers .sorvane) : a.txt, b", with its line
// feed; nothing when nothing was left aside.
std::string leftAsideLine(const ProgramFiles& found);

}  // namespace frontend
