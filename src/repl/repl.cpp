/*
 * Drives a Session from a LineReader. Each turn writes the prompt, hands its text to the reader so
 * that it can draw the line again, reads a line and acts on its status. The loop stops when the
 * input ends or a line ends the session. Start runs the same loop over a standard stream.
 */
#include "repl/repl.h"

#include <string>

#include "text/utf8.h"

namespace repl {

void Run(LineReader& in, std::ostream& out, token::Level level, bool typing, LineCompanion* companion) {
  Session session(out, level);
  session.readsFrom(in, typing);
  session.Open();
  std::string line;
  std::string entry;
  for (;;) {
    session.Prompt();
    in.prompt(session.promptText());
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
        if (companion == nullptr) {
          if (!session.HandleLine(line)) return;
          continue;
        }
        // The lines of a block typed over several lines are one entry.
        if (!session.awaitsMoreLines()) entry.clear();
        if (!entry.empty()) entry += '\n';
        entry += text::trimSpace(line);
        // Commands and blank entries are not source, so the companion hears nothing of them.
        // afterLine waits until the last line of a block has run.
        const bool source = !entry.empty() && !isCommand(entry);
        if (source) companion->beforeLine(entry, session);
        if (!session.HandleLine(line)) return;
        if (source && !session.awaitsMoreLines()) companion->afterLine(entry, session);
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
