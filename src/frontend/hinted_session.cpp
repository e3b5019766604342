#include "frontend/hinted_session.h"

#include <cstddef>
#include <string>

#include "frontend/session_hints.h"
#include "repl/repl.h"

namespace frontend {

namespace {

class HintsAfterLines final : public repl::LineCompanion {
 public:
  explicit HintsAfterLines(std::ostream& out) : out(out) {}

  void beforeLine(std::string_view trimmed, const repl::Session& session) override {
    // A clear command since the last line: no variable holds an error now.
    if (session.clearCount() != clearsSeen) {
      hints.storeReplaced();
      clearsSeen = session.clearCount();
    }
    hints.checkLine(trimmed, session.environment());
  }

  void afterLine(std::string_view trimmed, const repl::Session& session) override {
    hints.lineRan(trimmed, session.lastResult(), session.environment());
    const std::string text = hints.take();
    if (!text.empty()) out << text << std::flush;
  }

 private:
  std::ostream& out;
  SessionHints hints;
  std::size_t clearsSeen = 0;
};

}  // namespace

void runHintedSession(repl::LineReader& in, std::ostream& out, token::Level level) {
  HintsAfterLines companion(out);
  repl::Run(in, out, level, &companion);
}

}  // namespace frontend
