#include "repl/repl.h"

#include <string>

namespace repl {

void Run(LineReader& in, std::ostream& out, token::Level level, bool typing) {
  Session session(out, level);
  session.readsFrom(in, typing);
  session.Open();
  std::string line;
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
      case LineReader::Status::Line:
        if (!session.HandleLine(line)) return;
        continue;
    }
  }
}

void Start(std::istream& in, std::ostream& out) {
  StreamBytes bytes(in);
  LineReader reader(bytes);
  Run(reader, out);
}

}  // namespace repl
