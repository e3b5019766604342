// A file run a teacher can follow: one statement at a time, with the
// variables each one changed (step by step), or the whole run followed by
// the table of every variable after every step (a trace). Both end with the
// usual report and the usual exit status.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "repl/line_reader.h"
#include "frontend/file_run.h"
#include "frontend/trace_options.h"

#include <optional>

#include "token/level.h"

namespace frontend {

// After each step it reads a line from keys: empty for the next step, "c" to
// run to the end, "q" to stop (as does Ctrl+C, or the end of the keys).
// level: the language's level; nothing: what the first line asks for.
// LIRE reads its replies from keys too, each when it runs: the input holds,
// in the order the run asks for them, a line per step shown and a line per
// value read. typing: keys come from a person at a terminal (replies are not
// echoed, and one that is no integer is asked again).
int stepThrough(std::ostream& out, repl::ByteSource& keys, std::string_view path, std::string source,
                const DateTimeSource& now, std::optional<token::Level> level = std::nullopt, bool typing = false);

// LIRE reads from input (null: an input at its end), its prompts written
// before the table.
int traceThrough(std::ostream& out, std::string_view path, std::string source, const DateTimeSource& now,
                 const TraceOptions& options, std::optional<token::Level> level = std::nullopt,
                 repl::ByteSource* input = nullptr, bool typing = false);

}  // namespace frontend
