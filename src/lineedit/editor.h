// Reads lines from a terminal with editing: the cursor keys, the history,
// the kill keys, a bracketed paste run line by line, and colour as the line
// is typed.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "lineedit/history.h"
#include "lineedit/history_file.h"
#include "lineedit/keys.h"
#include "lineedit/line_buffer.h"
#include "lineedit/render.h"
#include "lineedit/terminal.h"
#include "token/level.h"

namespace lineedit {

struct EditorSettings {
  // Drawn again at every redraw: the session has written it before the line.
  std::string prompt;
  bool colour = true;
  // Typing stops adding to a line this long; a longer pasted line is kept
  // whole, for the reader to refuse whole. Whoever reads the lines sets it to
  // its own limit.
  std::size_t maxLineBytes = 65535;
  // A paste keeps this much and drops the rest: one whose end marker never
  // comes cannot fill the memory.
  std::size_t maxPasteBytes = 4 * 1024 * 1024;
  // The language's level, whose words the colours know.
  token::Level level = token::Level::One;
};

class Editor {
 public:
  enum class Outcome { Line, Interrupted, End };

  // history is where entered lines go and Up finds them; file, when not
  // null, keeps them for the next sessions.
  Editor(Terminal& terminal, EditorSettings settings, History& history, HistoryFile* file);

  // The next line, as the user entered it (no line feed). Interrupted: Ctrl+C
  // dropped what was typed. End: Ctrl+D on an empty line, or the input closed.
  Outcome readLine(std::string& line);
  // The prompt the caller writes before the next line from now on (the
  // session's continuation prompt, LIRE's question): redraws draw it.
  void setPrompt(std::string_view prompt) { settings.prompt = std::string(prompt); }

 private:
  enum class Step { Continue, Accept, Interrupt, End };

  Step handle(const Key& key);
  Step acceptLine();
  Step applyPaste();
  void recall(const std::string* entry);
  void draw();
  void drawAtEnd();

  // One entry per key of the table of actions.
  Step moveLeft();
  Step moveRight();
  Step moveWordLeft();
  Step moveWordRight();
  Step moveHome();
  Step moveEnd();
  Step olderEntry();
  Step newerEntry();
  Step deleteBackward();
  Step deleteForward();
  Step endOrDelete();
  Step killToEnd();
  Step killToStart();
  Step killWord();
  Step clearScreen();
  Step interrupt();
  Step insertTab();
  Step startPaste();
  Step ignore();

  struct Action {
    KeyCode code;
    Step (Editor::*run)();
  };
  static const std::vector<Action> kActions;

  Terminal& terminal;
  EditorSettings settings;
  History& history;
  HistoryFile* file;
  KeyDecoder decoder;
  std::deque<Key> keysAhead;
  LineBuffer buffer;
  HistoryWalk walk;
  int cursorRow = 0;
  int knownColumns = 0;
  Drawing lastDrawing{};
  // Lines of a paste still to run, and the text after its last line break,
  // which the next line starts with.
  std::deque<std::string> pastedLines;
  std::string pastedRest;
  std::size_t pastedRestCursor = 0;  // where the paste ended in pastedRest
  bool pasting = false;
  std::string pasteText;
  std::size_t pasteLineBytes = 0;
};

}  // namespace lineedit
