// The line editor over a scripted terminal: the keys as a person presses
// them, the line the session receives, and what the screen shows (through
// ScreenModel). Also the line buffer's edits, and the editor as the session's
// input, with its reader and its limit on the length of a line.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/interruption.h"
#include "platform/edited_lines.h"
#include "lineedit/editor.h"
#include "lineedit/highlight.h"
#include "lineedit/line_buffer.h"
#include "lineedit/render.h"
#include "repl/line_reader.h"
#include "repl/repl.h"
#include "repl/session.h"
#include "screen_model.h"

namespace {

using lineedit::Editor;
using lineedit::Terminal;

const std::string kEditorPrompt = "> ";
const std::string kUp = "\x1b[A", kDown = "\x1b[B", kRight = "\x1b[C", kLeft = "\x1b[D";
const std::string kHome = "\x1b[H", kEnd = "\x1b[F", kDelete = "\x1b[3~";
const std::string kPasteStart = "\x1b[200~", kPasteEnd = "\x1b[201~";

std::string times(int count, const std::string& key) {
  std::string out;
  for (int i = 0; i < count; ++i) out += key;
  return out;
}

// Keys come in the chunks they were typed in: the editor may leave the
// drawing until a chunk is used up, as a real terminal's read gives it.
class ScriptedTerminal final : public Terminal {
 public:
  explicit ScriptedTerminal(int columns = 80) : width(columns), screen(columns) {}

  void type(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      script.push_back({{Event::Byte, static_cast<unsigned char>(bytes[i])}, i + 1 == bytes.size()});
    }
  }
  // A pause long enough for a waiting escape sequence to be given up.
  void pause() { script.push_back({{Event::TimedOut}, true}); }
  void signal(Event event) { script.push_back({{event}, true}); }
  // Runs check once the editor has handled (and drawn) all that came before.
  void then(std::function<void()> check) { script.push_back({{Event::TimedOut}, true, std::move(check)}); }

  Input read(int timeoutMilliseconds) override {
    while (!script.empty() && script.front().input.event == Event::TimedOut && timeoutMilliseconds < 0) {
      // Nobody was waiting for a pause.
      if (script.front().check) script.front().check();
      script.pop_front();
    }
    if (script.empty()) {
      ++readsPastTheScript;
      return {Event::End};
    }
    const Item item = script.front();
    script.pop_front();
    chunkGoesOn = item.input.event == Event::Byte && !item.endsChunk;
    return item.input;
  }
  bool inputWaiting() const override { return chunkGoesOn; }
  void write(std::string_view text) override {
    output += text;
    screen.write(text);
  }
  int columns() override { return width; }
  void startEditing() override {
    ++starts;
    EXPECT_FALSE(editing) << "raw mode started twice";
    editing = true;
  }
  void stopEditing() override {
    EXPECT_TRUE(editing) << "raw mode stopped while off";
    editing = false;
  }

  int width;
  ScreenModel screen;
  std::string output;
  bool editing = false;
  int starts = 0;
  int readsPastTheScript = 0;

 private:
  struct Item {
    Input input;
    bool endsChunk;
    std::function<void()> check = {};
  };
  std::deque<Item> script;
  bool chunkGoesOn = false;
};

// An editor with its history, as the session has one.
struct EditorRig {
  explicit EditorRig(int columns = 80, bool colour = false, std::size_t maxLineBytes = 65535,
                     token::Level level = token::Level::One)
      : terminal(columns),
        editor(terminal, lineedit::EditorSettings{kEditorPrompt, colour, maxLineBytes, 4 * 1024 * 1024, level}, history,
               nullptr) {
    // The session writes the prompt before each line.
    terminal.screen.write(kEditorPrompt);
  }

  // The next line, which must be one.
  std::string line() {
    std::string text;
    EXPECT_EQ(editor.readLine(text), Editor::Outcome::Line);
    EXPECT_FALSE(terminal.editing) << "raw mode must end with the line";
    terminal.screen.write(kEditorPrompt);
    return text;
  }

  lineedit::History history;
  ScriptedTerminal terminal;
  Editor editor;
};

TEST(LineEditor, TypedLineComesBackWithoutItsEnterAndStaysOnScreen) {
  EditorRig rig;
  rig.terminal.type("x = 5\r");
  EXPECT_EQ(rig.line(), "x = 5");
  EXPECT_EQ(rig.terminal.screen.rows(), (std::vector<std::string>{"> x = 5", ">"}));
  EXPECT_EQ(rig.terminal.starts, 1);
}

