// POSIX terminals already speak UTF-8. When standard input and output are
// both a terminal that can move its cursor, lines are read through the line
// editor; otherwise the bytes are read as they come. Ctrl+C's handler only
// raises the evaluator's flag, which the wait for input watches.
#ifndef _WIN32

#include "platform/console.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "lineedit/editor.h"
#include "lineedit/history.h"
#include "lineedit/history_file.h"
#include "platform/edited_lines.h"
#include "platform/input_wait_posix.h"
#include "platform/terminal_posix.h"
#include "repl/line_reader.h"
#include "runtime/interruption.h"

namespace platform {

namespace {

extern "C" void onInterrupt(int) { runtime::RequestInterruption(); }

class StandardInput final : public repl::ByteSource {
 public:
  int next() override {
    if (at == filled && !fill()) return state;
    return static_cast<unsigned char>(buffer[at++]);
  }
  void discard() override { at = filled = 0; }

 private:
  // Waits for bytes and reads what is there. False at the end of input, on a
  // failure or on an interruption, with state saying which.
  bool fill() {
    at = filled = 0;
    WaitResult waited;
    while ((waited = waitForInput(-1)) == WaitResult::Resized || waited == WaitResult::Continued) {
    }
    if (waited == WaitResult::Interrupted) {
      state = kInterrupted;
      return false;
    }
    ssize_t got;
    do {
      got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      state = kEnd;
      return false;
    }
    filled = static_cast<std::size_t>(got);
    return true;
  }

  char buffer[65536];
  std::size_t at = 0;
  std::size_t filled = 0;
  int state = kEnd;
};

// The session's lines through the line editor, with the history kept in
// the user's state folder.
class EditedStandardInput final : public repl::ByteSource {
 public:
  EditedStandardInput(std::string_view prompt, token::Level level)
      : file(lineedit::historyPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"))),
        editor(terminal, settings(prompt, level), history, &file),
        lines(editor) {
    file.load(history);
  }

  int next() override { return lines.next(); }
  void discard() override { lines.discard(); }
  void prompt(std::string_view text) override { lines.prompt(text); }

 private:
  static lineedit::EditorSettings settings(std::string_view prompt, token::Level level) {
    lineedit::EditorSettings chosen;
    chosen.prompt = std::string(prompt);
    chosen.level = level;
    chosen.colour = colourWanted(std::getenv("NO_COLOR"), std::getenv("TERM"));
    chosen.maxLineBytes = repl::kMaxLineBytes;
    return chosen;
  }

  PosixTerminal terminal;
  lineedit::History history;
  lineedit::HistoryFile file;
  lineedit::Editor editor;
  EditedLines lines;
};

}  // namespace

void init() {}

void catchInterruptions() {
  struct sigaction current {};
  // A program started with SIGINT ignored (in the background) keeps it so.
  if (sigaction(SIGINT, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  // Writes and reads resume after the handler; only the wait for input is
  // meant to give up.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}

std::unique_ptr<repl::ByteSource> standardInput() { return std::make_unique<StandardInput>(); }

std::unique_ptr<repl::ByteSource> sessionInput(std::string_view prompt, token::Level level) {
  if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1 && terminalCanEdit(std::getenv("TERM"))) {
    return std::make_unique<EditedStandardInput>(prompt, level);
  }
  return standardInput();
}

bool inputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool outputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool ownsItsWindow() { return false; }

void waitForEnter() {}

}  // namespace platform

#endif
