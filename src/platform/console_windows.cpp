// Windows consoles are written and read as UTF-16 through the wide-character
// API: bytes written to a console are decoded in its code page, and reads of
// a UTF-8 console lose every non-ASCII character typed. Pipes and files stay
// bytes, unchanged. Ctrl+C reaches a console handler, which only raises the
// evaluator's flag; Ctrl+Break still ends the program at once.
#ifdef _WIN32

#include "platform/console.h"

#include <atomic>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "files/windows_api.h"
#include <fcntl.h>
#include <io.h>

#include "runtime/interruption.h"
#include "platform/console_text.h"
#include "text/utf16.h"

namespace platform {

namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// Standard output on a console: UTF-8 in, UTF-16 out at every flush. A
// character cut by the end of one flush waits for the next one, so it is
// never shown as two broken halves.
class ConsoleOutput final : public std::streambuf {
 public:
  explicit ConsoleOutput(HANDLE console) : console(console) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending.push_back(traits_type::to_char_type(c));
    if (pending.size() >= kFlushBytes) writeWhole();
    return c;
  }

  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending.append(text, static_cast<std::size_t>(count));
    if (pending.size() >= kFlushBytes) writeWhole();
    return count;
  }

  int sync() override {
    writeWhole();
    return 0;
  }

 private:
  static constexpr std::size_t kFlushBytes = 16384;

  void writeWhole() {
    const std::size_t whole = text::wholeCharactersPrefix(pending);
    const std::wstring wide = text::utf8ToUtf16<wchar_t>(std::string_view(pending).substr(0, whole));
    for (std::size_t at = 0; at < wide.size();) {
      const std::size_t count = nextConsoleWrite(std::wstring_view(wide).substr(at));
      DWORD written = 0;
      if (!WriteConsoleW(console, wide.data() + at, static_cast<DWORD>(count), &written, nullptr) || written == 0) {
        break;
      }
      at += written;
    }
    pending.erase(0, whole);
  }

  HANDLE console;
  std::string pending;
};

// Set while a console read waits for a line.
std::atomic<bool> awaitingLine{false};

// Ctrl+C makes a waiting console read return on Windows, but not under
// every console host (Wine's keeps waiting, the typed text still there).
// This thread finishes such a read with an Enter of its own; the line it
// completes is dropped as interrupted. It only acts when the read has not
// returned by itself well after the flag went up.
DWORD WINAPI finishInterruptedReads(void* console) {
  int waitedTicks = 0;
  for (;;) {
    Sleep(20);
    if (!awaitingLine.load() || !runtime::InterruptionRequested()) {
      waitedTicks = 0;
      continue;
    }
    if (++waitedTicks != 5) continue;
    INPUT_RECORD enter[2] = {};
    for (int i = 0; i < 2; ++i) {
      KEY_EVENT_RECORD& key = enter[i].Event.KeyEvent;
      enter[i].EventType = KEY_EVENT;
      key.bKeyDown = i == 0;
      key.wRepeatCount = 1;
      key.wVirtualKeyCode = VK_RETURN;
      key.uChar.UnicodeChar = L'\r';
    }
    DWORD written = 0;
    WriteConsoleInputW(static_cast<HANDLE>(console), enter, 2, &written);
  }
}

// Standard input on a console, as UTF-8 bytes. The console edits the line;
// a line that begins with Ctrl+Z ends the input.
class ConsoleInput final : public repl::ByteSource {
 public:
  explicit ConsoleInput(HANDLE console) : console(console) {
    static const HANDLE watcher = CreateThread(nullptr, 0, finishInterruptedReads, console, 0, nullptr);
    (void)watcher;
  }

  int next() override {
    if (at == bytes.size() && !fill()) return state;
    return static_cast<unsigned char>(bytes[at++]);
  }

  void discard() override {
    bytes.clear();
    at = 0;
    text.discard();
  }

 private:
  bool fill() {
    bytes.clear();
    at = 0;
    if (ended) return false;
    if (runtime::InterruptionRequested()) return stop(kInterrupted);
    wchar_t chunk[4096];
    DWORD got = 0;
    awaitingLine = true;
    const BOOL read = ReadConsoleW(console, chunk, sizeof chunk / sizeof chunk[0], &got, nullptr);
    awaitingLine = false;
    // Whatever came with a Ctrl+C is dropped. An empty read is how Windows
    // reports one, before its handler has run on a thread of its own: give
    // that a moment to raise the flag.
    if (runtime::InterruptionRequested() || ((!read || got == 0) && interruptedSoon())) return stop(kInterrupted);
    if (!read || got == 0) {
      bytes = text.finish();
      return end();
    }
    const ConsoleRead decoded = text.decode(std::wstring_view(chunk, got));
    bytes = decoded.bytes;
    if (decoded.ended) return end();
    // Nothing to give yet when the read held only half of a pair.
    return !bytes.empty() || fill();
  }

  // Whatever the last read gave is still handed out, then the end.
  bool end() {
    ended = true;
    state = kEnd;
    return !bytes.empty();
  }

  bool stop(int why) {
    state = why;
    return false;
  }

  static bool interruptedSoon() {
    for (int i = 0; i < 50 && !runtime::InterruptionRequested(); ++i) Sleep(2);
    return runtime::InterruptionRequested();
  }

  HANDLE console;
  std::string bytes;
  std::size_t at = 0;
  ConsoleInputText<wchar_t> text;
  bool ended = false;
  int state = kEnd;
};

BOOL WINAPI onControl(DWORD event) {
  if (event != CTRL_C_EVENT) return FALSE;  // Ctrl+Break, closing: the default, which ends the program
  runtime::RequestInterruption();
  return TRUE;
}

}  // namespace

void init() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (isConsole(output)) {
    // Never destroyed: the standard streams flush through it until the very end.
    static ConsoleOutput* const consoleOutput = new ConsoleOutput(output);
    std::cout.rdbuf(consoleOutput);
  } else {
    // The report's bytes must reach a pipe or file unchanged: no "\r\n".
    _setmode(_fileno(stdout), _O_BINARY);
  }
  // The session drops carriage returns itself.
  _setmode(_fileno(stdin), _O_BINARY);
}

void catchInterruptions() { SetConsoleCtrlHandler(onControl, TRUE); }

std::unique_ptr<repl::ByteSource> standardInput() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (isConsole(input)) return std::make_unique<ConsoleInput>(input);
  return std::make_unique<repl::StreamBytes>(std::cin);
}

// The console's own line editing serves the session.
std::unique_ptr<repl::ByteSource> sessionInput(std::string_view, token::Level) { return standardInput(); }

bool inputIsTerminal() { return isConsole(GetStdHandle(STD_INPUT_HANDLE)); }

bool outputIsTerminal() { return isConsole(GetStdHandle(STD_OUTPUT_HANDLE)); }

bool ownsItsWindow() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

void waitForEnter() {
  std::cout << "\nAppuyez sur Entrée pour fermer cette fenêtre...\n" << std::flush;
  // A Ctrl+C that stopped the run must not also end this wait.
  runtime::ClearInterruption();
  const std::unique_ptr<repl::ByteSource> input = standardInput();
  for (int c = input->next(); c >= 0 && c != '\n'; c = input->next()) {
  }
}

}  // namespace platform

#endif
