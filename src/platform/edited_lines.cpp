/*
 * Hands the editor's lines out byte by byte: next asks for a new line only after every stored
 * byte, line feed included, is used; discard drops the rest.
 */
#include "platform/edited_lines.h"

#include <string_view>

namespace platform {

int EditedLines::next() {
  if (at == line.size()) {
    line.clear();
    at = 0;
    switch (editor.readLine(line)) {
      case lineedit::Editor::Outcome::Line:
        line.push_back('\n');
        break;
      case lineedit::Editor::Outcome::Interrupted:
        return kInterrupted;
      case lineedit::Editor::Outcome::End:
        return kEnd;
    }
  }
  // The cast gives bytes above 127 the values 128 to 255, not negative ones.
  return static_cast<unsigned char>(line[at++]);
}

void EditedLines::discard() {
  line.clear();
  at = 0;
}

bool terminalCanEdit(const char* term) {
  return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

bool colourWanted(const char* noColor, const char* term) { return noColor == nullptr && terminalCanEdit(term); }

}  // namespace platform
