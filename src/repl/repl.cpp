#include "repl/repl.h"

#include <string>

#include "text/utf8.h"

namespace repl {

void Run(LineReader& in, std::ostream& out, token::Level level, LineCompanion* companion) {
  Session session(out, level);
  session.Open();
  std::string line;
  for (;;) {
    session.Prompt();
    switch (in.next(line)) {
      case LineReader::Status::End:
        return;
      case LineReader::Status::Interrupted:
        session.InterruptAtPrompt();
        continue;
      case LineReader::Status::TooLong:
        session.RefuseLongLine();
        continue;
      case LineReader::Status::Line: {
        const std::string_view trimmed = text::trimSpace(line);
        const bool source = companion != nullptr && !trimmed.empty() && !isCommand(trimmed);
        if (source) companion->beforeLine(trimmed, session);
        if (!session.HandleLine(line)) return;
        if (source) companion->afterLine(trimmed, session);
        continue;
      }
    }
  }
}

void Start(std::istream& in, std::ostream& out) {
  StreamBytes bytes(in);
  LineReader reader(bytes);
  Run(reader, out);
}

}  // namespace repl
