#include "lineedit/editor.h"

#include <utility>


namespace lineedit {

namespace {

// How long the rest of an escape sequence may take to come: longer than any
// terminal takes, shorter than a person pressing Escape and then a key.
constexpr int kSequenceWaitMilliseconds = 100;
// A paste comes at once: this long without a byte, its end marker is taken
// as lost, and Ctrl+C (a pasted text byte) works again.
constexpr int kPasteSilenceMilliseconds = 1000;

constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

// Leaves raw mode however readLine ends.
class EditingScope {
 public:
  explicit EditingScope(Terminal& terminal) : terminal(terminal) { terminal.startEditing(); }
  EditingScope(const EditingScope&) = delete;
  EditingScope& operator=(const EditingScope&) = delete;
  ~EditingScope() { terminal.stopEditing(); }

 private:
  Terminal& terminal;
};

}  // namespace

const std::vector<Editor::Action> Editor::kActions{
    {KeyCode::Left, &Editor::moveLeft},
    {KeyCode::Right, &Editor::moveRight},
    {KeyCode::WordLeft, &Editor::moveWordLeft},
    {KeyCode::WordRight, &Editor::moveWordRight},
    {KeyCode::Home, &Editor::moveHome},
    {KeyCode::End, &Editor::moveEnd},
    {KeyCode::Up, &Editor::olderEntry},
    {KeyCode::Down, &Editor::newerEntry},
    {KeyCode::Backspace, &Editor::deleteBackward},
    {KeyCode::Delete, &Editor::deleteForward},
    {KeyCode::EndOfInput, &Editor::endOrDelete},
    {KeyCode::KillToEnd, &Editor::killToEnd},
    {KeyCode::KillToStart, &Editor::killToStart},
    {KeyCode::KillWord, &Editor::killWord},
    {KeyCode::ClearScreen, &Editor::clearScreen},
    {KeyCode::Interrupt, &Editor::interrupt},
    {KeyCode::Enter, &Editor::acceptLine},
    {KeyCode::Tab, &Editor::insertTab},
    {KeyCode::PasteStart, &Editor::startPaste},
    {KeyCode::PasteEnd, &Editor::ignore},
};

Editor::Editor(Terminal& terminal, EditorSettings settings, History& history, HistoryFile* file)
    : terminal(terminal), settings(std::move(settings)), history(history), file(file), walk(history) {}

Editor::Outcome Editor::readLine(std::string& line) {
  line.clear();
  EditingScope editing(terminal);
  buffer.assign({});
  walk.restart();
  cursorRow = 0;
  knownColumns = terminal.columns();

  // A pasted block goes on line by line, as if each line had been typed.
  if (!pastedLines.empty()) {
    buffer.assign(pastedLines.front());
    pastedLines.pop_front();
    acceptLine();
    line = buffer.text();
    return Outcome::Line;
  }
  if (!pastedRest.empty()) {
    buffer.assign(std::exchange(pastedRest, {}), pastedRestCursor);
    draw();
  }

  bool drawn = true;
  std::vector<Key> keys;
  for (;;) {
    // Keys that came with the one that ended the last line are this one's.
    while (!keysAhead.empty()) {
      const Key key = std::move(keysAhead.front());
      keysAhead.pop_front();
      switch (handle(key)) {
        case Step::Continue:
          drawn = false;
          continue;
        case Step::Accept:
          line = buffer.text();
          return Outcome::Line;
        case Step::Interrupt:
          return Outcome::Interrupted;
        case Step::End:
          return Outcome::End;
      }
    }
    if (!drawn && !terminal.inputWaiting()) {
      draw();
      drawn = true;
    }
    const Terminal::Input input =
        terminal.read(decoder.pending() ? kSequenceWaitMilliseconds
                      : pasting         ? kPasteSilenceMilliseconds
                                        : Terminal::kWaitForever);
    keys.clear();
    switch (input.event) {
      case Terminal::Event::Byte:
        decoder.feed(input.byte, keys);
        break;
      case Terminal::Event::TimedOut:
        decoder.timeOut(keys);
        if (pasting && !decoder.pending()) {
          decoder.leavePaste();
          keys.push_back(Key{KeyCode::PasteEnd, {}, true});
        }
        break;
      case Terminal::Event::Resized:
        // A terminal that changes width rewraps what it shows: the cursor
        // now stands where the new width puts it.
        knownColumns = terminal.columns();
        cursorRow = cursorRowOf(
            Frame{settings.prompt, buffer.text(), buffer.cursor(), knownColumns, settings.colour, settings.level});
        draw();
        continue;
      case Terminal::Event::Continued:
        // The shell wrote in the meantime: the line is drawn anew where the
        // cursor now stands.
        knownColumns = terminal.columns();
        cursorRow = 0;
        draw();
        continue;
      case Terminal::Event::Interrupted:
        interrupt();
        return Outcome::Interrupted;
      case Terminal::Event::End:
        return Outcome::End;
    }
    keysAhead.insert(keysAhead.end(), keys.begin(), keys.end());
  }
}

Editor::Step Editor::handle(const Key& key) {
  if (pasting) {
    // Collected whole, then placed at once: a long paste is drawn once.
    if (key.code == KeyCode::PasteEnd) {
      pasting = false;
      return applyPaste();
    }
    if (pasteText.size() >= settings.maxPasteBytes) return Step::Continue;
    if (key.code == KeyCode::Enter) {
      pasteText += '\n';
      pasteLineBytes = 0;
    } else if (pasteLineBytes <= settings.maxLineBytes) {
      // One byte past the limit is enough for the reader to refuse the line.
      const std::string_view text = key.code == KeyCode::Tab ? std::string_view("\t") : std::string_view(key.text);
      pasteText += text;
      pasteLineBytes += text.size();
    }
    return Step::Continue;
  }
  if (key.code == KeyCode::Text) {
    if (buffer.text().size() + key.text.size() <= settings.maxLineBytes) buffer.insert(key.text);
    return Step::Continue;
  }
  for (const Action& action : kActions) {
    if (action.code == key.code) return (this->*action.run)();
  }
  return Step::Continue;
}

Editor::Step Editor::applyPaste() {
  // The pasted text goes in at the cursor; its line breaks end lines as
  // Enter does.
  const std::string& text = buffer.text();
  std::string whole = text.substr(0, buffer.cursor()) + pasteText;
  const std::size_t cursorInWhole = whole.size();
  whole += text.substr(buffer.cursor());
  pasteText.clear();
  pasteLineBytes = 0;

  const std::size_t firstBreak = whole.find('\n');
  if (firstBreak == std::string::npos) {
    buffer.assign(whole, cursorInWhole);
    return Step::Continue;
  }
  std::size_t at = firstBreak + 1;
  for (std::size_t next = whole.find('\n', at); next != std::string::npos; next = whole.find('\n', at)) {
    pastedLines.push_back(whole.substr(at, next - at));
    at = next + 1;
  }
  pastedRest = whole.substr(at);
  pastedRestCursor = cursorInWhole - at;
  whole.resize(firstBreak);
  buffer.assign(whole);
  return acceptLine();
}

Editor::Step Editor::acceptLine() {
  drawAtEnd();
  if (!lastDrawing.cursorAtRowStart) terminal.write("\r\n");
  const std::string& line = buffer.text();
  if (line.size() <= settings.maxLineBytes && history.add(line) && file != nullptr) file->append(line, history);
  return Step::Accept;
}

void Editor::draw() {
  lastDrawing = redraw(
      Frame{settings.prompt, buffer.text(), buffer.cursor(), knownColumns, settings.colour, settings.level}, cursorRow);
  terminal.write(lastDrawing.output);
  cursorRow = lastDrawing.cursorRow;
}

void Editor::drawAtEnd() {
  buffer.moveEnd();
  draw();
}

void Editor::recall(const std::string* entry) {
  if (entry != nullptr) buffer.assign(*entry);
}

Editor::Step Editor::moveLeft() {
  buffer.moveLeft();
  return Step::Continue;
}

Editor::Step Editor::moveRight() {
  buffer.moveRight();
  return Step::Continue;
}

Editor::Step Editor::moveWordLeft() {
  buffer.moveWordLeft();
  return Step::Continue;
}

Editor::Step Editor::moveWordRight() {
  buffer.moveWordRight();
  return Step::Continue;
}

Editor::Step Editor::moveHome() {
  buffer.moveHome();
  return Step::Continue;
}

Editor::Step Editor::moveEnd() {
  buffer.moveEnd();
  return Step::Continue;
}

Editor::Step Editor::olderEntry() {
  recall(walk.older(buffer.text()));
  return Step::Continue;
}

Editor::Step Editor::newerEntry() {
  recall(walk.newer());
  return Step::Continue;
}

Editor::Step Editor::deleteBackward() {
  buffer.deleteBackward();
  return Step::Continue;
}

Editor::Step Editor::deleteForward() {
  buffer.deleteForward();
  return Step::Continue;
}

Editor::Step Editor::endOrDelete() {
  if (buffer.text().empty()) return Step::End;
  buffer.deleteForward();
  return Step::Continue;
}

Editor::Step Editor::killToEnd() {
  buffer.killToEnd();
  return Step::Continue;
}

Editor::Step Editor::killToStart() {
  buffer.killToStart();
  return Step::Continue;
}

Editor::Step Editor::killWord() {
  buffer.killWordBackward();
  return Step::Continue;
}

Editor::Step Editor::clearScreen() {
  terminal.write(kClearScreen);
  cursorRow = 0;
  return Step::Continue;
}

Editor::Step Editor::interrupt() {
  // As a terminal echoes it; the session then answers on the next row.
  drawAtEnd();
  terminal.write("^C");
  pastedLines.clear();
  pastedRest.clear();
  keysAhead.clear();
  pasting = false;
  pasteText.clear();
  pasteLineBytes = 0;
  return Step::Interrupt;
}

Editor::Step Editor::insertTab() {
  if (buffer.text().size() < settings.maxLineBytes) buffer.insert("\t");
  return Step::Continue;
}

Editor::Step Editor::startPaste() {
  pasting = true;
  pasteText.clear();
  pasteLineBytes = 0;
  return Step::Continue;
}

Editor::Step Editor::ignore() { return Step::Continue; }

}  // namespace lineedit
