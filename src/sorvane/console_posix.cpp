// POSIX terminals already speak UTF-8 and edit lines themselves; what is left
// is Ctrl+C. Its handler only raises the evaluator's flag. Waiting for input,
// SIGINT is let through only inside pselect, so a Ctrl+C can never slip in
// between the look at the flag and the wait.
#ifndef _WIN32

#include "sorvane/console.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <sys/select.h>
#include <unistd.h>

#include "runtime/interruption.h"

namespace sorvane::console {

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
    if (!waitForInput()) {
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

  // False if the user pressed Ctrl+C before input came.
  static bool waitForInput() {
    sigset_t interrupt, previous;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, &previous);
    sigset_t whileWaiting = previous;
    sigdelset(&whileWaiting, SIGINT);
    bool ready = false;
    while (!runtime::InterruptionRequested()) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(STDIN_FILENO, &readable);
      const int result = pselect(STDIN_FILENO + 1, &readable, nullptr, nullptr, nullptr, &whileWaiting);
      // A failure other than the signal is left to the read to report.
      if (result >= 0 || errno != EINTR) {
        ready = true;
        break;
      }
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return ready;
  }

  char buffer[65536];
  std::size_t at = 0;
  std::size_t filled = 0;
  int state = kEnd;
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

bool ownsItsWindow() { return false; }

void waitForEnter() {}

}  // namespace sorvane::console

#endif
