/*
 * Writes shown lines and reads replies on one stream, and writes the heading once, before
 * whichever comes first. A busy notice, if set, is erased before a prompt and restarted after each
 * line or reply.
 */
#include "platform/run_io.h"

#include "checker/text.h"
#include "repl/replies.h"

namespace platform {

using checker::visibleText;

void ReportIo::heading() {
  if (headed || !withHeading) return;
  headed = true;
  out << kDisplayHeading;
}

void ReportIo::show(std::string_view line) {
  if (notice != nullptr) notice->restart();
  heading();
  out << visibleText(line) << '\n' << std::flush;
}

runtime::Io::Reply ReportIo::read(std::string_view name) {
  if (notice != nullptr) notice->erase();
  heading();
  const Reply reply = repl::readReply(out, lines, name, typing);
  // The time spent waiting for the reply was no computing.
  if (notice != nullptr) notice->restart();
  return reply;
}

}  // namespace platform