TEST(LineEditor, EditingKeysMidLine) {
  const struct {
    const char* name;
    std::string keys;
    std::string line;
  } cases[] = {
      {"insert after two Lefts", "x = 5" + kLeft + kLeft + "1", "x =1 5"},
      {"accents move as one character", "x = 1 # été" + times(3, kLeft) + "ça ", "x = 1 # ça été"},
      {"backspace before an accent", "x = 1 # été" + kLeft + "\x7f", "x = 1 # éé"},
      {"delete an accent", "été" + kHome + kDelete, "té"},
      {"a flag and an emoji", "🇫🇷😀" + kLeft + "\x7f" + "a", "a😀"},
      {"a combining accent stays on its letter", "e\xCC\x81t" + kLeft + kLeft + "x", "xe\xCC\x81t"},
      {"Home and End", "bc" + kHome + "a" + kEnd + "d", "abcd"},
      {"Home and End, other forms", "bc\x1b[1~a\x1b[4~d\x1bOHA\x1bOFZ", "AabcdZ"},
      {"Ctrl+A and Ctrl+E", "bc\x01" "a\x05" "d", "abcd"},
      {"Ctrl+B and Ctrl+F", "ac\x02" "b\x06" "d", "abcd"},
      {"Ctrl+K", "abc def" + times(3, kLeft) + "\x0b", "abc "},
      {"Ctrl+U", "abc def" + times(3, kLeft) + "\x15", "def"},
      {"Ctrl+W", "x = total + 12\x17", "x = total + "},
      {"Ctrl+W over blanks", "abc def  \x17", "abc "},
      {"Ctrl+W mid-word", "abc défini" + times(3, kLeft) + "\x17", "abc ini"},
      {"Ctrl+D deletes under the cursor", "abc" + kHome + "\x04", "bc"},
      {"Ctrl+Left and Ctrl+Right", "un deux trois\x1b[1;5D\x1b[1;5DX\x1b[1;5CY", "un XdeuxY trois"},
      {"nothing moves past either end", kLeft + kLeft + "a" + kRight + kRight + "b", "ab"},
      {"unknown keys add nothing", "a\x1b[99~\x1bOP\x1b[15~\x1bx\x1b[1;2Pb", "ab"},
      {"a tab is kept", "a\tb", "a\tb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig;
    rig.terminal.type(c.keys + "\r");
    EXPECT_EQ(rig.line(), c.line);
  }
}

TEST(LineEditor, ALoneEscapeIsForgottenAfterAPause) {
  EditorRig rig;
  rig.terminal.type("a\x1b");
  rig.terminal.pause();
  rig.terminal.type("[b\r");
  EXPECT_EQ(rig.line(), "a[b");
}

TEST(LineEditor, UpAndDownWalkTheHistory) {
  EditorRig rig;
  rig.terminal.type("x = 1\r");
  rig.terminal.type("y = 2\r");
  rig.terminal.type(kUp + kUp + "\r");                      // two back
  rig.terminal.type(kUp + "\x7f" "3\r");                    // the last, edited
  rig.terminal.type("brouillon" + kUp + kUp + kDown + kDown + "\r");  // back to what was typed
  rig.terminal.type(kUp + kUp + kUp + kUp + kUp + kUp + "\r");        // the oldest stays
  rig.terminal.type(kDown + "\x10\x10\x0e\x10\r");          // Ctrl+P and Ctrl+N too
  EXPECT_EQ(rig.line(), "x = 1");
  EXPECT_EQ(rig.line(), "y = 2");
  EXPECT_EQ(rig.line(), "x = 1");
  EXPECT_EQ(rig.line(), "x = 3");
  EXPECT_EQ(rig.line(), "brouillon");
  EXPECT_EQ(rig.line(), "x = 1");
  EXPECT_EQ(rig.line(), "brouillon");
  EXPECT_EQ(std::vector<std::string>(rig.history.entries().begin(), rig.history.entries().end()),
            (std::vector<std::string>{"x = 1", "y = 2", "x = 1", "x = 3", "brouillon", "x = 1", "brouillon"}));
}

TEST(LineEditor, EnteredLinesGoToTheHistoryFile) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sorvane-editor-history";
  std::filesystem::remove_all(folder);
  const std::filesystem::path path = folder / "sorvane" / "history";
  {
    lineedit::History history;
    lineedit::HistoryFile file(path);
    ScriptedTerminal terminal;
    Editor editor(terminal, lineedit::EditorSettings{kEditorPrompt, false, 65535}, history, &file);
    terminal.type("x = 1\r   \rx = 1\ry = 2\r");
    std::string line;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(editor.readLine(line), Editor::Outcome::Line);
  }
  lineedit::History next;
  lineedit::HistoryFile file(path);
  ASSERT_TRUE(file.load(next));
  EXPECT_EQ(std::vector<std::string>(next.entries().begin(), next.entries().end()),
            (std::vector<std::string>{"x = 1", "y = 2"}));
  std::filesystem::remove_all(folder);
}

