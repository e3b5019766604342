/*
 * Keeps the terminal usable when a signal ends or stops the program. While editing is true, the
 * handlers turn bracketed paste off and restore the settings saved by editingStarted.
 * editingStarted and editingStopped bracket each edited line. takeContinued tells the input wait
 * that a continue came during it.
 */
#ifndef _WIN32

#include "platform/terminal_signals_posix.h"

#include <atomic>
#include <initializer_list>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kBracketedPasteOff[] = "\x1b[?2004l";

// Read in handlers: set before raw mode begins, cleared after it ends.
termios savedCooked{};
std::atomic<bool> editing{false};
std::atomic<bool> continued{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read from a signal handler");

void giveTerminalBack() {
  if (!editing.load(std::memory_order_acquire)) return;
  const ssize_t written = write(STDOUT_FILENO, kBracketedPasteOff, sizeof kBracketedPasteOff - 1);
  (void)written;
  tcsetattr(STDIN_FILENO, TCSANOW, &savedCooked);
}

void setAction(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

// Ends the program by the signal itself, so its parent sees the usual status.
extern "C" void onEnd(int signal) {
  giveTerminalBack();
  setAction(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  // The signal is blocked while its own handler runs; unblocking it lets raise deliver it now,
  // with the default action.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

extern "C" void onStop(int) {
  // Saved and restored because the calls below may change errno under the code the signal
  // interrupted.
  const int savedErrno = errno;
  const bool wasEditing = editing.load(std::memory_order_acquire);
  giveTerminalBack();
  setAction(SIGTSTP, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  // The default action stops the process here; raise returns only after SIGCONT.
  raise(SIGTSTP);
  // Continued: stopped no more, and ready for the next stop.
  sigprocmask(SIG_BLOCK, &only, nullptr);
  setAction(SIGTSTP, onStop);
  if (wasEditing) continued.store(true, std::memory_order_release);
  errno = savedErrno;
}

extern "C" void onContinue(int) {
  // Also raised when the stop came from a signal with no handler here, such as SIGSTOP.
  if (editing.load(std::memory_order_acquire)) continued.store(true, std::memory_order_release);
}

// A signal ignored at start keeps being ignored, so a program started under nohup, for one, still
// ignores SIGHUP.
bool ignoredAtStart(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void guardTerminal() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    if (!ignoredAtStart(signal)) setAction(signal, onEnd);
  }
  if (!ignoredAtStart(SIGTSTP)) setAction(SIGTSTP, onStop);
  setAction(SIGCONT, onContinue);
}

void editingStarted(const termios& cooked) {
  // Copied while no handler reads it: editing is still false.
  editing.store(false, std::memory_order_release);
  savedCooked = cooked;
  continued.store(false, std::memory_order_release);
  editing.store(true, std::memory_order_release);
}

void editingStopped() { editing.store(false, std::memory_order_release); }

bool takeContinued() { return continued.exchange(false, std::memory_order_acq_rel); }

}  // namespace platform

#endif
