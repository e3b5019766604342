/*
 * Attaches SessionHints to the console's line loop. Each line is checked against the current
 * variables before it runs. After it runs, its result is passed on, and any hints gathered are
 * printed and flushed.
 */
#include "frontend/hinted_session.h"

#include <cstddef>
#include <string>

#include "frontend/session_hints.h"
#include "repl/repl.h"

namespace frontend {

namespace {

class HintsAfterLines final : public repl::LineCompanion {
 public:
  HintsAfterLines(std::ostream& out, token::Level level) : out(out), hints(level) {}

  void beforeLine(std::string_view entry, const repl::Session& session) override {
    // A clear command since the last line: no variable holds an error now.
    if (session.clearCount() != clearsSeen) {
      hints.storeReplaced();
      clearsSeen = session.clearCount();
    }
    hints.checkLine(entry, session.environment());
  }

  void afterLine(std::string_view entry, const repl::Session& session) override {
    hints.lineRan(entry, session.lastResult(), session.environment());
    const std::string text = hints.take();
    if (!text.empty()) out << text << std::flush;
  }

 private:
  std::ostream& out;
  SessionHints hints;
  std::size_t clearsSeen = 0;
};

}  // namespace

void runHintedSession(repl::LineReader& in, std::ostream& out, token::Level level, bool typing) {
  HintsAfterLines companion(out, level);
  repl::Run(in, out, level, typing, &companion);
}

}  // namespace frontend
