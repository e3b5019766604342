// AFFICHER's lines and LIRE's replies in a file run: the lines go into the
// report under one heading, the replies come from standard input after a
// prompt.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "repl/line_reader.h"
#include "runtime/io.h"

namespace platform {

// The texts of AFFICHER and LIRE in a report, shared with the page: the
// heading before the first line, the question before a reply, and the note
// after a typed reply that is no integer (the reply shown visibly).
inline constexpr std::string_view kDisplayHeading = "📤 AFFICHAGE:\n";
std::string replyQuestion(std::string_view name);
std::string notAnIntegerNote(std::string_view reply);

class ReportIo final : public runtime::Io {
 public:
  // typing: input is a person at a terminal, who is asked again after a
  // reply that is no integer, and sees their own reply without an echo.
  ReportIo(std::ostream& out, repl::ByteSource& in, bool typing) : out(out), lines(in), typing(typing) {}

  void show(std::string_view line) override;
  Reply read(std::string_view name) override;

  // Whether the heading was written: the report then leaves a blank line
  // before the result.
  bool headingWritten() const { return headed; }

 private:
  void heading();

  std::ostream& out;
  repl::LineReader lines;
  bool typing;
  bool headed = false;
};

}  // namespace platform
