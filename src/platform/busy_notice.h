// The line a person at a terminal sees while a long run computes, so that a
// program busy for seconds is not taken for a program that hangs. It shows
// once the run has computed for a while without writing or reading anything,
// and is erased before anything else is written: the report then reads as it
// would without it. Only for a terminal: pipes and files never get it.
#pragma once

#include <chrono>
#include <ostream>
#include <string_view>

namespace platform {

inline constexpr std::string_view kBusyText = "⏳ en cours… (Ctrl+C pour arrêter)";

class BusyNotice {
 public:
  using Clock = std::chrono::steady_clock;

  explicit BusyNotice(std::ostream& out, Clock::duration patience = std::chrono::seconds(2));

  // The run computes still: the line shows once patience has passed since
  // the notice began or was last restarted.
  void stillRunning();
  // Erases the line when it shows; the cursor is left where it began.
  void erase();
  // The run wrote or read: erased, and a whole patience to wait again.
  void restart();

  bool showing() const { return shown; }

 private:
  std::ostream& out;
  Clock::duration patience;
  Clock::time_point quietSince;
  bool shown = false;
};

}  // namespace platform
