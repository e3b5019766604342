// The terminal given back whatever ends or stops the program while a line is
// edited. SIGTERM, SIGHUP and SIGQUIT put the saved settings back and turn
// bracketed paste off, then end the program as the signal does by default.
// SIGTSTP does the same before stopping; SIGCONT raises a flag so that the
// editor takes raw mode back and draws its line again. The handlers use only
// calls that are safe in a signal handler.
#pragma once

#ifndef _WIN32

#include <termios.h>

namespace platform {

// Installs the handlers, once; a signal the program was started with
// ignored (nohup) stays ignored.
void guardTerminal();

// The settings to put back while raw mode is on, and its end.
void editingStarted(const termios& cooked);
void editingStopped();

// True once after the program was continued from a stop.
bool takeContinued();

}  // namespace platform

#endif
