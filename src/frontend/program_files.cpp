/*
 * Expands the command line's paths into the .sorvane programs to run, looking one level into each
 * folder. Everything else goes to a list that leftAsideLine turns into a single line.
 */
#include "frontend/program_files.h"

#include "platform/folder.h"
#include "repl/session.h"
#include "text/visible.h"

namespace frontend {

namespace {

constexpr std::string_view kExtension = ".sorvane";

bool hasExtension(std::string_view name) {
  // The name must be strictly longer than the extension, so a file named just ".sorvane" is left
  // aside.
  return name.size() > kExtension.size() && name.substr(name.size() - kExtension.size()) == kExtension;
}

}  // namespace

ProgramFiles programFiles(std::ostream& out, const std::vector<std::string>& paths) {
  ProgramFiles found;
  for (const std::string& path : paths) {
    if (!platform::isFolder(path)) {
      if (hasExtension(path)) {
        // A path given directly is shown whole; a file found in a folder is shown by its own name
        // only.
        found.files.push_back({path, text::visiblePath(path)});
      } else {
        found.leftAside.push_back(path);
      }
      continue;
    }
    std::vector<platform::FolderEntry> entries;
    std::string failure;
    // An unreadable folder is reported and skipped; the other paths are still taken.
    if (!platform::folderEntries(path, entries, failure)) {
      repl::write(out, "❌ " + failure + "\n");
      continue;
    }
    std::string folder = path;
    // A separator is added unless one is already there, so "copies" and "copies/" both give
    // "copies/a.sorvane".
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    for (const platform::FolderEntry& entry : entries) {
      // Subfolders are listed as left aside and not searched.
      if (!entry.folder && hasExtension(entry.name)) {
        found.files.push_back({folder + entry.name, text::visiblePath(entry.name)});
      } else {
        found.leftAside.push_back(folder + entry.name);
      }
    }
  }
  return found;
}

std::string leftAsideLine(const ProgramFiles& found) {
  if (found.leftAside.empty()) return "";
  std::string list;
  for (const std::string& name : found.leftAside) list += (list.empty() ? "" : ", ") + text::visiblePath(name);
  return "⏭️  Laissés de côté (pas des fichiers .sorvane) : " + list + "\n";
}

}  // namespace frontend