TEST(LineEditor, CtrlCDropsTheLineAndCtrlDOnAnEmptyLineEndsTheInput) {
  EditorRig rig;
  std::string line;
  rig.terminal.type("abc" + kLeft + "\x03");
  EXPECT_EQ(rig.editor.readLine(line), Editor::Outcome::Interrupted);
  EXPECT_EQ(rig.terminal.screen.rows().back(), "> abc^C") << "the cursor goes past the line first";
  EXPECT_FALSE(rig.terminal.editing);

  // The terminal's own Ctrl+C (SIGINT) does the same.
  rig.terminal.screen.write("\r\n" + kEditorPrompt);
  rig.terminal.type("def");
  rig.terminal.signal(Terminal::Event::Interrupted);
  EXPECT_EQ(rig.editor.readLine(line), Editor::Outcome::Interrupted);
  EXPECT_EQ(rig.terminal.screen.rows().back(), "> def^C");

  rig.terminal.screen.write("\r\n" + kEditorPrompt);
  rig.terminal.type("x\x04\x7f\x04");  // Ctrl+D after text does not end it
  EXPECT_EQ(rig.editor.readLine(line), Editor::Outcome::End);
  EXPECT_EQ(rig.terminal.readsPastTheScript, 0);
  EXPECT_FALSE(rig.terminal.editing);

  rig.terminal.type("partial");  // input closed in the middle of a line
  EXPECT_EQ(rig.editor.readLine(line), Editor::Outcome::End);
  EXPECT_EQ(rig.terminal.readsPastTheScript, 1);
}

TEST(LineEditor, APastedBlockRunsLineByLine) {
  EditorRig rig;
  rig.terminal.type(kPasteStart + "a = 1\rb = a + 1\r\nc = b * 3\n" + kPasteEnd);
  EXPECT_EQ(rig.line(), "a = 1");
  EXPECT_EQ(rig.line(), "b = a + 1");
  EXPECT_EQ(rig.line(), "c = b * 3");
  EXPECT_EQ(rig.terminal.readsPastTheScript, 0) << "the pasted lines need no key";
  EXPECT_EQ(rig.terminal.screen.rows(),
            (std::vector<std::string>{"> a = 1", "> b = a + 1", "> c = b * 3", ">"}));
  EXPECT_EQ(rig.history.entries().size(), 3u);
}

TEST(LineEditor, TextAfterThePastesLastLineBreakWaitsToBeEdited) {
  EditorRig rig;
  rig.terminal.type("xy" + kLeft + kPasteStart + "1\n2 # à\x03\x1b[D" + kPasteEnd);
  rig.terminal.type("3\r");
  EXPECT_EQ(rig.line(), "x1");
  EXPECT_EQ(rig.line(), "2 # à3y") << "the cursor stands after what was pasted";
}

TEST(LineEditor, APasteWithoutLineBreakIsOnlyText) {
  EditorRig rig;
  rig.terminal.type("ab" + kLeft + kPasteStart + "SI\tx" + kPasteEnd + "!\r");
  EXPECT_EQ(rig.line(), "aSI\tx!b");
}

TEST(LineEditor, TypingStopsAtTheLimitButAPastedLineIsKeptWholeForTheReaderToRefuse) {
  EditorRig rig(80, false, 5);
  rig.terminal.type("abcdefg\r");
  EXPECT_EQ(rig.line(), "abcde");
  rig.terminal.type(kPasteStart + "123456789\nok\n" + kPasteEnd);
  EXPECT_EQ(rig.line(), "123456") << "one byte past the limit is enough to refuse it";
  EXPECT_EQ(rig.line(), "ok");
  EXPECT_EQ(std::vector<std::string>(rig.history.entries().begin(), rig.history.entries().end()),
            (std::vector<std::string>{"abcde", "ok"}))
      << "a line too long to run is not kept";
}

