#include "platform/run_io.h"

#include "checker/text.h"
#include "repl/replies.h"

namespace platform {

using checker::visibleText;

void ReportIo::heading() {
  if (headed || !withHeading) return;
  headed = true;
  out << "📤 AFFICHAGE:\n";
}

void ReportIo::show(std::string_view line) {
  heading();
  out << visibleText(line) << '\n' << std::flush;
}

runtime::Io::Reply ReportIo::read(std::string_view name) {
  heading();
  return repl::readReply(out, lines, name, typing);
}

}  // namespace platform
