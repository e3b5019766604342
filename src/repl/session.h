// One interactive session, a line at a time: the commands, the evaluation of
// every other line against the session's store, and everything the session
// writes. The console loop and the browser page drive the same one.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "ast/ast.h"
#include "compiler/code.h"
#include "machine/machine.h"
#include "repl/line_reader.h"
#include "runtime/environment.h"
#include "runtime/io.h"
#include "runtime/object.h"
#include "token/level.h"

namespace repl {

// Written before each line is read.
inline constexpr std::string_view kPrompt = "🇫🇷 >> ";
// Written instead at level 2 while an entry's block waits for its FIN.
inline constexpr std::string_view kContinuationPrompt = ".. ";

// Writes text and flushes it, so that a person sees it before the program
// waits for a key or stops.
void write(std::ostream& out, std::string_view text);

void printWelcomeBanner(std::ostream& out);
void printHelp(std::ostream& out);
void printGoodbye(std::ostream& out);

// Whether a line, trimmed, is one of the session's commands rather than
// source text to evaluate.
bool isCommand(std::string_view trimmed);

class Session {
 public:
  explicit Session(std::ostream& out, token::Level level = token::Level::One);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The welcome banner, once, at the start.
  void Open();
  // Writes the prompt the next line is asked with.
  void Prompt();
  // That prompt: the usual one, or the continuation's while a block is open.
  std::string_view promptText() const;
  // An entry's block is open: the next line goes on with it.
  bool awaitsMoreLines() const { return !pending.empty(); }
  // Where LIRE reads its replies (level 2): the lines that follow in the
  // session's own input, after the prompt « ❓ n ? ». typing: a person at a
  // terminal. Without it, LIRE finds its input at its end.
  void readsFrom(LineReader& input, bool typing);
  // Runs one line (without its line feed) as the user typed it. False once
  // the line has ended the session.
  bool HandleLine(std::string_view line);

  // The same, for a caller that runs the evaluation in slices (the page):
  // Running when the line's evaluation paused, to go on with ContinueLine;
  // what the line writes comes once it is done.
  enum class LineState { Done, Ended, Running };
  LineState StartLine(std::string_view line, const machine::RunOptions& options);
  LineState ContinueLine();
  // The line was over the length limit and none of it ran.
  void RefuseLongLine();
  // The user pressed Ctrl+C while a line was awaited.
  void InterruptAtPrompt();

  const runtime::Environment& environment() const { return *env; }
  // What the last line evaluated gave; empty after a command, an empty line
  // or a line with no statement.
  const runtime::ObjectRef& lastResult() const { return last; }
  // How many times the clear command replaced the store.
  std::size_t clearCount() const { return clears; }

 private:
  // A line's evaluation, kept while it pauses.
  struct Evaluation {
    std::unique_ptr<ast::Program> program;
    compiler::Code code;
  };

  LineState startEvaluation(std::string_view source, const machine::RunOptions& options);
  LineState settle(const machine::Outcome& outcome);
  void showOutcome(const ast::Program& program, const runtime::ObjectRef& result);

  // AFFICHER's lines go straight to the session's output; LIRE reads the
  // session's next lines, when it has been given them.
  class Lines final : public runtime::Io {
   public:
    explicit Lines(std::ostream& out) : out(out) {}
    void show(std::string_view line) override;
    Reply read(std::string_view name) override;

    LineReader* input = nullptr;
    bool typing = false;

   private:
    std::ostream& out;
  };

  std::ostream& out;
  const token::Level level;
  Lines lines;
  // The lines of an entry whose block is still open (level 2).
  std::string pending;
  std::unique_ptr<runtime::Environment> env;
  std::unique_ptr<machine::Machine> machine;  // runs on env
  std::unique_ptr<Evaluation> evaluation;
  std::size_t clears = 0;
  runtime::ObjectRef last;
};

}  // namespace repl
