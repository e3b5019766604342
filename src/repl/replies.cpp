/*
 * Reads LIRE's replies. readReply writes the prompt and reads one line. It turns the line into an
 * integer or an end. A line that is no integer is refused and asked again at a terminal, and is
 * returned as NotAnInteger from a pipe or file.
 */
#include "repl/replies.h"

#include "checker/text.h"

namespace repl {

using checker::visibleText;
using Reply = runtime::Io::Reply;

std::string replyPrompt(std::string_view name) { return "❓ " + std::string(name) + " ? "; }

std::string notAnIntegerNote(std::string_view reply) {
  return "   ⚠️  « " + visibleText(reply) + " » n'est pas un nombre entier : tapez un nombre, par exemple 12 ou -3\n";
}

Reply readReply(std::ostream& out, LineReader& lines, std::string_view name, bool typing) {
  Reply reply;
  const std::string prompt = replyPrompt(name);
  for (;;) {
    out << prompt << std::flush;
    lines.prompt(prompt);
    std::string line;
    const LineReader::Status status = lines.next(line);
    if (status == LineReader::Status::End || status == LineReader::Status::Interrupted) {
      // Without a person typing, no line feed appeared on screen, so one is written to close the
      // prompt line.
      if (!typing) out << '\n';
      reply.kind = Reply::Kind::End;
      return reply;
    }
    if (!typing) out << visibleText(line) << '\n' << std::flush;
    // A TooLong line is never parsed, so it is handled like text that is no integer.
    const auto value = status == LineReader::Status::Line ? runtime::integerReply(line) : std::nullopt;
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

}  // namespace repl
