#include "platform/run_io.h"

#include "checker/text.h"

namespace platform {

using checker::visibleText;

void ReportIo::heading() {
  if (headed) return;
  headed = true;
  out << "📤 AFFICHAGE:\n";
}

void ReportIo::show(std::string_view line) {
  if (notice != nullptr) notice->restart();
  heading();
  out << visibleText(line) << '\n' << std::flush;
}

runtime::Io::Reply ReportIo::read(std::string_view name) {
  if (notice != nullptr) notice->erase();
  heading();
  Reply reply = answer(name);
  // The time spent waiting for the reply was no computing.
  if (notice != nullptr) notice->restart();
  return reply;
}

runtime::Io::Reply ReportIo::answer(std::string_view name) {
  Reply reply;
  for (;;) {
    out << "❓ " << name << " ? " << std::flush;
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
    out << "   ⚠️  « " << visibleText(line) << " » n'est pas un nombre entier : tapez un nombre, par exemple 12 ou -3\n";
  }
}

}  // namespace platform
