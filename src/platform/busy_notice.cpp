#include "platform/busy_notice.h"

#include <string>

#include "text/char_width.h"

namespace platform {

BusyNotice::BusyNotice(std::ostream& out, Clock::duration patience)
    : out(out), patience(patience), quietSince(Clock::now()) {}

void BusyNotice::stillRunning() {
  if (shown || Clock::now() - quietSince < patience) return;
  out << kBusyText << std::flush;
  shown = true;
}

// Blanks over the line, then back to its start: a carriage return alone
// works in every terminal and in the Windows console, escapes or not. Two
// more blanks cover the "^C" a POSIX terminal echoes after the line when
// Ctrl+C stops the run.
void BusyNotice::erase() {
  if (!shown) return;
  const std::string blank(static_cast<std::size_t>(text::textColumns(kBusyText)) + 2, ' ');
  out << '\r' << blank << '\r' << std::flush;
  shown = false;
}

void BusyNotice::restart() {
  erase();
  quietSince = Clock::now();
}

}  // namespace platform
