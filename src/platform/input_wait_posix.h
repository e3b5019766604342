// Waiting for standard input on POSIX while the user may press Ctrl+C, or
// resize the terminal. The handlers of those signals only raise flags; the
// signals are let through only inside pselect, so none can slip in between
// the look at its flag and the wait.
#pragma once

#ifndef _WIN32

namespace platform {

enum class WaitResult { Ready, Interrupted, Resized, Continued, TimedOut };

// Until standard input has bytes (or fails, which the read then reports),
// Ctrl+C is pressed, the terminal is resized (once catchResizes is on), the
// program is continued after a stop while a line is edited or,
// unless timeoutMilliseconds is negative, that time has passed.
WaitResult waitForInput(int timeoutMilliseconds);

// From here on a change of the terminal's size ends a wait with Resized.
void catchResizes();

}  // namespace platform

#endif