TEST(LineEditor, APasteKeepsItsFirstBytesUpToItsLimit) {
  ScriptedTerminal terminal;
  lineedit::History history;
  lineedit::EditorSettings settings{kEditorPrompt, false, 100};
  settings.maxPasteBytes = 8;
  Editor editor(terminal, settings, history, nullptr);
  // Four lines of two bytes fill the eight: the rest of the paste is dropped.
  terminal.type(kPasteStart + "a\nb\nc\nd\ne\nf\n" + kPasteEnd + "g\r");
  std::vector<std::string> lines;
  std::string line;
  while (editor.readLine(line) == Editor::Outcome::Line) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "g"}));
}

TEST(LineEditor, APasteWhoseEndNeverComesIsOverAfterASilence) {
  EditorRig rig;
  rig.terminal.type(kPasteStart + "x = 1\ny");
  rig.terminal.pause();
  // Typed after the silence: keys again, Ctrl+C included.
  rig.terminal.type("z\r");
  EXPECT_EQ(rig.line(), "x = 1");
  EXPECT_EQ(rig.line(), "yz");
  rig.terminal.type("abc\x03");
  std::string line;
  EXPECT_EQ(rig.editor.readLine(line), Editor::Outcome::Interrupted);
}

// A Tab is a byte like any other: on a full line it is refused, not added.
TEST(LineEditor, ATabDoesNotPushALinePastItsLimit) {
  EditorRig rig(80, false, 5);
  rig.terminal.type("abcd\t\r");
  EXPECT_EQ(rig.line(), "abcd\t");
  rig.terminal.type("abcde\t\r");
  EXPECT_EQ(rig.line(), "abcde");
}

TEST(LineEditor, ALongLineWrapsAndEditsInPlace) {
  EditorRig rig(10);
  ScreenModel& screen = rig.terminal.screen;
  // "> " and eight characters fill the first row exactly: the cursor waits
  // at the start of the second.
  rig.terminal.type("abcdefgh");
  rig.terminal.then([&] {
    EXPECT_EQ(screen.rows(), (std::vector<std::string>{"> abcdefgh", ""}));
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 0);
  });
  rig.terminal.type("ijk" + kHome + "été ");
  rig.terminal.then([&] {
    EXPECT_EQ(screen.rows(), (std::vector<std::string>{"> été abcd", "efghijk"}));
    EXPECT_EQ(screen.cursorRow(), 0);
    EXPECT_EQ(screen.cursorColumn(), 6);
  });
  // A wide character that no longer fits on the row goes to the next one.
  rig.terminal.type(kEnd + "\x17" + "1234中");
  rig.terminal.then([&] {
    EXPECT_EQ(screen.rows(), (std::vector<std::string>{"> été 1234", "中"}));
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 2);
  });
  rig.terminal.type(kLeft);
  rig.terminal.then([&] {
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 0);
  });
  rig.terminal.type("\x15\r");
  EXPECT_EQ(rig.line(), "中");
  EXPECT_EQ(screen.rows(), (std::vector<std::string>{"> 中", ">"})) << "the second row is cleared";
}

TEST(LineEditor, TheScreenHoldsJustThePromptAndTheLineAfterManyEdits) {
  // Keys one at a time, each drawn, in terminals of several widths: in the
  // end the rows hold the prompt, the line and ^C, and no leftover of an
  // earlier, longer drawing.
  const std::string keys = "x = 1 + 2 + 3 # été 😀 🇫🇷 中文" + times(9, kLeft) + "abcd" + kHome + "\x06\x06\x06" +
                           "\x7f\x7f" + "PLUS_GRAND" + kEnd + "\x17\x17" + times(4, kLeft) + "\x0b" + "xyz";
  for (int columns : {7, 8, 10, 13, 80}) {
    SCOPED_TRACE(columns);
    EditorRig rig(columns);
    for (char byte : keys) rig.terminal.type(std::string(1, byte));
    rig.terminal.signal(Terminal::Event::Interrupted);
    std::string line;
    ASSERT_EQ(rig.editor.readLine(line), Editor::Outcome::Interrupted);
    EXPECT_EQ(rig.terminal.screen.text(), "> xPLUS_GRAND 1 + 2 + 3 # éabcdtxyz^C");
  }
}

