// One run of a source text with its framed report, whatever brought the
// text: a file read by the console program, or an editor in the browser.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "explain/runtime_errors.h"
#include "frontend/stepped_run.h"
#include "platform/busy_notice.h"
#include "repl/line_reader.h"
#include "token/level.h"

namespace frontend {

// The local date and time as the report's header shows them,
// "HH:MM:SS - DD/MM/YYYY", read when the header is written.
using DateTimeSource = std::function<std::string()>;

// An input that is at its end from the start.
class NoInput final : public repl::ByteSource {
 public:
  int next() override { return kEnd; }
};

// Parses and evaluates source in a fresh store and writes the report, its
// header naming path. Only the evaluation is timed. failure, when given,
// receives the French explanation of the error a failed run ended with, on
// its line (nothing for a run that succeeded or was stopped).
// What a run may be given besides its text: the level (by default, what the
// first line asks for) and where LIRE reads (by default, nothing: its input
// is at its end). typing: that input is a person at a terminal.
struct RunSetting {
  std::optional<token::Level> level;
  repl::ByteSource* input = nullptr;
  bool typing = false;
  // A person watches at a terminal: a long run says it is still computing
  // (null: nobody watches, and the run goes in one go).
  platform::BusyNotice* busyNotice = nullptr;
};

int executeSource(std::ostream& out, std::string_view path, std::string source, const DateTimeSource& now,
                  explain::RuntimeErrorNote* failure = nullptr, const RunSetting& setting = {});

}  // namespace frontend
