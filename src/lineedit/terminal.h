// What the editor needs of a terminal: bytes in, with a limit on the wait
// for the rest of an escape sequence; text out; its width; and its raw mode,
// in which every key comes as it is pressed and nothing is echoed.
#pragma once

#include <string_view>

namespace lineedit {

class Terminal {
 public:
  enum class Event {
    Byte,         // a byte came
    TimedOut,     // none came within the time allowed
    Resized,      // the terminal changed size
    Continued,    // the program was stopped and continued: the line is gone
    Interrupted,  // the user pressed Ctrl+C
    End,          // the input is closed or failed
  };

  struct Input {
    Event event;
    unsigned char byte = 0;
  };

  static constexpr int kWaitForever = -1;

  Terminal() = default;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  virtual ~Terminal() = default;

  virtual Input read(int timeoutMilliseconds) = 0;
  // True when bytes already came that read has not handed out yet: the
  // editor draws once they are all handled.
  virtual bool inputWaiting() const = 0;
  virtual void write(std::string_view text) = 0;
  virtual int columns() = 0;
  // Raw mode and bracketed paste on while a line is edited, off between
  // lines, so that a running program meets the terminal as it was.
  virtual void startEditing() = 0;
  virtual void stopEditing() = 0;
};

}  // namespace lineedit
