// AFFICHER's lines and LIRE's replies in a file run: the lines go into the
// report under one heading, the replies come from standard input after a
// prompt.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/busy_notice.h"
#include "repl/line_reader.h"
#include "runtime/io.h"

namespace platform {

// The heading before AFFICHER's first line in a report, shared with the
// page (LIRE's texts are repl/replies.h's).
inline constexpr std::string_view kDisplayHeading = "📤 AFFICHAGE:\n";

class ReportIo final : public runtime::Io {
 public:
  // typing: input is a person at a terminal, who is asked again after a
  // reply that is no integer, and sees their own reply without an echo.
  // titled false: the output has a frame of its own (a step, a trace), and
  // no heading is written.
  ReportIo(std::ostream& out, repl::ByteSource& in, bool typing, bool titled = true)
      : out(out), lines(in), typing(typing), withHeading(titled) {}

  void show(std::string_view line) override;
  Reply read(std::string_view name) override;

  // A notice of a long run to erase before each line and prompt, and to
  // start waiting again after each reply; null: none.
  void setBusyNotice(BusyNotice* shownWhileBusy) { notice = shownWhileBusy; }

  // Whether the heading was written: the report then leaves a blank line
  // before the result.
  bool headingWritten() const { return headed; }

 private:
  void heading();

  std::ostream& out;
  repl::LineReader lines;
  bool typing;
  bool withHeading;
  bool headed = false;
  BusyNotice* notice = nullptr;
};

}  // namespace platform
