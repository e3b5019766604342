#include "platform/run_io.h"

#include "checker/text.h"

namespace platform {

using checker::visibleText;

std::string replyQuestion(std::string_view name) { return "❓ " + std::string(name) + " ? "; }

std::string notAnIntegerNote(std::string_view reply) {
  return "   ⚠️  « " + visibleText(reply) + " » n'est pas un nombre entier : tapez un nombre, par exemple 12 ou -3\n";
}

void ReportIo::heading() {
  if (headed) return;
  headed = true;
  out << kDisplayHeading;
}

void ReportIo::show(std::string_view line) {
  heading();
  out << visibleText(line) << '\n' << std::flush;
}

runtime::Io::Reply ReportIo::read(std::string_view name) {
  heading();
  Reply reply;
  for (;;) {
    out << replyQuestion(name) << std::flush;
    std::string line;
    const repl::LineReader::Status status = lines.next(line);
    if (status == repl::LineReader::Status::End || status == repl::LineReader::Status::Interrupted) {
      if (!typing) out << '\n';
      reply.kind = Reply::Kind::End;
      return reply;
    }
    // A piped reply is echoed, so that the report reads as a typed one.
    if (!typing) out << visibleText(line) << '\n' << std::flush;
    const auto value = status == repl::LineReader::Status::Line ? runtime::integerReply(line) : std::nullopt;
    if (value) {
      reply.kind = Reply::Kind::Integer;
      reply.value = *value;
      return reply;
    }
    if (!typing) {
      reply.kind = Reply::Kind::NotAnInteger;
      reply.text = visibleText(line);
      return reply;
    }
    out << notAnIntegerNote(line);
  }
}

}  // namespace platform
