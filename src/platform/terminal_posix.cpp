#ifndef _WIN32

#include "platform/terminal_posix.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/input_wait_posix.h"
#include "platform/terminal_signals_posix.h"

namespace platform {

namespace {

constexpr int kDefaultColumns = 80;
constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";
constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";

}  // namespace

PosixTerminal::PosixTerminal() {
  catchResizes();
  platform::guardTerminal();
}

lineedit::Terminal::Input PosixTerminal::read(int timeoutMilliseconds) {
  if (at < filled) return {Event::Byte, buffer[at++]};
  switch (waitForInput(timeoutMilliseconds)) {
    case WaitResult::Interrupted:
      return {Event::Interrupted};
    case WaitResult::Resized:
      return {Event::Resized};
    case WaitResult::Continued:
      // Back from a stop, where the terminal was given back as it was.
      if (haveCooked) tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
      write(kBracketedPasteOn);
      return {Event::Continued};
    case WaitResult::TimedOut:
      return {Event::TimedOut};
    case WaitResult::Ready:
      break;
  }
  ssize_t got;
  do {
    got = ::read(STDIN_FILENO, buffer, sizeof buffer);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return {Event::End};
  at = 0;
  filled = static_cast<std::size_t>(got);
  return {Event::Byte, buffer[at++]};
}

void PosixTerminal::write(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

int PosixTerminal::columns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return kDefaultColumns;
}

void PosixTerminal::startEditing() {
  // Taken afresh each time: whatever changed the terminal between two lines
  // is what it goes back to.
  haveCooked = tcgetattr(STDIN_FILENO, &cooked) == 0;
  if (haveCooked) {
    raw = cooked;
    // Keys as they are pressed, not echoed; Enter comes as a carriage
    // return and Ctrl+S and Ctrl+Q as keys. Ctrl+C and Ctrl+\ come as keys
    // too, raising no signal: the editor ends the line on Ctrl+C and
    // ignores Ctrl+\. Ctrl+Z does nothing while a line is edited; a stop
    // sent from elsewhere gives the terminal back first (see
    // terminal_signals_posix.h).
    raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON | IEXTEN | ISIG));
    raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON | ISTRIP));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    platform::editingStarted(cooked);
    // TCSADRAIN: keys typed ahead while a line ran are kept for this one.
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
  }
  write(kBracketedPasteOn);
}

void PosixTerminal::stopEditing() {
  write(kBracketedPasteOff);
  if (haveCooked) tcsetattr(STDIN_FILENO, TCSADRAIN, &cooked);
  platform::editingStopped();
}

}  // namespace platform

#endif
