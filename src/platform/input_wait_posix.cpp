/*
 * Waits on standard input with pselect while SIGINT, SIGWINCH and SIGCONT are blocked. Before each
 * wait it checks the interruption, continue and resize flags. A signal that comes after a check
 * therefore ends the pselect at once.
 */
#ifndef _WIN32

#include "platform/input_wait_posix.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/select.h>
#include <unistd.h>

#include "platform/terminal_signals_posix.h"
#include "runtime/interruption.h"

namespace platform {

namespace {

std::atomic<bool> resized{false};
static_assert(std::atomic<bool>::is_always_lock_free, "raised from a signal handler");

extern "C" void onResize(int) { resized.store(true, std::memory_order_relaxed); }

}  // namespace

void catchResizes() {
  struct sigaction action {};
  action.sa_handler = onResize;
  sigemptyset(&action.sa_mask);
  // Reads and writes under way resume; only the wait for input gives up.
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
}

WaitResult waitForInput(int timeoutMilliseconds) {
  sigset_t watched, previous;
  sigemptyset(&watched);
  sigaddset(&watched, SIGINT);
  sigaddset(&watched, SIGWINCH);
  sigaddset(&watched, SIGCONT);
  // Blocked before the flags are looked at: a signal raised from here on stays pending until
  // pselect lets it in, and pselect then fails with EINTR.
  sigprocmask(SIG_BLOCK, &watched, &previous);
  sigset_t whileWaiting = previous;
  sigdelset(&whileWaiting, SIGINT);
  sigdelset(&whileWaiting, SIGWINCH);
  sigdelset(&whileWaiting, SIGCONT);
  timespec timeout{};
  timeout.tv_sec = timeoutMilliseconds / 1000;
  // For example, 2500 ms gives 2 seconds and 500000000 nanoseconds.
  timeout.tv_nsec = static_cast<long>(timeoutMilliseconds % 1000) * 1000000L;
  WaitResult result = WaitResult::Ready;
  for (;;) {
    if (runtime::InterruptionRequested()) {
      result = WaitResult::Interrupted;
      break;
    }
    if (platform::takeContinued()) {
      result = WaitResult::Continued;
      break;
    }
    if (resized.exchange(false, std::memory_order_relaxed)) {
      result = WaitResult::Resized;
      break;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(STDIN_FILENO, &readable);
    // pselect leaves timeout unchanged, so each retry after EINTR waits the full time again.
    const int ready = pselect(STDIN_FILENO + 1, &readable, nullptr, nullptr,
                              timeoutMilliseconds < 0 ? nullptr : &timeout, &whileWaiting);
    if (ready == 0) {
      result = WaitResult::TimedOut;
      break;
    }
    // A failure other than a signal is left to the read to report.
    if (ready > 0 || errno != EINTR) break;
  }
  // Restores the caller's mask, which lets in any of the three signals still pending.
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

}  // namespace platform

#endif