TEST(LineEditor, ColourWhileTypingOnlyWhenAskedFor) {
  const std::regex sgr("\x1b\\[[0-9;]*m");
  for (bool colour : {true, false}) {
    SCOPED_TRACE(colour);
    EditorRig rig(80, colour);
    rig.terminal.type("y = SI x EGAL 1 ALORS 2 SINON 3 FIN # ok\r");
    EXPECT_EQ(rig.line(), "y = SI x EGAL 1 ALORS 2 SINON 3 FIN # ok");
    EXPECT_EQ(std::regex_search(rig.terminal.output, sgr), colour);
    if (colour) {
      EXPECT_NE(rig.terminal.output.find(std::string(lineedit::colourOf(lineedit::TextClass::Keyword)) + "SI"),
                std::string::npos);
      EXPECT_NE(rig.terminal.output.find(std::string(lineedit::colourOf(lineedit::TextClass::Comment)) + "# ok"),
                std::string::npos);
    }
    // The colours end with the line: what the session writes next is plain.
    std::string lastSequence;
    for (std::sregex_iterator it(rig.terminal.output.begin(), rig.terminal.output.end(), sgr), end; it != end; ++it) {
      lastSequence = it->str();
    }
    EXPECT_EQ(lastSequence, colour ? "\x1b[0m" : "");
    EXPECT_EQ(rig.terminal.screen.rows()[0], "> y = SI x EGAL 1 ALORS 2 SINON 3 FIN # ok");
  }
}

// The session's level reaches the colours: AFFICHER is a keyword at level 2
// only, and the line's bytes are the same at both levels.
TEST(LineEditor, ColoursTheWordsOfItsLevel) {
  const std::string keyword(lineedit::colourOf(lineedit::TextClass::Keyword));
  for (const token::Level level : {token::Level::One, token::Level::Two}) {
    SCOPED_TRACE(static_cast<int>(level));
    EditorRig rig(80, true, 65535, level);
    rig.terminal.type("AFFICHER x\r");
    EXPECT_EQ(rig.line(), "AFFICHER x");
    EXPECT_EQ(rig.terminal.output.find(keyword + "AFFICHER") != std::string::npos, level == token::Level::Two);
    EXPECT_EQ(rig.terminal.screen.rows()[0], "> AFFICHER x");
  }
}

TEST(LineEditor, CtrlLClearsTheScreenAndRedrawsTheLineAtTheTop) {
  EditorRig rig;
  rig.terminal.screen.write("\r\nearlier output\r\n" + kEditorPrompt);
  rig.terminal.type("abc\x0c" "d\r");
  EXPECT_EQ(rig.line(), "abcd");
  EXPECT_EQ(rig.terminal.screen.rows(), (std::vector<std::string>{"> abcd", ">"}));
}

TEST(LineEditor, AResizeRedrawsForTheNewWidth) {
  EditorRig rig(20);
  rig.terminal.type("0123456789abcdefghij");
  rig.terminal.then([&] {
    // A terminal that rewraps its rows: the new width's screen holds what
    // was drawn, with the cursor at the same place in it.
    rig.terminal.width = 12;
    rig.terminal.screen = ScreenModel(12);
    rig.terminal.screen.write(kEditorPrompt + "0123456789abcdefghij");
  });
  rig.terminal.signal(Terminal::Event::Resized);
  rig.terminal.type(kHome + "X\x05" "Y");
  rig.terminal.signal(Terminal::Event::Interrupted);
  std::string line;
  ASSERT_EQ(rig.editor.readLine(line), Editor::Outcome::Interrupted);
  EXPECT_EQ(rig.terminal.screen.rows(), (std::vector<std::string>{"> X012345678", "9abcdefghijY", "^C"}));
}

TEST(Redraw, MovesUpToThePromptAndBackToTheCursor) {
  // The cursor stood on the second row; the new line is three rows long and
  // the cursor goes to the middle of the first.
  const lineedit::Frame frame{"> ", "abcdefghijklmnopqrstuvwxyz", 3, 10, false};
  const lineedit::Drawing drawing = lineedit::redraw(frame, 1);
  EXPECT_EQ(drawing.output, "\x1b[1A\r> abcdefghijklmnopqrstuvwxyz\x1b[J\x1b[2A\r\x1b[5C");
  EXPECT_EQ(drawing.cursorRow, 0);
  EXPECT_EQ(lineedit::cursorRowOf(frame), 0);
  EXPECT_EQ(lineedit::cursorRowOf(lineedit::Frame{"> ", "abcdefghijklmnopqrstuvwxyz", 26, 10, false}), 2);
}

