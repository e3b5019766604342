// The session's input when it comes from the line editor: each line the
// editor returns is handed out as its bytes and a line feed, so the session's
// line reader (and its limit on the length of a line) works as for any input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lineedit/editor.h"
#include "repl/line_reader.h"

namespace platform {

class EditedLines final : public repl::ByteSource {
 public:
  explicit EditedLines(lineedit::Editor& editor) : editor(editor) {}

  int next() override;
  void discard() override;
  void prompt(std::string_view text) override { editor.setPrompt(text); }

 private:
  lineedit::Editor& editor;
  std::string line;
  std::size_t at = 0;
};

// Whether a terminal of this TERM can take the editor's cursor moves: not
// when it is unset, empty or "dumb".
bool terminalCanEdit(const char* term);

// Whether the line is coloured: NO_COLOR, set to anything, turns it off.
bool colourWanted(const char* noColor, const char* term);

}  // namespace platform
