// The POSIX terminal the line editor works on: standard input and output
// when both are a terminal. Raw mode lasts while a line is edited; between
// lines the terminal is as the program found it, so a run still stops on
// Ctrl+C and its output goes through the terminal's usual processing.
#pragma once

#ifndef _WIN32

#include <cstddef>
#include <termios.h>

#include "lineedit/terminal.h"

namespace platform {

class PosixTerminal final : public lineedit::Terminal {
 public:
  PosixTerminal();

  Input read(int timeoutMilliseconds) override;
  bool inputWaiting() const override { return at < filled; }
  void write(std::string_view text) override;
  int columns() override;
  void startEditing() override;
  void stopEditing() override;

 private:
  termios cooked{};
  termios raw{};
  bool haveCooked = false;
  unsigned char buffer[4096];
  std::size_t at = 0;
  std::size_t filled = 0;
};

}  // namespace platform

#endif