TEST(Redraw, ShowsBadBytesAndControlsAsOneColumnEach) {
  ScreenModel screen(20);
  const lineedit::Drawing drawing = lineedit::redraw(lineedit::Frame{"> ", "a\xFF\tb\x01", 5, 20, false}, 0);
  screen.write(drawing.output);
  EXPECT_EQ(screen.rows(), std::vector<std::string>{"> a\xEF\xBF\xBD b\xEF\xBF\xBD"});
  EXPECT_EQ(screen.cursorColumn(), 7);
}

// What a terminal would act on never reaches it from the line: a C1 control
// (here CSI, U+009B, which some terminals read as ESC [), and a control after
// a joiner, which must not be glued into the character before it.
TEST(Redraw, NoControlOfTheLineReachesTheTerminal) {
  const struct {
    std::string text;
    std::string row;
  } cases[] = {
      {"a\xC2\x9B" "31mb", "> a\xEF\xBF\xBD" "31mb"},
      {"a\xC2\x85" "b", "> a\xEF\xBF\xBD" "b"},
      {"😀\u200D\x1b[31mx", "> 😀\xEF\xBF\xBD\xEF\xBF\xBD[31mx"},
      {"a\u202Eb", "> a\xEF\xBF\xBD" "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const lineedit::Drawing drawing =
        lineedit::redraw(lineedit::Frame{"> ", c.text, c.text.size(), 40, false}, 0);
    EXPECT_EQ(drawing.output.find("\xC2\x9B"), std::string::npos);
    EXPECT_EQ(drawing.output.find("\xC2\x85"), std::string::npos);
    EXPECT_EQ(drawing.output.find("\x1b[31m"), std::string::npos);
    EXPECT_EQ(drawing.output.find("\u202E"), std::string::npos);
    ScreenModel screen(40);
    screen.write(drawing.output);
    EXPECT_EQ(screen.rows(), std::vector<std::string>{c.row});
  }
}

TEST(EditedLines, TheSessionRunsOverTheEditor) {
  lineedit::History history;
  ScriptedTerminal terminal;
  Editor editor(terminal, lineedit::EditorSettings{std::string(repl::kPrompt), false, 65535}, history, nullptr);
  platform::EditedLines input(editor);
  terminal.type("x = 5\r" + kUp + "\x7f" "7\r");
  terminal.type("abc\x03");
  terminal.type(kPasteStart + std::string(70000, 'a') + "\nx\n" + kPasteEnd);
  repl::LineReader reader(input);
  std::ostringstream out;
  repl::Run(reader, out);
  const std::string prompt(repl::kPrompt);
  std::ostringstream banner;
  repl::printWelcomeBanner(banner);
  EXPECT_EQ(out.str(), banner.str() + prompt + "📊 x = 5 = 5\n💾 Variables: x=5\n" + prompt +
                           "📊 x = 7 = 7\n💾 Variables: x=7\n" + prompt + "\n🚪 Tapez 'SORTIR' pour quitter\n" +
                           prompt + "❌ Ligne trop longue (plus de 65535 octets)\n\n" + prompt +
                           "📊 x = 7\n💾 Variables: x=7\n" + prompt);
  EXPECT_FALSE(runtime::InterruptionRequested());
}

TEST(EditedLines, WhichTerminalsEditAndColour) {
  EXPECT_TRUE(platform::terminalCanEdit("xterm-256color"));
  EXPECT_TRUE(platform::terminalCanEdit("linux"));
  EXPECT_FALSE(platform::terminalCanEdit("dumb"));
  EXPECT_FALSE(platform::terminalCanEdit(""));
  EXPECT_FALSE(platform::terminalCanEdit(nullptr));
  EXPECT_TRUE(platform::colourWanted(nullptr, "xterm-256color"));
  EXPECT_FALSE(platform::colourWanted("1", "xterm-256color"));
  EXPECT_FALSE(platform::colourWanted("", "xterm-256color")) << "NO_COLOR with any value";
  EXPECT_FALSE(platform::colourWanted(nullptr, "dumb"));
}

}  // namespace
